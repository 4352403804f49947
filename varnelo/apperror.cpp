#include "apperror.h"

#include "desktop.h"
#include "sitetext.h"

AppError::AppError(const QString &message) : std::runtime_error(message.toUtf8().toStdString()) { }

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

void showApplicationError(const QString &message)
{
    desktop().message(QApplication::activeWindow(), QString::fromLatin1(kApplicationTitle), errorBoxText(message),
        QMessageBox::Critical, QMessageBox::Ok);
}

QString currentExceptionMessage()
{
    try {
        throw;
    } catch (const AppError &e) {
        return e.message();
    } catch (const SiteTextError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

VarneloApplication::VarneloApplication(int &argc, char **argv) : QApplication(argc, argv) { }

bool VarneloApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showApplicationError(currentExceptionMessage());
        return false;
    }
}
