#include "httpconnection.h"

#include "trevalin.h"

#include <QDebug>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

struct NetworkModule
{
    MakeHttpConnection make = nullptr;
    QString error;
};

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

// Loaded once, with the first connection, and kept for the rest of the run.
const NetworkModule &networkModule()
{
    static const NetworkModule module = [] {
        NetworkModule loaded;
        void *handle = dlopen(networkModulePath().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            loaded.error = QString::fromLocal8Bit(dlerror());
        } else {
            loaded.make = reinterpret_cast<MakeHttpConnection>(dlsym(handle, kHttpConnectionMaker));
            if (!loaded.make)
                loaded.error = QString::fromLocal8Bit(dlerror());
        }
        if (!loaded.make)
            qWarning("The network module cannot be loaded: %s", qPrintable(loaded.error));
        return loaded;
    }();
    return module;
}

} // namespace

std::unique_ptr<HttpConnection> openHttpConnection(bool tls, HttpConnection::Events events, QString &error)
{
    const NetworkModule &module = networkModule();
    if (!module.make) {
        error = QStringLiteral("The network module cannot be loaded: ") + module.error;
        return nullptr;
    }
    return std::unique_ptr<HttpConnection>(module.make(tls, &events));
}
