#include "odbcsource.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <map>
#include <sql.h>
#include <sqlext.h>

namespace trevalin {

namespace {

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
        if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
            env = SQL_NULL_HENV;
            return;
        }
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~Environment()
    {
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;
};

// A statement handle, freed on every path.
struct Statement
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    explicit Statement(SQLHDBC dbc)
    {
        if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
            stmt = SQL_NULL_HSTMT;
    }
    ~Statement()
    {
        if (stmt != SQL_NULL_HSTMT) {
            SQLFreeStmt(stmt, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        }
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
};

// One column of the current row as text; null reads as empty. Long values
// come in pieces.
bool readColumn(SQLHSTMT stmt, SQLUSMALLINT column, std::string &value)
{
    value.clear();
    char buffer[4096];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(stmt, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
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
    if (!ok(SQLGetInfo(dbc, type, buffer, sizeof buffer, &length)))
        return {};
    return std::string(buffer);
}

} // namespace

std::vector<std::string> ListDataSources()
{
    std::vector<std::string> names;
    Environment e;
    if (e.env == SQL_NULL_HENV)
        return names;
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[512];
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (ok(SQLDataSources(
        e.env, direction, name, sizeof name, &nameLength, description, sizeof description, &descriptionLength))) {
        direction = SQL_FETCH_NEXT;
        std::string n(reinterpret_cast<const char *>(name));
        bool seen = false;
        for (const std::string &m : names)
            seen = seen || m == n;
        if (!n.empty() && !seen)
            names.push_back(std::move(n));
    }
    return names;
}

ConnectionText ParseConnectionText(std::string_view text)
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
            SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
};

DataSource::DataSource() : d(std::make_unique<Impl>()) { }

DataSource::~DataSource() = default;

std::unique_ptr<DataSource> DataSource::Open(
    const std::string &dsn, const std::string &user, const std::string &password)
{
    // Only a data source the driver manager lists, under the name it lists.
    std::string listed;
    for (const std::string &name : ListDataSources()) {
        if (name == dsn) {
            listed = name;
            break;
        }
        if (listed.empty() && sameName(name, dsn))
            listed = name;
    }
    if (listed.empty() || listed.size() > SQL_MAX_DSN_LENGTH)
        return nullptr;

    std::unique_ptr<DataSource> source(new DataSource);
    Impl &i = *source->d;
    if (i.environment.env == SQL_NULL_HENV || !ok(SQLAllocHandle(SQL_HANDLE_DBC, i.environment.env, &i.dbc))) {
        i.dbc = SQL_NULL_HDBC;
        return nullptr;
    }
    SQLSetConnectAttr(i.dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(15)), 0);
    SQLSetConnectAttr(i.dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    auto text = [](const std::string &s) { return reinterpret_cast<SQLCHAR *>(const_cast<char *>(s.c_str())); };
    if (!ok(SQLConnect(i.dbc, text(listed), SQL_NTS, text(user), SQL_NTS, text(password), SQL_NTS)))
        return nullptr;
    i.connected = true;
    // Drivers may ignore the access mode; where the driver says so, keep it.
    SQLSetConnectAttr(i.dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);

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
    if (!ok(SQLTables(s.stmt, nullptr, 0, nullptr, 0, nullptr, 0, text(types), SQL_NTS)))
        return nullptr;
    std::string name;
    while (ok(SQLFetch(s.stmt))) {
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
        if (ok(SQLColumns(
                s.stmt, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR *>(pattern.data()), SQL_NTS, nullptr, 0))) {
            std::string tableName, column;
            while (ok(SQLFetch(s.stmt))) {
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
    if (!ok(SQLPrepare(s.stmt, reinterpret_cast<SQLCHAR *>(const_cast<char *>(sql.c_str())), SQL_NTS)))
        return std::nullopt;
    std::vector<SQLLEN> lengths(parameters.size());
    for (size_t p = 0; p < parameters.size(); ++p) {
        lengths[p] = SQLLEN(parameters[p].size());
        if (!ok(SQLBindParameter(s.stmt, SQLUSMALLINT(p + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                std::max<SQLULEN>(parameters[p].size(), 1), 0, const_cast<char *>(parameters[p].c_str()), lengths[p],
                &lengths[p])))
            return std::nullopt;
    }
    if (!ok(SQLExecute(s.stmt)))
        return std::nullopt;
    SQLSMALLINT count = 0;
    if (!ok(SQLNumResultCols(s.stmt, &count)) || count <= 0)
        return std::nullopt;
    RowSet result;
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        char name[512] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!ok(SQLDescribeCol(s.stmt, SQLUSMALLINT(c), reinterpret_cast<SQLCHAR *>(name), sizeof name, &nameLength,
                &type, &size, &digits, &nullable)))
            return std::nullopt;
        result.columns.emplace_back(name);
    }
    for (;;) {
        const SQLRETURN r = SQLFetch(s.stmt);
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
    const SQLRETURN r = SQLExecDirect(s.stmt, reinterpret_cast<SQLCHAR *>(const_cast<char *>(sql.c_str())), SQL_NTS);
    return ok(r) || r == SQL_NO_DATA;
}

} // namespace trevalin
