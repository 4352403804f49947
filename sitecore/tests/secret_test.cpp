// Protected secrets: round trips, the key file and values that do not open.
#include "qstring_print.h"
#include "secret.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets its own key file in its own scratch folder.
class Secrets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = qgetenv("VARNELO_KEY_FILE");
        useKeyFile(dir.filePath(QStringLiteral("config/varnelo/secret.key")));
    }
    void TearDown() override { qputenv("VARNELO_KEY_FILE", saved); }
    void useKeyFile(const QString &path)
    {
        keyFile = path;
        qputenv("VARNELO_KEY_FILE", QFile::encodeName(path));
    }

    QTemporaryDir dir;
    QString keyFile;
    QByteArray saved;
};

} // namespace

TEST_F(Secrets, KeyPathFollowsTheOverride)
{
    EXPECT_EQ(secretKeyPath(), keyFile);
}

TEST_F(Secrets, ProtectAndRevealRoundTrip)
{
    const QString values[] = {
        QStringLiteral("correct horse"),
        QStringLiteral("s3cr3t, with/all \"kinds' of=separators"),
        QString::fromUtf8("pässwörd \xE2\x82\xAC \xF0\x9F\x94\x91"),
        QString(5000, u'p'),
    };
    for (const QString &clear : values) {
        SCOPED_TRACE(clear.left(40).toStdString());
        const QString stored = protectSecret(clear);
        EXPECT_TRUE(isProtectedSecret(stored));
        EXPECT_FALSE(stored.contains(clear));
        // The stored form sits unquoted in the project header and in
        // "name=value" settings lines.
        for (QChar c : {u',', u'/', u'=', u'\'', u'"', u' ', u'\r', u'\n'})
            EXPECT_FALSE(stored.contains(c)) << "holds " << QString(c).toStdString();
        EXPECT_EQ(revealSecret(stored), clear);
        EXPECT_NE(protectSecret(clear), stored) << "every protection uses a fresh nonce";
    }
}

