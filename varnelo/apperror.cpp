#include "apperror.h"

#include "desktop.h"
#include "sitetext.h"

AppError::AppError(const QString &message) : std::runtime_error(message.toUtf8().toStdString()) { }

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

void ShowApplicationError(const QString &message)
{
    desktop().message(QApplication::activeWindow(), QString::fromLatin1(kApplicationTitle), ErrorBoxText(message),
        QMessageBox::Critical, QMessageBox::Ok);
}

QString CurrentExceptionMessage()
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
        ShowApplicationError(CurrentExceptionMessage());
        return false;
    }
}
