// The node record: captions, the TYPE number rule and the node index.
#include "noderecord.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

namespace {

// Page sets none of the three kind flags, and each other kind sets only its own.
enum class Kind { Page, Paragraph, Link, Image };

// Builds a record by value with the given title and text and only the flag of its kind set, so a
// case has exactly one kind unless a test sets more flags afterwards.
NodeRecord Record(Kind kind, const QString &title, const QString &text)
{
    NodeRecord d;
    d.title = title;
    d.text = text;
    d.isParagraph = kind == Kind::Paragraph;
    d.isLink = kind == Kind::Link;
    d.isImage = kind == Kind::Image;
    return d;
}

} // namespace

TEST(NodeRecord, NewRecordIsEmpty)
{
    // newNodeRecord returns an owning pointer. Every text field must start empty, every flag
    // false, the numbers zero and the link target null.
    const auto d = newNodeRecord();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->title.isEmpty() && d->text.isEmpty() && d->table.isEmpty() && d->where.isEmpty()
        && d->order.isEmpty() && d->idField.isEmpty() && d->dbRows.isEmpty());
    EXPECT_FALSE(d->hidden || d->isImage || d->isLink || d->isParagraph);
    EXPECT_EQ(d->nodeType, 0);
    EXPECT_EQ(d->linkTarget, nullptr);
    // The OR of the three values is zero only when all three are zero.
    EXPECT_EQ(d->fontStyle | d->fontSize | d->align, 0);
}

// Expected captions: a paragraph shows its first ten characters plus " ... ", with CR, LF, tab and
// vertical tab shown as blanks. An image shows the part of its title after the last backslash,
// slash or drive colon. Pages and links show their title unchanged. For example, "Hello wonderful
// world" is cut to "Hello wond".
TEST(NodeRecord, Caption)
{
    struct Case
    {
        const char *name;
        Kind kind;
        QString title;
        QString text;
        QString caption;
    };
    // The ten characters are counted in code points: after nine digits the clef is the tenth, so
    // cutting by UTF-16 units would split it.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // one character, two UTF-16 units
    const Case cases[] = {
        {"long paragraph", Kind::Paragraph, {}, QStringLiteral("Hello wonderful world"),
            QStringLiteral("Hello wond ... ")},
        {"short paragraph", Kind::Paragraph, {}, QStringLiteral("Hi"), QStringLiteral("Hi ... ")},
        {"exactly ten", Kind::Paragraph, {}, QStringLiteral("0123456789"), QStringLiteral("0123456789 ... ")},
        {"empty paragraph", Kind::Paragraph, QStringLiteral("ignored"), {}, QStringLiteral(" ... ")},
        {"line break and tab show as blanks", Kind::Paragraph, {},
            QStringLiteral("\r\nA\tB\x0b"
                           "C"),
            QStringLiteral("  A B C ... ")},
        {"code 14 stays", Kind::Paragraph, {}, QStringLiteral("a\x0e"), QStringLiteral("a\x0e ... ")},
        {"character outside the basic plane is not cut", Kind::Paragraph, {}, QStringLiteral("123456789") + clef + u'x',
            QStringLiteral("123456789") + clef + QStringLiteral(" ... ")},
        {"image with Windows path", Kind::Image, QStringLiteral("C:\\My Pictures\\logo.JPG"), QStringLiteral("alt"),
            QStringLiteral("logo.JPG")},
        {"image with drive only", Kind::Image, QStringLiteral("C:logo.gif"), {}, QStringLiteral("logo.gif")},
        {"image with Linux path", Kind::Image, QStringLiteral("/home/ann/pics/cat.bmp"), {}, QStringLiteral("cat.bmp")},
        {"image without title", Kind::Image, {}, QStringLiteral("alt"), {}},
        {"page", Kind::Page, QStringLiteral("C:\\not\\split"), QStringLiteral("text"),
            QStringLiteral("C:\\not\\split")},
        {"link", Kind::Link, QStringLiteral("Home"), QStringLiteral("http://example.org/"), QStringLiteral("Home")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nodeCaption(Record(c.kind, c.title, c.text)), c.caption);
    }
}

TEST(NodeRecord, TypeNumber)
{
    struct Case
    {
        const char *name;
        Kind kind;
        qint32 nodeType;
        qint32 expected;
    };
    // A TYPE of 4 or more is kept as read. Below 4, negatives included, the flags decide: 3 for
    // image, 2 for link, 1 for paragraph, else 0.
    const Case cases[] = {
        {"page", Kind::Page, 0, 0},
        {"paragraph", Kind::Paragraph, 0, 1},
        {"link", Kind::Link, 0, 2},
        {"image", Kind::Image, 0, 3},
        {"TYPE 7 read, no flag", Kind::Page, 7, 7},
        {"TYPE 7 wins over a flag", Kind::Image, 7, 7},
        {"TYPE 4 is the first kept number", Kind::Page, 4, 4},
        {"TYPE 3 read, flag cleared: flags decide", Kind::Page, 3, 0},
        {"negative TYPE: flags decide", Kind::Paragraph, -5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NodeRecord d = Record(c.kind, {}, {});
        d.nodeType = c.nodeType;
        EXPECT_EQ(nodeTypeNumber(d), c.expected);
    }
    // Several flags set (not made by the program itself): image before link
    // before paragraph.
    NodeRecord all = Record(Kind::Paragraph, {}, {});
    // With paragraph and link both set, link wins and gives 2; adding image then gives 3.
    all.isLink = true;
    EXPECT_EQ(nodeTypeNumber(all), 2);
    all.isImage = true;
    EXPECT_EQ(nodeTypeNumber(all), 3);
}

TEST(NodeRecord, IndexFindsFirstNodeInIndexOrder)
{
    // The record b stands at positions 1 and 3, and a null entry stands at position 4.
    NodeRecord a, b, c, stranger;
    // The same record twice (never made by the tree, but the first must win).
    const SiteOrder order = {{0, &a}, {1, &b}, {2, &c}, {1, &b}, {0, nullptr}};
    // find gives the position of the first entry holding the record, so b maps to 1, not 3.
    const NodeIndex index(order);
    EXPECT_EQ(index.find(&a), 0);
    EXPECT_EQ(index.find(&b), 1);
    EXPECT_EQ(index.find(&c), 2);
    // A record absent from the order, a null pointer (despite the null entry) and any lookup in an
    // empty order all give -1.
    EXPECT_EQ(index.find(&stranger), -1);
    EXPECT_EQ(index.find(nullptr), -1);
    EXPECT_EQ(NodeIndex(SiteOrder {}).find(&a), -1);
}
