// The settings file "varnelo.cfg": reading the proxy settings by the file's
// rules, writing only what is set with the password protected, and never
// replacing a file that must not be replaced.
#include "apperror.h"
#include "secret.h"
#include "settingsfile.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns the marker "<unreadable>" when the file cannot be opened, so a failed read shows up as a
// mismatch instead of looking like an empty file.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // A fatal assertion in a void helper only returns from the helper, so a failed open here does
    // not stop the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    // Masking with 07777 keeps the permission bits, including setuid, setgid and sticky, and drops
    // the file type bits: a regular file with st_mode 0100600 gives 0600. A failed stat gives 0,
    // which no expected mode in these tests equals.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(SettingsFile, ValuesByTheFilesRules)
{
    struct Case
    {
        const char *what;
        const char *text;
        const char *address;
        const char *port;
    };
    // Each case gives the text to parse and the address and port expected. An empty expectation
    // means the name has no line or its first line has an empty value. Taken together, the cases
    // show these rules: names match regardless of case, the value is everything after the first
    // '=', the first line with the name wins even when its value is empty, CR, LF and CRLF all end
    // lines, and blanks are never trimmed.
    const Case cases[] = {
        {"plain", "ProxyAddress=proxy.local\r\nProxyPort=8080\r\n", "proxy.local", "8080"},
        {"names without regard to case", "proxyaddress=a\r\nPROXYPORT=1\r\n", "a", "1"},
        {"a value holding '='", "ProxyAddress=http://h/?a=b=c\r\n", "http://h/?a=b=c", ""},
        {"the first line with the name counts", "ProxyAddress=first\r\nProxyAddress=second\r\n", "first", ""},
        {"an empty first line still counts", "ProxyPort=\r\nProxyPort=99\r\n", "", ""},
        {"LF and CR line ends", "ProxyAddress=lf\nProxyPort=cr\rProxyUsername=x", "lf", "cr"},
        {"no line for the name", "Other=1\r\n", "", ""},
        {"a line without '='", "ProxyAddress\r\nProxyPort=7\r\n", "", "7"},
        {"blanks are part of the name", " ProxyAddress=a\r\nProxyAddress =b\r\n", "", ""},
        {"blanks are part of the value", "ProxyAddress= a \r\n", " a ", ""},
        {"empty file", "", "", ""},
    };
    for (const Case &c : cases) {
        const ProxySettings s = parseSettingsText(QString::fromUtf8(c.text));
        EXPECT_EQ(s.address, QString::fromUtf8(c.address)) << c.what;
        EXPECT_EQ(s.port, QString::fromUtf8(c.port)) << c.what;
    }
}

TEST(SettingsFile, PasswordClearFromOlderFilesOrProtected)
{
    // An older file holds the password in clear; it is taken as it stands, with everything after
    // the first '=' kept.
    const ProxySettings clear = parseSettingsText(QStringLiteral("ProxyPassword=s3cret=x\r\n"));
    EXPECT_EQ(clear.password, QStringLiteral("s3cret=x"));

    // Written with no line end after it, so a last line without a line end must still be read; the
    // non-ASCII letter and the blank must survive protection and back.
    const QString stored = protectSecret(QStringLiteral("p\u00e4ss word"));
    const ProxySettings protectedOne = parseSettingsText(QStringLiteral("ProxyPassword=") + stored);
    EXPECT_EQ(protectedOne.password, QStringLiteral("p\u00e4ss word"));
}

TEST(SettingsFile, OnlyNonEmptyValuesAreWrittenInOrder)
{
    struct Case
    {
        const char *what;
        ProxySettings in;
        const char *linesBeforePassword;
        bool password;
    };
    // ProxySettings is filled in the order address, port, username, password. Lines come in that
    // order with CRLF endings, and empty fields get no line at all.
    const Case cases[] = {
        {"all four", {"a", "1", "u", "proxy-password-123"}, "ProxyAddress=a\r\nProxyPort=1\r\nProxyUsername=u\r\n",
            true},
        {"user and password only", {"", "", "u", "proxy-password-123"}, "ProxyUsername=u\r\n", true},
        {"address only", {"a", "", "", ""}, "ProxyAddress=a\r\n", false},
        {"nothing set", {"", "", "", ""}, "", false},
    };
    for (const Case &c : cases) {
        const QByteArray text = buildSettingsText(c.in);
        const QByteArray head(c.linesBeforePassword);
        ASSERT_TRUE(text.startsWith(head)) << c.what << ": " << text.constData();
        // Whatever follows the expected head must be exactly one password line, or nothing when no
        // password is set.
        const QByteArray rest = text.mid(head.size());
        if (!c.password) {
            EXPECT_TRUE(rest.isEmpty()) << c.what;
            continue;
        }
        ASSERT_TRUE(rest.startsWith("ProxyPassword=")) << c.what;
        ASSERT_TRUE(rest.endsWith("\r\n")) << c.what;
        EXPECT_EQ(rest.count("\r\n"), 1) << c.what;
        // 14 is the length of "ProxyPassword=", and chopped(2) drops the CRLF, leaving only the
        // stored value.
        const QString value = QString::fromUtf8(rest.mid(14).chopped(2));
        EXPECT_TRUE(isProtectedSecret(value)) << c.what;
        // The clear password's bytes must appear nowhere in the written text, only its protected
        // form.
        EXPECT_FALSE(text.contains(c.in.password.toUtf8())) << c.what;
        // Parsing the built text must give back the clear password, so protection round-trips.
        EXPECT_EQ(parseSettingsText(QString::fromUtf8(text)).password, c.in.password) << c.what;
    }
}

