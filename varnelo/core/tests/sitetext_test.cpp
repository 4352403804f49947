// The site text writer and reader: the format's own example, reader quirks,
// the mended cases, quoting and the failures.
#include "qstring_print.h"
#include "sitetext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The header line is what a default SiteHeader writes, as the NewSiteGivesTheFirstFiveLines test
// expects: MAXPAGESIZE=1397, CUTTYPE=2 for NavigationIndex 0, and FLAGS=1 for ConvertToWbmp. One
// group follows: "#0 MainMenu", its attribute line, the count "1" and that one text line.
const QString ExampleFirstFiveLines
    = QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n"
                     "#0 MainMenu\r\n"
                     "TABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n"
                     "1\r\n"
                     "Enter text here...\r\n");
// The second group is a level-1 link (TYPE=2, FST=1). Its single text line "NODE:0" names its
// target by index in the file, so the reader resolves it to the record of the first group.
const QString ExampleText = ExampleFirstFiveLines
    + QStringLiteral("#1 MainMenu\r\n"
                     "TABLE=/HID=0/TYPE=2/FST=1/ALG=0/FSI=0\r\n"
                     "1\r\n"
                     "NODE:0\r\n");

// The header line alone, used as the prefix of texts whose node groups are built by hand with
// Group.
const QString DefaultHeader
    = QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n");

// A site built in code, the way the tree hands it to the writer.
struct Site
{
    // The records own the node data. order holds raw pointers to the heap objects, so growing
    // records never moves what order points at, but records must outlive every use of order.
    std::vector<std::unique_ptr<TNData>> records;
    SiteOrder order;
    // Returns the new record so a test can turn it into a link and point it at another record.
    TNData &add(int level, const QString &title, const QString &text = {})
    {
        records.push_back(NewNodeData());
        TNData &d = *records.back();
        d.Title = title;
        d.Text = text;
        order.push_back({level, &d});
        return d;
    }
};

// One node group line by line: "#level title", attributes, count, text.
QString Group(int level, const QString &title, const QString &attributes, const QStringList &text = {})
{
    // Group(1, "L", "TABLE=/TYPE=2", {"NODE:2"}) gives "#1 L\r\nTABLE=/TYPE=2\r\n1\r\nNODE:2\r\n".
    // The two-argument arg fills %2 and %3 in one pass, and the last arg fills %4 with the line
    // count.
    QString s = QStringLiteral("#%1 %2\r\n%3\r\n%4\r\n").arg(level).arg(title, attributes).arg(text.size());
    for (const QString &line : text)
        s += line + QLatin1String("\r\n");
    return s;
}

const QString PageAttributes = QStringLiteral("TABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0");

} // namespace

// A fresh site, one root with the default text and a default header, must write exactly the
// example's first five lines.
TEST(SiteTextExample, NewSiteGivesTheFirstFiveLines)
{
    Site site;
    site.add(0, QStringLiteral("MainMenu"), QStringLiteral("Enter text here..."));
    EXPECT_EQ(BuildSiteText(SiteHeader {}, site.order), ExampleFirstFiveLines);
}

TEST(SiteTextExample, WholeExampleRoundTripsByteForByte)
{
    // The link group's text is read back as IsLink with LinkTarget pointing at node 0's record,
    // not as its "NODE:0" text. FST=1 comes back as FontStyle 1.
    LoadedSite loaded = ParseSiteText(ExampleText);
    ASSERT_EQ(loaded.nodes.size(), 2u);
    EXPECT_EQ(loaded.nodes[1].parent, 0);
    EXPECT_TRUE(loaded.nodes[1].data->IsLink);
    EXPECT_EQ(loaded.nodes[1].data->LinkTarget, loaded.nodes[0].data.get());
    EXPECT_EQ(loaded.nodes[1].data->FontStyle, 1);
    EXPECT_EQ(loaded.header.NavigationIndex, 0);
    EXPECT_TRUE(loaded.header.ConvertToWbmp);
    // order() rebuilds a SiteOrder from the loaded records, and the writer turns LinkTarget back
    // into "NODE:0", giving the same bytes.
    EXPECT_EQ(BuildSiteText(loaded.header, loaded.order()), ExampleText);
}

TEST(SiteTextExample, BuiltInternalLinkWritesItsTargetIndex)
{
    Site site;
    TNData &root = site.add(0, QStringLiteral("MainMenu"), QStringLiteral("Enter text here..."));
    // The text given here is not what is written: the writer replaces it with "NODE:" and the
    // target's position.
    TNData &link = site.add(1, QStringLiteral("MainMenu"), QStringLiteral("(Link to internal page)"));
    link.IsLink = true;
    link.FontStyle = 1;
    link.LinkTarget = &root;
    // root is at position 0 of site.order, so the link is written as "NODE:0" and the whole text
    // equals the example.
    EXPECT_EQ(BuildSiteText(SiteHeader {}, site.order), ExampleText);
    EXPECT_EQ(link.Text, QStringLiteral("NODE:0")); // the record keeps the written text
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
    // Trace of "level jump": levels 0, 1, 3 give node 2 no parent, because level 3 is two below
    // the last level 1, so it becomes a top-level node at depth 0. In "first group of level 2",
    // the first group becomes the root whatever its level, and the following level 1 counts as its
    // child.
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
        // Titles N0, N1, … let each node be checked against the group it came from.
        for (size_t i = 0; i < c.levels.size(); ++i)
            text += Group(c.levels[i], QStringLiteral("N%1").arg(i), PageAttributes);
        const LoadedSite site = ParseSiteText(text);
        ASSERT_EQ(site.nodes.size(), c.levels.size());
        for (size_t i = 0; i < site.nodes.size(); ++i) {
            EXPECT_EQ(site.nodes[i].parent, c.parents[i]) << "node " << i;
            EXPECT_EQ(site.nodes[i].level, c.depths[i]) << "node " << i;
            EXPECT_EQ(site.nodes[i].data->Title, QStringLiteral("N%1").arg(i));
        }
    }
}

TEST(SiteTextReader, SeveralTopLevelPagesSurviveSaveAndLoad)
{
    Site site;
    site.add(0, QStringLiteral("MainMenu"), QStringLiteral("a"));
    site.add(1, QStringLiteral("Child"), QStringLiteral("b"));
    // A second level-0 node with the same title must stay a separate top-level page (parent -1)
    // with its own child, not merge with the first.
    site.add(0, QStringLiteral("MainMenu"), QStringLiteral("c"));
    site.add(1, QStringLiteral("Child 2"), QStringLiteral("d"));
    const QString text = BuildSiteText(SiteHeader {}, site.order);
    const LoadedSite loaded = ParseSiteText(text);
    ASSERT_EQ(loaded.nodes.size(), 4u);
    EXPECT_EQ(loaded.nodes[2].parent, -1);
    EXPECT_EQ(loaded.nodes[3].parent, 2);
    // Save, load and save again must give identical text.
    EXPECT_EQ(BuildSiteText(loaded.header, loaded.order()), text);
}

TEST(SiteTextReader, Failures)
{
    const QString group0 = Group(0, QStringLiteral("MainMenu"), PageAttributes, {QStringLiteral("x")});
    struct Case
    {
        const char *name;
        QString text;
        QString message;
    };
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
            ParseSiteText(c.text);
            // Reached only when ParseSiteText returns normally. An exception of any other type
            // escapes the try and gtest reports the test as failed.
            ADD_FAILURE() << "no error";
        } catch (const SiteTextError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}
