// Data sources through the ODBC driver manager (unixODBC). Strings at this
// level are UTF-8. Every connection is opened read-only; data source, user and
// password go to the driver as separate values, never as a connection string.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevalin {

// The names of the data sources the driver manager lists (user and system).
std::vector<std::string> listDataSources();

// How long one statement may run: TREVALIN_QUERY_TIMEOUT seconds, 5 when
// not set. A statement still running then is cancelled and counts as failed.
std::chrono::milliseconds queryTimeLimit();

// The toolkit's connection text "<dsn>,USERNAME=<user>,PASSWORD=<password>".
// The data source ends at the first ",USERNAME=", the user at the first
// ",PASSWORD=" after it; the password is the rest, commas and all.
struct ConnectionText
{
    std::string dsn;
    std::string user;
    std::string password;
};
ConnectionText parseConnectionText(std::string_view text);

// The rows of one SELECT; a null value reads as empty.
struct RowSet
{
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

class DataSource
{
public:
    // Opens a listed data source read-only and reads its table names. Returns
    // nullptr when the driver manager does not list dsn, when its SQLite
    // database file is not there (opening would make one), or when the
    // connection fails (or cannot be made read-only).
    static std::unique_ptr<DataSource> openSource(
        const std::string &dsn, const std::string &user, const std::string &password);
    ~DataSource();
    DataSource(const DataSource &) = delete;
    DataSource &operator=(const DataSource &) = delete;

    // Tables and views in the order the catalogue gives them.
    const std::vector<std::string> &tables() const { return tableNames; }
    // The table's name as the source writes it (the name compared without
    // regard to letter case); nullopt for a table the source does not list.
    std::optional<std::string> findTable(std::string_view name) const;
    // The fields of a listed table (read once, then kept); nullptr for a
    // table the source does not list.
    const std::vector<std::string> *fields(std::string_view table);
    // A name as a quoted identifier of this source; empty when the source
    // cannot quote it safely.
    std::string quoteIdentifier(std::string_view name) const;

    // Runs one prepared SELECT with text parameters. nullopt on any error,
    // and when it takes longer than the time limit.
    std::optional<RowSet> select(const std::string &sql, const std::vector<std::string> &parameters);

    // Runs one statement without results; true when the source accepted it.
    // Only for checking that the connection refuses writes.
    bool executeStatement(const std::string &sql);

private:
    DataSource();
    struct Impl;
    std::unique_ptr<Impl> d;
    std::vector<std::string> tableNames;
};

} // namespace trevalin
