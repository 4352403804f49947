// The settings file "varnelo.cfg" beside the program: lines of a name, "="
// and a value, for the four proxy settings. The password is stored protected
// for the user; a clear value from an older file is still read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ProxySettings
{
    QString address;
    QString port;
    QString username;
    QString password; // clear in memory
    // The stored form of a password that could not be read (the key file
    // missing, refused or another user's): written back as it was, so it is
    // never lost without a word, until a new password takes its place.
    QString unreadablePassword {};
};

inline const char kSettingsFileName[] = "varnelo.cfg";

// The value of a name in a list of "name=value" lines: the name is the text
// before a line's first "=", compared without regard to letter case; the
// first line with the name counts; the value is all after that "=" (it may
// hold "=" itself). Empty when no line has the name.
QString settingsValue(const QStringList &lines, const QString &name);

// Reads the four settings from the text of a settings file. A protected
// password that cannot be read is kept as unreadablePassword, and
// passwordProblem (when given) says why, in sentences for the user.
ProxySettings parseSettingsText(const QString &text, QString *passwordProblem = nullptr);

// The text of a settings file: a line for each non-empty value, in the order
// address, port, user name, password, each ending CR LF; the password
// protected, or the unreadable one as it was stored. When the password
// cannot be protected (no key file can be made or read) its line is left
// out and passwordProblem (when given) says why.
QByteArray buildSettingsText(const ProxySettings &settings, QString *passwordProblem = nullptr);

// Reads the settings file; throws AppError("Cannot open file <path>") when it
// is missing or unreadable, and refuses a symbolic link in its place.
ProxySettings readSettingsFile(const QString &path, QString *passwordProblem = nullptr);

// Writes the settings file with mode 0600, replacing the old one; throws
// AppError("Cannot create file <path>") when it cannot be written, and
// refuses to write through a symbolic link in its place. Returns why the
// password was left out, empty when it was not.
QString writeSettingsFile(const QString &path, const ProxySettings &settings);
