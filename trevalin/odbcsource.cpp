#include "odbcsource.h"

#include "systemlibrary.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sql.h>
#include <sqlext.h>
#include <thread>

namespace trevalin {

namespace {

// The ODBC driver manager, loaded when the first data source is listed or
// opened: most sites use none.
struct Odbc
{
    decltype(&::SQLAllocHandle) SQLAllocHandle = nullptr;
    decltype(&::SQLBindParameter) SQLBindParameter = nullptr;
    decltype(&::SQLCancel) SQLCancel = nullptr;
    decltype(&::SQLColumns) SQLColumns = nullptr;
    decltype(&::SQLConnect) SQLConnect = nullptr;
    decltype(&::SQLDataSources) SQLDataSources = nullptr;
    decltype(&::SQLDescribeCol) SQLDescribeCol = nullptr;
    decltype(&::SQLDisconnect) SQLDisconnect = nullptr;
    decltype(&::SQLDriverConnect) SQLDriverConnect = nullptr;
    decltype(&::SQLDrivers) SQLDrivers = nullptr;
    decltype(&::SQLExecDirect) SQLExecDirect = nullptr;
    decltype(&::SQLExecute) SQLExecute = nullptr;
    decltype(&::SQLFetch) SQLFetch = nullptr;
    decltype(&::SQLFreeHandle) SQLFreeHandle = nullptr;
    decltype(&::SQLFreeStmt) SQLFreeStmt = nullptr;
    decltype(&::SQLGetData) SQLGetData = nullptr;
    decltype(&::SQLGetInfo) SQLGetInfo = nullptr;
    decltype(&::SQLNumResultCols) SQLNumResultCols = nullptr;
    decltype(&::SQLPrepare) SQLPrepare = nullptr;
    decltype(&::SQLSetConnectAttr) SQLSetConnectAttr = nullptr;
    decltype(&::SQLSetEnvAttr) SQLSetEnvAttr = nullptr;
    decltype(&::SQLSetStmtAttr) SQLSetStmtAttr = nullptr;
    decltype(&::SQLTables) SQLTables = nullptr;
};

const Odbc *loadedOdbc()
{
    static SystemLibrary driverManager(TREVALIN_ODBC_SONAME);
    return functionTable<Odbc>(driverManager, [](SystemLibrary &library, Odbc &f) {
        const bool found = library.resolve(f.SQLAllocHandle, "SQLAllocHandle")
            && library.resolve(f.SQLBindParameter, "SQLBindParameter") && library.resolve(f.SQLCancel, "SQLCancel")
            && library.resolve(f.SQLColumns, "SQLColumns") && library.resolve(f.SQLConnect, "SQLConnect")
            && library.resolve(f.SQLDataSources, "SQLDataSources")
            && library.resolve(f.SQLDescribeCol, "SQLDescribeCol") && library.resolve(f.SQLDisconnect, "SQLDisconnect")
            && library.resolve(f.SQLDriverConnect, "SQLDriverConnect") && library.resolve(f.SQLDrivers, "SQLDrivers")
            && library.resolve(f.SQLExecDirect, "SQLExecDirect") && library.resolve(f.SQLExecute, "SQLExecute")
            && library.resolve(f.SQLFetch, "SQLFetch") && library.resolve(f.SQLFreeHandle, "SQLFreeHandle")
            && library.resolve(f.SQLFreeStmt, "SQLFreeStmt") && library.resolve(f.SQLGetData, "SQLGetData")
            && library.resolve(f.SQLGetInfo, "SQLGetInfo") && library.resolve(f.SQLNumResultCols, "SQLNumResultCols")
            && library.resolve(f.SQLPrepare, "SQLPrepare") && library.resolve(f.SQLSetConnectAttr, "SQLSetConnectAttr")
            && library.resolve(f.SQLSetEnvAttr, "SQLSetEnvAttr") && library.resolve(f.SQLSetStmtAttr, "SQLSetStmtAttr")
            && library.resolve(f.SQLTables, "SQLTables");
        if (!found)
            qWarning("%s", qPrintable(library.error()));
        return found;
    });
}

// The driver manager's functions, once loadedOdbc() holds them.
const Odbc &odbc()
{
    return *loadedOdbc();
}

bool ok(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

bool sameName(std::string_view a, std::string_view b)
{
    return QString::fromUtf8(a.data(), qsizetype(a.size()))
               .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive)
        == 0;
}

// An environment handle for ODBC 3.
struct Environment
{
    SQLHENV env = SQL_NULL_HENV;
    Environment()
    {
        // Without the driver manager there is no data source.
        if (!loadedOdbc() || !ok(odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
            env = SQL_NULL_HENV;
            return;
        }
        odbc().SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~Environment()
    {
        if (env != SQL_NULL_HENV)
            odbc().SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;
};

using Clock = std::chrono::steady_clock;

// While it lives, cancels the statement's running call once the deadline
// has passed. SQLite's driver ignores the query timeout, but stops at a
// cancel from another thread. The cancel is repeated now and then, as one
// that comes just before the call starts is lost; the owner waits for a
// cancel under way before it goes on. Only the call that runs the statement
// is watched so: on a cancel SQLite's driver also lets go of the statement's
// results, which must not happen while rows are read. Between rows the time
// limit is checked instead.
class Canceller
{
public:
    Canceller(SQLHSTMT stmt, Clock::time_point deadline)
    {
        watcher = std::thread([this, stmt, deadline] {
            std::unique_lock lock(guard);
            if (wake.wait_until(lock, deadline, [this] { return done; }))
                return;
            do
                odbc().SQLCancel(stmt);
            while (!wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return done; }));
        });
    }
    ~Canceller()
    {
        {
            std::lock_guard lock(guard);
            done = true;
        }
        wake.notify_all();
        watcher.join();
    }
    Canceller(const Canceller &) = delete;
    Canceller &operator=(const Canceller &) = delete;

private:
    std::mutex guard;
    std::condition_variable wake;
    bool done = false;
    std::thread watcher;
};

// A statement handle, freed on every path, with the time limit of its
// work: calls that run the statement are cancelled when it has passed, and
// rows are not fetched after it.
struct Statement
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    Clock::time_point deadline;

