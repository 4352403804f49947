/*
 * Turns exceptions into user text by rethrowing the active one and matching its type.
 */
#include "apperror.h"

#include "sitetext.h"

AppError::AppError(const QString &message) : std::runtime_error(message.toUtf8().toStdString()) { }

QString errorBoxText(const QString &message)
{
    // Example: "Cannot open" ends in 'n', above '.', and gains a full stop; "Done!" ends in '!',
    // below '.', and stays as it is.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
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
