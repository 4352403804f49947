/*
 * Reads and writes the proxy settings file as CR LF lines of a name, "=" and a value.
 * parseSettingsText looks up each of the four names in the split text and passes the stored
 * password to the secret reader. buildSettingsText writes the reverse: the password is protected,
 * or, when it could not be read, its stored form is written back. readSettingsFile and
 * writeSettingsFile wrap these two with checks for a symbolic link and for file access, and report
 * failures as AppError.
 */
#include "settingsfile.h"

#include "apperror.h"
#include "outputfile.h"
#include "secret.h"
#include "textfile.h"

namespace {

const QString kAddress = QStringLiteral("ProxyAddress");
const QString kPort = QStringLiteral("ProxyPort");
const QString kUsername = QStringLiteral("ProxyUsername");
const QString kPassword = QStringLiteral("ProxyPassword");

} // namespace

QString settingsValue(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        // Only the first "=" splits the line, so a value holding "=" stays whole; a line with no
        // "=" is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // For the line "proxyport=8080" and the name "ProxyPort", eq is 9 and the nine characters
        // before it match when case is ignored, so the result is "8080".
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

ProxySettings parseSettingsText(const QString &text, QString *passwordProblem)
{
    const QStringList lines = splitLines(text);
    ProxySettings s;
    s.address = settingsValue(lines, kAddress);
    s.port = settingsValue(lines, kPort);
    s.username = settingsValue(lines, kUsername);
    const QString stored = settingsValue(lines, kPassword);
    const RevealedSecret password = readStoredSecret(stored);
    s.password = password.clear;
    // The clear password stays empty, and the stored form is kept so that a later save does not
    // drop it.
    if (!password.problem.isEmpty()) {
        s.unreadablePassword = stored;
        if (passwordProblem)
            *passwordProblem = password.problem;
    }
    return s;
}

QByteArray buildSettingsText(const ProxySettings &settings, QString *passwordProblem)
{
    QString text;
    const auto add = [&text](const QString &name, const QString &value) {
        if (!value.isEmpty())
            text += name + QLatin1Char('=') + value + QLatin1String("\r\n");
    };
    add(kAddress, settings.address);
    add(kPort, settings.port);
    add(kUsername, settings.username);
    // A password the user entered replaces an unreadable stored one; only without a clear password
    // does the stored form go back.
    if (!settings.password.isEmpty()) {
        try {
            add(kPassword, protectSecret(settings.password));
        } catch (const std::runtime_error &e) {
            // The other settings are written all the same.
            if (passwordProblem)
                *passwordProblem = QString::fromUtf8(e.what());
        }
    } else {
        add(kPassword, settings.unreadablePassword);
    }
    return text.toUtf8();
}

ProxySettings readSettingsFile(const QString &path, QString *passwordProblem)
{
    if (isSymbolicLink(path))
        throw AppError(QStringLiteral("Cannot open file %1: it is a symbolic link, which Varnelo does not follow for "
                                      "its own files. Remove the link")
                           .arg(path));
    QString text;
    if (!readOwnTextFile(path, text))
        throw AppError(QStringLiteral("Cannot open file %1").arg(path));
    return parseSettingsText(text, passwordProblem);
}

QString writeSettingsFile(const QString &path, const ProxySettings &settings)
{
    if (isSymbolicLink(path))
        throw AppError(QStringLiteral("Cannot create file %1: it is a symbolic link, which Varnelo does not write "
                                      "through. Remove the link")
                           .arg(path));
    QString passwordProblem;
    const QByteArray data = buildSettingsText(settings, &passwordProblem);
    // Owner-only read and write, because the file holds the protected password.
    if (!writeOwnFileReplacing(path, data, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw AppError(QStringLiteral("Cannot create file %1").arg(path));
    // The file was written even when the password line was left out, so this is a message and not
    // an error.
    return passwordProblem;
}