    explicit Statement(SQLHDBC dbc)
    {
        const std::chrono::milliseconds limit = queryTimeLimit();
        deadline = Clock::now() + limit;
        if (!ok(odbc().SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) {
            stmt = SQL_NULL_HSTMT;
            return;
        }
        // Drivers that keep the query timeout stop by themselves.
        const auto seconds = SQLULEN(std::chrono::ceil<std::chrono::seconds>(limit).count());
        odbc().SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds), 0);
    }
    ~Statement()
    {
        if (stmt != SQL_NULL_HSTMT) {
            odbc().SQLFreeStmt(stmt, SQL_CLOSE);
            odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        }
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool expired() const { return Clock::now() >= deadline; }

    // Runs call (the one that executes the statement) within the time limit;
    // an error when the limit passed.
    template<typename Call>
    SQLRETURN run(Call call)
    {
        if (stmt == SQL_NULL_HSTMT || expired())
            return SQL_ERROR;
        SQLRETURN r = SQL_ERROR;
        try {
            Canceller canceller(stmt, deadline);
            r = call();
        } catch (const std::system_error &) {
            // No thread to watch it: the statement is not run unwatched.
            return SQL_ERROR;
        }
        return expired() ? SQL_ERROR : r;
    }

    // The next row, while the time limit lasts.
    bool fetch() { return !expired() && ok(odbc().SQLFetch(stmt)); }
};

// One column of the current row as text; null reads as empty. Long values
// come in pieces.
bool readColumn(SQLHSTMT stmt, SQLUSMALLINT column, std::string &value)
{
    value.clear();
    char buffer[4096];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = odbc().SQLGetData(stmt, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (r == SQL_NO_DATA)
            return true;
        if (!ok(r))
            return false;
        if (indicator == SQL_NULL_DATA)
            return true;
        if (r == SQL_SUCCESS) {
            // The last (or only) piece: the indicator is its length.
            const size_t n = indicator == SQL_NO_TOTAL ? std::char_traits<char>::length(buffer) : size_t(indicator);
            value.append(buffer, std::min(n, sizeof buffer - 1));
            return true;
        }
        // Truncated: the buffer is full but for its terminating zero.
        value.append(buffer, std::char_traits<char>::length(buffer));
    }
}

std::string infoString(SQLHDBC dbc, SQLUSMALLINT type)
{
    char buffer[256] = {};
    SQLSMALLINT length = 0;
    if (!ok(odbc().SQLGetInfo(dbc, type, buffer, sizeof buffer, &length)))
        return {};
    return std::string(buffer);
}

// A data source the driver manager lists, with the name of its driver.
struct ListedSource
{
    std::string name;
    std::string driver;
};

std::vector<ListedSource> listedSources()
{
    std::vector<ListedSource> sources;
    Environment e;
    if (e.env == SQL_NULL_HENV)
        return sources;
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR driver[512];
    SQLSMALLINT nameLength = 0, driverLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (ok(odbc().SQLDataSources(
        e.env, direction, name, sizeof name, &nameLength, driver, sizeof driver, &driverLength))) {
        direction = SQL_FETCH_NEXT;
        ListedSource s {reinterpret_cast<const char *>(name), reinterpret_cast<const char *>(driver)};
        bool seen = false;
        for (const ListedSource &m : sources)
            seen = seen || m.name == s.name;
        if (!s.name.empty() && !seen)
            sources.push_back(std::move(s));
    }
    return sources;
}

// True when the driver of that name (as the driver manager lists it) is
// SQLite's: by its name or its library's.
bool isSqliteDriver(const std::string &driver)
{
    const auto sqlite = [](std::string_view text) {
        return QString::fromUtf8(text.data(), qsizetype(text.size()))
            .contains(QLatin1String("sqlite"), Qt::CaseInsensitive);
    };
    if (sqlite(driver))
        return true;
    Environment e;
    if (e.env == SQL_NULL_HENV)
        return false;
    SQLCHAR name[512];
    SQLCHAR attributes[4096];
    SQLSMALLINT nameLength = 0, attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (ok(odbc().SQLDrivers(
        e.env, direction, name, sizeof name, &nameLength, attributes, sizeof attributes, &attributesLength))) {
        direction = SQL_FETCH_NEXT;
        if (driver != reinterpret_cast<const char *>(name))
            continue;
        // "key=value" pairs, each ended by a zero byte, the list by another.
        const char *a = reinterpret_cast<const char *>(attributes);
        const char *end = a + std::min<size_t>(std::max<SQLSMALLINT>(attributesLength, 0), sizeof attributes - 1);
        for (; a < end && *a; a += std::char_traits<char>::length(a) + 1) {
            const std::string_view pair(a);
            if (pair.starts_with("Driver=") && sqlite(pair.substr(7)))
                return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> listDataSources()
{
    std::vector<std::string> names;
    for (ListedSource &s : listedSources())
        names.push_back(std::move(s.name));
    return names;
}

std::chrono::milliseconds queryTimeLimit()
{
    bool given = false;
    const double seconds = qEnvironmentVariable("TREVALIN_QUERY_TIMEOUT").trimmed().toDouble(&given);
    if (!given || !std::isfinite(seconds) || seconds <= 0)
        return std::chrono::seconds(5);
    return std::chrono::milliseconds(qint64(std::min(seconds, 3600.0) * 1000));
}

ConnectionText parseConnectionText(std::string_view text)
{
    ConnectionText c;
    constexpr std::string_view userKey = ",USERNAME=";
    constexpr std::string_view passwordKey = ",PASSWORD=";
    const size_t u = text.find(userKey);
    if (u == std::string_view::npos) {
        // No user part: the whole text up to a password part names the source.
        const size_t p = text.find(passwordKey);
        c.dsn = std::string(text.substr(0, p));
        if (p != std::string_view::npos)
            c.password = std::string(text.substr(p + passwordKey.size()));
        return c;
    }
    c.dsn = std::string(text.substr(0, u));
    const std::string_view rest = text.substr(u + userKey.size());
    const size_t p = rest.find(passwordKey);
    c.user = std::string(rest.substr(0, p));
    if (p != std::string_view::npos)
        c.password = std::string(rest.substr(p + passwordKey.size()));
    return c;
}

struct DataSource::Impl
{
    Environment environment;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    std::string quote; // identifier quote character, empty when none
    std::map<std::string, std::vector<std::string>> fieldCache; // by the table's own name

    ~Impl()
    {
        if (connected)
            odbc().SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC)
            odbc().SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
};

DataSource::DataSource() : d(std::make_unique<Impl>()) { }

DataSource::~DataSource() = default;

std::unique_ptr<DataSource> DataSource::openSource(
    const std::string &dsn, const std::string &user, const std::string &password)
{
    // Only a data source the driver manager lists, under the name it lists.
    std::string listed, driver;
    for (const ListedSource &s : listedSources()) {
        if (s.name == dsn) {
            listed = s.name;
            driver = s.driver;
            break;
        }
        if (listed.empty() && sameName(s.name, dsn)) {
            listed = s.name;
            driver = s.driver;
        }
    }
    if (listed.empty() || listed.size() > SQL_MAX_DSN_LENGTH)
        return nullptr;

    std::unique_ptr<DataSource> source(new DataSource);
    Impl &i = *source->d;
    if (i.environment.env == SQL_NULL_HENV || !ok(odbc().SQLAllocHandle(SQL_HANDLE_DBC, i.environment.env, &i.dbc))) {
        i.dbc = SQL_NULL_HDBC;
        return nullptr;
    }
    odbc().SQLSetConnectAttr(i.dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(15)), 0);
    odbc().SQLSetConnectAttr(i.dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    auto text = [](const std::string &s) { return reinterpret_cast<SQLCHAR *>(const_cast<char *>(s.c_str())); };
    if (isSqliteDriver(driver)) {
        // SQLite's driver makes an empty database where the data source
        // names a file that is not there, unless told not to, which only a
        // connection string can do. It holds the listed name and that switch
        // alone: SQLite takes no user or password. A name that a connection
        // string would read as more than a name is not used.
        if (listed.find_first_of(";{}=") != std::string::npos)
            return nullptr;
        const std::string connection = "DSN=" + listed + ";NoCreat=1";
        if (!ok(odbc().SQLDriverConnect(
                i.dbc, nullptr, text(connection), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
            return nullptr;
    } else if (!ok(odbc().SQLConnect(i.dbc, text(listed), SQL_NTS, text(user), SQL_NTS, text(password), SQL_NTS))) {
        return nullptr;
    }
    i.connected = true;
    // Drivers may ignore the access mode; where the driver says so, keep it.
    odbc().SQLSetConnectAttr(i.dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);

    // SQLite's driver opens its file for writing whatever the access mode
    // says: the connection itself is switched to queries only.
    if (QString::fromStdString(infoString(i.dbc, SQL_DBMS_NAME))
            .contains(QLatin1String("sqlite"), Qt::CaseInsensitive)) {
        if (!source->executeStatement("PRAGMA query_only = 1"))
            return nullptr;
        std::optional<RowSet> check = source->select("PRAGMA query_only", {});
        if (!check || check->rows.empty() || check->rows[0].empty() || check->rows[0][0] != "1")
            return nullptr;
    }

    const std::string q = infoString(i.dbc, SQL_IDENTIFIER_QUOTE_CHAR);
    i.quote = (q.size() == 1 && q != " ") ? q : std::string();

    Statement s(i.dbc);
    if (s.stmt == SQL_NULL_HSTMT)
        return nullptr;
    static const std::string types = "TABLE,VIEW";
    if (!ok(s.run([&] { return odbc().SQLTables(s.stmt, nullptr, 0, nullptr, 0, nullptr, 0, text(types), SQL_NTS); })))
        return nullptr;
    std::string name;
    while (s.fetch()) {
        if (readColumn(s.stmt, 3, name) && !name.empty())
            source->tableNames.push_back(name);
    }
    return source;
}

std::optional<std::string> DataSource::findTable(std::string_view name) const
{
    for (const std::string &t : tableNames)
        if (t == name)
            return t;
    for (const std::string &t : tableNames)
        if (sameName(t, name))
            return t;
    return std::nullopt;
}

const std::vector<std::string> *DataSource::fields(std::string_view table)
{
    const std::optional<std::string> own = findTable(table);
    if (!own)
        return nullptr;
    auto cached = d->fieldCache.find(*own);
    if (cached != d->fieldCache.end())
        return &cached->second;

    std::vector<std::string> names;
    Statement s(d->dbc);
    if (s.stmt != SQL_NULL_HSTMT) {
        std::string pattern = *own;
        // The table name is a search pattern here ("_" and "%" match
        // anything): rows of other tables are dropped by their name below.
        if (ok(s.run([&] {
                return odbc().SQLColumns(
                    s.stmt, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR *>(pattern.data()), SQL_NTS, nullptr, 0);
            }))) {
            std::string tableName, column;
            while (s.fetch()) {
                if (readColumn(s.stmt, 3, tableName) && tableName == *own && readColumn(s.stmt, 4, column)
                    && !column.empty())
                    names.push_back(column);
            }
        }
    }
    return &d->fieldCache.emplace(*own, std::move(names)).first->second;
}

std::string DataSource::quoteIdentifier(std::string_view name) const
{
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return {};
    if (d->quote.empty()) {
        // No quoting: only plain names can be written safely.
        for (char c : name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
                return {};
        return std::string(name);
    }
    const char q = d->quote[0];
    std::string quoted(1, q);
    for (char c : name) {
        quoted += c;
        if (c == q)
            quoted += q; // a quote inside the name is doubled
    }
    quoted += q;
    return quoted;
}

std::optional<RowSet> DataSource::select(const std::string &sql, const std::vector<std::string> &parameters)
{
    Statement s(d->dbc);
    if (s.stmt == SQL_NULL_HSTMT)
        return std::nullopt;
    if (!ok(odbc().SQLPrepare(s.stmt, reinterpret_cast<SQLCHAR *>(const_cast<char *>(sql.c_str())), SQL_NTS)))
        return std::nullopt;
    std::vector<SQLLEN> lengths(parameters.size());
    for (size_t p = 0; p < parameters.size(); ++p) {
        lengths[p] = SQLLEN(parameters[p].size());
        if (!ok(odbc().SQLBindParameter(s.stmt, SQLUSMALLINT(p + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                std::max<SQLULEN>(parameters[p].size(), 1), 0, const_cast<char *>(parameters[p].c_str()), lengths[p],
                &lengths[p])))
            return std::nullopt;
    }
    if (!ok(s.run([&] { return odbc().SQLExecute(s.stmt); })))
        return std::nullopt;
    SQLSMALLINT count = 0;
    if (!ok(odbc().SQLNumResultCols(s.stmt, &count)) || count <= 0)
        return std::nullopt;
    RowSet result;
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        char name[512] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!ok(odbc().SQLDescribeCol(s.stmt, SQLUSMALLINT(c), reinterpret_cast<SQLCHAR *>(name), sizeof name,
                &nameLength, &type, &size, &digits, &nullable)))
            return std::nullopt;
        result.columns.emplace_back(name);
    }
    for (;;) {
        if (s.expired())
            return std::nullopt;
        const SQLRETURN r = odbc().SQLFetch(s.stmt);
        if (r == SQL_NO_DATA)
            break;
        if (!ok(r))
            return std::nullopt;
        std::vector<std::string> row(static_cast<size_t>(count));
        for (SQLSMALLINT c = 1; c <= count; ++c)
            if (!readColumn(s.stmt, SQLUSMALLINT(c), row[size_t(c - 1)]))
                return std::nullopt;
        result.rows.push_back(std::move(row));
    }
    return result;
}

bool DataSource::executeStatement(const std::string &sql)
{
    Statement s(d->dbc);
    if (s.stmt == SQL_NULL_HSTMT)
        return false;
    const SQLRETURN r = s.run([&] {
        return odbc().SQLExecDirect(s.stmt, reinterpret_cast<SQLCHAR *>(const_cast<char *>(sql.c_str())), SQL_NTS);
    });
    return ok(r) || r == SQL_NO_DATA;
}

} // namespace trevalin
