// The output folder's writer brings every written byte to the disk before
// a replacement takes its name, and the folder's entries after the last one.
#include "outfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace trevalin;

namespace {

// Each sync in order: which one, and the folder's files with their bytes at
// that moment.
struct Synced
{
    const char *what;
    std::map<QString, QByteArray> files;
};
std::vector<Synced> synced;
QString watchedFolder;
bool failSyncs = false;

std::map<QString, QByteArray> Files()
{
    std::map<QString, QByteArray> files;
    for (const QString &name : QDir(watchedFolder).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(QDir(watchedFolder).filePath(name));
        files[name.startsWith(u'.') ? QStringLiteral("(temporary)") : name]
            = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return files;
}

int Record(const char *what)
{
    synced.push_back({what, Files()});
    if (failSyncs) {
        errno = EIO;
        return -1;
    }
    return 0;
}

const FolderWriter::Syncs Recording {
    [](int) { return Record("file system"); },
    [](int) { return Record("folder"); },
};

void Write(const QString &name, const QByteArray &bytes)
{
    QFile f(QDir(watchedFolder).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(FolderWriter, BytesReachTheDiskBeforeReplacementsTakeTheirNamesAndTheFolderLast)
{
    QTemporaryDir dir;
    watchedFolder = dir.path();
    Write(QStringLiteral("old"), "old bytes");
    Write(QStringLiteral("same"), "same bytes");
    synced.clear();
    failSyncs = false;

    FolderWriter out(dir.path(), Recording);
    ASSERT_TRUE(out.write(QStringLiteral("old"), "new bytes"));
    ASSERT_TRUE(out.write(QStringLiteral("fresh"), "fresh bytes"));
    ASSERT_TRUE(out.write(QStringLiteral("same"), "same bytes")); // unchanged: not written at all
    EXPECT_TRUE(synced.empty());
    ASSERT_TRUE(out.finish());
    using Files = std::map<QString, QByteArray>;
    ASSERT_EQ(synced.size(), 2u);
    // Everything written is on the disk while "old" still holds its old bytes.
    EXPECT_STREQ(synced[0].what, "file system");
    EXPECT_EQ(synced[0].files,
        (Files {{QStringLiteral("(temporary)"), "new bytes"}, {QStringLiteral("fresh"), "fresh bytes"},
            {QStringLiteral("old"), "old bytes"}, {QStringLiteral("same"), "same bytes"}}));
    // Then the folder, with the replacement under its name.
    EXPECT_STREQ(synced[1].what, "folder");
    const Files done {{QStringLiteral("fresh"), "fresh bytes"}, {QStringLiteral("old"), "new bytes"},
        {QStringLiteral("same"), "same bytes"}};
    EXPECT_EQ(synced[1].files, done);

    // Nothing written since: nothing to sync.
    ASSERT_TRUE(out.write(QStringLiteral("fresh"), "fresh bytes"));
    ASSERT_TRUE(out.finish());
    EXPECT_EQ(synced.size(), 2u);
    EXPECT_EQ(::Files(), done);
}

TEST(FolderWriter, AFailedSyncOrAnUnfinishedWriterReplacesNothing)
{
    for (bool finished : {true, false}) {
        QTemporaryDir dir;
        watchedFolder = dir.path();
        Write(QStringLiteral("old"), "old bytes");
        synced.clear();
        failSyncs = true;
        {
            FolderWriter out(dir.path(), Recording);
            EXPECT_TRUE(out.write(QStringLiteral("old"), "new bytes"));
            if (finished) {
                EXPECT_FALSE(out.finish());
            }
        }
        failSyncs = false;
        // The old file as it was, no temporary file left.
        EXPECT_EQ(Files(), (std::map<QString, QByteArray> {{QStringLiteral("old"), "old bytes"}})) << finished;
    }
}