TEST(SettingsFile, WrittenFileIsPrivateAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varnelo.cfg"));
    WriteAll(path, "Old=line\r\n");
    // The old file starts at 0644 so that the 0600 check shows the writer sets the mode itself
    // instead of keeping the old file's.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);

    const ProxySettings in {QStringLiteral("h"), QStringLiteral("3128"), QStringLiteral("me"), QStringLiteral("pw")};
    writeSettingsFile(path, in);

    EXPECT_EQ(modeOf(path), mode_t(0600));
    // The old line must be gone: the file is replaced, not merged or appended to.
    EXPECT_FALSE(ReadAll(path).contains("Old=line"));
    const ProxySettings back = readSettingsFile(path);
    EXPECT_EQ(back.address, in.address);
    EXPECT_EQ(back.port, in.port);
    EXPECT_EQ(back.username, in.username);
    EXPECT_EQ(back.password, in.password);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("varnelo.cfg")});
}

TEST(SettingsFile, FailedWritesChangeNothingAndSayWhere)
{
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("readonly.cfg"));
    WriteAll(readOnly, "ProxyAddress=kept\r\n");
    // Read-only; together with the two paths below, it gives three different reasons why the file
    // cannot be created.
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    // A regular file named "file" is used below as a parent folder, which cannot work.
    WriteAll(dir.filePath(QStringLiteral("file")), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.cfg")));

    const QString paths[] = {
        readOnly,
        dir.filePath(QStringLiteral("file/varnelo.cfg")), // parent is a regular file
        dir.filePath(QStringLiteral("folder.cfg")), // a folder where the file should be
    };
    // Only the address is set; the other fields are left empty.
    const ProxySettings in {QStringLiteral("new"), {}, {}, {}};
    for (const QString &path : paths) {
        try {
            writeSettingsFile(path, in);
            // Reached only if the write returned without throwing.
            ADD_FAILURE() << "written: " << path.toStdString();
        } catch (const AppError &e) {
            // The message names exactly the path that failed, with nothing added after it.
            EXPECT_EQ(e.message(), QStringLiteral("Cannot create file ") + path);
        }
    }
    // The failed write must leave the read-only file's content as it was, and must leave the
    // folder in place.
    EXPECT_EQ(ReadAll(readOnly), QByteArray("ProxyAddress=kept\r\n"));
    EXPECT_TRUE(QFileInfo(paths[2]).isDir());
}

TEST(SettingsFile, UnreadableFileSaysWhich)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.cfg")));
    // A missing path and a folder both fail at opening and give the same message naming the path.
    for (const QString &path :
        {dir.filePath(QStringLiteral("missing.cfg")), dir.filePath(QStringLiteral("folder.cfg"))}) {
        try {
            readSettingsFile(path);
            ADD_FAILURE() << "read: " << path.toStdString();
        } catch (const AppError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Cannot open file ") + path);
        }
    }
}

TEST(SettingsFile, OlderFilesInWindows1252StillRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varnelo.cfg"));
    // These bytes are not valid UTF-8, so the reader must fall back to Windows-1252 to get the
    // expected username.
    WriteAll(path, "ProxyUsername=Ren\xe9\x80\r\n");
    EXPECT_EQ(readSettingsFile(path).username, QStringLiteral("Ren\u00e9\u20ac"));
}

// Points the key file somewhere for one test.
class KeyFileScope
{
public:
    // Saves the variable's value at construction and puts that value back in the destructor, so
    // the change lasts only as long as the scope object.
    explicit KeyFileScope(const QString &path) : saved(qgetenv("VARNELO_KEY_FILE"))
    {
        qputenv("VARNELO_KEY_FILE", QFile::encodeName(path));
    }
    ~KeyFileScope() { qputenv("VARNELO_KEY_FILE", saved); }

private:
    QByteArray saved;
};

TEST(SettingsFile, WithoutAKeyFileTheOtherSettingsAreWrittenAndThePasswordIsLeftOutSayingWhy)
{
    QTemporaryDir dir;
    WriteAll(dir.filePath(QStringLiteral("plainfile")), "x");
    const QString keyFile = dir.filePath(QStringLiteral("plainfile/secret.key")); // cannot be made, not even by root
    const KeyFileScope scope(keyFile);
    const QString path = dir.filePath(QStringLiteral("varnelo.cfg"));

    const ProxySettings in {
        QStringLiteral("proxy"), QStringLiteral("3128"), QStringLiteral("ann"), QStringLiteral("pw")};
    // A key file problem does not throw: writeSettingsFile returns the problem text and still
    // writes the other settings.
    const QString problem = writeSettingsFile(path, in);
    // The password line is left out entirely, not written in clear or empty.
    EXPECT_EQ(ReadAll(path), QByteArray("ProxyAddress=proxy\r\nProxyPort=3128\r\nProxyUsername=ann\r\n"));
    // The message carries the system's reason for the failure in parentheses.
    EXPECT_EQ(problem, QStringLiteral("The key file %1 cannot be created (Not a directory).").arg(keyFile));
}

