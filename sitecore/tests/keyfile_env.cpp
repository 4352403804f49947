// No test of this program may touch the user's real key file: before any test
// runs, the key file is pointed into a scratch folder of the test run. Tests
// of the secrets themselves point it at their own folders.
#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ScratchKeyFile : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("VARNELO_KEY_FILE", QFile::encodeName(dir.filePath(QStringLiteral("run.key"))));
    }

private:
    QTemporaryDir dir;
};

[[maybe_unused]] ::testing::Environment *const scratchKeyFile = ::testing::AddGlobalTestEnvironment(new ScratchKeyFile);

} // namespace
