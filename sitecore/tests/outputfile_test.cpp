// The one module that writes a file safely, through every writer that uses
// it: a failed write never replaces its target, a failed commit leaves no
// temporary file, a replaced file keeps its mode, a read-only target stays,
// and a symbolic link follows the writer's rule. The tests run as root, so
// the failures are made in ways root cannot pass: a file size limit, a
// folder in the target's place.
#include "image_test_support.h"
#include "imageconv.h"
#include "outputfile.h"
#include "wbmp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using image_test::readAll;
using image_test::writeAll;

namespace {

// Bytes no writer below makes in fewer than this many (the file size limit
// of the failing writes).
constexpr rlim_t SizeLimit = 4096;

QByteArray payload()
{
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    std::mt19937 random(7);
    for (char &b : bytes)
        b = char(random());
    return bytes;
}

// A picture whose WBMP and GIF are both far above SizeLimit.
QImage noise()
{
    QImage image(400, 300, QImage::Format_RGB32);
    std::mt19937 random(11);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    return image;
}

struct Writer
{
    const char *name;
    std::function<bool(const QString &target, QString *error)> write;
    bool followsLinks; // a file the user picked
    int mode; // the mode it gives every file it writes; -1: a replaced file's
};

const std::vector<Writer> &writers()
{
    static const std::vector<Writer> all = {
        {"OutputFile",
            [](const QString &target, QString *error) {
                OutputFile file(target);
                if (!file.open(error))
                    return false;
                const QByteArray bytes = payload();
                file.write(bytes.constData(), bytes.size()); // a failure is the commit's to report
                return file.commit(error);
            },
            false, -1},
        {"saveWBMP",
            [](const QString &target, QString *error) {
                QImage image = noise();
                return saveWBMP(image, target, error);
            },
            false, -1},
        {"writeGif", [](const QString &target, QString *error) { return writeGif(noise(), target, false, error); },
            false, -1},
        {"copyImageFile",
            [](const QString &target, QString *error) {
                // made by the fixture, beside the output folder
                const QString source = QFileInfo(target).path() + QStringLiteral("/../source.wbmp");
                return copyImageFile(source, target, error);
            },
            false, -1},
        {"writeFileReplacing",
            [](const QString &target, QString *error) {
                const bool ok = writeFileReplacing(target, payload());
                if (!ok && error)
                    *error = QStringLiteral("failed");
                return ok;
            },
            true, -1},
        {"writeOwnFileReplacing",
            [](const QString &target, QString *error) {
                const bool ok = writeOwnFileReplacing(target, payload(), QFile::ReadOwner | QFile::WriteOwner);
                if (!ok && error)
                    *error = QStringLiteral("failed");
                return ok;
            },
            false, 0600},
    };
    return all;
}

class SafeWrites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(folder()));
        writeAll(dir.filePath(QStringLiteral("source.wbmp")), payload());
        oldMask = ::umask(022);
    }
    void TearDown() override { ::umask(oldMask); }

    QString folder() const { return dir.filePath(QStringLiteral("out")); }
    QString target() const { return folder() + QStringLiteral("/target"); }
    // Everything in the output folder, hidden files too.
    QStringList entries() const
    {
        QStringList names
            = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        names.sort();
        return names;
    }
    static unsigned modeOf(const QString &path)
    {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : ~0u;
    }

    QTemporaryDir dir;
    mode_t oldMask = 0;
};

} // namespace

// Each writer runs in a child whose file size limit is below what it
// writes: the write fails (the child is not ended by SIGXFSZ, whether it
// ignores the signal or not) and the old file stays byte for byte, with no
// temporary file left beside it.
TEST_F(SafeWrites, AWriteFailingAtTheFileSizeLimitNeverReplacesItsTarget)
{
    const QByteArray old = "the old file, byte for byte";
    for (const Writer &w : writers()) {
        for (const auto disposition : {SIG_DFL, SIG_IGN}) {
            SCOPED_TRACE(std::string(w.name) + (disposition == SIG_IGN ? ", SIGXFSZ ignored" : ", SIGXFSZ default"));
            writeAll(target(), old);
            ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0640), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::signal(SIGXFSZ, disposition);
                rlimit limit {};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = SizeLimit;
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    ::_exit(3);
                QString error;
                const bool written = w.write(target(), &error);
                ::_exit(written ? 1 : error.isEmpty() ? 2 : 0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported written, 2: no reason, 3: no limit";
            EXPECT_EQ(readAll(target()), old);
            EXPECT_EQ(modeOf(target()), 0640u);
            EXPECT_EQ(entries(), QStringList({QStringLiteral("target")})); // no temporary file
        }
    }
}

