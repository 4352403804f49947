// Before any test runs, the user's config folder is moved to a scratch
// folder, so that no test reads or writes the real settings of the user.
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

struct FolderKonfiguracji
{
    QTemporaryDir folder {QDir::tempPath() + QStringLiteral("/sorvane-testy-XXXXXX")};
    FolderKonfiguracji() { qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit()); }
};

const FolderKonfiguracji folderKonfiguracji;

} // namespace
