// The settings file "varnelo.cfg" beside the program: lines of a name, "="
// and a value, for the four proxy settings. The password is stored protected
// for the user; a clear value from an older file is still read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ProxySettings
{
    QString Address;
    QString Port;
    QString Username;
    QString Password; // clear in memory
};

inline const char kSettingsFileName[] = "varnelo.cfg";

// The value of a name in a list of "name=value" lines: the name is the text
// before a line's first "=", compared without regard to letter case; the
// first line with the name counts; the value is all after that "=" (it may
// hold "=" itself). Empty when no line has the name.
QString SettingsValue(const QStringList &lines, const QString &name);

// Reads the four settings from the text of a settings file.
ProxySettings ParseSettingsText(const QString &text);

// The text of a settings file: a line for each non-empty value, in the order
// address, port, user name, password, each ending CR LF; the password
// protected.
QByteArray BuildSettingsText(const ProxySettings &settings);

// Reads the settings file; throws AppError("Cannot open file <path>") when it
// is missing or unreadable.
ProxySettings ReadSettingsFile(const QString &path);

// Writes the settings file with mode 0600, replacing the old one; throws
// AppError("Cannot create file <path>") when it cannot be written.
void WriteSettingsFile(const QString &path, const ProxySettings &settings);