// Without the limit the same writers replace the file: the failures above
// are the limit's.
TEST_F(SafeWrites, AReplacedFileKeepsItsModeOrTakesTheWritersOwn)
{
    const struct
    {
        unsigned before;
    } cases[] = {{0600}, {0640}, {0666}, {0200}};
    for (const Writer &w : writers()) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(w.name) + ", mode " + std::to_string(c.before));
            writeAll(target(), "old");
            ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), c.before), 0);
            QString error;
            EXPECT_TRUE(w.write(target(), &error)) << error.toStdString();
            EXPECT_NE(readAll(target()), QByteArray("old"));
            EXPECT_EQ(modeOf(target()), w.mode >= 0 ? unsigned(w.mode) : c.before);
            EXPECT_EQ(entries(), QStringList({QStringLiteral("target")}));
            QFile::remove(target());
        }
    }
}

// A target without write permission bits is refused, for root too, and
// stays as it was; so is a folder in the target's place.
TEST_F(SafeWrites, AReadOnlyTargetOrAFolderIsRefusedAndStays)
{
    for (const Writer &w : writers()) {
        for (const unsigned mode : {0444u, 0400u, 0000u, 0555u}) {
            SCOPED_TRACE(std::string(w.name) + ", mode " + std::to_string(mode));
            writeAll(target(), "read-only");
            ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), mode), 0);
            QString error;
            EXPECT_FALSE(w.write(target(), &error));
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(readAll(target()), QByteArray("read-only"));
            EXPECT_EQ(modeOf(target()), mode);
            EXPECT_EQ(entries(), QStringList({QStringLiteral("target")}));
            ::chmod(QFile::encodeName(target()).constData(), 0600);
            QFile::remove(target());
        }
        SCOPED_TRACE(std::string(w.name) + ", a folder");
        ASSERT_TRUE(QDir().mkpath(target() + QStringLiteral("/inside")));
        QString error;
        EXPECT_FALSE(w.write(target(), &error));
        EXPECT_TRUE(QFileInfo(target() + QStringLiteral("/inside")).isDir());
        EXPECT_EQ(entries(), QStringList({QStringLiteral("target")}));
        ASSERT_TRUE(QDir(target()).removeRecursively());
    }
}

// A commit that fails (here a folder put in the target's place while the
// file was written, which no rename replaces) leaves no temporary file, and
// a file never committed leaves nothing either.
TEST_F(SafeWrites, AFailedCommitLeavesNoTemporaryFile)
{
    {
        OutputFile file(target());
        QString error;
        ASSERT_TRUE(file.open(&error)) << error.toStdString();
        ASSERT_TRUE(file.write("bytes", 5));
        ASSERT_EQ(entries().size(), 1); // the temporary file
        ASSERT_TRUE(QDir().mkpath(target() + QStringLiteral("/inside")));
        EXPECT_FALSE(file.commit(&error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write file ") + target())) << error.toStdString();
        EXPECT_EQ(entries(), QStringList({QStringLiteral("target")}));
        EXPECT_TRUE(QFileInfo(target() + QStringLiteral("/inside")).isDir());
        ASSERT_TRUE(QDir(target()).removeRecursively());
    }
    {
        OutputFile file(target());
        ASSERT_TRUE(file.open(nullptr));
        ASSERT_TRUE(file.write("bytes", 5));
    }
    EXPECT_TRUE(entries().isEmpty());
}

// A symbolic link in the target's place: the writers of files the program
// names refuse it and leave it and what it points to alone; a file the
// user picked is written where the link leads, and the link stays.
TEST_F(SafeWrites, ASymbolicLinkFollowsTheWritersRule)
{
    const QString victim = dir.filePath(QStringLiteral("victim"));
    for (const Writer &w : writers()) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (dangling ? ", dangling link" : ", link"));
            QFile::remove(victim);
            if (!dangling)
                writeAll(victim, "precious");
            ASSERT_TRUE(QFile::link(victim, target()));
            QString error;
            const bool written = w.write(target(), &error);
            EXPECT_EQ(written, w.followsLinks) << error.toStdString();
            EXPECT_EQ(QFileInfo(target()).symLinkTarget(), victim); // still the link
            if (w.followsLinks) {
                EXPECT_EQ(readAll(victim), payload());
            } else {
                EXPECT_EQ(QFileInfo::exists(victim), !dangling);
                if (!dangling) {
                    EXPECT_EQ(readAll(victim), QByteArray("precious"));
                }
            }
            EXPECT_EQ(entries(), QStringList({QStringLiteral("target")}));
            QFile::remove(target());
        }
    }
}
