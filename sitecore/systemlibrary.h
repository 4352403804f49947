// A library loaded the first time it is needed instead of with the program:
// picture decoding (libjpeg, giflib), stored secrets (libsodium), data
// sources (unixODBC) and Varnelo's network module are used now and then,
// and every library the program names is loaded and linked at every start.
// The functions of one are looked up together when it is first loaded; the
// library stays loaded for the rest of the run.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class SystemLibrary
{
public:
    // name: the library's soname as the linker records it ("libjpeg.so.62"),
    // or the path of a file.
    explicit SystemLibrary(const QByteArray &name);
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

    QByteArray m_name;
    void *m_handle = nullptr;
    QString m_error;
};

// The table of library's functions that fill(library, table) puts together,
// the first time it is asked for; kept for the run. nullptr when a function
// is missing or fill refuses (library.error() names a missing library or
// function). Each library has a Table type of its own.
template<class Table, class Fill>
const Table *functionTable(SystemLibrary &library, Fill fill)
{
    static const std::optional<Table> table = [&]() -> std::optional<Table> {
        Table functions;
        if (fill(library, functions))
            return functions;
        return std::nullopt;
    }();
    return table ? &*table : nullptr;
}
