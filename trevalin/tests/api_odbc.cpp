// Data sources through the shared library: sources, schema and fields, and
// pages bound to a table, against a temporary SQLite database.
#include "odbc_fixture.h"
#include "support.h"

#include <chrono>

using namespace test;

namespace {

// Splits a UTF-8 C string from the library into its non-empty lines. A null pointer gives an empty
// list, so here a null result and "" compare alike; tests that must tell them apart compare the
// pointer with nullptr directly.
QStringList Lines(const char *text)
{
    return text ? QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

// Each test gets its own Toolkit and its own temporary output directory, so the decks written by
// one test never mix with another's.
class Odbc : public OdbcFixture
{
protected:
    Toolkit toolkit;
    QTemporaryDir out;

    // A header that names only the "shop" source; every other header field keeps its default.
    Header shop() const
    {
        Header h;
        h.database = QStringLiteral("shop");
        return h;
    }
    // Turns the header and nodes into site text and builds it into the output directory with
    // "main" as the root name, returning the name the build reports.
    QString build(const Header &h, const std::vector<Node> &nodes)
    {
        return toolkit.buildWml(SiteText(h, nodes), out.path(), QStringLiteral("main"));
    }
};

} // namespace

TEST_F(Odbc, SourcesSchemaAndFields)
{
    const int32_t h = toolkit.handle();
    EXPECT_EQ(Lines(WapGetSources(h)), (QStringList {QStringLiteral("shop"), QStringLiteral("other")}));

    // A connection text is the source name followed by ",USERNAME=" and ",PASSWORD="; 1 means the
    // schema was read.
    ASSERT_EQ(WapReadDBSchema(h, "shop,USERNAME=,PASSWORD="), 1);
    QStringList tables = Lines(WapGetTables(h));
    // Sorted first, because the test does not rely on the order in which tables come back.
    tables.sort();
    EXPECT_EQ(tables,
        (QStringList {QStringLiteral("categories"), QStringLiteral("myXtable"), QStringLiteral("my_table"),
            QStringLiteral("products")}));
    // Fields come back in column order; table names match without regard to case, as the next
    // check shows.
    EXPECT_EQ(Lines(WapGetFields(h, "products")),
        (QStringList {
            QStringLiteral("id"), QStringLiteral("category_id"), QStringLiteral("name"), QStringLiteral("price")}));
    EXPECT_EQ(Lines(WapGetFields(h, "PRODUCTS")), Lines(WapGetFields(h, "products")));
    // "_" in a table name matches only itself, not any character.
    EXPECT_EQ(Lines(WapGetFields(h, "my_table")), QStringList {QStringLiteral("a")});
    // An unknown, empty or null table name gives a null pointer rather than an empty string.
    EXPECT_EQ(WapGetFields(h, "nosuch"), nullptr);
    EXPECT_EQ(WapGetFields(h, ""), nullptr);
    EXPECT_EQ(WapGetFields(h, nullptr), nullptr);

    // Handles are apart: a second handle has no schema until it reads one.
    Toolkit second;
    EXPECT_STREQ(WapGetTables(second.handle()), "");
    EXPECT_EQ(WapGetFields(second.handle(), "products"), nullptr);
}

// Each case starts from a handle that already holds the shop schema, so a refused text must also
// clear that schema, which the checks after the call confirm.
TEST_F(Odbc, ConnectionTextsAndRefusedSources)
{
    struct Case
    {
        const char *connection;
        bool opens;
    } cases[] = {
        {"shop,USERNAME=,PASSWORD=", true},
        {"shop,USERNAME=someone,PASSWORD=a,b;c=d", true}, // SQLite takes no login; the values stay values
        {"shop", true},
        {"SHOP,USERNAME=,PASSWORD=", true}, // as the driver manager lists it
        {"nosuch,USERNAME=,PASSWORD=", false}, // not listed by the driver manager
        {"None,USERNAME=,PASSWORD=", false},
        {",USERNAME=,PASSWORD=", false},
        {"", false},
        {nullptr, false},
        {"DRIVER=SQLite3;Database=/tmp/x.db,USERNAME=,PASSWORD=", false}, // no connection strings
        {"shop;Database=/tmp/x.db,USERNAME=,PASSWORD=", false},
    };
    for (const Case &c : cases) {
        const int32_t h = toolkit.handle();
        ASSERT_EQ(WapReadDBSchema(h, "shop,USERNAME=,PASSWORD="), 1);
        // Any nonzero result counts as opened; the failure message prints the text, or "null" when
        // there is none.
        EXPECT_EQ(WapReadDBSchema(h, c.connection) != 0, c.opens) << (c.connection ? c.connection : "null");
        // A refused source leaves no schema behind.
        EXPECT_EQ(Lines(WapGetTables(h)).contains(QStringLiteral("products")), c.opens);
        EXPECT_EQ(WapGetFields(h, "products") != nullptr, c.opens);
    }
    // Neither connection-string case may create the database file named inside it.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/x.db")));
}

// The last bind argument "2" with five product rows gives a chain of three decks holding 2, 2 and
// 1 rows; with main that makes four decks.
TEST_F(Odbc, BoundPageListsItsRowsAFewToADeck)
{
    const QString name = build(shop(),
        {
            Page(0, QStringLiteral("Shop")),
            Page(1, QStringLiteral("Products"), QStringLiteral("#name# costs $#price#"))
                .bind(
                    QStringLiteral("products"), {}, QStringLiteral("name"), QStringLiteral("id"), QStringLiteral("2")),
            Para(2, QStringLiteral("Number #id#, #nosuch# stays")),
        });
    ASSERT_EQ(name, QStringLiteral("main"));
    const auto decks = checkDecks(out.path());
    // Walks the "Next rows" links from Products.wml and collects each deck it reaches, in order.
    const std::vector<const Deck *> chain
        = followChain(decks, QStringLiteral("Products.wml"), QStringLiteral("Next rows"));
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(decks.size(), 4u);
    QStringList shown;
    for (size_t i = 0; i < chain.size(); ++i) {
        // Paragraphs containing " rows" are the navigation lines, so they are left out of the
        // shown text.
        for (const QString &p : chain[i]->paragraphs)
            if (!p.contains(QLatin1String(" rows")))
                shown << Shown(p);
        // Every deck after the first must link back to the deck before it with "Previous rows";
        // the first deck must have no such link.
        bool back = false;
        for (const auto &[href, text] : chain[i]->links)
            back = back || (text == u"Previous rows" && href == chain[i - 1]->file);
        EXPECT_EQ(back, i > 0);
    }
    // Rows sort by name, so "A&B <x> $5" comes first; the markup characters in it arrive as text.
    // The "$5" inside that name is not substituted again, while the unknown "#nosuch#" stays
    // exactly as typed.
    EXPECT_EQ(shown,
        (QStringList {
            QStringLiteral("A&B <x> $5 costs $5"),
            QStringLiteral("Number 4, #nosuch# stays"),
            QStringLiteral("Apple costs $2"),
            QStringLiteral("Number 3, #nosuch# stays"),
            QStringLiteral("Cherry costs $4"),
            QStringLiteral("Number 5, #nosuch# stays"),
            QStringLiteral("Hammer costs $12"),
            QStringLiteral("Number 2, #nosuch# stays"),
            QStringLiteral("Pear costs $3"),
            QStringLiteral("Number 1, #nosuch# stays"),
        }));
}

TEST_F(Odbc, ChildPagesFollowTheParentRow)
{
    // The same filter is written two ways: a bare placeholder, and a quoted placeholder whose
    // table name differs in case. Both must pick the products of each category row.
    for (const char *where : {"category_id = #categories.id#", "category_id = '#Categories.id#'"}) {
        QTemporaryDir dir;
        const QString site = SiteText(shop(),
            {
                Page(0, QStringLiteral("Shop")),
                Page(1, QStringLiteral("Categories"), QStringLiteral("Category #name#"))
                    .bind(QStringLiteral("categories"), {}, {}, QStringLiteral("id")),
                Page(2, QStringLiteral("#name# items"), QStringLiteral("#categories.name#: #name#"))
                    .bind(QStringLiteral("products"), QLatin1String(where), QStringLiteral("name DESC")),
                internalLink(3, QStringLiteral("Back to the categories"), 1),
                // From outside the rows: the page that lists them.
                internalLink(1, QStringLiteral("All items"), 2),
            });
        ASSERT_EQ(toolkit.buildWml(site, dir.path(), QStringLiteral("main")), QStringLiteral("main"));
        const auto decks = checkDecks(dir.path());
        // Each category row shows its own line, followed by its child page's title filled in from
        // that same row.
        const Deck &list = decks.at(QStringLiteral("Categories.wml"));
        EXPECT_EQ(list.paragraphs,
            (QStringList {QStringLiteral("Category Fruit"), QStringLiteral("Fruit items"),
                QStringLiteral("Category Tools & <Things>"), QStringLiteral("Tools & <Things> items")}));
        ASSERT_EQ(list.links.size(), 2u);
        // The two links lead to one child deck per category row, in the order the rows are listed.
        const Deck &fruit = decks.at(list.links[0].first);
        const Deck &tools = decks.at(list.links[1].first);
        // The child deck's title takes the first product under "name DESC", so the fruit deck is
        // titled after Pear.
        EXPECT_EQ(fruit.title, QStringLiteral("Pear items"));
        EXPECT_EQ(fruit.paragraphs.filter(QStringLiteral("Fruit:")),
            (QStringList {
                QStringLiteral("Fruit: Pear"), QStringLiteral("Fruit: Cherry"), QStringLiteral("Fruit: Apple")}));
        // Each product line in the tools deck is followed by its "Back to the categories" link
        // text; the | only joins the paragraphs for one comparison.
        EXPECT_EQ(Shown(tools.paragraphs.join(u'|')),
            QStringLiteral("Tools & <Things>: Hammer|Back to the categories|Tools & <Things>: A&B <x> $5|Back to the "
                           "categories"));
        for (const auto &[href, text] : tools.links)
            EXPECT_EQ(href, QStringLiteral("Categories.wml"));
        const Deck &root = decks.at(QStringLiteral("main.wml"));
        ASSERT_EQ(root.links.size(), 2u);
        // A link to page 2 from outside the rows lands on the deck that lists the categories.
        EXPECT_EQ(root.links[1], (std::pair {QStringLiteral("Categories.wml"), QStringLiteral("All items")}));
    }
}

TEST_F(Odbc, WhereAndOrderCanOnlyFilterAndSortTheOneSelect)
{
    struct Case
    {
        const char *where;
        const char *order;
        bool rows; // the page lists rows
    } cases[] = {
        {"price > 3 AND name <> 'x;y -- z'", "", true}, // control: a plain filter works
        {"", "price DESC, name", true},
        {"1=1; DROP TABLE products", "", false},
        {"1=1; DELETE FROM products", "", false},
        {"1=1 -- and the rest", "", false},
        {"1=1) UNION SELECT id, id, name, name FROM categories WHERE (1=1", "", false},
        {"id IN (SELECT id FROM products); UPDATE products SET name = 'x'", "", false},
        {"name = 'a\\'; DROP TABLE products; --'", "", false},
        {"load_extension('/tmp/evil.so') IS NULL", "", false},
        {"{call something}", "", false},
        {"price = #nosuch#", "", false},
        {"name = 'unterminated", "", false},
        {"", "name; DROP TABLE products", false},
        {"", "name, (SELECT 1)", false},
        {"", "nosuchfield", false},
        {"", "name -- x", false},
        // A condition holds no statement of its own, names only the bound
        // table's fields and calls only the listed functions.
        {"lower(name) = 'pear' OR products.price > 10", "", true},
        {"id IN (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c)", "", false},
        {"EXISTS (SELECT 1 FROM categories WHERE name = 'Fruit')", "", false},
        {"id IN (SELECT category_id FROM products)", "", false},
        {"categories.name = 'Fruit'", "", false},
        {"id IN categories", "", false},
        {"\"load_extension\"('./x') IS NULL", "", false},
        {"[load_extension]('./x') IS NULL", "", false},
        {"length(randomblob(2000000000)) > 0", "", false},
        {"1=1;", "", false},
    };
    // Should a runaway condition get through, it ends soon.
    EnvScope environment;
    // Sets the query time limit to "2" for this test only, so a condition that runs too long
    // cannot hold the loop up.
    environment.set("TREVALIN_QUERY_TIMEOUT", "2");
    // The database hash is taken here and compared after the loop, which shows that no case
    // changed the database.
    const QByteArray before = databaseHash();
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString site = SiteText(shop(),
            {
                Page(0, QStringLiteral("Shop")),
                Page(1, QStringLiteral("Products"), QStringLiteral("row #name#"))
                    .bind(QStringLiteral("products"), QLatin1String(c.where), QLatin1String(c.order)),
            });
        // A refused condition still lets the build finish; only the page's rows are missing.
        ASSERT_EQ(toolkit.buildWml(site, dir.path(), QStringLiteral("main")), QStringLiteral("main")) << c.where;
        const Deck d = checkDeck(dir.filePath(QStringLiteral("Products.wml")));
        EXPECT_EQ(!d.paragraphs.isEmpty(), c.rows) << c.where << " | " << c.order;
        // "Fruit" exists only in categories, so its absence shows that no other table's rows were
        // shown.
        EXPECT_FALSE(d.utf8.contains(QLatin1String("Fruit"))); // never rows of another table
    }
    EXPECT_EQ(databaseHash(), before);
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM products;")).trimmed(), QByteArray("5"));
}

