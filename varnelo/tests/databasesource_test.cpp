// The lists the toolkit returns and the placeholders made of them, without a
// window.
#include "databasesource.h"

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

TEST(DatabaseSource, EntriesAreFoundWholeAndInAnyCase)
{
    const QStringList entries = {QStringLiteral("None"), QStringLiteral("my_table"), QStringLiteral("Products")};
    EXPECT_EQ(indexOfText(entries, QStringLiteral("PRODUCTS")), 2);
    EXPECT_EQ(indexOfText(entries, QStringLiteral("none")), 0);
    EXPECT_EQ(indexOfText(entries, QStringLiteral("my")), -1);
    EXPECT_EQ(indexOfText(entries, QStringLiteral("myXtable")), -1);
    EXPECT_EQ(indexOfText(entries, QString()), -1);
    EXPECT_EQ(connectionText(QStringLiteral("shop"), QStringLiteral("ann"), QStringLiteral("a,b")),
        QStringLiteral("shop,USERNAME=ann,PASSWORD=a,b"));
}
