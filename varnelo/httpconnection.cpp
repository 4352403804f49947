#include "httpconnection.h"

#include <QDebug>

#include <dlfcn.h>

namespace {

struct NetworkModule
{
    MakeHttpConnection make = nullptr;
    QString error;
};

// Loaded once, with the first connection, and kept for the rest of the run.
// The call is made from the program itself, so the module is looked for
// where the program's own libraries are (its run path), as the toolkit
// library is.
const NetworkModule &networkModule()
{
    static const NetworkModule module = [] {
        NetworkModule loaded;
        void *handle = dlopen(kNetworkModuleName, RTLD_NOW | RTLD_LOCAL);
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