TEST_F(Odbc, AQueryOverTheTimeLimitLeavesItsPageWithoutRowsAndTheBuildGoesOn)
{
    // The slow view is added and the limit set to 1 so that the Count page's query cannot finish
    // in time.
    addSlowView();
    EnvScope environment;
    environment.set("TREVALIN_QUERY_TIMEOUT", "1");
    const auto start = std::chrono::steady_clock::now();
    const QString name = build(shop(),
        {
            Page(0, QStringLiteral("Shop")),
            Page(1, QStringLiteral("Count"), QStringLiteral("#n# combinations")).bind(QStringLiteral("slow")),
            Page(1, QStringLiteral("Products"), QStringLiteral("row #name#"))
                .bind(QStringLiteral("products"), QStringLiteral("price < 4"), QStringLiteral("name")),
        });
    // Finishing well under 30 seconds shows the slow query was stopped rather than run to the end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)); // stopped, not finished
    ASSERT_EQ(name, QStringLiteral("main"));
    const auto decks = checkDecks(out.path());
    // The timed-out page is written empty, and the next bound page still lists its rows: price
    // below 4, sorted by name, gives Apple then Pear.
    EXPECT_TRUE(decks.at(QStringLiteral("Count.wml")).paragraphs.isEmpty());
    EXPECT_EQ(decks.at(QStringLiteral("Products.wml")).paragraphs,
        (QStringList {QStringLiteral("row Apple"), QStringLiteral("row Pear")}));
}

