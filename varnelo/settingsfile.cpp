#include "settingsfile.h"

#include "apperror.h"
#include "safefile.h"
#include "secret.h"

#include <QRegularExpression>

namespace {

const QString kAddress = QStringLiteral("ProxyAddress");
const QString kPort = QStringLiteral("ProxyPort");
const QString kUsername = QStringLiteral("ProxyUsername");
const QString kPassword = QStringLiteral("ProxyPassword");

} // namespace

QString SettingsValue(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

ProxySettings ParseSettingsText(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd);
    ProxySettings s;
    s.Address = SettingsValue(lines, kAddress);
    s.Port = SettingsValue(lines, kPort);
    s.Username = SettingsValue(lines, kUsername);
    s.Password = RevealSecret(SettingsValue(lines, kPassword));
    return s;
}

QByteArray BuildSettingsText(const ProxySettings &settings)
{
    QString text;
    const auto add = [&text](const QString &name, const QString &value) {
        if (!value.isEmpty())
            text += name + QLatin1Char('=') + value + QLatin1String("\r\n");
    };
    add(kAddress, settings.Address);
    add(kPort, settings.Port);
    add(kUsername, settings.Username);
    add(kPassword, settings.Password.isEmpty() ? QString() : ProtectSecret(settings.Password));
    return text.toUtf8();
}

ProxySettings ReadSettingsFile(const QString &path)
{
    QString text;
    if (!ReadTextFile(path, text))
        throw AppError(QStringLiteral("Cannot open file %1").arg(path));
    return ParseSettingsText(text);
}

void WriteSettingsFile(const QString &path, const ProxySettings &settings)
{
    const QByteArray data = BuildSettingsText(settings);
    if (!WriteFileReplacing(path, data, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw AppError(QStringLiteral("Cannot create file %1").arg(path));
}
