// The lists the toolkit returns and the placeholders made of them, without a
// window.
#include "databasesource.h"
#include "noderecord.h"

#include <gtest/gtest.h>

TEST(DatabaseSource, ListsSplitAtEveryLineEndWithoutAnEmptyLastEntry)
{
    const struct
    {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"a\nb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\r\nb\r\n", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\rb\r", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\n\nb\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}}, {"\n", {QString()}}, {"", {}},
        {nullptr, {}}, {"caf\xc3\xa9", {QStringLiteral("caf\u00e9")}}, // UTF-8
    };
    for (const auto &c : cases)
        EXPECT_EQ(toolkitList(c.text), c.lines) << (c.text ? c.text : "null");
}

TEST(DatabaseSource, DecoratedLinesEachEndWithCrLf)
{
    EXPECT_EQ(decorateLines(QStringLiteral("id\nname"), QStringLiteral("#"), QStringLiteral("#")),
        QStringLiteral("#id#\r\n#name#\r\n"));
    EXPECT_EQ(decorateLines(QStringLiteral("id\r\n"), QStringLiteral("#books."), QStringLiteral("#")),
        QStringLiteral("#books.id#\r\n"));
    EXPECT_EQ(decorateLines(QString(), QStringLiteral("#"), QStringLiteral("#")), QString());
}

// indexOfText returns the index of the entry equal to the text ignoring case, and -1 otherwise. A
// prefix such as "my" does not match, and neither does "myXtable", which has the same length as
// "my_table" but differs in one character. An empty text finds nothing.
TEST(DatabaseSource, EntriesAreFoundWholeAndInAnyCase)
{
    const QStringList entries = {QStringLiteral("None"), QStringLiteral("my_table"), QStringLiteral("Products")};
    EXPECT_EQ(indexOfText(entries, QStringLiteral("PRODUCTS")), 2);
    EXPECT_EQ(indexOfText(entries, QStringLiteral("none")), 0);
    EXPECT_EQ(indexOfText(entries, QStringLiteral("my")), -1);
    EXPECT_EQ(indexOfText(entries, QStringLiteral("myXtable")), -1);
    EXPECT_EQ(indexOfText(entries, QString()), -1);
    // connectionText joins the source, USERNAME= and PASSWORD= with commas, and passes a comma
    // inside the password through unchanged.
    EXPECT_EQ(connectionText(QStringLiteral("shop"), QStringLiteral("ann"), QStringLiteral("a,b")),
        QStringLiteral("shop,USERNAME=ann,PASSWORD=a,b"));
}

// A record shown in the binding controls and stored back with nothing
// typed: what the record then holds, and which controls are on.
TEST(DatabaseSource, ABindingShownAndStoredBackIsSpeltAsTheListsSpellIt)
{
    const QStringList tables = {QStringLiteral("categories"), QStringLiteral("products")};
    const QString fields = QStringLiteral("id\r\nname\r\n");
    // table, idField and fieldsText seed the record and the field list. shownTable is what the
    // table control shows, and storedTable and storedId are what storeBinding writes back with
    // nothing picked.
    const struct
    {
        const char *what;
        bool withTables; // a source opened
        QString table, idField, fieldsText;
        QString shownTable, storedTable, storedId;
        bool detailsOn;
    } cases[] = {
        {"listed in another case", true, QStringLiteral("PRODUCTS"), QStringLiteral("NAME"), fields,
            QStringLiteral("products"), QStringLiteral("products"), QStringLiteral("name"), true},
        {"a key field the table lacks", true, QStringLiteral("products"), QStringLiteral("nosuch"), fields,
            QStringLiteral("products"), QStringLiteral("products"), QStringLiteral("id"), true},
        {"no field to choose from", true, QStringLiteral("products"), QStringLiteral("key"), QString(),
            QStringLiteral("products"), QStringLiteral("products"), QStringLiteral("key"), true},
        {"a table not listed", true, QStringLiteral("gone"), QStringLiteral("key"), QString(), QStringLiteral("None"),
            QStringLiteral("gone"), QStringLiteral("key"), false},
        {"no list", false, QStringLiteral("products"), QStringLiteral("key"), QString(), QString(),
            QStringLiteral("products"), QStringLiteral("key"), true},
    };
    // Each case builds fresh controls, so no pick or list carries over from one case to the next.
    for (const auto &c : cases) {
        BindingControls controls;
        if (c.withTables)
            controls.setTables(tables);
        NodeRecord record;
        record.table = c.table;
        record.idField = c.idField;
        record.where = QStringLiteral("a = 1");
        // The 40000 characters are more than the 32767 a QLineEdit holds by default, so the size
        // check below shows whether the rows line went through that edit.
        record.dbRows = QString(40000, u'9');
        controls.showBinding(record);
        // An idField missing from a non-empty list falls back to the first field, "id". With no
        // fields at all, the typed key is kept.
        controls.showFields(c.fieldsText, record.idField);
        controls.enableBinding(true);
        // A listed table is shown in the list's spelling, as "products" for "PRODUCTS". An
        // unlisted one shows "None" with details off. With no list, nothing is shown and details
        // stay on.
        EXPECT_EQ(controls.shownTable(), c.shownTable) << c.what;
        EXPECT_EQ(controls.detailsOn, c.detailsOn) << c.what;
        EXPECT_EQ(controls.rowsOn, c.detailsOn) << c.what;
        EXPECT_TRUE(controls.tableOn) << c.what;
        // Without a pick, an unlisted table such as "gone" is written back as it was rather than
        // unbound, and where is never touched.
        controls.storeBinding(record);
        EXPECT_EQ(record.table, c.storedTable) << c.what;
        EXPECT_EQ(record.idField, c.storedId) << c.what;
        EXPECT_EQ(record.where, QStringLiteral("a = 1")) << c.what;
        // The rows line keeps at most what a line edit holds.
        EXPECT_EQ(record.dbRows.size(), c.shownTable.isEmpty() || c.shownTable == QLatin1String("None") ? 40000 : 32767)
            << c.what;
    }

    // "None" picked by the user unbinds; the rest stays. Shown again, the
    // pick is forgotten.
    BindingControls controls;
    controls.setTables(tables);
    NodeRecord record;
    record.table = QStringLiteral("products");
    record.where = QStringLiteral("a = 1");
    controls.showBinding(record);
    // Index 0 holds the "None" entry, and tableChosen marks it as the user's own pick, so
    // storeBinding clears the table.
    controls.tableIndex = 0;
    controls.tableChosen = true;
    controls.storeBinding(record);
    EXPECT_TRUE(record.table.isEmpty());
    EXPECT_EQ(record.where, QStringLiteral("a = 1"));
    // Showing the binding again forgets the pick. The table is now empty, so details go off.
    controls.showBinding(record);
    EXPECT_FALSE(controls.tableChosen);
    EXPECT_FALSE(controls.detailsOn);
    // Disabling the binding turns off the table control too, which the loop above always found on.
    controls.enableBinding(false);
    EXPECT_FALSE(controls.tableOn);
}