TEST_F(Odbc, ASourceWhoseDatabaseFileIsNotThereIsRefusedAndNotCreated)
{
    const int32_t h = toolkit.handle();
    // The "other" source is listed, but its database file is not there: reading the schema fails
    // and the file is not created.
    EXPECT_EQ(WapReadDBSchema(h, "other,USERNAME=,PASSWORD="), 0);
    EXPECT_STREQ(WapGetTables(h), "");
    EXPECT_FALSE(QFile::exists(missingDatabasePath()));

    Header h2;
    h2.database = QStringLiteral("other");
    // Building a page bound to that source must not create the file either.
    ASSERT_EQ(build(h2, {Page(0, QStringLiteral("Shop")), Page(1, QStringLiteral("Rows")).bind(QStringLiteral("t"))}),
        QStringLiteral("main"));
    EXPECT_FALSE(QFile::exists(missingDatabasePath()));
}

TEST_F(Odbc, PagesWithoutAReadableSourceAreWrittenWithoutRows)
{
    struct Case
    {
        const char *database;
        const char *table;
    } cases[] = {
        {"nosuch", "products"}, // not a listed source
        {"", "products"}, // no source at all
        {"shop", "nosuch"}, // not a table of the source
        {"shop", "products\"; DROP TABLE products; --"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        Header h;
        h.database = QLatin1String(c.database);
        const QString site = SiteText(h,
            {
                Page(0, QStringLiteral("Shop"), QStringLiteral("Welcome")),
                Page(1, QStringLiteral("Products"), QStringLiteral("row #name#")).bind(QLatin1String(c.table)),
                Page(2, QStringLiteral("Detail"), QStringLiteral("#name#")),
            });
        ASSERT_EQ(toolkit.buildWml(site, dir.path(), QStringLiteral("main")), QStringLiteral("main")) << c.database;
        const auto decks = checkDecks(dir.path());
        // Only main and Products are written; the Detail page appears only once per row, so with
        // no rows there is no Detail deck.
        EXPECT_EQ(decks.size(), 2u) << c.database; // the rows' detail pages are not there
        EXPECT_TRUE(decks.at(QStringLiteral("Products.wml")).paragraphs.isEmpty());
        // The root still shows its own text and the link to Products.
        EXPECT_EQ(decks.at(QStringLiteral("main.wml")).paragraphs,
            (QStringList {QStringLiteral("Welcome"), QStringLiteral("Products")}));
    }
    // The table name that carries a statement is refused, so products still holds its five rows.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM products;")).trimmed(), QByteArray("5"));
}

TEST_F(Odbc, PreviewListsTheRowsToo)
{
    const QString site = SiteText(shop(),
        {
            Page(0, QStringLiteral("Shop")),
            Para(1, QStringLiteral("#name# for #price#"))
                .bind(QStringLiteral("products"), QStringLiteral("price < 4"), QStringLiteral("price")),
        });
    // The preview writes an HTML file named after the .wme name; the fourth argument is a
    // directory that does not exist.
    const QString name = toolkit.preview(site, out.path(), QStringLiteral("shop.wme"), QStringLiteral("/nonexistent/"));
    ASSERT_EQ(name, QStringLiteral("shop.html"));
    QFile f(out.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    // price < 4 sorted by price gives Apple at 2 and then Pear at 3, one paragraph each; Hammer at
    // 12 is filtered out.
    EXPECT_TRUE(html.contains(QLatin1String("<p>Apple for 2</p>\n<p>Pear for 3</p>\n"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QLatin1String("Hammer")));
}
