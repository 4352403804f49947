// The editing rules of the site tree on a bare tree widget: icons, where new
// nodes go, what a deletion does to links, which drags are accepted and what
// a drop does.
#include "icons.h"
#include "pngpicture.h"
#include "sitetree.h"
#include "sitetree_support.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace sitetree_test;

namespace {

// Root[Menu[News Hello Web Logo] About[Team[People]] Mail]
const std::vector<OutlineNode> kSite = {
    {0, 'P', "Root"},
    {1, 'P', "Menu"},
    {2, 'P', "News"},
    {2, 'p', "Hello"},
    {2, 'L', "Web"},
    {2, 'I', "Logo"},
    {1, 'P', "About"},
    {2, 'P', "Team"},
    {3, 'P', "People"},
    {1, 'L', "Mail"},
};

// SetUp rebuilds kSite for each test, so every test starts from the same fresh tree.
class SiteTreeTest : public ::testing::Test
{
protected:
    void SetUp() override { buildTree(&tree, kSite); }
    // Looks up the first node in index order with that caption; gives nullptr when none matches.
    QTreeWidgetItem *node(const char *title) { return Node(&tree, QString::fromLatin1(title)); }
    // Creates the node's record if it has none, so the returned reference is always usable.
    NodeRecord &data(const char *title) { return ensureNodeData(node(title)); }

