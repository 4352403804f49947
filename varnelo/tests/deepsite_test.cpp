// A site nested as deep as it is long: every command that walks, clears,
// saves, moves or deletes the tree works at any depth that opens, and the
// program still ends normally, writing its settings.
#include "mainwindow_fixture.h"
#include "sitetree.h"

#include <QTreeWidget>

using namespace window_test;

namespace {

constexpr int kLevels = 100000;

// A site of one chain of pages, each one level below the one before, and a
// link below the root to the deepest page.
QByteArray ChainSite(int levels)
{
    QByteArray text("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n");
    text.reserve(qsizetype(levels) * 56);
    for (int level = 0; level < levels; ++level) {
        const QByteArray n = QByteArray::number(level);
        text += "#" + n + " P" + n + "\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n0\r\n";
    }
    const QByteArray deepest = QByteArray::number(levels - 1);
    text += "#1 P" + deepest + "\r\nTABLE=/HID=0/TYPE=2/FST=0/ALG=0/FSI=0\r\n1\r\nNODE:" + deepest + "\r\n";
    return text;
}

// The depth of the chain below a node, the node counted, without recursion.
int chainLength(QTreeWidgetItem *node)
{
    int length = 0;
    for (; node; node = node->childCount() > 0 ? node->child(0) : nullptr)
        ++length;
    return length;
}

QTreeWidgetItem *chainNode(QTreeWidget *tree, int level)
{
    QTreeWidgetItem *node = tree->topLevelItem(0);
    for (int i = 0; i < level && node; ++i)
        node = node->child(0);
    return node;
}

class DeepSite : public MainWindowFixture
{
protected:
    QTreeWidget *tree() const { return Tree(w); }
};

TEST_F(DeepSite, EveryCommandWorksAtAHundredThousandLevelsAndTheProgramEndsNormally)
{
    const QString deep = file("deep.wme");
    const QByteArray deepText = ChainSite(kLevels);
    ASSERT_TRUE(WriteAll(deep, deepText));
    const QString small = file("small.wme");
    ASSERT_TRUE(WriteAll(small, ChainSite(2)));

    start();
    w->show();
    open(deep);
    ASSERT_TRUE(desk.messages.empty()) << desk.messages[0].text.toStdString();
    EXPECT_EQ(chainLength(tree()->topLevelItem(0)), kLevels);

    // Expanding opens the levels the view can lay out, the deeper ones stay
    // closed; collapsing closes them all.
    trigger("ExpandNodes1");
    EXPECT_TRUE(chainNode(tree(), kDeepestOpenLevel - 1)->isExpanded());
    EXPECT_FALSE(chainNode(tree(), kDeepestOpenLevel)->isExpanded());
    // Selecting a node below them shows its deepest ancestor that can be
    // shown.
    tree()->setCurrentItem(chainNode(tree(), kLevels - 1));
    EXPECT_EQ(w->currentNode(), chainNode(tree(), kLevels - 1));
    trigger("CollapseNodes2");
    EXPECT_FALSE(tree()->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(chainNode(tree(), kDeepestOpenLevel - 1)->isExpanded());

    // Saved as it was read.
    const QString saved = file("saved.wme");
    desk.saveAnswers = {saved};
    trigger("SaveAs1");
    EXPECT_EQ(ReadAll(saved), deepText);

    // The link editor lists the site's pages, its target the deepest.
    QTreeWidgetItem *link = tree()->topLevelItem(0)->child(1);
    tree()->setCurrentItem(link);
    EXPECT_EQ(w->currentNode(), link);
    const auto *pages = child<QTreeWidget>("TreeView1");
    ASSERT_EQ(pages->topLevelItemCount(), 1);
    EXPECT_EQ(chainLength(pages->topLevelItem(0)), kLevels);
    EXPECT_EQ(pages->currentItem()->text(0), QStringLiteral("P%1").arg(kLevels - 1));

    // Moving and deleting whole deep subtrees.
    QTreeWidgetItem *second = chainNode(tree(), 1);
    w->setCurrentNode(chainNode(tree(), 2));
    w->dropNode(tree()->topLevelItem(0), false, true);
    ASSERT_EQ(tree()->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(tree()->topLevelItem(0)->child(0), second);
    EXPECT_EQ(chainLength(second), 1);
    EXPECT_EQ(chainLength(tree()->topLevelItem(0)->child(2)), kLevels - 2);
    // Deleting it turns the link to its deepest page into an external one.
    tree()->setCurrentItem(tree()->topLevelItem(0)->child(2));
    trigger("DBTabSaveData1");
    ASSERT_EQ(tree()->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->child(0), second);
    EXPECT_EQ(ensureNodeData(tree()->topLevelItem(0)->child(1)).linkTarget, nullptr);

    // New, opening another file, and ending the program clear the tree.
    desk.answers = {QMessageBox::No};
    open(deep);
    EXPECT_EQ(chainLength(tree()->topLevelItem(0)), kLevels);
    trigger("New1");
    EXPECT_EQ(chainLength(tree()->topLevelItem(0)), 1);
    open(deep);
    open(small);
    EXPECT_EQ(chainLength(tree()->topLevelItem(0)), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->childCount(), 2);
    open(deep);
    ProxySettings proxy;
    proxy.port = QStringLiteral("8080");
    w->setProxySettings(proxy);
    end();
    EXPECT_EQ(ReadAll(cfgPath()), QByteArray("ProxyPort=8080\r\n"));
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].text, QStringLiteral("Do you want to save changes?"));
}

} // namespace
