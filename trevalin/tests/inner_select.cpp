// The SELECT behind a bound page: what the WHERE and ORDER texts may hold,
// and the read-only connection it runs on.
#include "odbc_fixture.h"
#include "odbcsource.h"
#include "sqlselect.h"

#include <chrono>

using namespace trevalin;

namespace {

// Builds the request every prepareSelect case starts from. It selects six fields of Products, in
// the order the expected SELECT lists them, and one field name holds a double quote so the quoting
// of names is exercised.
SelectRequest Request(const char *where, const char *order, const char *key = "")
{
    SelectRequest r;
    r.table = QStringLiteral("Products");
    r.fields = {QStringLiteral("id"), QStringLiteral("Name"), QStringLiteral("price"), QStringLiteral("odd\"col"),
        QStringLiteral("cat_id"), QStringLiteral("Updated_at")};
    r.where = QString::fromUtf8(where);
    r.order = QString::fromUtf8(order);
    r.idField = QString::fromUtf8(key);
    // The placeholder resolver matches "cat.id" in any letter case but "name" only in lower case.
    // Any other name gets nullopt, which the refusal cases expect to fail as "#unknown#". The
    // value for cat.id looks like an injection so the tests can show it travels only as a
    // parameter.
    r.placeholder = [](const QString &name) -> std::optional<QString> {
        if (name.compare(QLatin1String("cat.id"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("7'); DROP TABLE x; --");
        if (name == u"name")
            return QStringLiteral("Pear");
        return std::nullopt;
    };
    // Wraps a name in double quotes and doubles any double quote inside it, so odd"col becomes
    // "odd""col". The expected SQL relies on exactly this spelling.
    r.quote = [](const QString &name) {
        return (QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"'))
            .toStdString();
    };
    return r;
}

} // namespace

TEST(prepareSelect, BuildsOneQuotedStatementWithParameters)
{
    // The prefix every expected statement starts with: each field passed through r.quote in the
    // request's order, then the quoted table.
    const std::string columns
        = "SELECT \"id\", \"Name\", \"price\", \"odd\"\"col\", \"cat_id\", \"Updated_at\" FROM \"Products\"";
    // Each case is a WHERE text, an ORDER text and a key field, with the whole statement expected
    // and the parameter values in the order their placeholders appear.
    struct Case
    {
        const char *where, *order, *key;
        std::string sql;
        // For "cat_id = #cat.id# AND name <> #name#" this holds the cat.id value first, then
        // "Pear", matching the two "?" left to right.
        std::vector<std::string> parameters;
    } cases[] = {
        {"", "", "", columns, {}},
        {"  ", "", "id", columns + " ORDER BY \"id\"", {}},
        {"", "", "NAME", columns + " ORDER BY \"Name\"", {}}, // the schema's spelling
        {"price > 3", "name desc, ID", "id", columns + " WHERE (price > 3) ORDER BY \"Name\" DESC, \"id\"", {}},
        {"", "\"odd\"\"col\" ASC", "", columns + " ORDER BY \"odd\"\"col\" ASC", {}},
        {"", "[price]", "", columns + " ORDER BY \"price\"", {}},
        // Placeholders are parameters, bare or as a whole quoted text.
        {"cat_id = #cat.id# AND name <> #name#", "", "", columns + " WHERE (cat_id = ? AND name <> ?)",
            {"7'); DROP TABLE x; --", "Pear"}},
        {"cat_id = '#Cat.id#'", "", "", columns + " WHERE (cat_id = ?)", {"7'); DROP TABLE x; --"}},
        // Quoted text and names may hold anything but a backslash.
        {"name = 'it''s; -- /* #x# */' OR \"odd\"\"col\" = [price]", "", "",
            columns + " WHERE (name = 'it''s; -- /* #x# */' OR \"odd\"\"col\" = [price])", {}},
        {"(price > 1) AND (price < 9)", "", "", columns + " WHERE ((price > 1) AND (price < 9))", {}},
        {"Updated_at IS NULL", "", "", columns + " WHERE (Updated_at IS NULL)", {}}, // words are whole words
        // Functions of the short list, the table's own name before a field,
        // numbers, and the words of CASE, CAST and COLLATE.
        {"lower(name) LIKE 'p%' AND length(trim(Name)) > 2 AND substr(name, 1, 1) <> 'x'", "", "",
            columns + " WHERE (lower(name) LIKE 'p%' AND length(trim(Name)) > 2 AND substr(name, 1, 1) <> 'x')", {}},
        {"products.price >= 1.5e2 OR \"Products\".[id] = 0x1F", "", "",
            columns + " WHERE (products.price >= 1.5e2 OR \"Products\".[id] = 0x1F)", {}},
        {"name = #name# COLLATE NOCASE AND CAST(price AS INTEGER) IN (1, 2, .5)", "", "",
            columns + " WHERE (name = ? COLLATE NOCASE AND CAST(price AS INTEGER) IN (1, 2, .5))", {"Pear"}},
        {"CASE WHEN price IS NOT NULL THEN coalesce(price, 0) ELSE 1 END > 0 AND date(Updated_at) < CURRENT_DATE", "",
            "",
            columns
                + " WHERE (CASE WHEN price IS NOT NULL THEN coalesce(price, 0) ELSE 1 END > 0 AND date(Updated_at) < "
                  "CURRENT_DATE)",
            {}},
    };
    for (const Case &c : cases) {
        QString error;
        const std::optional<PreparedSelect> s = prepareSelect(Request(c.where, c.order, c.key), &error);
        // ASSERT ends the test at the first refused case, printing the WHERE and ORDER texts with
        // the refusal message.
        ASSERT_TRUE(s.has_value()) << c.where << " | " << c.order << ": " << error.toStdString();
        EXPECT_EQ(s->sql, c.sql);
        EXPECT_EQ(s->parameters, c.parameters);
    }
}

// Each case must be refused and must leave a non-empty error text. The cases include statement
// ends, comments, unbalanced brackets or quotes, backslashes, raw "?", unknown or partial
// placeholders, control characters, listed keywords, and ORDER texts that are not plain field
// lists.
TEST(prepareSelect, RefusesWhatCouldDoMoreThanFilterAndSort)
{
    struct Case
    {
        const char *where, *order, *key;
    } cases[] = {
        {"1=1; DROP TABLE x", "", ""},
        {"1=1 -- rest", "", ""},
        {"1=1 /* x */", "", ""},
        {"1=1 */", "", ""},
        {"1=1) OR (1=1", "", ""},
        {"(1=1", "", ""},
        {"name = 'open", "", ""},
        {"\"open = 1", "", ""},
        {"[open = 1", "", ""},
        {"name = 'a\\'", "", ""},
        {"{fn x()} = 1", "", ""},
        {"id = ?", "", ""},
        {"id = #unknown#", "", ""},
        {"id = # 1", "", ""},
        {"name LIKE '%#name#%'", "", ""}, // a placeholder inside longer text
        {"x = 1\x01", "", ""},
        {"id IN (SELECT id INTO y FROM x)", "", ""},
        {"pragma_x = 1 OR PRAGMA", "", ""},
        {"load_extension('x') = 1", "", ""},
        {"1 = 1 AND attach = 1", "", ""},
        {"delete = 1", "", ""},
        {"", "name; DROP TABLE x", ""},
        {"", "name -- x", ""},
        {"", "(SELECT 1)", ""},
        {"", "nosuch", ""},
        {"", "name DESC DESC", ""},
        {"", "name,", ""},
        {"", "products.name", ""},
        {"", "", "nosuch"},
    };
    // The key is part of each case, so an unknown key field alone is also expected to refuse.
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(prepareSelect(Request(c.where, c.order, c.key), &error).has_value())
            << c.where << " | " << c.order << " | " << c.key;
        EXPECT_FALSE(error.isEmpty());
    }
}

// Beyond refusing, the error text must contain the case's reason, so each refusal is checked to
// name the right cause.
TEST(prepareSelect, ConditionsNameOnlyTheBoundTableAndCallOnlyListedFunctions)
{
    struct Case
    {
        const char *where;
        const char *reason; // what the refusal says
    } cases[] = {
        // No statement inside the condition.
        {"id IN (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c)", "sub-select"},
        {"EXISTS (SELECT 1 FROM secrets WHERE pass = 'x')", "function 'EXISTS'"},
        {"id = (SELECT max(id) FROM products)", "sub-select"},
        {"id IN (VALUES (1), (2))", "sub-select"},
        {"1=1;", "ends the statement"},
        {"name = 'a';", "ends the statement"},
        // Names of other tables and of no field.
        {"secrets.pass = 'x'", "not the bound table"},
        {"main.products.id = 1", "not the bound table"},
        {"id IN secrets", "IN without a list"},
        {"pass = 'x'", "not a field"},
        {"\"pass\" = 'x'", "not a field"},
        {"`pass` = 'x'", "not a field"},
        {"[pass] = 'x'", "not a field"},
        {"rowid = 1", "not a field"},
        // Functions outside the list, by any spelling.
        {"\"load_extension\"('./x') IS NULL", "function"},
        {"`load_extension`('./x') IS NULL", "function"},
        {"[load_extension]('./x') IS NULL", "function"},
        {"Load_Extension ('./x') IS NULL", "'Load_Extension'"},
        {"length(randomblob(2000000000)) > 0", "function 'randomblob'"},
        {"length(zeroblob(2000000000)) > 0", "function 'zeroblob'"},
        {"length(printf('%.*c', 2000000000, 'x')) > 0", "function 'printf'"},
        {"replace(name, 'a', 'aaaaaaaaaa') = 'x'", "function 'replace'"},
        {"products.lower(name) = 'x'", "not the bound table"},
        {"name = 'a' COLLATE evil", "collation"},
        // Parameters of the server's own kinds, and names of no kind.
        {"id = $x", "'$'"},
        {"id = :x", "':'"},
        {"id = @x", "'@'"},
        {"id = 1abc", "malformed number"},
    };
    for (const Case &c : cases) {
        QString error;
        // ORDER is empty and the key takes its default "", so only the WHERE text decides each
        // outcome.
        EXPECT_FALSE(prepareSelect(Request(c.where, ""), &error).has_value()) << c.where;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.where << ": " << error.toStdString();
    }
}

// A quote function that cannot quote a name signals it by returning an empty string. Adding the
// field "two words" must make the whole request fail, even with no error text asked for.
TEST(prepareSelect, NamesThatCannotBeQuotedAreRefused)
{
    SelectRequest r = Request("", "");
    r.quote = [](const QString &name) { return name.contains(u' ') ? std::string() : name.toStdString(); };
    r.fields.push_back(QStringLiteral("two words"));
    EXPECT_FALSE(prepareSelect(r).has_value());
}

// Runs its tests against the fixture's fresh "shop" database; they are skipped when the SQLite
// ODBC driver is not installed.
class ReadOnlyConnection : public test::OdbcFixture
{
};

// Each write or schema statement must fail through the source, while a parameterised read still
// returns Apple for id 3.
TEST_F(ReadOnlyConnection, RefusesEveryWrite)
{
    std::unique_ptr<DataSource> source = DataSource::openSource("shop", "", "");
    ASSERT_TRUE(source);
    // The file's SHA-256 hash is taken before any statement runs, to compare against after the
    // connection closes.
    const QByteArray before = databaseHash();
    for (const char *statement :
        {"INSERT INTO products VALUES (9, 1, 'Plum', 1)", "UPDATE products SET name = 'x'", "DELETE FROM products",
            "DROP TABLE products", "CREATE TABLE z(a)", "CREATE TEMP TABLE t AS SELECT * FROM products"})
        EXPECT_FALSE(source->executeStatement(statement)) << statement;
    // Reading works.
    const std::optional<RowSet> rows = source->select("SELECT name FROM products WHERE id = ?", {"3"});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->rows.size(), 1u);
    EXPECT_EQ(rows->rows[0][0], "Apple");
    // The source is released before hashing, so the file is compared only after this connection is
    // closed.
    source.reset();
    EXPECT_EQ(databaseHash(), before);
    // The row count is read with the sqlite3 program, apart from ODBC, and must still be the
    // fixture's 5 products.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM products;")).trimmed(), QByteArray("5"));
}

// Sets TREVALIN_QUERY_TIMEOUT to "1" before the source is opened, then runs three queries that
// would run for minutes. The first is an unbounded recursive count, the second a triple cross join
// of the 3,000-row table, the third the slow view.
TEST_F(ReadOnlyConnection, StatementsStopAtTheTimeLimitAndTheSourceGoesOn)
{
    addSlowView();
    EnvScope environment;
    environment.set("TREVALIN_QUERY_TIMEOUT", "1");
    std::unique_ptr<DataSource> source = DataSource::openSource("shop", "", "");
    ASSERT_TRUE(source);
    for (const char *runaway : {
             "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT max(x) FROM c",
             "SELECT count(*) FROM big a, big b, big c",
             "SELECT * FROM slow",
         }) {
        // A steady clock measures elapsed time here, so changes to the wall clock cannot affect
        // the 30-second bound.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(source->select(runaway, {}).has_value()) << runaway;
        // Stopped, not finished: finishing takes minutes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << runaway;
        // After each stopped query the same source must still answer; id 1 is Pear in the fixture
        // data.
        const std::optional<RowSet> rows = source->select("SELECT name FROM products WHERE id = ?", {"1"});
        ASSERT_TRUE(rows) << "after " << runaway;
        ASSERT_EQ(rows->rows.size(), 1u);
        EXPECT_EQ(rows->rows[0][0], "Pear");
    }
}

// "other" names other.db, which is not on disk. Opening it must fail without creating the file,
// and "shop" must still open afterwards.
TEST_F(ReadOnlyConnection, ASourceWhoseDatabaseFileIsNotThereIsNotCreated)
{
    EXPECT_FALSE(DataSource::openSource("other", "", ""));
    EXPECT_FALSE(QFile::exists(missingDatabasePath()));
    EXPECT_TRUE(DataSource::openSource("shop", "", ""));
}

// The text before the first comma is the DSN, and USERNAME and PASSWORD are found by keyword. The
// password takes everything after "PASSWORD=", commas and later keywords included. Any part that
// is absent comes back empty, and empty text gives all three empty.
TEST(ConnectionText, SplitsSourceUserAndPassword)
{
    struct Case
    {
        const char *text, *dsn, *user, *password;
    } cases[] = {
        {"shop,USERNAME=ann,PASSWORD=secret", "shop", "ann", "secret"},
        {"shop,USERNAME=,PASSWORD=", "shop", "", ""},
        {"shop,USERNAME=ann,PASSWORD=a,b,USERNAME=c", "shop", "ann", "a,b,USERNAME=c"},
        {"shop", "shop", "", ""},
        {"shop,PASSWORD=p", "shop", "", "p"},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        // Each case is checked field by field, and a failure names the input text.
        const ConnectionText t = parseConnectionText(c.text);
        EXPECT_EQ(t.dsn, c.dsn) << c.text;
        EXPECT_EQ(t.user, c.user) << c.text;
        EXPECT_EQ(t.password, c.password) << c.text;
    }
}
