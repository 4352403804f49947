#include "httpconnection.h"

#include "systemlibrary.h"
#include "trevalin.h"

#include <QDebug>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The module lies beside the toolkit library, which the program found when
// it started; named by its full path, as a dlopen under a sanitizer does
// not look where the program's own libraries are.
QByteArray networkModulePath()
{
    Dl_info toolkit {};
    if (dladdr(reinterpret_cast<void *>(&WapInit), &toolkit) == 0 || !toolkit.dli_fname)
        return QByteArray(kNetworkModuleName);
    return QFile::encodeName(QFileInfo(QFile::decodeName(toolkit.dli_fname)).absolutePath()) + '/' + kNetworkModuleName;
}

struct NetworkModule
{
    MakeHttpConnection make = nullptr;
};

SystemLibrary &networkModuleLibrary()
{
    static SystemLibrary module(networkModulePath());
    return module;
}

// Loaded once, with the first connection, and kept for the rest of the run.
const NetworkModule *networkModule()
{
    return functionTable<NetworkModule>(networkModuleLibrary(), [](SystemLibrary &module, NetworkModule &f) {
        const bool found = module.resolve(f.make, kHttpConnectionMaker);
        if (!found)
            qWarning("The network module cannot be loaded: %s", qPrintable(module.error()));
        return found;
    });
}

} // namespace

std::unique_ptr<HttpConnection> openHttpConnection(bool tls, HttpConnection::Events events, QString &error)
{
    const NetworkModule *module = networkModule();
    if (!module) {
        error = QStringLiteral("The network module cannot be loaded: ") + networkModuleLibrary().error();
        return nullptr;
    }
    return std::unique_ptr<HttpConnection>(module->make(tls, &events));
}