    QTreeWidget tree;
};

TEST(TreeIcons, IndexByKindBindingAndType)
{
    // Only its address is used, to mark a link as internal.
    NodeRecord target;
    struct Case
    {
        const char *what;
        char kind;
        bool linked;
        const char *table;
        int nodeType;
        bool extraFlags; // paragraph and image flags set as well
        int icon;
    };
    // In these cases, the flags choose the icon: page 1, paragraph 2, external link 3, image 4,
    // and a link with a target 0. A non-empty table adds 4 to the first four, but an internal link
    // stays 0. A nodeType of 4 or 7 gives 9 whatever the flags, while nodeType 3 alone changes
    // nothing.
    const Case cases[] = {
        {"page", 'P', false, "", 0, false, 1},
        {"paragraph", 'p', false, "", 1, false, 2},
        {"external link", 'L', false, "", 2, false, 3},
        {"internal link", 'L', true, "", 2, false, 0},
        {"image", 'I', false, "", 3, false, 4},
        {"page with a table", 'P', false, "t", 0, false, 5},
        {"paragraph with a table", 'p', false, "t", 0, false, 6},
        {"external link with a table", 'L', false, "t", 0, false, 7},
        {"image with a table", 'I', false, "t", 0, false, 8},
        {"internal link with a table stays internal", 'L', true, "t", 0, false, 0},
        {"type 7 whatever its flags", 'L', true, "t", 7, false, 9},
        {"type 4 page", 'P', false, "", 4, false, 9},
        {"type 3 read as a number only", 'P', false, "", 3, false, 1},
        {"paragraph flag wins over the others", 'p', false, "", 0, true, 2},
    };
    for (const Case &c : cases) {
        NodeRecord d;
        applyKind(d, c.kind);
        // Setting image and link on a paragraph as well shows that the paragraph flag is checked
        // first.
        if (c.extraFlags) {
            d.isImage = true;
            d.isLink = true;
        }
        d.linkTarget = c.linked ? &target : nullptr;
        d.table = QString::fromLatin1(c.table);
        d.nodeType = c.nodeType;
        EXPECT_EQ(treeIconIndex(d), c.icon) << c.what;
    }
}

TEST(TreeIcons, EveryIndexInUseHasAPicture)
{
    // Read when first painted: the picture is there when asked for.
    for (int i = 0; i <= 9; ++i) {
        EXPECT_FALSE(treeIcon(i).isNull()) << i;
        const QPixmap picture = treeIcon(i).pixmap(16, 16);
        EXPECT_EQ(picture.size(), QSize(16, 16)) << i;
        // Compared as images, so each index must show the exact picture named for it in
        // Icons::TreeImages.
        EXPECT_EQ(picture.toImage(), pngPicture(QString::fromLatin1(Icons::TreeImages[i])).toImage()) << i;
    }
    // Index 10 is past the pictures in use and gives a null icon.
    EXPECT_TRUE(treeIcon(10).isNull());
    // The tree asks the node for its icon and creates a missing record.
    SiteNode node(QStringLiteral("x"));
    // This node was made without a record; asking for its decoration creates one, as the next
    // check shows.
    EXPECT_FALSE(node.data(0, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_NE(node.record(), nullptr);
}

TEST_F(SiteTreeTest, NewNodesGoUnderPagesAndBeforeLeaves)
{
    struct Case
    {
        const char *anchor; // nullptr: no anchor
        const char *shape;
        const char *expanded; // the anchor, expanded afterwards
    };
    // From these cases: a page anchor gets the new node as its last child, while a leaf anchor
    // gets it just before it under the same parent. With no anchor, the node goes at the end of
    // the top level. The anchor ends up expanded in every case that has one.
    const Case cases[] = {
        {"News", "Root[Menu[News[New] Hello Web Logo] About[Team[People]] Mail]", "News"},
        {"Menu", "Root[Menu[News Hello Web Logo New] About[Team[People]] Mail]", "Menu"},
        {"Hello", "Root[Menu[News New Hello Web Logo] About[Team[People]] Mail]", "Hello"},
        {"Web", "Root[Menu[News Hello New Web Logo] About[Team[People]] Mail]", "Web"},
        {"Logo", "Root[Menu[News Hello Web New Logo] About[Team[People]] Mail]", "Logo"},
        {"Root", "Root[Menu[News Hello Web Logo] About[Team[People]] Mail New]", "Root"},
        {nullptr, "Root[Menu[News Hello Web Logo] About[Team[People]] Mail] New", nullptr},
    };
    for (const Case &c : cases) {
        // Each case builds its own tree, since every insertion changes the shape the next case
        // would expect.
        QTreeWidget t;
        buildTree(&t, kSite);
        QTreeWidgetItem *anchor = c.anchor ? Node(&t, QString::fromLatin1(c.anchor)) : nullptr;
        QTreeWidgetItem *made = insertNewNode(&t, anchor, QStringLiteral("New"));
        EXPECT_EQ(Shape(&t), QString::fromLatin1(c.shape)) << (c.anchor ? c.anchor : "none");
        EXPECT_EQ(made->text(0), QStringLiteral("New"));
        if (c.expanded) {
            EXPECT_TRUE(anchor->isExpanded()) << c.anchor;
        }
    }
}

TEST_F(SiteTreeTest, NewNodeBeforeATopLevelLeaf)
{
    QTreeWidget t;
    buildTree(&t, {{0, 'P', "Root"}, {0, 'L', "Loose"}});
    insertNewNode(&t, Node(&t, QStringLiteral("Loose")), QStringLiteral("New"));
    // A top-level leaf behaves like any leaf: the new node goes just before it, at the top level.
    EXPECT_EQ(Shape(&t), QStringLiteral("Root New Loose"));
}

TEST_F(SiteTreeTest, DeletingASubtreeTurnsLinksIntoItExternal)
{
    // Web links into the subtree about to be deleted, while Mail links outside it and must be left
    // alone.
    data("Web").linkTarget = &data("People"); // into the subtree of About
    data("Web").text = QStringLiteral("NODE:8");
    data("Mail").linkTarget = &data("News"); // elsewhere
    data("Mail").text = QStringLiteral("NODE:2");
    data("Team").isLink = false;

    unlinkTargetsInto(&tree, node("About"));

    EXPECT_EQ(data("Web").linkTarget, nullptr);
    // Unlinking clears the link's text along with its target.
    EXPECT_EQ(data("Web").text, QString());
    // With no target, Web now gets the external link icon.
    EXPECT_EQ(treeIconIndex(data("Web")), 3);
    EXPECT_EQ(data("Mail").linkTarget, &data("News"));
    EXPECT_EQ(data("Mail").text, QStringLiteral("NODE:2"));
}

TEST_F(SiteTreeTest, DragAcceptance)
{
    const QString moving = QStringLiteral("Moving item...");
    const QString intoFolder = QStringLiteral("Press CTRL key to drop item into folder.");
    struct Case
    {
        const char *what;
        bool fromTreeView;
        const char *dragged;
        const char *target;
        bool ctrl;
        bool accept;
        std::optional<QString> status;
    };
    // Missing input or dropping a node onto itself is refused with no status text. A page target
    // shows the CTRL hint and is accepted with or without CTRL. A leaf target shows "Moving
    // item..." and is refused with CTRL. Any target inside the dragged node's own subtree is
    // refused, but still shows the status its kind would give.
    const Case cases[] = {
        {"not from a tree view", false, "News", "About", false, false, std::nullopt},
        {"no dragged node", true, nullptr, "About", false, false, std::nullopt},
        {"no target", true, "News", nullptr, false, false, std::nullopt},
        {"onto itself", true, "About", "About", false, false, std::nullopt},
        {"page onto page", true, "News", "About", false, true, intoFolder},
        {"page onto page with CTRL", true, "News", "About", true, true, intoFolder},
        {"onto a leaf", true, "News", "Hello", false, true, moving},
        {"onto a link", true, "About", "Web", false, true, moving},
        {"onto an image", true, "Mail", "Logo", false, true, moving},
        {"onto a leaf with CTRL", true, "News", "Hello", true, false, std::nullopt},
        {"onto its child", true, "About", "Team", false, false, intoFolder},
        {"onto its grandchild", true, "About", "People", true, false, intoFolder},
        {"onto a leaf in its subtree", true, "Menu", "Web", false, false, moving},
        {"root onto its descendant", true, "Root", "People", false, false, intoFolder},
        {"deep node onto the root", true, "People", "Root", false, true, intoFolder},
        {"onto its parent", true, "Team", "About", true, true, intoFolder},
        {"onto a deeper node of another branch", true, "Mail", "People", false, true, intoFolder},
    };
    for (const Case &c : cases) {
        QTreeWidgetItem *dragged = c.dragged ? node(c.dragged) : nullptr;
        QTreeWidgetItem *target = c.target ? node(c.target) : nullptr;
        const DragOverResult r = dragOverDecision(c.fromTreeView, dragged, target, c.ctrl);
        EXPECT_EQ(r.accept, c.accept) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
    }
}

TEST_F(SiteTreeTest, DropPlacesTheSubtreeBeforeOrIntoTheTarget)
{
    struct Case
    {
        const char *what;
        const char *dragged;
        const char *target;
        bool ctrl;
        const char *shape;
    };
    // From these cases: without CTRL a page target gets the subtree just before it, and with CTRL
    // as its last child. A leaf target always gets it just before it. The top-level root gets it
    // as its last child either way. Dropping a node before its own next sibling leaves the tree as
    // it was.
    const Case cases[] = {
        {"before a page", "About", "Menu", false, "Root[About[Team[People]] Menu[News Hello Web Logo] Mail]"},
        {"into a page", "About", "News", true, "Root[Menu[News[About[Team[People]]] Hello Web Logo] Mail]"},
        {"before a leaf, CTRL or not", "Team", "Web", true, "Root[Menu[News Hello Team[People] Web Logo] About Mail]"},
        {"onto the root without CTRL", "People", "Root", false,
            "Root[Menu[News Hello Web Logo] About[Team] Mail People]"},
        {"onto the root with CTRL", "Menu", "Root", true, "Root[About[Team[People]] Mail Menu[News Hello Web Logo]]"},
        {"into its own parent", "Hello", "Menu", true, "Root[Menu[News Web Logo Hello] About[Team[People]] Mail]"},
        {"before the next sibling", "News", "Hello", false, "Root[Menu[News Hello Web Logo] About[Team[People]] Mail]"},
    };
    for (const Case &c : cases) {
        QTreeWidget t;
        buildTree(&t, kSite);
        // The target is looked up before the move, so it can still be checked for expansion
        // afterwards.
        QTreeWidgetItem *target = Node(&t, QString::fromLatin1(c.target));
        QTreeWidgetItem *moved = moveNode(Node(&t, QString::fromLatin1(c.dragged)), target, c.ctrl);
        ASSERT_NE(moved, nullptr) << c.what;
        EXPECT_EQ(moved->text(0), QString::fromLatin1(c.dragged)) << c.what;
        EXPECT_EQ(Shape(&t), QString::fromLatin1(c.shape)) << c.what;
        // Captions and records travel together.
        QStringList captions;
        for (QTreeWidgetItem *n : nodesInOrder(&t))
            captions << n->text(0);
        // Captions and record titles must match in index order, which shows each record moved with
        // its node.
        EXPECT_EQ(recordTitles(&t), captions.join(QLatin1Char(' '))) << c.what;
        // Only a drop that goes into the target must leave the target expanded.
        if (dropsInto(target, c.ctrl)) {
            EXPECT_TRUE(target->isExpanded()) << c.what;
        }
    }
}

TEST_F(SiteTreeTest, MovedRecordsKeepTheirIdentitySoLinksStayValid)
{
    NodeRecord *people = &data("People");
    NodeRecord *team = &data("Team");
    data("Mail").linkTarget = people;
    data("Web").linkTarget = team;

    moveNode(node("About"), node("News"), true);

    // The moved nodes still hold the very same record objects, so pointers to those records stay
    // valid.
    EXPECT_EQ(nodeData(node("People")), people);
    EXPECT_EQ(nodeData(node("Team")), team);
    EXPECT_EQ(data("Mail").linkTarget, people);
    // Web still links to Team and so keeps the internal link icon.
    EXPECT_EQ(treeIconIndex(data("Web")), 0);
}

TEST_F(SiteTreeTest, ANodeNeverMovesIntoItsOwnSubtree)
{
    const QString before = Shape(&tree);
    // A drop into the node's own subtree, or onto the node itself, returns nullptr and changes
    // nothing.
    EXPECT_EQ(moveNode(node("About"), node("People"), true), nullptr);
    EXPECT_EQ(moveNode(node("About"), node("About"), false), nullptr);
    EXPECT_EQ(Shape(&tree), before);
    // The records are unchanged too, still in kSite's order.
    EXPECT_EQ(recordTitles(&tree), QStringLiteral("Root Menu News Hello Web Logo About Team People Mail"));
}

TEST_F(SiteTreeTest, SiteOrderAndReadSitesMatchTheTree)
{
    // The order lists each node in index order, parent before children, with its level.
    SiteOrder order = treeSiteOrder(&tree);
    ASSERT_EQ(order.size(), 10u);
    const int levels[] = {0, 1, 2, 2, 2, 2, 1, 2, 3, 1};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i].level, levels[i]) << i;
        // Each entry's record is the one held by the node at the same index.
        EXPECT_EQ(order[i].data, nodeData(nodeAtIndex(&tree, static_cast<int>(i)))) << i;
    }
    EXPECT_EQ(nodeAtIndex(&tree, 10), nullptr);
    // Indices outside 0 to size-1 give nullptr.
    EXPECT_EQ(nodeAtIndex(&tree, -1), nullptr);

