/*
 * Returns the program folder: the environment override, or else the executable's folder, made
 * absolute, cleaned and slash-terminated.
 */
#include "appdir.h"

#include <QCoreApplication>
#include <QDir>

QString appDirectory()
{
    QString dir = qEnvironmentVariable("VARNELO_APPDIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
