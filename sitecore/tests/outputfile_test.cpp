// The one module that writes a file safely, through every writer that uses
// it: a failed write never replaces its target, a failed commit leaves no
// temporary file, a replaced file keeps its mode, a read-only target stays,
// and a symbolic link follows the writer's rule. The tests run as root, so
// the failures are made in ways root cannot pass: a file size limit, a
// folder in the target's place, a sync or close failed by the wrapped call
// (file_calls.h), which also shows the order of the calls.
#include "file_calls.h"
#include "image_test_support.h"
#include "imageconv.h"
#include "outputfile.h"
#include "wbmp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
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
    bool replacesSpecial; // a pipe under the name is replaced, not refused
    bool refusesLateLink; // a link planted under the name while it writes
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
            false, -1, false, false},
        {"saveWBMP",
            [](const QString &target, QString *error) {
                QImage image = noise();
                return saveWBMP(image, target, error);
            },
            false, -1, false, false},
        {"writeGif", [](const QString &target, QString *error) { return writeGif(noise(), target, false, error); },
            false, -1, false, false},
        {"copyImageFile",
            [](const QString &target, QString *error) {
                // made by the fixture, beside the output folder
                const QString source = QFileInfo(target).path() + QStringLiteral("/../source.wbmp");
                return copyImageFile(source, target, error);
            },
            false, -1, false, false},
        {"writeFileReplacing",
            [](const QString &target, QString *error) {
                const bool ok = writeFileReplacing(target, payload());
                if (!ok && error)
                    *error = QStringLiteral("failed");
                return ok;
            },
            true, -1, true, false},
        {"writeOwnFileReplacing",
            [](const QString &target, QString *error) {
                const bool ok = writeOwnFileReplacing(target, payload(), QFile::ReadOwner | QFile::WriteOwner);
                if (!ok && error)
                    *error = QStringLiteral("failed");
                return ok;
            },
            false, 0600, true, true},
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
    // The output folder as the recorded calls name it.
    QString realFolder() const
    {
        return QString::fromStdString(file_calls::realFolderPath(target().toStdString())).section('/', 0, -2);
    }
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
// are the limit's. Any write permission bit makes a file writable (a group's
// or others' alone too); the mode stays, or is the writer's own, whatever the
// user's mask, also one that would take the owner's write bit from the file
// as it is made. A new file gets the writer's mode or what the mask leaves.
TEST_F(SafeWrites, AReplacedFileKeepsItsModeOrTakesTheWritersOwn)
{
    const struct
    {
        std::optional<unsigned> before; // none: no file there
    } cases[] = {{0600}, {0640}, {0666}, {0200}, {0020}, {0002}, {std::nullopt}};
    for (const mode_t mask : {mode_t(022), mode_t(0277)}) {
        ::umask(mask);
        for (const Writer &w : writers()) {
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(w.name) + ", mode " + (c.before ? std::to_string(*c.before) : "none")
                    + ", mask " + std::to_string(mask));
                if (c.before) {
                    writeAll(target(), "old");
                    ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), *c.before), 0);
                }
                QString error;
                EXPECT_TRUE(w.write(target(), &error)) << error.toStdString();
                EXPECT_NE(readAll(target()), QByteArray("old"));
                const unsigned expected = w.mode >= 0 ? unsigned(w.mode) : c.before ? *c.before : 0666 & ~mask;
                EXPECT_EQ(modeOf(target()), expected);
                EXPECT_EQ(entries(), QStringList({QStringLiteral("target")}));
                QFile::remove(target());
            }
        }
    }
}

// While a file that replaces another is written, no one but its owner can
// open it, whatever the user's mask: it gets the replaced file's bits only
// when complete.
TEST_F(SafeWrites, TheFileThatReplacesAnotherIsPrivateWhileWritten)
{
    for (const mode_t mask : {mode_t(0), mode_t(022)}) {
        SCOPED_TRACE(mask);
        ::umask(mask);
        writeAll(target(), "old");
        ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0666), 0);
        OutputFile file(target());
        QString error;
        ASSERT_TRUE(file.open(&error)) << error.toStdString();
        ASSERT_TRUE(file.write("bytes", 5));
        QStringList temporaries = entries();
        temporaries.removeAll(QStringLiteral("target"));
        ASSERT_EQ(temporaries.size(), 1);
        EXPECT_EQ(modeOf(folder() + '/' + temporaries.first()), 0600u);
        ASSERT_TRUE(file.commit(&error)) << error.toStdString();
        EXPECT_EQ(modeOf(target()), 0666u);
        EXPECT_EQ(readAll(target()), QByteArray("bytes"));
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