    // A read site becomes the same tree, its links kept.
    data("Mail").linkTarget = &data("Team");
    data("Team").text = QStringLiteral("Team text");
    // Composing and parsing must carry Team's text and Mail's link through the text form of the
    // site.
    LoadedSite site = parseSiteText(composeSiteText(SiteHeader {}, treeSiteOrder(&tree)));
    QTreeWidget rebuilt;
    fillTree(&rebuilt, site);
    const SiteOrder again = treeSiteOrder(&rebuilt);
    ASSERT_EQ(again.size(), order.size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].level, order[i].level) << i;
        EXPECT_EQ(again[i].data->title, order[i].data->title) << i;
        // The rebuilt tree's captions come from nodeCaption applied to each record.
        EXPECT_EQ(nodeAtIndex(&rebuilt, static_cast<int>(i))->text(0), nodeCaption(*again[i].data)) << i;
    }
    // The link now points to the rebuilt Team's record, not to the old tree's.
    EXPECT_EQ(ensureNodeData(Node(&rebuilt, QStringLiteral("Mail"))).linkTarget,
        nodeData(Node(&rebuilt, QStringLiteral("Team"))));
}

// A tree as deep as it is long: the walks, the fix-up of links, "*" on the
// keyboard and the end of the view need no stack for its depth.
TEST(DeepSiteTree, WalksLinksKeysAndTheEndOfTheViewAtAnyDepth)
{
    // Deep enough that a walk recursing once per level could exhaust the stack.
    constexpr int kLevels = 100000;
    auto view = std::make_unique<SiteTreeView>();
    std::vector<QTreeWidgetItem *> chain;
    chain.reserve(kLevels);
    for (int level = 0; level < kLevels; ++level) {
        auto *node = new SiteNode(QString::number(level));
        if (chain.empty())
            view->addTopLevelItem(node);
        else
            chain.back()->addChild(node);
        chain.push_back(node);
    }
    // The deepest node links to one halfway up.
    NodeRecord &link = ensureNodeData(chain.back());
    link.isLink = true;
    // The deepest node links to the node at level 50000.
    link.linkTarget = &ensureNodeData(chain[kLevels / 2]);

    const SiteOrder order = treeSiteOrder(view.get());
    ASSERT_EQ(order.size(), size_t(kLevels));
    EXPECT_EQ(order.back().level, kLevels - 1);
    EXPECT_EQ(order.back().data, nodeData(chain.back()));

    // The subtree of the node at level 49999 contains the link's target, so the link must be
    // cleared.
    unlinkTargetsInto(view.get(), chain[kLevels / 2 - 1]);
    EXPECT_EQ(link.linkTarget, nullptr);

    // "*" opens the current node's subtree as deep as the view may open.
    view->setCurrentItem(chain[1]);
    // Starting at level 1, so the top node must stay closed.
    QTest::keyClick(view.get(), Qt::Key_Asterisk);
    // Expansion stops at kDeepestOpenLevel: the node just above it is open, the node at it is not.
    EXPECT_TRUE(chain[kDeepestOpenLevel - 1]->isExpanded());
    EXPECT_FALSE(chain[kDeepestOpenLevel]->isExpanded());
    EXPECT_FALSE(chain[0]->isExpanded());

    // Destroying the view here deletes the whole chain within the test, so teardown at this depth
    // is exercised too.
    view.reset();
}

} // namespace
