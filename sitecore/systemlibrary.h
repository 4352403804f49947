// A system library loaded the first time it is needed instead of with the
// program: picture decoding (libjpeg, giflib), stored secrets (libsodium)
// and data sources (unixODBC) are used now and then, and every library the
// program names is loaded and linked at every start. The functions of one
// are looked up together when it is first loaded; the library stays loaded
// for the rest of the run.
#pragma once

#include <QString>

class SystemLibrary
{
public:
    // soname: the library's name as the linker records it ("libjpeg.so.62").
    explicit SystemLibrary(const char *soname);
    SystemLibrary(const SystemLibrary &) = delete;
    SystemLibrary &operator=(const SystemLibrary &) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    // Why it or one of its functions is missing: a sentence for the user.
    const QString &error() const { return m_error; }

    // Points function at the library's function of that name; false (with
    // error() set) when it is missing.
    template<class Function>
    bool resolve(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

private:
    void *symbol(const char *name);

    const char *m_soname;
    void *m_handle = nullptr;
    QString m_error;
};
