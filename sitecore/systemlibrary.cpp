#include "systemlibrary.h"

#include <dlfcn.h>

SystemLibrary::SystemLibrary(const char *soname) : m_soname(soname)
{
    m_handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_error = QStringLiteral("The library %1 cannot be loaded: %2")
                      .arg(QString::fromLatin1(soname), QString::fromLocal8Bit(dlerror()));
}

void *SystemLibrary::symbol(const char *name)
{
    if (!m_handle)
        return nullptr;
    dlerror();
    void *found = dlsym(m_handle, name);
    if (!found && m_error.isEmpty())
        m_error = QStringLiteral("The library %1 has no function %2.")
                      .arg(QString::fromLatin1(m_soname), QString::fromLatin1(name));
    return found;
}
