// Protected secrets: round trips, the key file and values that do not open.
#include "qstring_print.h"
#include "secret.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    EXPECT_EQ(SecretKeyPath(), keyFile);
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
        const QString stored = ProtectSecret(clear);
        EXPECT_TRUE(IsProtectedSecret(stored));
        EXPECT_FALSE(stored.contains(clear));
        // The stored form sits unquoted in the project header and in
        // "name=value" settings lines.
        for (QChar c : {u',', u'/', u'=', u'\'', u'"', u' ', u'\r', u'\n'})
            EXPECT_FALSE(stored.contains(c)) << "holds " << QString(c).toStdString();
        EXPECT_EQ(RevealSecret(stored), clear);
        EXPECT_NE(ProtectSecret(clear), stored) << "every protection uses a fresh nonce";
    }
}

TEST_F(Secrets, KeyFileIsMadeOnFirstUseForTheUserOnly)
{
    EXPECT_FALSE(QFileInfo::exists(keyFile));
    const QString first = ProtectSecret(QStringLiteral("one"));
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
    ProtectSecret(QStringLiteral("two"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), key);
    EXPECT_EQ(RevealSecret(first), QStringLiteral("one"));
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
        EXPECT_FALSE(IsProtectedSecret(c.stored));
        EXPECT_EQ(RevealSecret(c.stored), c.revealed);
    }
    EXPECT_EQ(ProtectSecret(QString()), QString());
    EXPECT_FALSE(QFileInfo::exists(keyFile)) << "reading clear values or protecting nothing makes no key";
}

TEST_F(Secrets, ValuesThatDoNotOpenRevealNothing)
{
    const QString stored = ProtectSecret(QStringLiteral("secret"));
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
        EXPECT_TRUE(IsProtectedSecret(value));
        EXPECT_EQ(RevealSecret(value), QString());
    }

    // Another user's key (another key file) does not open it.
    useKeyFile(dir.filePath(QStringLiteral("other.key")));
    EXPECT_EQ(RevealSecret(stored), QString());
    EXPECT_FALSE(QFileInfo::exists(keyFile)) << "revealing never makes a key";
}

TEST_F(Secrets, DamagedOrUnmakeableKeyFile)
{
    // A damaged key (wrong length): protecting fails loudly, revealing gives
    // nothing, and the file is left as it was.
    const QString stored = ProtectSecret(QStringLiteral("secret"));
    QFile f(keyFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("short");
    f.close();
    EXPECT_THROW(ProtectSecret(QStringLiteral("secret")), std::runtime_error);
    EXPECT_EQ(RevealSecret(stored), QString());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("short"));
    f.close();

    // A key file whose folder is a regular file cannot be made (not even by root).
    QFile blocker(dir.filePath(QStringLiteral("plainfile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    useKeyFile(dir.filePath(QStringLiteral("plainfile/secret.key")));
    EXPECT_THROW(ProtectSecret(QStringLiteral("secret")), std::runtime_error);

    // A directory where the key file should be.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("keydir")));
    useKeyFile(dir.filePath(QStringLiteral("keydir")));
    EXPECT_THROW(ProtectSecret(QStringLiteral("secret")), std::runtime_error);
}