TEST(SettingsFile, APasswordThatCannotBeReadIsKeptAsStoredUntilANewOneIsSet)
{
    QTemporaryDir dir;
    const QString keyFile = dir.filePath(QStringLiteral("secret.key"));
    const KeyFileScope scope(keyFile);
    // Protecting here creates the key file at the scoped path, so every case starts from a
    // password the key could once read.
    const QString stored = protectSecret(QStringLiteral("old password"));
    const QByteArray native = QFile::encodeName(keyFile);

    struct Case
    {
        const char *what;
        // Damages the key file before parsing. The cases share one key file and run in order, so
        // each spoil acts on what the previous case left behind.
        std::function<void()> spoil;
        // %1 is filled with the key file path, and only the start of the problem text is compared.
        QString problemStart;
    };
    const Case cases[] = {
        {"key file gone", [&] { QFile::remove(keyFile); }, QStringLiteral("The key file %1 does not exist.")},
        {"key file made anew",
            [&] {
                QFile::remove(keyFile);
                protectSecret(QStringLiteral("makes a new key"));
            },
            QStringLiteral("It was protected with another key than the one in the key file %1")},
        {"key file open to others", [&] { ::chmod(native.constData(), 0644); },
            QStringLiteral("The key file %1 is open to other users")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const QString text = QStringLiteral("ProxyAddress=a\r\nProxyPassword=") + stored + QStringLiteral("\r\n");
        QString problem;
        ProxySettings read = parseSettingsText(text, &problem);
        // An unreadable password gives an empty password while its stored text is kept aside
        // unchanged.
        EXPECT_EQ(read.password, QString());
        EXPECT_EQ(read.unreadablePassword, stored);
        EXPECT_TRUE(problem.startsWith(c.problemStart.arg(keyFile))) << problem.toStdString();

        // Written back as it was stored.
        EXPECT_EQ(buildSettingsText(read), text.toUtf8());
        // A new password takes its place.
        ::chmod(native.constData(), 0600);
        read.password = QStringLiteral("new password");
        const ProxySettings again = parseSettingsText(QString::fromUtf8(buildSettingsText(read)));
        EXPECT_EQ(again.password, QStringLiteral("new password"));
        // Once a new password is set, it is protected and written, and the unreadable one is
        // dropped.
        EXPECT_EQ(again.unreadablePassword, QString());
    }
}

TEST(SettingsFile, ASymbolicLinkInItsPlaceIsNeitherReadNorWrittenThrough)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("someone-elses-file"));
    WriteAll(other, "ProxyAddress=theirs\r\n");
    const QString missing = dir.filePath(QStringLiteral("not-there"));
    const QString path = dir.filePath(QStringLiteral("varnelo.cfg"));
    // One link points to an existing file, the other dangles; both must be refused.
    for (const QString &target : {other, missing}) {
        SCOPED_TRACE(target.toStdString());
        // Removes the previous iteration's link before making the next one.
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path));
        try {
            readSettingsFile(path);
            ADD_FAILURE() << "read through a link";
        } catch (const AppError &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Cannot open file %1: it is a symbolic link, which Varnelo does not follow for its "
                               "own files. Remove the link")
                    .arg(path));
        }
        try {
            writeSettingsFile(path, ProxySettings {QStringLiteral("mine"), {}, {}, {}});
            ADD_FAILURE() << "written through a link";
        } catch (const AppError &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Cannot create file %1: it is a symbolic link, which Varnelo does not write through. "
                               "Remove the link")
                    .arg(path));
        }
        // Both failed calls leave the link itself in place, neither removed nor replaced.
        EXPECT_TRUE(isSymbolicLink(path));
    }
    EXPECT_EQ(ReadAll(other), QByteArray("ProxyAddress=theirs\r\n"));
    // The write did not create the dangling link's target.
    EXPECT_FALSE(QFileInfo::exists(missing));
    // QDir::System is needed to list a dangling link; the two entries are the other file and the
    // link.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

TEST(ErrorBox, FullStopRule)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    // In these cases, a full stop is added only when the last character sorts after '.': '!' and
    // '-' sort before it, '.' is equal, and digits, letters, '/' and '?' sort after. An empty text
    // stays empty.
    const Case cases[] = {
        {"Cannot open file /a/varnelo.cfg", "Cannot open file /a/varnelo.cfg."},
        {"Done.", "Done."},
        {"Why?", "Why?."}, // '?' comes after '.'
        {"Oops!", "Oops!"},
        {"Path ends in /", "Path ends in /."}, // '/' comes after '.'
        {"Ends in a dash -", "Ends in a dash -"}, // '-' comes before '.'
        {"Number 7", "Number 7."},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorBoxText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
