// The site text writer and reader: the format's own example, reader quirks,
// the mended cases, quoting and the failures.
#include "env_scope.h"
#include "qstring_print.h"
#include "secret.h"
#include "sitetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <random>

namespace {

// The output of writing one level-0 page under a default-constructed header. It is the header line
// with its default values, then the "#level title" line, the attribute line, the count of text
// lines (1) and the text itself. Every line ends with CR LF, the last one included.
const QString ExampleFirstFiveLines
    = QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n"
                     "#0 MainMenu\r\n"
                     "TABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n"
                     "1\r\n"
                     "Enter text here...\r\n");
// Appends a level-1 internal link (TYPE=2, FST=1). Its single text line "NODE:0" names the node at
// position 0 of the order, the MainMenu page above it.
const QString ExampleText = ExampleFirstFiveLines
    + QStringLiteral("#1 MainMenu\r\n"
                     "TABLE=/HID=0/TYPE=2/FST=1/ALG=0/FSI=0\r\n"
                     "1\r\n"
                     "NODE:0\r\n");

// The header line a default SiteHeader writes. CUTTYPE=2 stands for navigation index 0 and FLAGS=1
// for convertToWbmp (see HeaderValues). Tests put it in front of hand-built groups, because the
// first line is always read as the header.
const QString DefaultHeader
    = QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n");

// A site built in code, the way the tree hands it to the writer.
struct Site
{
    // Owns the records, while order holds raw pointers to them. Each record lives in its own heap
    // allocation, so growing the vector in add() never moves a record that order already points
    // at.
    std::vector<std::unique_ptr<NodeRecord>> records;
    SiteOrder order;
    // Appends the record and its (level, pointer) entry in one step, so the writer sees nodes in
    // the order they were added. The reference returned stays valid, so a test can set isLink,
    // linkTarget or isImage afterwards and the writer still sees the change.
    NodeRecord &add(int level, const QString &title, const QString &text = {})
    {
        records.push_back(newNodeRecord());
        NodeRecord &d = *records.back();
        d.title = title;
        d.text = text;
        order.push_back({level, &d});
        return d;
    }
};

// One node group line by line: "#level title", attributes, count, text.
QString Group(int level, const QString &title, const QString &attributes, const QStringList &text = {})
{
    // Builds the first three lines of the group. For level 1, title "B", PageAttributes and no
    // text, this gives "#1 B", the attribute line and "0". The two-argument arg() fills %2 and %3
    // in one pass, so a "%" in a title is not taken as a marker. The count comes from text.size(),
    // so it always matches the lines appended below.
    QString s = QStringLiteral("#%1 %2\r\n%3\r\n%4\r\n").arg(level).arg(title, attributes).arg(text.size());
    // Every text line, the last one included, gets its own CR LF, as the writer emits them.
    for (const QString &line : text)
        s += line + QLatin1String("\r\n");
    return s;
}

// The attribute line of a page with no binding and every number at zero, as written for a default
// record.
const QString PageAttributes = QStringLiteral("TABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0");

} // namespace

// A default header and one page with text are enough to reproduce the example's opening lines
// character for character.
TEST(SiteTextExample, NewSiteGivesTheFirstFiveLines)
{
    Site site;
    site.add(0, QStringLiteral("MainMenu"), QStringLiteral("Enter text here..."));
    EXPECT_EQ(composeSiteText(SiteHeader {}, site.order), ExampleFirstFiveLines);
}

TEST(SiteTextExample, WholeExampleRoundTripsByteForByte)
{
    // The second group names node 0 and sits one level below it, so it must be read as a child of
    // the first.
    LoadedSite loaded = parseSiteText(ExampleText);
    ASSERT_EQ(loaded.nodes.size(), 2u);
    EXPECT_EQ(loaded.nodes[1].parent, 0);
    // TYPE=2 sets isLink, and the reader resolves "NODE:0" in the link's text to a pointer to node
    // 0's record.
    EXPECT_TRUE(loaded.nodes[1].data->isLink);
    EXPECT_EQ(loaded.nodes[1].data->linkTarget, loaded.nodes[0].data.get());
    EXPECT_EQ(loaded.nodes[1].data->fontStyle, 1);
    // CUTTYPE=2 reads back as navigation index 0, and bit 0 of FLAGS=1 as convertToWbmp.
    EXPECT_EQ(loaded.header.navigationIndex, 0);
    EXPECT_TRUE(loaded.header.convertToWbmp);
    // order() rebuilds the writer's input from the loaded nodes, so reading and then writing must
    // give the same text back.
    EXPECT_EQ(composeSiteText(loaded.header, loaded.order()), ExampleText);
}

TEST(SiteTextExample, BuiltInternalLinkWritesItsTargetIndex)
{
    Site site;
    NodeRecord &root = site.add(0, QStringLiteral("MainMenu"), QStringLiteral("Enter text here..."));
    NodeRecord &link = site.add(1, QStringLiteral("MainMenu"), QStringLiteral("(Link to internal page)"));
    link.isLink = true;
    link.fontStyle = 1;
    link.linkTarget = &root;
    // The text "(Link to internal page)" is not what gets written. The writer puts "NODE:" and the
    // target's position in the order, here 0, which is why this equals the example.
    EXPECT_EQ(composeSiteText(SiteHeader {}, site.order), ExampleText);
    EXPECT_EQ(link.text, QStringLiteral("NODE:0")); // the record keeps the written text
}

