/*
 * Opens the library once, in the constructor, and looks up functions on demand. m_error keeps the
 * first failure only, so a missing function never overwrites the message about a library that did
 * not load.
 */
#include "systemlibrary.h"

#include <dlfcn.h>

SystemLibrary::SystemLibrary(const QByteArray &name) : m_name(name)
{
    m_handle = dlopen(m_name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_error = QStringLiteral("The library %1 cannot be loaded: %2")
                      .arg(QString::fromLocal8Bit(m_name), QString::fromLocal8Bit(dlerror()));
}

void *SystemLibrary::symbol(const char *name)
{
    if (!m_handle)
        return nullptr;
    // Clears any earlier dlerror state before the lookup.
    dlerror();
    void *found = dlsym(m_handle, name);
    if (!found && m_error.isEmpty())
        m_error = QStringLiteral("The library %1 has no function %2.")
                      .arg(QString::fromLocal8Bit(m_name), QString::fromLatin1(name));
    return found;
}