// A pipe under the target's name: never opened (a writer would wait for a
// reader); the writers of Varnelo's own files replace it, the others refuse
// it and leave it there.
TEST_F(SafeWrites, APipeUnderTheNameIsReplacedOrRefusedByTheWritersRule)
{
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        ASSERT_EQ(::mkfifo(QFile::encodeName(target()).constData(), 0644), 0);
        QString error;
        const bool written = w.write(target(), &error);
        EXPECT_EQ(written, w.replacesSpecial) << error.toStdString();
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(target()).constData(), &st), 0);
        if (w.replacesSpecial) {
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(readAll(target()), payload());
        } else {
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            EXPECT_FALSE(error.isEmpty());
        }
        EXPECT_EQ(entries(), QStringList({QStringLiteral("target")}));
        QFile::remove(target());
    }
}

// A symbolic link in the target's place, or a chain of two: the writers of
// files the program names refuse it and leave it and what it points to
// alone; a file the user picked is written where the chain ends, and the
// links stay.
TEST_F(SafeWrites, ASymbolicLinkFollowsTheWritersRule)
{
    const QString victim = dir.filePath(QStringLiteral("victim"));
    const QString middle = dir.filePath(QStringLiteral("middle"));
    enum class Kind { Link, Dangling, Chain };
    for (const Writer &w : writers()) {
        for (const Kind kind : {Kind::Link, Kind::Dangling, Kind::Chain}) {
            SCOPED_TRACE(std::string(w.name)
                + (kind == Kind::Dangling     ? ", dangling link"
                        : kind == Kind::Chain ? ", chain of two links"
                                              : ", link"));
            QFile::remove(victim);
            QFile::remove(middle);
            if (kind != Kind::Dangling)
                writeAll(victim, "precious");
            if (kind == Kind::Chain) {
                ASSERT_TRUE(QFile::link(victim, middle));
                ASSERT_TRUE(QFile::link(middle, target()));
            } else {
                ASSERT_TRUE(QFile::link(victim, target()));
            }
            QString error;
            const bool written = w.write(target(), &error);
            EXPECT_EQ(written, w.followsLinks) << error.toStdString();
            EXPECT_EQ(QFileInfo(target()).symLinkTarget(), kind == Kind::Chain ? middle : victim); // still the link
            if (kind == Kind::Chain) {
                EXPECT_EQ(QFileInfo(middle).symLinkTarget(), victim);
            }
            if (w.followsLinks) {
                EXPECT_EQ(readAll(victim), payload());
            } else {
                EXPECT_EQ(QFileInfo::exists(victim), kind != Kind::Dangling);
                if (kind != Kind::Dangling) {
                    EXPECT_EQ(readAll(victim), QByteArray("precious"));
                }
            }
            EXPECT_EQ(entries(), QStringList({QStringLiteral("target")}));
            QFile::remove(target());
        }
    }
}

namespace {

// The temporary file of a write into folder: a hidden name in it.
bool isTemporaryIn(const std::string &path, const QString &folder)
{
    return QString::fromStdString(path).startsWith(folder + QStringLiteral("/."));
}

} // namespace

// A link planted under the name once the file is being written (here when
// it is synced, just before it takes the name): the writer of the program's
// own settings refuses it and leaves it; every other writer replaces the
// link by its file; none writes through it.
TEST_F(SafeWrites, ALinkPlantedWhileTheFileIsWrittenIsNeverFollowed)
{
    const QString victim = dir.filePath(QStringLiteral("victim"));
    const QString out = realFolder();
    for (const Writer &w : writers()) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (existing ? ", replacing a file" : ", a new file"));
            writeAll(victim, "precious");
            if (existing)
                writeAll(target(), "old");
            bool planted = false;
            {
                file_calls::Recording recording;
                recording.before([&](const file_calls::Call &call) {
                    if (call.function == "fsync" && isTemporaryIn(call.path, out) && !planted) {
                        QFile::remove(target());
                        planted = QFile::link(victim, target());
                    }
                    return 0;
                });
                QString error;
                EXPECT_EQ(w.write(target(), &error), !w.refusesLateLink) << error.toStdString();
            }
            ASSERT_TRUE(planted) << "the file was never synced";
            EXPECT_EQ(readAll(victim), QByteArray("precious"));
            if (w.refusesLateLink) {
                EXPECT_EQ(QFileInfo(target()).symLinkTarget(), victim);
            } else {
                EXPECT_FALSE(QFileInfo(target()).isSymLink());
                EXPECT_TRUE(QFileInfo(target()).isFile());
                EXPECT_FALSE(readAll(target()).isEmpty());
                EXPECT_NE(readAll(target()), QByteArray("old"));
            }
            EXPECT_EQ(entries(), QStringList({QStringLiteral("target")}));
            QFile::remove(target());
        }
    }
}