// Tree shapes the reader builds from the levels of the node groups.
TEST(SiteTextReader, TreeShapeFromLevels)
{
    struct Case
    {
        const char *name;
        std::vector<int> levels; // of the groups in the file
        std::vector<int> parents; // expected parent index per node
        std::vector<int> depths; // expected depth per node
    };
    // Traced: levels 0,1,2,1,2,2 give parents -1,0,1,0,3,3, so a group hangs under the last node
    // read one level up. At 0,1,3 no node at level 2 is open, so the third group becomes a new
    // top-level node at depth 0. A first group at level 2 has nothing above it and becomes the
    // root. A later 0 starts a new top-level page, and a negative level counts as 0.
    const Case cases[] = {
        {"chain and siblings", {0, 1, 2, 1, 2, 2}, {-1, 0, 1, 0, 3, 3}, {0, 1, 2, 1, 2, 2}},
        {"level jump makes a top-level node", {0, 1, 3}, {-1, 0, -1}, {0, 1, 0}},
        {"first group of level 2 is the root", {2, 1}, {-1, 0}, {0, 1}},
        {"later level 0 is a new top-level page", {0, 1, 0, 1}, {-1, 0, -1, 2}, {0, 1, 0, 1}},
        {"negative level counts as 0", {0, 1, -4}, {-1, 0, -1}, {0, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString text = DefaultHeader;
        for (size_t i = 0; i < c.levels.size(); ++i)
            text += Group(c.levels[i], QStringLiteral("N%1").arg(i), PageAttributes);
        const LoadedSite site = parseSiteText(text);
        ASSERT_EQ(site.nodes.size(), c.levels.size());
        for (size_t i = 0; i < site.nodes.size(); ++i) {
            EXPECT_EQ(site.nodes[i].parent, c.parents[i]) << "node " << i;
            // level here is the depth in the tree that was built, not the number after "#". The
            // two differ in the jump cases, for example 3 written and depth 0 read.
            EXPECT_EQ(site.nodes[i].level, c.depths[i]) << "node " << i;
            EXPECT_EQ(site.nodes[i].data->title, QStringLiteral("N%1").arg(i));
        }
    }
}

// Level-0 groups after the first are further top-level pages of the same site.
TEST(SiteTextReader, SeveralTopLevelPagesSurviveSaveAndLoad)
{
    Site site;
    site.add(0, QStringLiteral("MainMenu"), QStringLiteral("a"));
    site.add(1, QStringLiteral("Child"), QStringLiteral("b"));
    site.add(0, QStringLiteral("MainMenu"), QStringLiteral("c"));
    site.add(1, QStringLiteral("Child 2"), QStringLiteral("d"));
    const QString text = composeSiteText(SiteHeader {}, site.order);
    const LoadedSite loaded = parseSiteText(text);
    ASSERT_EQ(loaded.nodes.size(), 4u);
    // The second MainMenu has no parent and its child hangs under index 2, so the two trees stay
    // apart and writing again gives the same text.
    EXPECT_EQ(loaded.nodes[2].parent, -1);
    EXPECT_EQ(loaded.nodes[3].parent, 2);
    EXPECT_EQ(composeSiteText(loaded.header, loaded.order()), text);
}

TEST(SiteTextReader, Failures)
{
    // A complete first group, so that in the link cases only the link can be at fault.
    const QString group0 = Group(0, QStringLiteral("MainMenu"), PageAttributes, {QStringLiteral("x")});
    struct Case
    {
        const char *name;
        QString text;
        QString message;
    };
    // Each message holds the zero-based index of the first line the reader needed and did not
    // find. Empty text fails at 0, where the header should be. A lone title line fails at 2. An
    // attribute line without CR LF still counts, so the count is missing at 3. A count of 3 on
    // index 3 needs 4 to 6 and only 4 and 5 exist, hence 6. The huge count fails at its first text
    // line, 4. Link numbers outside 0..1 give "Invalid index".
    const Case cases[] = {
        {"empty text", QString(), QStringLiteral("List index out of bounds (0)")},
        {"no attribute line", DefaultHeader + QStringLiteral("#0 MainMenu\r\n"),
            QStringLiteral("List index out of bounds (2)")},
        {"no count line", DefaultHeader + QStringLiteral("#0 MainMenu\r\n") + PageAttributes,
            QStringLiteral("List index out of bounds (3)")},
        {"count beyond the lines present",
            DefaultHeader + QStringLiteral("#0 MainMenu\r\n") + PageAttributes + QStringLiteral("\r\n3\r\na\r\nb\r\n"),
            QStringLiteral("List index out of bounds (6)")},
        {"huge count is an error, not an allocation",
            DefaultHeader + QStringLiteral("#0 MainMenu\r\n") + PageAttributes + QStringLiteral("\r\n2147483647\r\n"),
            QStringLiteral("List index out of bounds (4)")},
        {"link index past the last node",
            DefaultHeader + group0 + Group(1, QStringLiteral("L"), QStringLiteral("TABLE=/TYPE=2"), {"NODE:2"}),
            QStringLiteral("Invalid index")},
        {"negative link index",
            DefaultHeader + group0 + Group(1, QStringLiteral("L"), QStringLiteral("TABLE=/TYPE=2"), {"NODE:-1"}),
            QStringLiteral("Invalid index")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // parseSiteText is the strict reader here, so any of these faults must throw.
            parseSiteText(c.text);
            // Runs only when nothing was thrown. The catch below then checks the message exactly.
            ADD_FAILURE() << "no error";
        } catch (const SiteTextError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// What a node group reads into its record.
TEST(SiteTextReader, RecordFields)
{
    struct Case
    {
        const char *name;
        QString attributes;
        QStringList text;
        std::function<void(const NodeRecord &)> check;
    };
    // Attribute keys map onto fields. TABLE, WHERE, ORDER, ID and DBROWS are kept as text, HID=1
    // sets hidden, and FST, ALG and FSI fill fontStyle, align and fontSize. TYPE 1 marks a
    // paragraph and 2 a link, and 0 sets no kind flag.
    const Case cases[] = {
        {"bound page",
            QStringLiteral("TABLE=People/WHERE=age>3/ORDER=name/ID=pid/DBROWS=12/HID=1/TYPE=0/FST=5/ALG=2/FSI=1"), {},
            [](const NodeRecord &d) {
                EXPECT_EQ(d.table, QStringLiteral("People"));
                EXPECT_EQ(d.where, QStringLiteral("age>3"));
                EXPECT_EQ(d.order, QStringLiteral("name"));
                EXPECT_EQ(d.idField, QStringLiteral("pid"));
                EXPECT_EQ(d.dbRows, QStringLiteral("12"));
                EXPECT_TRUE(d.hidden);
                EXPECT_EQ(d.fontStyle, 5);
                EXPECT_EQ(d.align, 2);
                EXPECT_EQ(d.fontSize, 1);
                // A group with count 0 reads with empty text.
                EXPECT_TRUE(d.text.isEmpty());
            }},
        {"TABLE alone leaves the binding empty", QStringLiteral("TABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0"), {},
            [](const NodeRecord &d) {
                // "TABLE=" with nothing after it leaves every binding field empty, and the absent
                // keys read as empty as well.
                EXPECT_TRUE(d.table.isEmpty() && d.where.isEmpty() && d.order.isEmpty() && d.dbRows.isEmpty());
            }},
        {"ID= never matches inside HID=", QStringLiteral("TABLE=t/HID=1/TYPE=0"), {},
            [](const NodeRecord &d) {
                // A key matches only at the start of the line or just after a "/", so the "ID="
                // inside "HID=1" is not taken as ID.
                EXPECT_TRUE(d.idField.isEmpty());
                EXPECT_TRUE(d.hidden);
            }},
        {"keys inside a quoted WHERE are not keys",
            QStringLiteral("TABLE=t/WHERE=\"a/TYPE=3/HID=1/ID=x\"/ORDER=o/ID=k/DBROWS=/HID=0/TYPE=1/FST=0/ALG=0/FSI=0"),
            {},
            [](const NodeRecord &d) {
                // The double-quoted WHERE is taken whole, slashes included. The "TYPE=3", "HID=1"
                // and "ID=x" inside it are passed over when later keys are looked up, so ID is
                // "k", HID is 0 and TYPE=1 makes the node a paragraph.
                EXPECT_EQ(d.where, QStringLiteral("a/TYPE=3/HID=1/ID=x"));
                EXPECT_EQ(d.idField, QStringLiteral("k"));
                EXPECT_FALSE(d.hidden);
                EXPECT_TRUE(d.isParagraph);
                EXPECT_FALSE(d.isImage);
            }},
        {"a key inside an unquoted value is not a key",
            QStringLiteral("TABLE=t/WHERE=x ID=7 and HID=1/ORDER=/ID=/DBROWS=/HID=0/TYPE=0"), {},
            [](const NodeRecord &d) {
                // Unquoted, the value runs to the next "/", so "ID=7" and "HID=1" inside it are
                // plain text. The real ID= is empty.
                EXPECT_EQ(d.where, QStringLiteral("x ID=7 and HID=1"));
                EXPECT_TRUE(d.idField.isEmpty());
                EXPECT_FALSE(d.hidden);
            }},
        {"single quotes", QStringLiteral("TABLE=t/WHERE='name=\"a/b\"'/ORDER=o"), {},
            [](const NodeRecord &d) {
                // Single quotes work like double quotes, so the value may hold double quotes and a
                // slash.
                EXPECT_EQ(d.where, QStringLiteral("name=\"a/b\""));
                EXPECT_EQ(d.order, QStringLiteral("o"));
            }},
        {"unquoted / cuts the value", QStringLiteral("TABLE=t/WHERE=a/b/ORDER=o"), {},
            [](const NodeRecord &d) {
                // Without quotes the first "/" ends the value. The stray "b" is no key, and ORDER
                // still reads as "o".
                EXPECT_EQ(d.where, QStringLiteral("a"));
                EXPECT_EQ(d.order, QStringLiteral("o"));
            }},
        {"unterminated quote runs to the end", QStringLiteral("TABLE=t/WHERE='a/b/ORDER=o"), {},
            [](const NodeRecord &d) {
                // With no closing quote the value takes the rest of the line, so the ORDER key
                // inside it is never found.
                EXPECT_EQ(d.where, QStringLiteral("a/b/ORDER=o"));
                EXPECT_TRUE(d.order.isEmpty());
            }},
        {"text after a closing quote is passed over", QStringLiteral("TABLE=t/WHERE='a'junk/ORDER=o"), {},
            [](const NodeRecord &d) {
                // Characters between a closing quote and the next separator are dropped.
                EXPECT_EQ(d.where, QStringLiteral("a"));
                EXPECT_EQ(d.order, QStringLiteral("o"));
            }},
        {"first occurrence of a key counts", QStringLiteral("TABLE=a/TABLE=b/FST=1/FST=2"), {},
            [](const NodeRecord &d) {
                // When a key appears twice the first value counts, for text and numbers alike.
                EXPECT_EQ(d.table, QStringLiteral("a"));
                EXPECT_EQ(d.fontStyle, 1);
            }},
        {"numbers that do not convert read as 0", QStringLiteral("TABLE=/TYPE=x/FST=1a/ALG=/FSI=99999999999"), {},
            [](const NodeRecord &d) {
                // "x", "1a", an empty value and 99999999999, which is past the 32-bit range, all
                // convert to 0. TYPE 0 sets no kind flag.
                EXPECT_EQ(d.nodeType, 0);
                EXPECT_FALSE(d.isParagraph || d.isLink || d.isImage);
                EXPECT_EQ(d.fontStyle, 0);
                EXPECT_EQ(d.align, 0);
                EXPECT_EQ(d.fontSize, 0);
            }},
        {"blanks around numbers", QStringLiteral("TABLE=/TYPE= 1/FST= 3 /ALG=2 "), {},
            [](const NodeRecord &d) {
                // The kind flags compare the TYPE value as text, so " 1" does not count as "1",
                // while nodeType goes through the number conversion and still reads 1. A blank
                // after FST or ALG is accepted too.
                EXPECT_FALSE(d.isParagraph) << "TYPE compares as text";
                EXPECT_EQ(d.nodeType, 1) << "SafeStrToInt takes leading blanks";
                EXPECT_EQ(d.fontStyle, 3);
                EXPECT_EQ(d.align, 2);
            }},
        {"TYPE 7 keeps its number, no flag", QStringLiteral("TABLE=/HID=0/TYPE=7"), {},
            [](const NodeRecord &d) {
                // An unknown type keeps its number, which lets the writer emit it again (see
                // TypeSevenIsKept), but it sets no flag.
                EXPECT_EQ(d.nodeType, 7);
                EXPECT_FALSE(d.isParagraph || d.isLink || d.isImage);
            }},
        {"text lines starting with #", QStringLiteral("TABLE=/TYPE=1"),
            {QStringLiteral("#1 not a node"), QStringLiteral("#0 nor this")},
            [](const NodeRecord &d) { EXPECT_EQ(d.text, QStringLiteral("#1 not a node\r\n#0 nor this")); }},
        {"empty last line is a trailing line break", QStringLiteral("TABLE=/TYPE=1"), {QStringLiteral("a"), QString()},
            [](const NodeRecord &d) { EXPECT_EQ(d.text, QStringLiteral("a\r\n")); }},
        {"NODE: text of a page is only text", QStringLiteral("TABLE=/TYPE=0"), {QStringLiteral("NODE:5")},
            [](const NodeRecord &d) {
                EXPECT_EQ(d.linkTarget, nullptr);
                EXPECT_EQ(d.text, QStringLiteral("NODE:5"));
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case becomes a full one-group file. The ASSERT stops the case before site.nodes[0]
        // is dereferenced if no group was read.
        const LoadedSite site = parseSiteText(DefaultHeader + Group(0, QStringLiteral("T"), c.attributes, c.text));
        ASSERT_EQ(site.nodes.size(), 1u);
        c.check(*site.nodes[0].data);
    }
}

TEST(SiteTextReader, InternalLinks)
{
    struct Case
    {
        const char *name;
        QString linkText;
        int target; // -1: no target
    };
    // The nodes are A at 0, the link L at 1 and B at 2. "NODE:" plus a number binds that node, the
    // link itself included. Anything after "NODE:" that is not a whole number reads as 0 and binds
    // the root, and that includes a second text line, since the joined text "2\r\nmore" is
    // converted. The prefix is case-sensitive, and other text leaves no target.
    const Case cases[] = {
        {"index 2", QStringLiteral("NODE:2"), 2},
        {"index of the link itself", QStringLiteral("NODE:1"), 1},
        {"not a number is the root", QStringLiteral("NODE:abc"), 0},
        {"empty number is the root", QStringLiteral("NODE:"), 0},
        {"second line spoils the number", QStringLiteral("NODE:2\r\nmore"), 0},
        {"case matters", QStringLiteral("node:2"), -1},
        {"external address", QStringLiteral("http://example.org/"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The link text is split at CR LF into its text lines, so the two-line case gets a count
        // of 2 and is joined again on reading.
        const QString text = DefaultHeader + Group(0, QStringLiteral("A"), PageAttributes)
            + Group(1, QStringLiteral("L"), QStringLiteral("TABLE=/HID=0/TYPE=2/FST=0/ALG=0/FSI=0"),
                c.linkText.split(QStringLiteral("\r\n")))
            + Group(1, QStringLiteral("B"), PageAttributes);
        const LoadedSite site = parseSiteText(text);
        ASSERT_EQ(site.nodes.size(), 3u);
        // A target of -1 means the link must stay unbound; otherwise the pointer of the expected
        // node is compared.
        const NodeRecord *expected = c.target < 0 ? nullptr : site.nodes[size_t(c.target)].data.get();
        EXPECT_EQ(site.nodes[1].data->linkTarget, expected);
        // The link keeps its text as read, whether or not the text named a target.
        EXPECT_EQ(site.nodes[1].data->text, c.linkText);
    }
}

TEST(SiteTextReader, Header)
{
    struct Case
    {
        const char *name;
        QString line;
        SiteHeader expected;
    };
    // Header keys are separated by commas. The navigation index is 2 minus CUTTYPE: 1 gives 1, a
    // missing or empty CUTTYPE converts to 0 and gives 2, and 5 or -1 fall outside 0..2 and give
    // -1. ENCODING values 0, 2, 4 and 5 are kept, while 6 and -1 give -1. FLAGS sets convertToWbmp
    // from bit 0 only, and a line holding no keys reads as all defaults.
    const Case cases[] = {
        {"all keys",
            QStringLiteral("DATABASE=src,USERNAME=ann,PASSWORD=pw,MAXPAGESIZE=2000,CUTTYPE=1,ENCODING=4,FLAGS=3"),
            {QStringLiteral("src"), QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("2000"), 1, 4, true}},
        {"keys missing", QStringLiteral("DATABASE=src"), {QStringLiteral("src"), {}, {}, {}, 2, 0, false}},
        {"empty values", QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=,CUTTYPE=,ENCODING=,FLAGS="),
            {{}, {}, {}, {}, 2, 0, false}},
        {"anything as first line", QStringLiteral("garbage"), {{}, {}, {}, {}, 2, 0, false}},
        {"unquoted comma cuts", QStringLiteral("DATABASE=a,b,USERNAME=u"),
            {QStringLiteral("a"), QStringLiteral("u"), {}, {}, 2, 0, false}},
        {"quoted comma stays", QStringLiteral("PASSWORD=\"p,w\",USERNAME='it''s'"),
            {{}, QStringLiteral("it"), QStringLiteral("p,w"), {}, 2, 0, false}},
        {"keys only at the start or after a comma", QStringLiteral("XDATABASE=a,PASSWORD=USERNAME=x,FLAGS=0"),
            {{}, {}, QStringLiteral("USERNAME=x"), {}, 2, 0, false}},
        {"max page size as typed", QStringLiteral("MAXPAGESIZE= 12ab "),
            {{}, {}, {}, QStringLiteral(" 12ab "), 2, 0, false}},
        {"FLAGS bit 0 only", QStringLiteral("FLAGS=2"), {{}, {}, {}, {}, 2, 0, false}},
        {"numbers naming no choice", QStringLiteral("CUTTYPE=5,ENCODING=6"), {{}, {}, {}, {}, -1, -1, false}},
        {"negative numbers naming no choice", QStringLiteral("CUTTYPE=-1,ENCODING=-1"),
            {{}, {}, {}, {}, -1, -1, false}},
        {"extreme CUTTYPE", QStringLiteral("CUTTYPE=-2147483648"), {{}, {}, {}, {}, -1, 0, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The CR LF makes the case one complete header line with no groups after it. Only the
        // header is checked.
        const SiteHeader h = parseSiteText(c.line + QLatin1String("\r\n")).header;
        EXPECT_EQ(h.dbName, c.expected.dbName);
        EXPECT_EQ(h.dbUser, c.expected.dbUser);
        EXPECT_EQ(h.dbPassword, c.expected.dbPassword);
        EXPECT_EQ(h.maxPageSize, c.expected.maxPageSize);
        EXPECT_EQ(h.navigationIndex, c.expected.navigationIndex);
        EXPECT_EQ(h.encodingIndex, c.expected.encodingIndex);
        EXPECT_EQ(h.convertToWbmp, c.expected.convertToWbmp);
    }
}

TEST(SiteTextReader, LineEndsAndWhatEndsTheNodes)
{
    struct Case
    {
        const char *name;
        QString text;
        std::vector<QString> titles;
        QStringList extra;
    };
    const QString page = QStringLiteral("TABLE=/TYPE=0");
    // Titles of 1 to 17 characters, with CR, LF and CR LF in turn: the line
    // ends fall on every place of the reader's blocks of characters.
    Case everyPlace {"line ends at every place", QStringLiteral("H"), {}, {}};
    // The three kinds of line end are picked in turn by length % 3, and each title uses its own
    // letter ('a' + length % 26).
    const QLatin1String ends[] = {QLatin1String("\r"), QLatin1String("\n"), QLatin1String("\r\n")};
    for (int length = 1; length <= 17; ++length) {
        const QString title = QString(length, QLatin1Char('a' + length % 26));
        const QLatin1String end = ends[length % 3];
        // Each pass first ends the previous line, the header "H" or the prior count "0", with its
        // line end. It then adds "#1 title", the attributes and a count of 0, so the final "0" has
        // no line end at all.
        everyPlace.text += end + QStringLiteral("#1 ") + title + end + page + end + QLatin1Char('0');
        everyPlace.titles.push_back(title);
    }
    // Reading groups stops at a title line with no blank after the level, at one with nothing
    // between "#" and the blank, and at an empty line. From there every line goes to extraLines,
    // the empty line included. A title keeps everything after the first blank, blanks and all. A
    // level that is not a number does not stop the group, and a negative count reads no text
    // lines.
    const Case cases[] = {
        everyPlace,
        {"LF only", QStringLiteral("H\n#0 A\n") + page + QStringLiteral("\n0\n#1 B\n") + page + QStringLiteral("\n0\n"),
            {QStringLiteral("A"), QStringLiteral("B")}, {}},
        {"CR only, no final line end",
            QStringLiteral("H\r#0 A\r") + page + QStringLiteral("\r0\r#1 B\r") + page + QStringLiteral("\r0"),
            {QStringLiteral("A"), QStringLiteral("B")}, {}},
        {"mixed", QStringLiteral("H\r\n#0 A\r") + page + QStringLiteral("\n0\r\n"), {QStringLiteral("A")}, {}},
        {"the retrieve's IMAGESLIST line",
            QStringLiteral("H\r\n#0 A\r\n") + page + QStringLiteral("\r\n0\r\nIMAGESLIST=a.wbmp,b.wbmp\r\n"),
            {QStringLiteral("A")}, {QStringLiteral("IMAGESLIST=a.wbmp,b.wbmp")}},
        {"no blank in the title line",
            QStringLiteral("H\r\n#0 A\r\n") + page + QStringLiteral("\r\n0\r\n#1\r\n") + page
                + QStringLiteral("\r\n0\r\n"),
            {QStringLiteral("A")}, {QStringLiteral("#1"), page, QStringLiteral("0")}},
        {"nothing between # and the blank", QStringLiteral("H\r\n# A\r\n") + page + QStringLiteral("\r\n0\r\n"), {},
            {QStringLiteral("# A"), page, QStringLiteral("0")}},
        {"empty line", QStringLiteral("H\r\n#0 A\r\n") + page + QStringLiteral("\r\n0\r\n\r\n#1 B\r\n"),
            {QStringLiteral("A")}, {QString(), QStringLiteral("#1 B")}},
        {"header only", QStringLiteral("H"), {}, {}},
        {"title with blanks, empty title",
            QStringLiteral("H\r\n#0  two  blanks \r\n") + page + QStringLiteral("\r\n0\r\n#1 \r\n") + page
                + QStringLiteral("\r\n0\r\n"),
            {QStringLiteral(" two  blanks "), QString()}, {}},
        {"title level that is not a number", QStringLiteral("H\r\n#x A\r\n") + page + QStringLiteral("\r\n0\r\n"),
            {QStringLiteral("A")}, {}},
        {"negative count reads as no lines",
            QStringLiteral("H\r\n#0 A\r\n") + page + QStringLiteral("\r\n-3\r\n#1 B\r\n") + page
                + QStringLiteral("\r\n0\r\n"),
            {QStringLiteral("A"), QStringLiteral("B")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedSite site = parseSiteText(c.text);
        ASSERT_EQ(site.nodes.size(), c.titles.size());
        for (size_t i = 0; i < c.titles.size(); ++i)
            EXPECT_EQ(site.nodes[i].data->title, c.titles[i]);
        // extraLines holds the lines after the last group just as they stand, such as the
        // IMAGESLIST line.
        EXPECT_EQ(site.extraLines, c.extra);
    }
}

// A title line that broke, or any other line where a node group should
// begin, ends the reading; the nodes before it open and the result says
// which lines were left.
TEST(SiteTextReader, ReportsTheLinesItCouldNotRead)
{
    const QString a = Group(0, QStringLiteral("A"), PageAttributes, {QStringLiteral("x")});
    const QString b = Group(1, QStringLiteral("B"), PageAttributes);
    // The group the writer of old made of a title holding a line break.
    const QString broken = QStringLiteral("#1 Two\r\nlines\r\n") + PageAttributes + QStringLiteral("\r\n1\r\ntext\r\n");
    struct Case
    {
        const char *name;
        QString text;
        size_t nodes;
        qsizetype from;
        qsizetype count;
    };
    const Case cases[] = {
        {"all read", DefaultHeader + a + b, 2, 0, 0},
        {"a broken title line and the nodes after it", DefaultHeader + a + broken + b + b, 2, 9, 8},
        {"garbage after the last group", DefaultHeader + a + QStringLiteral("garbage\r\nmore\r\n"), 1, 6, 2},
        {"an empty line before more groups", DefaultHeader + a + QStringLiteral("\r\n") + b, 1, 7, 3},
        {"blank lines at the end", DefaultHeader + a + QStringLiteral("\r\n  \r\n\r\n"), 1, 0, 0},
        {"the retrieve's reply lines",
            DefaultHeader + a + QStringLiteral("IMAGESLIST=a.wbmp/b.gif\r\nVersion=2.0\r\nverinfo=\r\n"), 1, 0, 0},
        {"garbage after the reply lines", DefaultHeader + a + QStringLiteral("IMAGESLIST=a.wbmp\r\n\r\n#2 lost\r\n"), 1,
            8, 1},
        {"header only", DefaultHeader, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedSite site = parseSiteText(c.text);
        // The nodes read before the first unread line are still returned.
        EXPECT_EQ(site.nodes.size(), c.nodes);
        EXPECT_EQ(site.unreadFromLine, c.from);
        EXPECT_EQ(site.unreadLineCount, c.count);
    }
}

// Read keeping what reads (as a project file is opened), a damaged text
// gives the nodes that could be read and says on which line each problem
// is; the strict reader still refuses it.
TEST(SiteTextReader, ADamagedTextKeepsWhatReads)
{
    const QString a = Group(0, QStringLiteral("A"), PageAttributes, {QStringLiteral("x")}); // lines 2-5
    const QString b = Group(1, QStringLiteral("B"), PageAttributes); // 3 lines
    const QString link = QStringLiteral("TABLE=/TYPE=2");
    struct Case
    {
        const char *name;
        QString text;
        QStringList titles; // the nodes read
        std::vector<qsizetype> lines; // the problems' lines
        QString problem; // the first problem holds this
        qsizetype from;
        qsizetype count;
        QString strict; // the strict reader's error
    };
    const Case cases[] = {
        {"last group without its count line", DefaultHeader + a + b + QStringLiteral("#1 C\r\n") + PageAttributes,
            {QStringLiteral("A"), QStringLiteral("B")}, {9}, QStringLiteral("List index out of bounds (10)"), 9, 2,
            QStringLiteral("List index out of bounds (10)")},
        {"last group without its attribute line", DefaultHeader + a + QStringLiteral("#1 C\r\n"), {QStringLiteral("A")},
            {6}, QStringLiteral("List index out of bounds (6)"), 6, 1, QStringLiteral("List index out of bounds (6)")},
        {"last group's text cut short",
            DefaultHeader + a + QStringLiteral("#1 C\r\n") + PageAttributes + QStringLiteral("\r\n9\r\none\r\n"),
            {QStringLiteral("A")}, {6}, QStringLiteral("List index out of bounds (9)"), 6, 4,
            QStringLiteral("List index out of bounds (9)")},
        {"a link to a node that is not there",
            DefaultHeader + a + Group(1, QStringLiteral("L"), link, {QStringLiteral("NODE:9")}) + b,
            {QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("B")}, {9},
            QStringLiteral("The link on line 9 names node 9"), 0, 0, QStringLiteral("Invalid index")},
        {"a negative link and a good one after it",
            DefaultHeader + a + Group(1, QStringLiteral("L"), link, {QStringLiteral("NODE:-1")})
                + Group(1, QStringLiteral("M"), link, {QStringLiteral("NODE:0")}),
            {QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("M")}, {9}, QStringLiteral("names node -1"), 0, 0,
            QStringLiteral("Invalid index")},
        {"a bad link and a cut group",
            DefaultHeader + a + Group(1, QStringLiteral("L"), link, {QStringLiteral("NODE:3")})
                + QStringLiteral("#1 C\r\n"),
            {QStringLiteral("A"), QStringLiteral("L")}, {10, 9}, QStringLiteral("ends early"), 10, 1,
            QStringLiteral("List index out of bounds (10)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument asks for the reading that keeps what reads instead of throwing at
        // the first fault.
        const LoadedSite site = parseSiteText(c.text, true);
        QStringList titles;
        for (const LoadedSite::Node &n : site.nodes)
            titles << n.data->title;
        EXPECT_EQ(titles, c.titles);
        std::vector<qsizetype> lines;
        for (const LoadedSite::Problem &p : site.problems)
            lines.push_back(p.line);
        EXPECT_EQ(lines, c.lines);
        // ASSERT before problems[0] is touched; every case here has at least one problem.
        ASSERT_FALSE(site.problems.empty());
        EXPECT_TRUE(site.problems[0].message.contains(c.problem)) << site.problems[0].message.toStdString();
        EXPECT_EQ(site.unreadFromLine, c.from);
        EXPECT_EQ(site.unreadLineCount, c.count);
        // A bad link is left without a target, as an external link with no
        // address; good links are bound.
        for (const LoadedSite::Node &n : site.nodes) {
            if (!n.data->isLink)
                continue;
            // In these cases the only links are a bad one, whose text the reader clears, and good
            // ones naming node 0, so empty text tells them apart.
            if (n.data->text.isEmpty())
                EXPECT_EQ(n.data->linkTarget, nullptr);
            else
                EXPECT_EQ(n.data->linkTarget, site.nodes[0].data.get());
        }
        // The same text must still be refused by the strict reader, with its own message.
        try {
            parseSiteText(c.text);
            ADD_FAILURE() << "the strict reader took it";
        } catch (const SiteTextError &e) {
            EXPECT_EQ(e.message(), c.strict);
        }
    }
    // A text whose first group is cut short holds nothing to open.
    EXPECT_THROW(parseSiteText(DefaultHeader + QStringLiteral("#0 A\r\n"), true), SiteTextError);
}

// A site nested 100,000 levels deep reads and writes on a thread with a small
// stack: neither walk goes deeper into the stack as the tree gets deeper.
TEST(SiteTextReader, DeepNestingReadsAndWritesWithoutRecursion)
{
    // One group per level, each a child of the one before. That is four lines per group and
    // 400,000 lines in all, plus the header.
    constexpr int depth = 100000;
    QString text = DefaultHeader;
    // Reserved up front to cut reallocation while 100,000 groups are appended.
    text.reserve(depth * 60);
    for (int level = 0; level < depth; ++level)
        text += Group(level, QStringLiteral("Level %1").arg(level), PageAttributes, {QStringLiteral("t")});

    // Set only at the end of the lambda, so it stays false if an ASSERT leaves the lambda early.
    bool done = false;
    // The work runs in a QThread so that it gets the small stack set below. Capturing by reference
    // holds because wait() returns only after the thread has finished.
    QThread *thread = QThread::create([&] {
        LoadedSite site = parseSiteText(text);
        // A failed ASSERT returns from the lambda only, not from the test; the check of done after
        // wait() reports it.
        ASSERT_EQ(site.nodes.size(), size_t(depth));
        for (int i = 1; i < depth; ++i) {
            ASSERT_EQ(site.nodes[size_t(i)].parent, i - 1);
            ASSERT_EQ(site.nodes[size_t(i)].level, i);
        }
        EXPECT_EQ(composeSiteText(site.header, site.order()), text);
        done = true;
    });
    // The stack size of 256 KiB must be set before start() for it to apply.
    thread->setStackSize(256 * 1024);
    thread->start();
    thread->wait();
    // QThread::create returns a thread with no parent, so it is deleted here once wait() has
    // returned.
    delete thread;
    EXPECT_TRUE(done);
}

TEST(SiteTextReader, LoadNodeAdvancesOnlyOverAGroup)
{
    // Indexes 0 to 6 hold the header, a group at 1 to 5 with count 2, and at 6 a line that starts
    // no group.
    const QStringList lines = {QStringLiteral("H"), QStringLiteral("#0 A"), PageAttributes, QStringLiteral("2"),
        QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("not a group")};
    LoadedSite site;
    int index = 1;
    // loadNode reads the group at index and moves index past it, from 1 to 6, joining the text
    // lines with CR LF.
    ASSERT_TRUE(loadNode(lines, index, site));
    EXPECT_EQ(index, 6);
    EXPECT_EQ(site.nodes.back().data->text, QStringLiteral("x\r\ny"));
    EXPECT_EQ(site.nodes.back().data->title, QStringLiteral("A"));
    // On a line that starts no group it returns false and leaves index and site alone. Index 7 is
    // past the end and gets the same result.
    EXPECT_FALSE(loadNode(lines, index, site));
    EXPECT_EQ(index, 6);
    index = 7;
    EXPECT_FALSE(loadNode(lines, index, site));
    EXPECT_EQ(index, 7);
    EXPECT_EQ(site.nodes.size(), 1u);

    // A group cut short: the error names the first missing line, and
    // nothing is added.
    const QStringList cut
        = {QStringLiteral("H"), QStringLiteral("#0 A"), PageAttributes, QStringLiteral("4"), QStringLiteral("x")};
    // A count of 4 on index 3 needs text at 4 to 7, but only 4 exists, so the error names 5. index
    // stays at 1.
    index = 1;
    try {
        loadNode(cut, index, site);
        ADD_FAILURE() << "no error";
    } catch (const SiteTextError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (5)"));
    }
    EXPECT_EQ(index, 1);
    EXPECT_EQ(site.nodes.size(), 1u);
}

TEST(SiteTextKeys, getParam)
{
    struct Case
    {
        const char *key;
        QString line;
        char16_t separator;
        QString value;
    };
    // A key matches only at the start of the line or right after the separator, so "junk,B=2" and
    // the empty field in "A=1,,B=2" still find B. A bare "B" with no "=" gives an empty value.
    // Only the first "=" ends the key, so "B==y" gives "=y". Matching is case-sensitive. A quote
    // counts only as the first character of a value, so a='b' is taken as it stands. An empty key
    // matches a field starting with "=".
    const Case cases[] = {
        {"TYPE", QStringLiteral("TABLE=/HID=0/TYPE=2/FST=1"), u'/', QStringLiteral("2")},
        {"TABLE", QStringLiteral("TABLE=/HID=0"), u'/', QString()},
        {"FSI", QStringLiteral("TABLE=/FSI=1"), u'/', QStringLiteral("1")},
        {"ID", QStringLiteral("TABLE=t/HID=1"), u'/', QString()},
        {"ID", QStringLiteral("ID=a/HID=1"), u'/', QStringLiteral("a")},
        {"ORDER", QStringLiteral("WHERE=\"ORDER=x\"/ORDER=y"), u'/', QStringLiteral("y")},
        {"WHERE", QStringLiteral("WHERE=\"a/b\"/ORDER=y"), u'/', QStringLiteral("a/b")},
        {"WHERE", QStringLiteral("WHERE=\"\"/ORDER=y"), u'/', QString()},
        {"WHERE", QStringLiteral("WHERE=a='b'/ORDER=y"), u'/', QStringLiteral("a='b'")},
        {"B", QStringLiteral("A=1,,B=2"), u',', QStringLiteral("2")},
        {"B", QStringLiteral("junk,B=2"), u',', QStringLiteral("2")},
        {"B", QStringLiteral("A=1,B"), u',', QString()},
        {"B", QStringLiteral("A=x,B==y"), u',', QStringLiteral("=y")},
        {"b", QStringLiteral("B=1"), u',', QString()},
        {"B", QString(), u',', QString()},
        {"", QStringLiteral("=v,B=1"), u',', QStringLiteral("v")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The key is converted from Latin-1 and the separator from char16_t, so one table serves
        // both separators.
        EXPECT_EQ(getParam(QString::fromLatin1(c.key), c.line, QChar(c.separator)), c.value) << c.key;
    }
}

TEST(SiteTextKeys, Numbers)
{
    struct Case
    {
        QString text;
        qint32 safe; // safeStrToInt
        qint32 param; // getIntParam of "K=" text
    };
    // safeStrToInt accepts blanks and a sign before the digits but nothing after them ("42 " gives
    // 0), and no tab in front. getIntParam takes the trailing blank and the tab ("42 " gives 42,
    // "\t5" gives 5). Hex forms, decimals, a sign split from its digits and values outside the
    // 32-bit range give 0. The extremes 2147483647 and -2147483648 convert, as do any number of
    // leading zeros.
    const Case cases[] = {
        {QStringLiteral("42"), 42, 42},
        {QStringLiteral("  42"), 42, 42},
        {QStringLiteral("42 "), 0, 42},
        {QStringLiteral(" +7"), 7, 7},
        {QStringLiteral("-13"), -13, -13},
        {QStringLiteral("- 1"), 0, 0},
        {QStringLiteral("+"), 0, 0},
        {QStringLiteral(""), 0, 0},
        {QStringLiteral("   "), 0, 0},
        {QStringLiteral("12a"), 0, 0},
        {QStringLiteral("0x1F"), 0, 0},
        {QStringLiteral("$1F"), 0, 0},
        {QStringLiteral("1.5"), 0, 0},
        {QStringLiteral("2147483647"), 2147483647, 2147483647},
        {QStringLiteral("2147483648"), 0, 0},
        {QStringLiteral("-2147483648"), -2147483647 - 1, -2147483647 - 1},
        {QStringLiteral("-2147483649"), 0, 0},
        {QStringLiteral("99999999999999999999999"), 0, 0},
        {QStringLiteral("000000000000000000012"), 12, 12},
        {QString::fromUtf8("\xD9\xA3"), 0, 0}, // an Arabic-Indic three is no decimal digit here
        {QStringLiteral("\t5"), 0, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(safeStrToInt(c.text), c.safe);
        // The value sits after a first field, so the key "K" is found after a separator, not at
        // the start of the line.
        EXPECT_EQ(getIntParam(QStringLiteral("K"), QStringLiteral("A=1/K=") + c.text, u'/'), c.param);
    }
}

namespace {

// Writes a one-node site and reads it back.
LoadedSite writeAndRead(const NodeRecord &record, QString *written = nullptr, const SiteHeader &header = {})
{
    // The writer may change the record it is given, such as link text or an image path. It gets a
    // copy, so the caller's record stays as it was.
    NodeRecord copy = record;
    const SiteOrder order = {{0, &copy}};
    const QString text = composeSiteText(header, order);
    if (written)
        *written = text;
    // The strict reader is used, so written text that reads back badly fails the test with an
    // exception.
    return parseSiteText(text);
}

QStringList Lines(const QString &text)
{
    // A text ending in CR LF splits into a final empty string. Removing it leaves one entry per
    // line.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line ends with CR LF too";
    lines.removeLast();
    return lines;
}

} // namespace

TEST(SiteTextWriter, NodeTextLines)
{
    struct Case
    {
        const char *name;
        QString text;
        QStringList lines; // count line and text lines as written
        QString readBack;
    };
    // A text with n line breaks is written as n + 1 lines, so "a\r\n" gives "a" and an empty line,
    // while empty text writes count 0 and no line. CR LF, a lone LF and a lone CR each count as
    // one break, and LF then CR as two. Every break reads back as CR LF.
    const Case cases[] = {
        {"empty", QString(), {QStringLiteral("0")}, QString()},
        {"one line", QStringLiteral("a"), {QStringLiteral("1"), QStringLiteral("a")}, QStringLiteral("a")},
        {"CR LF", QStringLiteral("a\r\nb"), {QStringLiteral("2"), QStringLiteral("a"), QStringLiteral("b")},
            QStringLiteral("a\r\nb")},
        {"trailing line break", QStringLiteral("a\r\n"), {QStringLiteral("2"), QStringLiteral("a"), QString()},
            QStringLiteral("a\r\n")},
        {"only a line break", QStringLiteral("\r\n"), {QStringLiteral("2"), QString(), QString()},
            QStringLiteral("\r\n")},
        {"lone LF", QStringLiteral("a\nb"), {QStringLiteral("2"), QStringLiteral("a"), QStringLiteral("b")},
            QStringLiteral("a\r\nb")},
        {"lone CR counts as a line break", QStringLiteral("a\rb\r"),
            {QStringLiteral("3"), QStringLiteral("a"), QStringLiteral("b"), QString()}, QStringLiteral("a\r\nb\r\n")},
        {"LF CR is two breaks", QStringLiteral("a\n\rb"),
            {QStringLiteral("3"), QStringLiteral("a"), QString(), QStringLiteral("b")}, QStringLiteral("a\r\n\r\nb")},
        {"lines that look like groups", QStringLiteral("#0 X\r\nTABLE=/TYPE=3\r\n5"),
            {QStringLiteral("3"), QStringLiteral("#0 X"), QStringLiteral("TABLE=/TYPE=3"), QStringLiteral("5")},
            QStringLiteral("#0 X\r\nTABLE=/TYPE=3\r\n5")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NodeRecord d;
        d.isParagraph = true;
        d.text = c.text;
        QString written;
        const LoadedSite site = writeAndRead(d, &written);
        // mid(3) drops the header, title and attribute lines, leaving the count line and the text
        // lines.
        EXPECT_EQ(Lines(written).mid(3), c.lines);
        ASSERT_EQ(site.nodes.size(), 1u);
        EXPECT_EQ(site.nodes[0].data->text, c.readBack);
        // The count covered every line written, so nothing is left over.
        EXPECT_TRUE(site.extraLines.isEmpty());
    }
}

// Values holding a separator or starting with a quote are quoted and read
// back whole; everything else is written as before.
TEST(SiteTextWriter, QuotingRoundTrips)
{
    struct Case
    {
        const char *name;
        QString value;
        QString writtenWhere; // how WHERE= appears in the attribute line
    };
    // In the attribute line a value holding "/" or starting with a quote is wrapped in double
    // quotes, or in single quotes when it holds a double quote. A value with only a quote inside,
    // or with a comma, is written bare.
    const Case cases[] = {
        {"plain", QStringLiteral("age > 3"), QStringLiteral("WHERE=age > 3/")},
        {"quote inside", QStringLiteral("name='x'"), QStringLiteral("WHERE=name='x'/")},
        {"slash", QStringLiteral("a/b"), QStringLiteral("WHERE=\"a/b\"/")},
        {"slash and double quote", QStringLiteral("a/\"b\""), QStringLiteral("WHERE='a/\"b\"'/")},
        {"slash and single quote", QStringLiteral("x='a/b'"), QStringLiteral("WHERE=\"x='a/b'\"/")},
        {"starts with single quote", QStringLiteral("'abc'"), QStringLiteral("WHERE=\"'abc'\"/")},
        {"starts with double quote", QStringLiteral("\"abc\" or d"), QStringLiteral("WHERE='\"abc\" or d'/")},
        {"keys inside", QStringLiteral("a/TYPE=3/ID=9"), QStringLiteral("WHERE=\"a/TYPE=3/ID=9\"/")},
        {"comma needs no quote here", QStringLiteral("a,b"), QStringLiteral("WHERE=a,b/")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NodeRecord d;
        // The same value goes into all four text fields. TABLE=T makes the binding keys be written
        // at all.
        d.table = QStringLiteral("T");
        d.where = c.value;
        d.order = c.value;
        d.idField = c.value;
        d.dbRows = c.value;
        d.fontStyle = 3;
        d.isImage = true;
        // An image with a title starting with "/" is kept as it is, so the kind and FST=3 can be
        // checked around the quoted values.
        d.title = QStringLiteral("/x.gif");
        QString written;
        const LoadedSite site = writeAndRead(d, &written);
        // Index 2 is the attribute line. The check includes the "/" that follows WHERE's value.
        EXPECT_TRUE(Lines(written)[2].contains(c.writtenWhere)) << Lines(written)[2].toStdString();
        const NodeRecord &r = *site.nodes[0].data;
        EXPECT_EQ(r.where, c.value);
        EXPECT_EQ(r.order, c.value);
        EXPECT_EQ(r.idField, c.value);
        EXPECT_EQ(r.dbRows, c.value);
        EXPECT_TRUE(r.isImage);
        EXPECT_EQ(r.fontStyle, 3);
        EXPECT_EQ(r.table, QStringLiteral("T"));
    }

    // The header quotes at ",".
    SiteHeader h;
    // The header separates with ",", so "a,b" and "1,5" are quoted. "'quoted'" starts with a quote
    // and gets double quotes. p,"w" holds a double quote and gets single quotes.
    h.dbName = QStringLiteral("a,b");
    h.dbUser = QStringLiteral("'quoted'");
    h.dbPassword = QStringLiteral("p,\"w\"");
    h.maxPageSize = QStringLiteral("1,5");
    QString written;
    const LoadedSite site = writeAndRead(NodeRecord {}, &written, h);
    EXPECT_EQ(Lines(written)[0],
        QStringLiteral("DATABASE=\"a,b\",USERNAME=\"'quoted'\",PASSWORD='p,\"w\"',MAXPAGESIZE=\"1,5\",CUTTYPE=2,"
                       "ENCODING=0,FLAGS=1"));
    EXPECT_EQ(site.header.dbName, h.dbName);
    EXPECT_EQ(site.header.dbUser, h.dbUser);
    EXPECT_EQ(site.header.dbPassword, h.dbPassword);
    EXPECT_EQ(site.header.maxPageSize, h.maxPageSize);
}

// Values far larger than a typical node, where the writer's buffer must grow
// in the middle of a site: every character is written, in place.
TEST(SiteTextWriter, LargeValuesAreWrittenWhole)
{
    const QString longText = QString(20000, QLatin1Char('x'));
    const QString loneBreaks = QString(20000, QLatin1Char('\n')); // each one becomes CR LF
    struct Case
    {
        const char *name;
        QString title;
        QString where; // written quoted: it holds "/"
        QString text;
        QString textLines; // count line and lines as written
    };
    // Each case puts a big value into the middle node, between Root and After, while DATABASE also
    // holds 20,000 characters. 20,000 lone LFs make 20,001 empty lines, each written with CR LF.
    const Case cases[] = {
        {"long title", longText, QString(), QStringLiteral("t"), QStringLiteral("1\r\nt\r\n")},
        {"long quoted value", QStringLiteral("T"), longText + QLatin1Char('/'), QString(), QStringLiteral("0\r\n")},
        {"text of lone line breaks", QStringLiteral("T"), QString(), loneBreaks,
            QStringLiteral("20001\r\n") + QString(20001, QLatin1Char('\n')).replace(u'\n', QLatin1String("\r\n"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SiteHeader h;
        h.dbName = longText;
        Site site;
        site.add(0, QStringLiteral("Root"));
        NodeRecord &big = site.add(1, c.title, c.text);
        // The binding keys are written only when table is set. The quoted-value case sets TABLE=T;
        // the others keep the default page attributes.
        big.table = c.where.isEmpty() ? QString() : QStringLiteral("T");
        big.where = c.where;
        site.add(1, QStringLiteral("After"));
        QString expected = DefaultHeader;
        // DATABASE= comes first in DefaultHeader, so the replacement inserts the long name and
        // leaves the rest of the line alone.
        expected.replace(QLatin1String("DATABASE="), QLatin1String("DATABASE=") + longText);
        expected += Group(0, QStringLiteral("Root"), PageAttributes);
        expected += QStringLiteral("#1 ") + c.title + QLatin1String("\r\n");
        expected += c.where.isEmpty()
            ? PageAttributes
            : QStringLiteral("TABLE=T/WHERE=\"%1\"/ORDER=/ID=/DBROWS=").arg(c.where) + PageAttributes.mid(6);
        expected += QLatin1String("\r\n") + c.textLines;
        expected += Group(1, QStringLiteral("After"), PageAttributes);
        const QString written = composeSiteText(h, site.order);
        // Sizes are compared first, then == inside EXPECT_TRUE, so a mismatch does not print
        // strings of 20,000 characters.
        EXPECT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected);
        const LoadedSite loaded = parseSiteText(written);
        ASSERT_EQ(loaded.nodes.size(), 3u);
        EXPECT_TRUE(loaded.nodes[1].data->title == c.title);
        EXPECT_TRUE(loaded.nodes[1].data->where == c.where);
        // Each LF comes back as CR LF, one character more per LF, so 20,000 LFs read back as
        // 40,000 characters.
        EXPECT_EQ(loaded.nodes[1].data->text.size(), c.text.size() + c.text.count(u'\n'));
        EXPECT_EQ(loaded.nodes[2].data->title, QStringLiteral("After"));
    }
}

// A line break in a title or a value would end its line early, and the file
// would read back without that node and all after it: nothing is written.
TEST(SiteTextWriter, LineBreaksInTitlesAndValuesAreRefused)
{
    struct Case
    {
        const char *name;
        std::function<void(SiteHeader &, NodeRecord &, SiteTextOptions &)> set;
        QString message;
    };
    // The message shows each CR and LF of a title as a blank, so "pasted\r\n" appears as "pasted"
    // and two blanks. A title over 60 characters is cut to 60 and ends in U+2026. Image titles are
    // checked after the project folder has been put in front, so a break in the folder fails too.
    // Header and attribute values name their key and do not show the value.
    const Case cases[] = {
        {"LF in a title",
            [](SiteHeader &, NodeRecord &d, SiteTextOptions &) { d.title = QStringLiteral("Two\nlines"); },
            QStringLiteral("The title \"Two lines\" cannot be saved: a title cannot hold a line break.")},
        {"CR LF in a title",
            [](SiteHeader &, NodeRecord &d, SiteTextOptions &) { d.title = QStringLiteral("pasted\r\n"); },
            QStringLiteral("The title \"pasted  \" cannot be saved: a title cannot hold a line break.")},
        {"lone CR in a title", [](SiteHeader &, NodeRecord &d, SiteTextOptions &) { d.title = QStringLiteral("a\rb"); },
            QStringLiteral("The title \"a b\" cannot be saved: a title cannot hold a line break.")},
        {"an image file name holding a line break",
            [](SiteHeader &, NodeRecord &d, SiteTextOptions &) {
                d.isImage = true;
                d.title = QStringLiteral("/home/ann/pic\nture.gif");
            },
            QStringLiteral("The title \"/home/ann/pic ture.gif\" cannot be saved: a title cannot hold a line break.")},
        {"a project folder holding a line break completes an image path",
            [](SiteHeader &, NodeRecord &d, SiteTextOptions &o) {
                d.isImage = true;
                d.title = QStringLiteral("logo.gif");
                o.projectFolder = QStringLiteral("/tmp/odd\n/");
            },
            QStringLiteral("The title \"/tmp/odd /logo.gif\" cannot be saved: a title cannot hold a line break.")},
        {"a long title is shown cut",
            [](SiteHeader &, NodeRecord &d, SiteTextOptions &) { d.title = QString(70, u'x') + u'\n'; },
            QStringLiteral("The title \"") + QString(60, u'x') + QChar(0x2026)
                + QStringLiteral("\" cannot be saved: a title cannot hold a line break.")},
        {"WHERE",
            [](SiteHeader &, NodeRecord &d, SiteTextOptions &) {
                d.table = QStringLiteral("T");
                d.where = QStringLiteral("a=1\nOR 1=1");
            },
            QStringLiteral("The value of WHERE cannot be saved: it holds a line break.")},
        {"ORDER",
            [](SiteHeader &, NodeRecord &d, SiteTextOptions &) {
                d.table = QStringLiteral("T");
                d.order = QStringLiteral("name\r");
            },
            QStringLiteral("The value of ORDER cannot be saved: it holds a line break.")},
        {"DATABASE", [](SiteHeader &h, NodeRecord &, SiteTextOptions &) { h.dbName = QStringLiteral("a\nb"); },
            QStringLiteral("The value of DATABASE cannot be saved: it holds a line break.")},
        {"MAXPAGESIZE",
            [](SiteHeader &h, NodeRecord &, SiteTextOptions &) { h.maxPageSize = QStringLiteral("13\r\n97"); },
            QStringLiteral("The value of MAXPAGESIZE cannot be saved: it holds a line break.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Site site;
        site.add(0, QStringLiteral("MainMenu"), QStringLiteral("t"));
        // The faulty node sits between two good ones, so a write that went through would read back
        // with fewer than three nodes.
        NodeRecord &node = site.add(1, QStringLiteral("Node"), QStringLiteral("t"));
        site.add(1, QStringLiteral("After"), QStringLiteral("t"));
        SiteHeader header;
        SiteTextOptions options;
        c.set(header, node, options);
        try {
            // options goes along because the folder case sets projectFolder.
            const QString text = composeSiteText(header, site.order, options);
            // Reached only when writing did not throw. It reports how many of the three nodes that
            // text gives back.
            ADD_FAILURE() << "written, reads back with " << parseSiteText(text).nodes.size() << " of 3 nodes";
        } catch (const SiteTextError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Line breaks in a node's text are its text lines, as ever.
    Site site;
    // Line breaks in a node's text are allowed. The lone LF between "two" and "three" reads back
    // as CR LF.
    site.add(0, QStringLiteral("MainMenu"), QStringLiteral("one\r\ntwo\nthree"));
    EXPECT_EQ(parseSiteText(composeSiteText(SiteHeader {}, site.order)).nodes[0].data->text,
        QStringLiteral("one\r\ntwo\r\nthree"));
}

TEST(SiteTextWriter, ValueThatCannotBeQuotedIsRefused)
{
    NodeRecord d;
    d.table = QStringLiteral("T");
    // The value holds "/", a single quote and a double quote, so neither quote can wrap it.
    d.where = QStringLiteral("a='x'/b=\"y\"");
    const SiteOrder order = {{0, &d}};
    try {
        composeSiteText(SiteHeader {}, order);
        ADD_FAILURE() << "no error";
    } catch (const SiteTextError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("WHERE"))) << e.what();
    }
    SiteHeader h;
    // This value holds "," and both quote kinds, so in the header no quote can wrap it and nothing
    // is written.
    h.dbPassword = QStringLiteral("'a,\"");
    NodeRecord page;
    EXPECT_THROW(composeSiteText(h, SiteOrder {{0, &page}}), SiteTextError);
    // A separator of the other line kind needs no quote: it reads back as
    // it was.
    h.dbPassword = QStringLiteral("a/'\"");
    EXPECT_EQ(parseSiteText(composeSiteText(h, SiteOrder {{0, &page}})).header.dbPassword, h.dbPassword);
}

TEST(SiteTextWriter, HeaderValues)
{
    struct Case
    {
        int navigation;
        int encoding;
        bool convert;
        QString tail;
    };
    // CUTTYPE is written as 2 minus the navigation index (0 → 2, 1 → 1, 2 → 0, -1 → 3), ENCODING
    // as the index itself, and FLAGS as 1 or 0. Each reads back to the same values, -1 included.
    const Case cases[] = {
        {0, 0, true, QStringLiteral("CUTTYPE=2,ENCODING=0,FLAGS=1")},
        {1, 5, false, QStringLiteral("CUTTYPE=1,ENCODING=5,FLAGS=0")},
        {2, 2, true, QStringLiteral("CUTTYPE=0,ENCODING=2,FLAGS=1")},
        {-1, -1, false, QStringLiteral("CUTTYPE=3,ENCODING=-1,FLAGS=0")}, // no choice selected
    };
    for (const Case &c : cases) {
        SiteHeader h;
        h.navigationIndex = c.navigation;
        h.encodingIndex = c.encoding;
        h.convertToWbmp = c.convert;
        QString written;
        const SiteHeader back = writeAndRead(NodeRecord {}, &written, h).header;
        // Only the end of the header line, index 0, is checked; the other keys are covered
        // elsewhere.
        EXPECT_TRUE(Lines(written)[0].endsWith(c.tail)) << Lines(written)[0].toStdString();
        EXPECT_EQ(back.navigationIndex, c.navigation);
        EXPECT_EQ(back.encodingIndex, c.encoding);
        EXPECT_EQ(back.convertToWbmp, c.convert);
    }
}

TEST(SiteTextWriter, TypeSevenIsKept)
{
    const QString text = DefaultHeader
        + Group(0, QStringLiteral("Odd"), QStringLiteral("TABLE=/HID=0/TYPE=7/FST=0/ALG=0/FSI=0"), {"x"});
    // Written back unchanged, the group reproduces its text exactly.
    LoadedSite site = parseSiteText(text);
    EXPECT_EQ(composeSiteText(site.header, site.order()), text);
    site.nodes[0].data->text = QStringLiteral("edited");
    site.nodes[0].data->title = QStringLiteral("Edited");
    // After the text and title are edited, TYPE=7 is still written between HID and FST.
    EXPECT_TRUE(composeSiteText(site.header, site.order()).contains(QLatin1String("/TYPE=7/")));
}

TEST(SiteTextWriter, InternalLinks)
{
    Site site;
    NodeRecord &root = site.add(0, QStringLiteral("MainMenu"), QStringLiteral("t"));
    NodeRecord &page = site.add(1, QStringLiteral("Page"), QStringLiteral("t"));
    NodeRecord &back = site.add(2, QStringLiteral("Back"), QString()); // empty text
    back.isLink = true;
    // Back's text is empty, yet it has a target, so the writer gives it "NODE:0" all the same.
    back.linkTarget = &root;
    NodeRecord &ahead = site.add(1, QStringLiteral("Ahead"), QStringLiteral("(Link to internal page)"));
    ahead.isLink = true;
    NodeRecord &last = site.add(1, QStringLiteral("Last"), QStringLiteral("t"));
    // Last comes after the link in the order (position 4), so a forward target must resolve as
    // well.
    ahead.linkTarget = &last;
    // Lives on the stack and is never added to order.
    NodeRecord gone; // a target that is not in the site
    NodeRecord &dangling = site.add(1, QStringLiteral("Dangling"), QStringLiteral("NODE:1"));
    dangling.isLink = true;
    dangling.linkTarget = &gone;

    const QString text = composeSiteText(SiteHeader {}, site.order);
    const QStringList lines = Lines(text);
    EXPECT_EQ(lines.mid(11, 2), (QStringList {QStringLiteral("1"), QStringLiteral("NODE:0")}));
    EXPECT_EQ(back.text, QStringLiteral("NODE:0"));
    EXPECT_EQ(ahead.text, QStringLiteral("NODE:4"));
    // The dangling link is written as an external link with an empty address.
    EXPECT_EQ(dangling.linkTarget, nullptr);
    // Both the dangling pointer and the text "NODE:1" are cleared on the caller's record, since
    // the Site records are written in place.
    EXPECT_TRUE(dangling.text.isEmpty());

    const LoadedSite loaded = parseSiteText(text);
    ASSERT_EQ(loaded.nodes.size(), 6u);
    // Positions 2 and 3 are bound again to nodes 0 and 4. The dangling link stays a link with no
    // target.
    EXPECT_EQ(loaded.nodes[2].data->linkTarget, loaded.nodes[0].data.get());
    EXPECT_EQ(loaded.nodes[3].data->linkTarget, loaded.nodes[4].data.get());
    EXPECT_EQ(loaded.nodes[5].data->linkTarget, nullptr);
    EXPECT_TRUE(loaded.nodes[5].data->isLink);
    // Writing the loaded site gives the same text, the cleared link included.
    EXPECT_EQ(composeSiteText(loaded.header, loaded.order()), text);
    (void)page;
}

TEST(SiteTextWriter, ImagePathCompletion)
{
    struct Case
    {
        const char *name;
        QString title;
        QString projectFolder;
        QString completed;
    };
    // An image title that is not absolute gets projectFolder put in front exactly as it stands, so
    // "/p/" and "pics\\logo.gif" give "/p/pics\\logo.gif". A title starting with "/" or "\\", or a
    // drive letter followed by a separator, is kept. "C:logo.gif" has no separator after the drive
    // and is completed. With an empty projectFolder nothing changes. A placeholder or an empty
    // title is completed like any other.
    const Case cases[] = {
        {"no folder, saved project", QStringLiteral("logo.gif"), QStringLiteral("/home/ann/site/"),
            QStringLiteral("/home/ann/site/logo.gif")},
        {"no folder, unsaved project", QStringLiteral("logo.gif"), QString(), QStringLiteral("logo.gif")},
        {"Windows folder kept", QStringLiteral("C:\\pics\\logo.gif"), QStringLiteral("/p/"),
            QStringLiteral("C:\\pics\\logo.gif")},
        // A relative folder is taken from the project's folder as well, not
        // from the one the program was started in.
        {"relative folder completed", QStringLiteral("pics/logo.gif"), QStringLiteral("/p/"),
            QStringLiteral("/p/pics/logo.gif")},
        {"relative Windows folder completed", QStringLiteral("pics\\logo.gif"), QStringLiteral("/p/"),
            QStringLiteral("/p/pics\\logo.gif")},
        {"relative folder, unsaved project", QStringLiteral("pics/logo.gif"), QString(),
            QStringLiteral("pics/logo.gif")},
        {"path from the root kept", QStringLiteral("/srv/pics/logo.gif"), QStringLiteral("/p/"),
            QStringLiteral("/srv/pics/logo.gif")},
        {"Windows root kept", QStringLiteral("\\\\server\\logo.gif"), QStringLiteral("/p/"),
            QStringLiteral("\\\\server\\logo.gif")},
        {"drive with a slash kept", QStringLiteral("c:/pics/logo.gif"), QStringLiteral("/p/"),
            QStringLiteral("c:/pics/logo.gif")},
        {"a drive alone is no folder", QStringLiteral("C:logo.gif"), QStringLiteral("/p/"),
            QStringLiteral("/p/C:logo.gif")},
        {"image never chosen", QStringLiteral("Select image..."), QStringLiteral("/p/"),
            QStringLiteral("/p/Select image...")},
        {"empty title", QString(), QStringLiteral("/p/"), QStringLiteral("/p/")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Site site;
        site.add(0, QStringLiteral("MainMenu"));
        NodeRecord &image = site.add(1, c.title, QStringLiteral("alt"));
        image.isImage = true;
        NodeRecord &page = site.add(1, QStringLiteral("plain.gif")); // pages are never completed
        SiteTextOptions options;
        options.projectFolder = c.projectFolder;
        // Index 4 is the image's title line: the header is 0, and MainMenu with no text takes 1 to
        // 3.
        const QStringList lines = Lines(composeSiteText(SiteHeader {}, site.order, options));
        // The completed path is stored back into the record as well as written.
        EXPECT_EQ(image.title, c.completed);
        EXPECT_EQ(lines[4], QStringLiteral("#1 ") + c.completed);
        EXPECT_EQ(page.title, QStringLiteral("plain.gif"));
    }
}

TEST(SiteTextWriter, NodeWithoutRecordIsWrittenEmpty)
{
    // A null record pointer is written as a default group: "#0 " with an empty title, page
    // attributes and no text.
    const SiteOrder order = {{0, nullptr}};
    EXPECT_EQ(composeSiteText(SiteHeader {}, order),
        DefaultHeader + QStringLiteral("#0 \r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n0\r\n"));
}

namespace {

// A scratch folder and a key file of the test's own.
class SiteTextFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scratch folder holds every file these tests write and is removed with its contents
        // when the fixture goes.
        ASSERT_TRUE(dir.isValid());
        // Kept so that TearDown can put the variable back. Until then, secrets made in these tests
        // use a key file inside the scratch folder.
        savedKey = qgetenv("VARNELO_KEY_FILE");
        qputenv("VARNELO_KEY_FILE", QFile::encodeName(dir.filePath(QStringLiteral("key/secret.key"))));
        // Files that are not UTF-8 are read in the code page of a Western
        // locale unless a test says otherwise.
        env.set("VARNELO_CODEPAGE", std::nullopt);
        env.set("LC_ALL", std::nullopt);
        env.set("LC_CTYPE", std::nullopt);
        env.set("LANG", "en_US.UTF-8");
    }
    // Only the key variable is restored here; the locale variables go through env.
    void TearDown() override { qputenv("VARNELO_KEY_FILE", savedKey); }

    // Returns the path even when the open fails. The EXPECT records the failure and the caller
    // goes on.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    QByteArray savedKey;
    EnvScope env;
};

} // namespace

TEST_F(SiteTextFiles, DataSourcePasswordIsWrittenAsTyped)
{
    SiteHeader h;
    h.dbName = QStringLiteral("people");
    NodeRecord page;
    const SiteOrder order = {{0, &page}};

    // Another account, the service and the earlier Windows program read the
    // password from the text: it stands there as typed (quoted where the
    // format quotes any value).
    const struct
    {
        const char *name;
        QString password;
        QString written;
    } cases[] = {
        {"plain", QStringLiteral("secret"), QStringLiteral("PASSWORD=secret,")},
        {"a comma", QStringLiteral("s3cret,pass"), QStringLiteral("PASSWORD=\"s3cret,pass\",")},
        {"none", QString(), QStringLiteral("PASSWORD=,")},
    };
    // The password is written as typed, quoted only when it holds the header's separator, and
    // reads back unchanged.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        h.dbPassword = c.password;
        const QString text = composeSiteText(h, order);
        EXPECT_TRUE(Lines(text)[0].contains(c.written)) << Lines(text)[0].toStdString();
        EXPECT_EQ(parseSiteText(text).header.dbPassword, c.password);
    }

    // A value this program once saved protected for the user still reads,
    // opened with the user's key; without the key it reads empty.
    const QString stored = protectSecret(QStringLiteral("oldpass"));
    // The test needs the protected form, which carries this prefix, so the read below really goes
    // through the key.
    ASSERT_TRUE(stored.startsWith(QLatin1String("$vsb1$")));
    const QString older
        = QStringLiteral("DATABASE=people,USERNAME=u,PASSWORD=") + stored + QStringLiteral(",MAXPAGESIZE=1397\r\n");
    // The reader recognises the protected value and opens it with the key file set in SetUp.
    EXPECT_EQ(parseSiteText(older).header.dbPassword, QStringLiteral("oldpass"));
    // With the variable pointing at another key file the value cannot be opened and reads as
    // empty. The line after it restores the key for the rest of the test.
    qputenv("VARNELO_KEY_FILE", QFile::encodeName(dir.filePath(QStringLiteral("other/secret.key"))));
    EXPECT_EQ(parseSiteText(older).header.dbPassword, QString());
    qputenv("VARNELO_KEY_FILE", QFile::encodeName(dir.filePath(QStringLiteral("key/secret.key"))));

    // A key file that cannot be made does not stop a save: nothing is protected.
    qputenv("VARNELO_KEY_FILE", QFile::encodeName(write(QStringLiteral("plain"), "x") + QStringLiteral("/key")));
    // The key path now lies under "plain", which is a file, so no key file can be made there. The
    // password is still written as typed.
    h.dbPassword = QStringLiteral("secret");
    EXPECT_TRUE(composeSiteText(h, order).contains(QLatin1String("PASSWORD=secret,")));
    qputenv("VARNELO_KEY_FILE", QFile::encodeName(dir.filePath(QStringLiteral("key/secret.key"))));

    // An older file with the password in clear still reads.
    EXPECT_EQ(parseSiteText(QStringLiteral("DATABASE=people,USERNAME=u,PASSWORD=oldpass,MAXPAGESIZE=1397\r\n"))
                  .header.dbPassword,
        QStringLiteral("oldpass"));
}

TEST_F(SiteTextFiles, LoadProjectFileEncodings)
{
    // One page group whose title bytes are UTF-8, shared by the cases below.
    const QByteArray groups = "#0 Z\xC3\xBCrich \xE2\x82\xAC\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n0\r\n";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString title;
    };
    // A file that decodes as UTF-8 is read as UTF-8, with or without a byte order mark. Otherwise
    // the whole file is read in Windows-1252. A single byte that is not valid UTF-8, even one in
    // the header, therefore makes the UTF-8 title read as its 1252 characters.
    const Case cases[] = {
        {"UTF-8", "DATABASE=\r\n" + groups, QString::fromUtf8("Z\xC3\xBCrich \xE2\x82\xAC")},
        {"UTF-8 with byte order mark",
            "\xEF\xBB\xBF"
            "DATABASE=d\r\n"
                + groups,
            QString::fromUtf8("Z\xC3\xBCrich \xE2\x82\xAC")},
        {"Windows-1252", QByteArray("DATABASE=d\r\n#0 Z\xFCrich \x80\x93\x81\r\nTABLE=\r\n0\r\n"),
            QString::fromUtf8("Z\xC3\xBCrich \xE2\x82\xAC\xE2\x80\x9C\xC2\x81")},
        {"one bad byte makes it Windows-1252", "DATABASE=d\xE9\r\n" + groups,
            QString::fromUtf8("Z\xC3\x83\xC2\xBCrich \xC3\xA2\xE2\x80\x9A\xC2\xAC")},
        {"CR line ends", QByteArray("DATABASE=d\r#0 A\rTABLE=\r0\r"), QStringLiteral("A")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // p.wme is rewritten for each case.
        const LoadedSite site = loadProjectFile(write(QStringLiteral("p.wme"), c.bytes));
        ASSERT_EQ(site.nodes.size(), 1u);
        EXPECT_EQ(site.nodes[0].data->title, c.title);
    }
    // The header's first key is found behind a byte order mark.
    EXPECT_EQ(loadProjectFile(write(QStringLiteral("b.wme"),
                                  "\xEF\xBB\xBF"
                                  "DATABASE=d\r\n"
                                      + groups))
                  .header.dbName,
        QStringLiteral("d"));
}

// Files from machines whose Windows code page was not 1252 read in theirs,
// chosen by the user's language or by VARNELO_CODEPAGE.
TEST_F(SiteTextFiles, LoadProjectFileInTheUsersCodePage)
{
    const QString turtle = QString::fromUtf8("Zaj\xC4\x85\x63 \xC5\xBC\xC3\xB3\xC5\x82w");
    const QString privet = QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    struct Case
    {
        const char *lang;
        const char *codePage; // VARNELO_CODEPAGE
        QByteArray title;
        QString expected;
    };
    // With the variable unset, pl_PL and cs_CZ read these bytes as code page 1250 does (compare
    // the third case), and uk_UA as 1251 does. The variable, when set, wins over the locale, even
    // to go back to 1252.
    const Case cases[] = {
        {"pl_PL.UTF-8", nullptr, "Zaj\xB9\x63 \xBF\xF3\xB3w", turtle},
        {"cs_CZ.UTF-8", nullptr, "Zaj\xB9\x63 \xBF\xF3\xB3w", turtle},
        {"en_US.UTF-8", "1250", "Zaj\xB9\x63 \xBF\xF3\xB3w", turtle},
        {"uk_UA.UTF-8", nullptr, "\xCF\xF0\xE8\xE2\xE5\xF2", privet},
        {"pl_PL.UTF-8", "1251", "\xCF\xF0\xE8\xE2\xE5\xF2", privet},
        {"pl_PL.UTF-8", "1252", "Zaj\xB9\x63", QString::fromUtf8("Zaj\xC2\xB9\x63")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lang << " " << (c.codePage ? c.codePage : "-"));
        env.set("LANG", c.lang);
        // An unset optional removes the variable, so the locale alone decides.
        env.set("VARNELO_CODEPAGE", c.codePage ? std::optional<QByteArray>(c.codePage) : std::nullopt);
        const LoadedSite site = loadProjectFile(
            write(QStringLiteral("cp.wme"), "DATABASE=\r\n#0 " + c.title + "\r\nTABLE=\r\n1\r\n" + c.title + "\r\n"));
        ASSERT_EQ(site.nodes.size(), 1u);
        EXPECT_EQ(site.nodes[0].data->title, c.expected);
        EXPECT_EQ(site.nodes[0].data->text, c.expected);
    }
}

// Anything can be picked in the open dialog: what is not a project is
// refused with a message before the open site is touched.
TEST_F(SiteTextFiles, WhatIsNotAProjectIsRefused)
{
    // The seed is fixed, so every run uses the same 3,000 bytes.
    std::mt19937 random(3000);
    QByteArray noise(3000, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random());
    const QByteArray group = "#0 A\r\nTABLE=\r\n0\r\n";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString reason; // empty: the file opens
    };
    const QString noHeader = QStringLiteral("its first line is not a site header.");
    const QString noPages = QStringLiteral("it holds no pages.");
    // The first line counts as a header only if a known key starts it or follows a comma, and one
    // such key is enough. "NOTE=DATABASE=x" holds DATABASE only inside a value, so it fails. After
    // a header at least one group must read, otherwise the reason is "it holds no pages.".
    const Case cases[] = {
        {"3,000 random bytes", noise, noHeader},
        {"a text file", "Dear Ann,\r\n#1 on the list: DATABASE=x\r\n", noHeader},
        {"node groups without a header", group + group, noHeader},
        {"a key only inside a value", "NOTE=DATABASE=x\r\n" + group, noHeader},
        {"a header and nothing else", "DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397\r\n", noPages},
        {"a header and no group", "DATABASE=x\r\nhello\r\n", noPages},
        {"any one key makes a header", "FLAGS=1\r\n" + group, QString()},
        {"a key after another", "X=1,ENCODING=2\r\n" + group, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("picked.wme"), c.bytes);
        try {
            const LoadedSite site = loadProjectFile(path);
            EXPECT_TRUE(c.reason.isEmpty()) << "opened with " << site.nodes.size() << " nodes";
        } catch (const SiteTextError &e) {
            // The message starts with the full path picked.
            EXPECT_EQ(e.message(), path + QStringLiteral(" is not a project file: ") + c.reason);
        }
    }
}

TEST_F(SiteTextFiles, LoadProjectFileFailures)
{
    write(QStringLiteral("plain"), "x");
    // A folder with a project file's name, which must be refused like a missing file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.wme")));
    struct Case
    {
        QString path;
        QString message;
    };
    // A missing file, a folder, or a path under a regular file each give "Cannot open file" and
    // the path. An empty file fails at index 0 with no path in the message. A cut group is named
    // by its 1-based first line (2), with the zero-based missing index in brackets: count 2 at
    // index 3 needs 4 and 5, so 5.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing.wme")), QStringLiteral("Cannot open file ")},
        {dir.filePath(QStringLiteral("folder.wme")), QStringLiteral("Cannot open file ")},
        {dir.filePath(QStringLiteral("plain/under.wme")), QStringLiteral("Cannot open file ")},
        {write(QStringLiteral("empty.wme"), QByteArray()), QStringLiteral("List index out of bounds (0)")},
        {write(QStringLiteral("cut.wme"), "DATABASE=\r\n#0 A\r\nTABLE=\r\n2\r\nonly one\r\n"),
            QStringLiteral(" could not be opened. The node group that begins on line 2 ends early (List index out of "
                           "bounds (5)).")},
        {write(QStringLiteral("titleonly.wme"), "DATABASE=\r\n#0 A\r\n"),
            QStringLiteral(" could not be opened. The node group that begins on line 2 ends early (List index out of "
                           "bounds (2)).")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            loadProjectFile(c.path);
            ADD_FAILURE() << "no error";
        } catch (const SiteTextError &e) {
            // "Cannot open file <path>", "<path> could not be opened. ..."
            const QString expected = c.message.endsWith(u' ') ? c.message + c.path
                : c.message.startsWith(u' ')                  ? c.path + c.message
                                                              : c.message;
            EXPECT_EQ(e.message(), expected);
        }
    }
}

// Publish mode with a fake conversion and a fake upload.
class PublishMode : public SiteTextFiles
{
protected:
    void SetUp() override
    {
        SiteTextFiles::SetUp();
        // The trailing "/" lets the converter compare its target's QFileInfo::path() plus "/" with
        // this.
        temp = dir.filePath(QStringLiteral("Temp")) + u'/';
        ASSERT_TRUE(QDir().mkpath(temp));
        write(QStringLiteral("Temp/unrelated.wbmp"), "left from before");
        // Missing.wbmp is the name the writer gives Missing.gif. The converter's check that its
        // target does not exist means this stale file must be gone before conversion.
        write(QStringLiteral("Temp/Missing.wbmp"), "stale"); // never taken for this publish
        site.add(0, QStringLiteral("MainMenu"), QStringLiteral("t"));
        image(QStringLiteral("C:\\Pics\\Pic.JPG"));
        image(QStringLiteral("/home/ann/Photo.bmp"));
        image(QStringLiteral("/home/ann/Missing.gif")); // the conversion makes nothing for it
        image(QStringLiteral("/home/ann/third.v2.jpg"));
        image(QStringLiteral("C:\\Other\\PIC.gif")); // same base name as the first, another picture
        image(QStringLiteral("c:\\pics\\pic.jpg")); // the first picture again
        image(QStringLiteral("/home/ann/PIC_2.bmp")); // the name the fifth one was given
        image(QStringLiteral("/home/ann/say \"hi\"\r.bmp"));
        options.publish = true;
        options.tempFolder = temp;
        // The fake conversion logs the call, checks that the target lies in temp and does not
        // exist yet, and writes a file naming its source. Pictures whose path holds "Missing" get
        // no file.
        options.convertImage = [this](const QString &picture, const QString &target) {
            events << QStringLiteral("convert ") + picture + QStringLiteral(" -> ") + QFileInfo(target).fileName();
            EXPECT_EQ(QFileInfo(target).path() + u'/', temp);
            EXPECT_FALSE(QFileInfo::exists(target));
            if (!picture.contains(QLatin1String("Missing")))
                write(QStringLiteral("Temp/") + QFileInfo(target).fileName(), "wbmp of " + picture.toUtf8());
        };
        // The fake upload logs the call, keeps the file's bytes and reports failure for names
        // listed in failOn.
        options.uploadImage = [this](const QString &path) {
            events << QStringLiteral("upload ") + QFileInfo(path).fileName();
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            uploads << f.readAll();
            return !failOn.contains(QFileInfo(path).fileName());
        };
    }
    void image(const QString &title)
    {
        // Every image hangs under MainMenu at level 1 with text "alt".
        NodeRecord &d = site.add(1, title, QStringLiteral("alt"));
        d.isImage = true;
    }
    QStringList tempFiles() const
    {
        // Sorted, so comparisons do not depend on the order the folder lists its files in.
        QStringList files = QDir(temp).entryList(QDir::Files);
        files.sort();
        return files;
    }

    QString temp;
    Site site;
    SiteTextOptions options;
    QStringList events;
    QByteArrayList uploads;
    QStringList failOn;
};

TEST_F(PublishMode, EveryPictureIsUploadedUnderTheNameItsTitleCarries)
{
    // Each published name is the base name with its last suffix replaced by ".wbmp" (third.v2.jpg
    // gives third.v2.wbmp). Names compare without case, so PIC.gif after Pic.JPG gets PIC_2, and
    // PIC_2.bmp then gets PIC_2_2. A path equal to an earlier one apart from case is the same
    // picture and is not converted again. Quotes and CR in a name become "_". Missing.gif is
    // converted, but nothing is uploaded for it.
    const QString text = composeSiteText(SiteHeader {}, site.order, options);
    // An empty text would mean an upload failed (see FailedUploadGivesNoText).
    ASSERT_FALSE(text.isEmpty());
    // All conversions come before the first upload; a picture shown twice is
    // converted and uploaded once.
    EXPECT_EQ(events,
        (QStringList {
            QStringLiteral("convert C:\\Pics\\Pic.JPG -> Pic.wbmp"),
            QStringLiteral("convert /home/ann/Photo.bmp -> Photo.wbmp"),
            QStringLiteral("convert /home/ann/Missing.gif -> Missing.wbmp"),
            QStringLiteral("convert /home/ann/third.v2.jpg -> third.v2.wbmp"),
            QStringLiteral("convert C:\\Other\\PIC.gif -> PIC_2.wbmp"),
            QStringLiteral("convert /home/ann/PIC_2.bmp -> PIC_2_2.wbmp"),
            QStringLiteral("convert /home/ann/say \"hi\"\r.bmp -> say _hi__.wbmp"),
            QStringLiteral("upload Pic.wbmp"),
            QStringLiteral("upload Photo.wbmp"),
            QStringLiteral("upload third.v2.wbmp"),
            QStringLiteral("upload PIC_2.wbmp"),
            QStringLiteral("upload PIC_2_2.wbmp"),
            QStringLiteral("upload say _hi__.wbmp"),
        }));
    EXPECT_EQ(uploads[0], QByteArray("wbmp of C:\\Pics\\Pic.JPG"));
    // Uploads run Pic, Photo, third.v2, then PIC_2 at index 3, which holds the converted
    // C:\Other\PIC.gif and not the first picture.
    EXPECT_EQ(uploads[3], QByteArray("wbmp of C:\\Other\\PIC.gif"));
    QStringList titles;
    for (const QString &line : Lines(text)) {
        if (line.startsWith(QLatin1String("#1 ")))
            titles << line.mid(3);
    }
    // Title lines carry the published names. The sixth image reuses Pic.wbmp, and Missing.wbmp is
    // still named though no file was made.
    EXPECT_EQ(titles,
        (QStringList {QStringLiteral("Pic.wbmp"), QStringLiteral("Photo.wbmp"), QStringLiteral("Missing.wbmp"),
            QStringLiteral("third.v2.wbmp"), QStringLiteral("PIC_2.wbmp"), QStringLiteral("Pic.wbmp"),
            QStringLiteral("PIC_2_2.wbmp"), QStringLiteral("say _hi__.wbmp")}));
    EXPECT_EQ(tempFiles(), QStringList {QStringLiteral("unrelated.wbmp")}); // uploaded files are deleted
    EXPECT_EQ(site.order[1].data->title, QStringLiteral("C:\\Pics\\Pic.JPG")); // records keep their paths
}

TEST_F(PublishMode, FailedUploadGivesNoText)
{
    failOn << QStringLiteral("Photo.wbmp");
    // One failed upload gives no text at all, and uploading stops there.
    EXPECT_EQ(composeSiteText(SiteHeader {}, site.order, options), QString());
    EXPECT_EQ(events.filter(QStringLiteral("upload ")),
        (QStringList {QStringLiteral("upload Pic.wbmp"), QStringLiteral("upload Photo.wbmp")}));
    // The one uploaded before is deleted; the failed one and later ones stay.
    EXPECT_EQ(tempFiles(),
        (QStringList {QStringLiteral("PIC_2.wbmp"), QStringLiteral("PIC_2_2.wbmp"), QStringLiteral("Photo.wbmp"),
            QStringLiteral("say _hi__.wbmp"), QStringLiteral("third.v2.wbmp"), QStringLiteral("unrelated.wbmp")}));
}

TEST_F(PublishMode, WithoutAnUploadEveryUploadFails)
{
    // With no upload function, the first upload counts as failed.
    options.uploadImage = nullptr;
    EXPECT_EQ(composeSiteText(SiteHeader {}, site.order, options), QString());
    // Nothing is deleted: the six converted files plus unrelated.wbmp.
    EXPECT_EQ(tempFiles().size(), 7);
}

TEST_F(PublishMode, AnImageWithoutAFolderIsNamedFromTheProjectFolder)
{
    Site one;
    one.add(0, QStringLiteral("MainMenu"));
    NodeRecord &d = one.add(1, QStringLiteral("logo.gif"));
    d.isImage = true;
    // A relative image title is completed with this folder, as in normal mode.
    options.projectFolder = QStringLiteral("/home/ann/site/");
    const QStringList lines = Lines(composeSiteText(SiteHeader {}, one.order, options));
    // The published title is the file name alone, the conversion is given the completed path, and
    // the record keeps that path.
    EXPECT_EQ(lines[4], QStringLiteral("#1 logo.wbmp"));
    EXPECT_EQ(events.first(), QStringLiteral("convert /home/ann/site/logo.gif -> logo.wbmp"));
    EXPECT_EQ(d.title, QStringLiteral("/home/ann/site/logo.gif"));
}

TEST_F(PublishMode, NormalModeTouchesNothing)
{
    // With publish off, titles are written as paths and the converter and uploader are never
    // called.
    options.publish = false;
    // The picture whose file name holds a CR cannot stand in a title line of
    // a project file as it can under its published name: refused, and
    // nothing converted or uploaded on the way.
    EXPECT_THROW(composeSiteText(SiteHeader {}, site.order, options), SiteTextError);
    EXPECT_TRUE(events.isEmpty());
    // Removes the image whose title holds a CR, so the rest of the site can be written.
    std::erase_if(site.order, [](const SiteNodeRef &node) { return node.data->title.contains(u'\r'); });
    const QStringList lines = Lines(composeSiteText(SiteHeader {}, site.order, options));
    EXPECT_EQ(lines[5], QStringLiteral("#1 C:\\Pics\\Pic.JPG"));
    EXPECT_TRUE(events.isEmpty());
}

// What a published text would carry is checked against the code page: the
// header, titles, texts and database values; not the folder of a picture
// (only its file name is published) nor an internal link's address (which
// goes as "NODE:" and a number).
TEST(SiteText, CharactersACodePageLacks)
{
    const QString cyrillic = QString::fromUtf8("\xD0\x9F");
    struct Case
    {
        const char *name;
        std::function<void(SiteHeader &, NodeRecord &page, NodeRecord &child)> change;
        QString character;
        int node;
    };
    // node is -1 when the character is in the header or nothing lacks; otherwise it is the
    // position in the order (0 page, 1 child). A picture's file name is checked but its folder is
    // not, and an internal link's text is passed over.
    const Case cases[] = {
        {"nothing lacking", [](SiteHeader &, NodeRecord &, NodeRecord &) {}, QString(), -1},
        {"the header's user", [&](SiteHeader &h, NodeRecord &, NodeRecord &) { h.dbUser = cyrillic; }, cyrillic, -1},
        {"a page's text",
            [&](SiteHeader &, NodeRecord &page, NodeRecord &) { page.text = QStringLiteral("a") + cyrillic; }, cyrillic,
            0},
        {"a child's table", [&](SiteHeader &, NodeRecord &, NodeRecord &child) { child.table = cyrillic; }, cyrillic,
            1},
        {"a picture's file name",
            [&](SiteHeader &, NodeRecord &, NodeRecord &child) {
                child.isImage = true;
                child.title
                    = QStringLiteral("/home/") + cyrillic + QStringLiteral("/a") + cyrillic + QStringLiteral(".gif");
            },
            cyrillic, 1},
        {"a picture's folder",
            [&](SiteHeader &, NodeRecord &, NodeRecord &child) {
                child.isImage = true;
                child.title = QStringLiteral("/home/") + cyrillic + QStringLiteral("/a.gif");
            },
            QString(), -1},
        {"an internal link's old address",
            [&](SiteHeader &, NodeRecord &page, NodeRecord &child) {
                child.isLink = true;
                child.linkTarget = &page;
                child.text = cyrillic;
            },
            QString(), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SiteHeader h;
        NodeRecord page, child;
        c.change(h, page, child);
        // The letter is missing from code page 1250 and present in 1251, so the check below finds
        // nothing there.
        const CharacterOutsideCodePage found
            = findCharacterOutsideCodePage(h, SiteOrder {{0, &page}, {1, &child}}, 1250);
        EXPECT_EQ(found.character, c.character);
        EXPECT_EQ(found.node, c.node);
        // Under the code page that has the letter, nothing lacks.
        EXPECT_EQ(findCharacterOutsideCodePage(h, SiteOrder {{0, &page}, {1, &child}}, 1251).character, QString());
    }
}