TEST_F(Secrets, KeyFileIsMadeOnFirstUseForTheUserOnly)
{
    EXPECT_FALSE(QFileInfo::exists(keyFile));
    const QString first = protectSecret(QStringLiteral("one"));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    QFile f(keyFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray key = f.readAll();
    f.close();
    // Later calls keep the key: the first value still opens.
    protectSecret(QStringLiteral("two"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), key);
    EXPECT_EQ(revealSecret(first), QStringLiteral("one"));
    // No temporary files are left beside the key.
    EXPECT_EQ(QFileInfo(keyFile).dir().entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(Secrets, ClearAndEmptyValuesNeedNoKey)
{
    struct Case
    {
        QString stored;
        QString revealed;
    };
    const Case cases[] = {
        {QStringLiteral("plain old password"), QStringLiteral("plain old password")},
        {QString(), QString()},
        {QStringLiteral("$vsb"), QStringLiteral("$vsb")},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(isProtectedSecret(c.stored));
        EXPECT_EQ(revealSecret(c.stored), c.revealed);
    }
    EXPECT_EQ(protectSecret(QString()), QString());
    EXPECT_FALSE(QFileInfo::exists(keyFile)) << "reading clear values or protecting nothing makes no key";
}

TEST_F(Secrets, ValuesThatDoNotOpenRevealNothing)
{
    const QString stored = protectSecret(QStringLiteral("secret"));
    const QString marker = stored.left(stored.indexOf(u'$', 1) + 1);
    QString flipped = stored;
    flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == u'A' ? u'B' : u'A';
    const QString cases[] = {
        flipped, // tampered
        stored.left(stored.size() - 4), // cut short
        marker, // marker alone
        marker + QStringLiteral("!!not base64!!"),
        marker + QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9"),
    };
    for (const QString &value : cases) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_TRUE(isProtectedSecret(value));
        EXPECT_EQ(revealSecret(value), QString());
        EXPECT_FALSE(readStoredSecret(value).problem.isEmpty());
    }
    EXPECT_EQ(readStoredSecret(marker).problem, QStringLiteral("The stored text is damaged."));
    EXPECT_EQ(readStoredSecret(flipped).problem,
        QStringLiteral("It was protected with another key than the one in the key file %1 (another user's, or a "
                       "key made anew since), or it is damaged.")
            .arg(keyFile));

    // Another user's key (another key file) does not open it; a missing one
    // is named.
    const QString other = dir.filePath(QStringLiteral("other.key"));
    useKeyFile(other);
    const RevealedSecret missing = readStoredSecret(stored);
    EXPECT_EQ(missing.clear, QString());
    EXPECT_EQ(missing.problem, QStringLiteral("The key file %1 does not exist.").arg(other));
    EXPECT_FALSE(QFileInfo::exists(keyFile)) << "revealing never makes a key";
    protectSecret(QStringLiteral("makes a new key"));
    EXPECT_TRUE(readStoredSecret(stored).problem.startsWith(QStringLiteral("It was protected with another key")));
    EXPECT_EQ(readStoredSecret(QStringLiteral("clear")).problem, QString());
}

TEST_F(Secrets, DamagedOrUnmakeableKeyFile)
{
    // A damaged key (wrong length): protecting fails loudly, revealing gives
    // nothing, and the file is left as it was.
    const QString stored = protectSecret(QStringLiteral("secret"));
    QFile f(keyFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("short");
    f.close();
    EXPECT_THROW(protectSecret(QStringLiteral("secret")), std::runtime_error);
    EXPECT_EQ(revealSecret(stored), QString());
    EXPECT_TRUE(readStoredSecret(stored).problem.startsWith(
        QStringLiteral("The key file %1 is damaged: it does not hold a key of 32 bytes.").arg(keyFile)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("short"));
    f.close();

    // A key file whose folder is a regular file cannot be made (not even by root).
    QFile blocker(dir.filePath(QStringLiteral("plainfile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    useKeyFile(dir.filePath(QStringLiteral("plainfile/secret.key")));
    try {
        protectSecret(QStringLiteral("secret"));
        ADD_FAILURE() << "no key file can be made there";
    } catch (const std::runtime_error &e) {
        // The message names the file and the system's reason.
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("The key file %1 cannot be created (Not a directory).").arg(keyFile));
    }

    // A directory where the key file should be.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("keydir")));
    useKeyFile(dir.filePath(QStringLiteral("keydir")));
    EXPECT_THROW(protectSecret(QStringLiteral("secret")), std::runtime_error);
}

// Like ssh with its keys: an existing key file is used only when it is a
// plain file of the user's own that nobody else may read or change. A
// refused file is named with what to do, and left as it is.
TEST_F(Secrets, OnlyAPrivatePlainKeyFileOfTheUsersOwnIsUsed)
{
    const QString stored = protectSecret(QStringLiteral("secret"));
    QFile f(keyFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray key = f.readAll();
    f.close();
    const QByteArray native = QFile::encodeName(keyFile);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.key"));
    const QString missingTarget = dir.filePath(QStringLiteral("missing.key"));

    struct Case
    {
        const char *what;
        std::function<bool()> make; // false: cannot be made here
        const char *problem; // start of the refusal; nullptr: the key is used
    };
    const auto mode = [&](mode_t m) { return [&, m] { return ::chmod(native.constData(), m) == 0; }; };
    const auto linkTo = [&](const QString &target) {
        return [&, target] { return QFile::remove(keyFile) && QFile::link(target, keyFile); };
    };
    const Case cases[] = {
        {"0600", mode(0600), nullptr},
        {"0400", mode(0400), nullptr},
        {"0644", mode(0644),
            "The key file %1 is open to other users (mode 0644), so it is not used. Make it private "
            "with: chmod 600 %1"},
        {"0620", mode(0620), "The key file %1 is open to other users (mode 0620)"},
        {"another user's 0666",
            [&] { return ::chmod(native.constData(), 0666) == 0 && ::chown(native.constData(), 65534, 65534) == 0; },
            "The key file %1 belongs to another user, so it is not used."},
        {"a link to another 32-byte file of the user's own", linkTo(elsewhere),
            "The key file %1 is a symbolic link, so it is not used"},
        {"a dangling link", linkTo(missingTarget), "The key file %1 is a symbolic link, so it is not used"},
        {"a pipe", [&] { return QFile::remove(keyFile) && ::mkfifo(native.constData(), 0600) == 0; },
            "The key file %1 is not a plain file, so it is not used."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::remove(keyFile) || !QFileInfo::exists(keyFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(key);
        f.close();
        QFile copy(elsewhere);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(key);
        copy.close();
        ASSERT_TRUE(QFile::setPermissions(elsewhere, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        if (!c.make()) {
            // Only root can give a file to another user.
            if (::geteuid() == 0)
                ADD_FAILURE() << "cannot set up " << c.what;
            continue;
        }
        const RevealedSecret read = readStoredSecret(stored);
        if (!c.problem) {
            EXPECT_EQ(read.clear, QStringLiteral("secret"));
            EXPECT_EQ(read.problem, QString());
            continue;
        }
        const QString problem = QString::fromLatin1(c.problem).arg(keyFile);
        EXPECT_EQ(read.clear, QString());
        EXPECT_TRUE(read.problem.startsWith(problem)) << read.problem.toStdString();
        try {
            protectSecret(QStringLiteral("new"));
            ADD_FAILURE() << "a refused key file was used";
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(problem)) << e.what();
        }
        EXPECT_FALSE(QFileInfo::exists(missingTarget)) << "nothing is made through a link";
    }
    ASSERT_TRUE(QFile::remove(keyFile));
}