// The bytes reach the disk before the file takes the target's name (a crash
// between the two would otherwise leave an empty or cut file under it), and
// the own settings' folder entry after it.
TEST_F(SafeWrites, TheFileIsSyncedBeforeItTakesTheName)
{
    const std::string out = realFolder().toStdString();
    const std::string real = out + "/target";
    for (const Writer &w : writers()) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (existing ? ", replacing a file" : ", a new file"));
            if (existing)
                writeAll(target(), "old");
            std::vector<file_calls::Call> calls;
            {
                file_calls::Recording recording;
                QString error;
                ASSERT_TRUE(w.write(target(), &error)) << error.toStdString();
                calls = recording.calls();
            }
            const auto renamed = std::find_if(calls.begin(), calls.end(),
                [&](const file_calls::Call &c) { return c.function == "renameat" && c.to == real; });
            ASSERT_NE(renamed, calls.end());
            const long rename = long(renamed - calls.begin());
            const long sync = file_calls::indexOf(calls, "fsync", renamed->path);
            EXPECT_GE(sync, 0) << "never synced";
            EXPECT_LT(sync, rename);
            if (w.refusesLateLink) {
                // the settings file's writer
                std::vector<file_calls::Call> after(renamed + 1, calls.end());
                EXPECT_GE(file_calls::indexOf(after, "fsync", out), 0) << "its folder never synced";
            }
            QFile::remove(target());
        }
    }
}

// A write that fails when its file is synced or closed (a disk error, which
// no mode makes for root) is reported, and the file is gone at once, while
// the writer still lives: the temporary file of a replacement, or the new
// file written under its own name, whose old content stays.
TEST_F(SafeWrites, AFailedSyncOrCloseRemovesTheFileAtOnce)
{
    const QString out = realFolder();
    const struct
    {
        const char *name;
        bool existing;
        bool newInPlace;
        const char *failing;
    } cases[] = {
        {"replacing, sync fails", true, false, "fsync"},
        {"replacing, close fails", true, false, "close"},
        {"new file in place, sync fails", false, true, "fsync"},
        {"new file in place, close fails", false, true, "close"},
        {"new file beside its name, close fails", false, false, "close"},
    };
    for (const auto &c : cases) {
        for (const bool inTwoSteps : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inTwoSteps ? ", close() then place()" : ", commit()"));
            if (c.existing)
                writeAll(target(), "old");
            const QStringList before = entries();
            OutputFile::Options options;
            options.newInPlace = c.newInPlace;
            OutputFile file(target(), options);
            QString error;
            ASSERT_TRUE(file.open(&error)) << error.toStdString();
            ASSERT_TRUE(file.write("new bytes", 9));
            bool failed = false;
            {
                file_calls::Recording recording;
                recording.before([&](const file_calls::Call &call) {
                    const bool ours
                        = call.path == (out + QStringLiteral("/target")).toStdString() || isTemporaryIn(call.path, out);
                    if (call.function == c.failing && ours && !failed) {
                        failed = true;
                        return EIO;
                    }
                    return 0;
                });
                EXPECT_FALSE(inTwoSteps ? file.close(&error) : file.commit(&error));
            }
            EXPECT_TRUE(failed);
            EXPECT_EQ(file.systemError(), EIO);
            EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << error.toStdString();
            EXPECT_EQ(entries(), before); // the writer still lives
            if (c.existing) {
                EXPECT_EQ(readAll(target()), QByteArray("old"));
            }
            EXPECT_FALSE(file.place(&error));
            EXPECT_EQ(entries(), before);
            QFile::remove(target());
        }
    }
}
