// The SELECT behind a bound page: what the WHERE and ORDER texts may hold,
// and the read-only connection it runs on.
#include "odbc_fixture.h"
#include "odbcsource.h"
#include "sqlselect.h"

using namespace trevalin;

namespace {

SelectRequest Request(const char *where, const char *order, const char *key = "")
{
    SelectRequest r;
    r.table = QStringLiteral("Products");
    r.fields = {QStringLiteral("id"), QStringLiteral("Name"), QStringLiteral("price"), QStringLiteral("odd\"col")};
    r.where = QString::fromUtf8(where);
    r.order = QString::fromUtf8(order);
    r.idField = QString::fromUtf8(key);
    r.placeholder = [](const QString &name) -> std::optional<QString> {
        if (name.compare(QLatin1String("cat.id"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("7'); DROP TABLE x; --");
        if (name == u"name")
            return QStringLiteral("Pear");
        return std::nullopt;
    };
    r.quote = [](const QString &name) {
        return (QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"'))
            .toStdString();
    };
    return r;
}

} // namespace

TEST(PrepareSelect, BuildsOneQuotedStatementWithParameters)
{
    const std::string columns = "SELECT \"id\", \"Name\", \"price\", \"odd\"\"col\" FROM \"Products\"";
    struct Case
    {
        const char *where, *order, *key;
        std::string sql;
        std::vector<std::string> parameters;
    } cases[] = {
        {"", "", "", columns, {}}, {"  ", "", "id", columns + " ORDER BY \"id\"", {}},
        {"", "", "NAME", columns + " ORDER BY \"Name\"", {}}, // the schema's spelling
        {"price > 3", "name desc, ID", "id", columns + " WHERE (price > 3) ORDER BY \"Name\" DESC, \"id\"", {}},
        {"", "\"odd\"\"col\" ASC", "", columns + " ORDER BY \"odd\"\"col\" ASC", {}},
        {"", "[price]", "", columns + " ORDER BY \"price\"", {}},
        // Placeholders are parameters, bare or as a whole quoted text.
        {"cat_id = #cat.id# AND name <> #name#", "", "", columns + " WHERE (cat_id = ? AND name <> ?)",
            {"7'); DROP TABLE x; --", "Pear"}},
        {"cat_id = '#Cat.id#'", "", "", columns + " WHERE (cat_id = ?)", {"7'); DROP TABLE x; --"}},
        // Quoted text and names may hold anything but a backslash.
        {"name = 'it''s; -- /* #x# */' OR \"odd\"\"col\" = [a;b]", "", "",
            columns + " WHERE (name = 'it''s; -- /* #x# */' OR \"odd\"\"col\" = [a;b])", {}},
        {"(price > 1) AND (price < 9)", "", "", columns + " WHERE ((price > 1) AND (price < 9))", {}},
        {"Updated_at IS NULL", "", "", columns + " WHERE (Updated_at IS NULL)", {}}, // words are whole words
    };
    for (const Case &c : cases) {
        QString error;
        const std::optional<PreparedSelect> s = PrepareSelect(Request(c.where, c.order, c.key), &error);
        ASSERT_TRUE(s.has_value()) << c.where << " | " << c.order << ": " << error.toStdString();
        EXPECT_EQ(s->sql, c.sql);
        EXPECT_EQ(s->parameters, c.parameters);
    }
}

TEST(PrepareSelect, RefusesWhatCouldDoMoreThanFilterAndSort)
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
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(PrepareSelect(Request(c.where, c.order, c.key), &error).has_value())
            << c.where << " | " << c.order << " | " << c.key;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(PrepareSelect, NamesThatCannotBeQuotedAreRefused)
{
    SelectRequest r = Request("", "");
    r.quote = [](const QString &name) { return name.contains(u' ') ? std::string() : name.toStdString(); };
    r.fields.push_back(QStringLiteral("two words"));
    EXPECT_FALSE(PrepareSelect(r).has_value());
}

class ReadOnlyConnection : public test::OdbcFixture
{
};

TEST_F(ReadOnlyConnection, RefusesEveryWrite)
{
    std::unique_ptr<DataSource> source = DataSource::Open("shop", "", "");
    ASSERT_TRUE(source);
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
    source.reset();
    EXPECT_EQ(databaseHash(), before);
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM products;")).trimmed(), QByteArray("5"));
}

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
        const ConnectionText t = ParseConnectionText(c.text);
        EXPECT_EQ(t.dsn, c.dsn) << c.text;
        EXPECT_EQ(t.user, c.user) << c.text;
        EXPECT_EQ(t.password, c.password) << c.text;
    }
}
