// No test of the program may touch the user's key file or write beside the
// test program: before any test runs, the key file and the program's folder
// are pointed into a scratch folder of the test run, and the code page is
// Windows-1252. Tests that need a
// folder of their own set VARNELO_APPDIR themselves.
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ScratchProgramFolders : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("VARNELO_KEY_FILE", QFile::encodeName(dir.filePath(QStringLiteral("run.key"))));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("app")));
        qputenv("VARNELO_APPDIR", QFile::encodeName(dir.filePath(QStringLiteral("app"))));
        // Text goes to the service in the Western code page whatever the
        // machine's language; tests of another one set it themselves.
        qputenv("VARNELO_CODEPAGE", "1252");
    }

private:
    QTemporaryDir dir;
};

[[maybe_unused]] ::testing::Environment *const scratchProgramFolders
    = ::testing::AddGlobalTestEnvironment(new ScratchProgramFolders);

} // namespace
