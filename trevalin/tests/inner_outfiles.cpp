// The output folder's writer brings every file to the disk before it takes
// its name, and the folder after the last one.
#include "outfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

using namespace trevalin;

namespace {

// Each sync in order: the path the synced descriptor had, and what "old"
// held at that moment.
struct Synced
{
    QString path;
    QByteArray old;
};
std::vector<Synced> synced;
QString watchedFolder;
bool failSyncs = false;

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

int RecordingSync(int fd)
{
    char path[PATH_MAX] = {};
    const ssize_t n
        = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof path - 1);
    synced.push_back({QString::fromLocal8Bit(path, n > 0 ? n : 0), Read(QDir(watchedFolder).filePath("old"))});
    return failSyncs ? (errno = EIO, -1) : ::fsync(fd);
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(FolderWriter, SyncsEachFileBeforeItTakesItsNameAndTheFolderLast)
{
    QTemporaryDir dir;
    watchedFolder = QDir(dir.path()).canonicalPath();
    Write(dir.filePath(QStringLiteral("old")), "old bytes");
    Write(dir.filePath(QStringLiteral("same")), "same bytes");
    synced.clear();
    failSyncs = false;

    FolderWriter out(dir.path(), RecordingSync);
    ASSERT_TRUE(out.write(QStringLiteral("old"), "new bytes"));
    ASSERT_TRUE(out.write(QStringLiteral("fresh"), "fresh bytes"));
    ASSERT_TRUE(out.write(QStringLiteral("same"), "same bytes")); // unchanged: not written at all
    ASSERT_EQ(synced.size(), 2u);
    // The replacement, under its temporary name while "old" still held the old bytes.
    EXPECT_TRUE(QFileInfo(synced[0].path).fileName().startsWith(QLatin1String(".old.")))
        << synced[0].path.toStdString();
    EXPECT_EQ(QFileInfo(synced[0].path).absolutePath(), watchedFolder);
    EXPECT_EQ(synced[0].old, QByteArray("old bytes"));
    EXPECT_EQ(synced[1].path, watchedFolder + QStringLiteral("/fresh"));
    ASSERT_TRUE(out.finish());
    ASSERT_EQ(synced.size(), 3u);
    EXPECT_EQ(synced[2].path, watchedFolder);
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("old"))), QByteArray("new bytes"));
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("fresh"))), QByteArray("fresh bytes"));

    // Nothing written since: nothing to sync.
    ASSERT_TRUE(out.write(QStringLiteral("fresh"), "fresh bytes"));
    ASSERT_TRUE(out.finish());
    EXPECT_EQ(synced.size(), 3u);
}

TEST(FolderWriter, AFailedSyncFailsTheWriteAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    watchedFolder = dir.path();
    Write(dir.filePath(QStringLiteral("old")), "old bytes");
    synced.clear();
    failSyncs = true;
    FolderWriter out(dir.path(), RecordingSync);
    EXPECT_FALSE(out.write(QStringLiteral("old"), "new bytes"));
    EXPECT_FALSE(out.write(QStringLiteral("fresh"), "fresh bytes"));
    EXPECT_FALSE(out.finish());
    failSyncs = false;
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("old"))), QByteArray("old bytes"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("old")});
}
