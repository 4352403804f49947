// The link editor's page list and the links' targets while the site tree
// changes under them: after a node is deleted or dragged, after New and Open,
// the list names exactly the site's pages, and each entry the user clicks
// leads the link to a page that is in the tree.
#include "linkeditor.h"
#include "mainwindow_fixture.h"
#include "noderecord.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <random>

using namespace window_test;
using namespace sitetree_test;

namespace {

// The pages below a node and the node, as the page list should show them:
// "MainMenu[A[A1] B]".
QString pagesOf(const QTreeWidgetItem *node)
{
    return shapeOf(node, [](QTreeWidgetItem *child) { return !isLeaf(ensureNodeData(child)); });
}

// Where an entry sits in the page list: its row and those of the entries
// above it, "0/2/1".
QString entryPlace(QTreeWidgetItem *entry)
{
    QStringList rows;
    for (; entry; entry = entry->parent())
        rows.prepend(QString::number(
            entry->parent() ? entry->parent()->indexOfChild(entry) : entry->treeWidget()->indexOfTopLevelItem(entry)));
    return rows.join(QLatin1Char('/'));
}

// Where a site page sits among the pages alone (links, paragraphs and images
// left out), in the same form.
QString pagePlace(QTreeWidgetItem *node)
{
    QStringList rows;
    for (; node; node = node->parent()) {
        int row = 0;
        if (QTreeWidgetItem *parent = node->parent()) {
            for (int i = 0; i < parent->indexOfChild(node); ++i)
                row += isLeaf(ensureNodeData(parent->child(i))) ? 0 : 1;
        } else {
            row = node->treeWidget()->indexOfTopLevelItem(node);
        }
        rows.prepend(QString::number(row));
    }
    return rows.join(QLatin1Char('/'));
}

class LinkTargets : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        start();
        w->resize(760, 560);
        w->show();
    }

    SiteTreeView *tree() const { return Tree(w); }
    QTreeWidget *pageList() const { return Part<QTreeWidget>(w, "frLink1", "TreeView1"); }
    QCheckBox *internalBox() const { return Part<QCheckBox>(w, "frLink1", "CheckBox1"); }

    void clickTool(const char *name) const { QTest::mouseClick(child<QToolButton>(name), Qt::LeftButton); }
    // A click on a node of the site tree, every branch opened first.
    void clickNode(QTreeWidgetItem *node) const
    {
        trigger("ExpandNodes1");
        clickItem(tree(), node);
    }
    // A drag of the current node onto another, dropped when the tree takes
    // it there. True when it was dropped.
    bool dragOnto(QTreeWidgetItem *target, Qt::KeyboardModifiers modifiers) const
    {
        const std::unique_ptr<QMimeData> mime(tree()->nodeMimeData());
        tree()->scrollToItem(target);
        const QPoint at = tree()->visualItemRect(target).center();
        sendDrag(tree()->viewport(), QEvent::DragEnter, at, mime.get(), modifiers);
        if (!sendDrag(tree()->viewport(), QEvent::DragMove, at, mime.get(), modifiers)) {
            // Let go where it may not drop: the drag leaves the tree.
            QDragLeaveEvent leave;
            QApplication::sendEvent(tree()->viewport(), &leave);
            w->endNodeDrag();
            return false;
        }
        sendDrag(tree()->viewport(), QEvent::Drop, at, mime.get(), modifiers);
        w->endNodeDrag();
        return true;
    }

    QTreeWidgetItem *firstLink() const
    {
        for (QTreeWidgetItem *n : nodesInOrder(tree())) {
            if (ensureNodeData(n).isLink)
                return n;
        }
        return nullptr;
    }

    // Every internal link of the site points at a page that is in the tree.
    void expectTargetsInTree() const
    {
        for (QTreeWidgetItem *n : nodesInOrder(tree())) {
            const NodeRecord *target = ensureNodeData(n).linkTarget;
            if (!target)
                continue;
            const QTreeWidgetItem *page = w->findNodeByData(target);
            EXPECT_NE(page, nullptr) << "the link " << n->text(0).toStdString() << " points out of the tree";
            EXPECT_FALSE(isLeaf(*target)) << n->text(0).toStdString();
        }
    }

    // Shows the site's first link (one is added under the root when there is
    // none): its page list names the site's pages, and clicking each entry
    // makes the link point at that very page of the tree.
    void checkLinkEditor() const
    {
        expectTargetsInTree();
        if (!firstLink()) {
            clickNode(tree()->topLevelItem(0));
            clickTool("ToolButton7");
        }
        QTreeWidgetItem *link = firstLink();
        ASSERT_NE(link, nullptr);
        clickNode(link);
        ASSERT_TRUE(Child<QWidget>(w, "frLink1")->isVisible());
        EXPECT_EQ(Shape(pageList()).toStdString(), pagesOf(tree()->topLevelItem(0)).toStdString());
        if (!internalBox()->isChecked())
            QTest::mouseClick(internalBox(), Qt::LeftButton, {}, internalBox()->rect().center());
        ASSERT_TRUE(internalBox()->isChecked());
        ASSERT_TRUE(pageList()->isEnabled());
        pageList()->expandAll();
        const int entries = int(nodesInOrder(pageList()).size());
        for (int i = 0; i < entries; ++i) {
            QTreeWidgetItem *entry = nodeAtIndex(pageList(), i);
            ASSERT_NE(entry, nullptr);
            clickItem(pageList(), entry);
            const NodeRecord *target = ensureNodeData(link).linkTarget;
            ASSERT_NE(target, nullptr) << entry->text(0).toStdString();
            QTreeWidgetItem *page = w->findNodeByData(target);
            ASSERT_NE(page, nullptr) << entry->text(0).toStdString();
            EXPECT_EQ(pagePlace(page).toStdString(), entryPlace(entry).toStdString());
            EXPECT_EQ(page->text(0), entry->text(0));
            EXPECT_EQ(Part<QLineEdit>(w, "frLink1", "Edit1")->text(), target->title);
        }
        // The list stays the site's pages while entries are chosen.
        EXPECT_EQ(Shape(pageList()).toStdString(), pagesOf(tree()->topLevelItem(0)).toStdString());
    }

    // A site built from an outline, with links made internal: {link, page}.
    void makeSite(const std::vector<OutlineNode> &outline,
        const std::vector<std::pair<const char *, const char *>> &targets = {}) const
    {
        w->clearTree();
        buildTree(tree(), outline);
        for (const auto &[link, page] : targets) {
            NodeRecord &data = ensureNodeData(node(link));
            data.linkTarget = &ensureNodeData(node(page));
            data.title = QString::fromLatin1(page);
        }
        tree()->setCurrentItem(tree()->topLevelItem(0));
    }
};

// The link editor on a site tree of its own, no window around it: its list
// follows nodes that leave the tree however they go, and an entry whose page
// has gone (the list not told, its model quiet) leads the link nowhere.
TEST(LinkEditorPageList, FollowsTheTreeAndNeverLeadsOutOfIt)
{
    SiteTreeView site;
    buildTree(&site,
        {{0, 'P', "Home"}, {1, 'P', "A"}, {2, 'P', "A1"}, {1, 'L', "Link"}, {1, 'P', "B"}, {2, 'p', "Text"},
            {2, 'P', "B1"}});
    site.expandAll();
    LinkEditor editor(&site);
    editor.resize(320, 400);
    editor.show();
    auto *list = editor.findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
    auto *box = editor.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    ASSERT_TRUE(list && box);
    NodeRecord &link = ensureNodeData(Node(&site, QStringLiteral("Link")));
    editor.showRecord(&link);
    editor.loadLinkTree();
    EXPECT_EQ(Shape(list).toStdString(), "Home[A[A1] B[B1]]");

    // "A" goes while it is the tree's current node: the tree moves its
    // current node on before "A" is out.
    site.setCurrentItem(Node(&site, QStringLiteral("A")));
    removeNode(Node(&site, QStringLiteral("A")));
    EXPECT_EQ(Shape(list).toStdString(), "Home[B[B1]]");
    // A move makes the moved node anew.
    moveNode(Node(&site, QStringLiteral("B1")), Node(&site, QStringLiteral("Home")), false);
    EXPECT_EQ(Shape(list).toStdString(), "Home[B B1]");

    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    ASSERT_TRUE(list->isEnabled());
    list->expandAll();
    clickItem(list, Node(list, QStringLiteral("B1")));
    EXPECT_EQ(link.linkTarget, &ensureNodeData(Node(&site, QStringLiteral("B1"))));

    // The list is not told that "B" goes: its entry stays, but clicking it
    // leaves the link as it was and shows the site as it is now.
    site.model()->blockSignals(true);
    removeNode(Node(&site, QStringLiteral("B")));
    site.model()->blockSignals(false);
    ASSERT_NE(Node(list, QStringLiteral("B")), nullptr);
    clickItem(list, Node(list, QStringLiteral("B")));
    EXPECT_EQ(link.linkTarget, &ensureNodeData(Node(&site, QStringLiteral("B1"))));
    EXPECT_EQ(Shape(list).toStdString(), "Home[B1]");

    // With no link shown the list is empty, and stays so as the tree fills.
    editor.showRecord(nullptr);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    buildTree(&site, {{0, 'P', "Other"}});
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

// The steps a new user takes: New, Add Page, back to MainMenu, Add Link (it
// comes after the page), the page again, Delete. The link is shown next; its
// page list no longer names the page, and no entry leads anywhere else.
TEST_F(LinkTargets, DeletingAPageBeforeALinkLeavesThePageListWhole)
{
    const QString saved = file("site.wme");
    clickTool("ToolButton1");
    clickTool("ToolButton2");
    QTreeWidgetItem *root = tree()->topLevelItem(0);
    clickNode(root);
    clickTool("ToolButton7");
    ASSERT_EQ(root->childCount(), 2);
    QTreeWidgetItem *link = root->child(1);
    ASSERT_TRUE(ensureNodeData(link).isLink);
    clickNode(root->child(0));
    QTest::keyClick(tree(), Qt::Key_Delete);

    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0), link);
    EXPECT_EQ(w->currentNode(), link);
    EXPECT_EQ(tree()->currentItem(), link);
    EXPECT_TRUE(Child<QWidget>(w, "frLink1")->isVisible());
    EXPECT_EQ(Shape(pageList()).toStdString(), "MainMenu");
    // "Internal link" ticked, and the one entry clicked.
    QTest::mouseClick(internalBox(), Qt::LeftButton, {}, internalBox()->rect().center());
    clickItem(pageList(), pageList()->topLevelItem(0));
    EXPECT_EQ(ensureNodeData(link).linkTarget, &ensureNodeData(root));
    EXPECT_EQ(link->text(0), QStringLiteral("MainMenu"));
    checkLinkEditor();

    // The site is saved whole and opens again as it was.
    desk.saveAnswers = {saved};
    trigger("SaveAs1");
    const QString text = w->buildSiteText(false, {});
    EXPECT_TRUE(text.contains(QStringLiteral("NODE:0"))) << text.toStdString();
    open(saved);
    EXPECT_EQ(Shape(tree()), QStringLiteral("MainMenu[MainMenu]"));
    EXPECT_EQ(w->buildSiteText(false, {}), text);
}

TEST_F(LinkTargets, AfterEachTreeEditThePageListIsTheSitesPages)
{
    enum class Edit {
        Delete, // the node clicked, then the Delete key
        Drag, // the node dragged onto "onto"
        DragInto, // the same with CTRL held
        New, // the New button, the changes thrown away
        Reopen, // saved, then opened again while the link is shown
        Retrieve, // saved, then taken in as a retrieved site is
    };
    struct Case
    {
        const char *what;
        std::vector<OutlineNode> site;
        std::vector<std::pair<const char *, const char *>> targets;
        Edit edit;
        const char *node; // the node edited
        const char *onto; // the drop target
        const char *pages; // the pages after the edit
        const char *shownBefore; // the node shown just before the edit
        // The targets of the site's links after the edit, in the tree's
        // order; nullptr: the link was made external.
        std::vector<const char *> targetsAfter;
    };
    const Case cases[] = {
        {"a deleted page before a link", {{0, 'P', "MainMenu"}, {1, 'P', "Page"}, {1, 'L', "Link"}}, {}, Edit::Delete,
            "Page", nullptr, "MainMenu", "Link", {}},
        {"a deleted page whose subtree holds pages",
            {{0, 'P', "MainMenu"}, {1, 'P', "A"}, {2, 'P', "A1"}, {3, 'P', "A2"}, {2, 'p', "Para"}, {2, 'P', "A3"},
                {1, 'L', "Link"}, {1, 'P', "B"}},
            {}, Edit::Delete, "A", nullptr, "MainMenu[B]", "Link", {}},
        {"a deleted page an internal link points at",
            {{0, 'P', "MainMenu"}, {1, 'P', "A"}, {2, 'P', "A1"}, {1, 'L', "ToA1"}, {1, 'L', "ToB"}, {1, 'P', "B"}},
            {{"ToA1", "A1"}, {"ToB", "B"}}, Edit::Delete, "A", nullptr, "MainMenu[B]", "ToA1", {nullptr, "B"}},
        {"a deleted link shown before", {{0, 'P', "MainMenu"}, {1, 'P', "A"}, {1, 'L', "Gone"}, {1, 'L', "Link"}}, {},
            Edit::Delete, "Gone", nullptr, "MainMenu[A]", "Gone", {}},
        {"a drag of a page into another",
            {{0, 'P', "MainMenu"}, {1, 'P', "A"}, {2, 'P', "A1"}, {1, 'P', "B"}, {1, 'L', "ToA1"}}, {{"ToA1", "A1"}},
            Edit::DragInto, "A", "B", "MainMenu[B[A[A1]]]", "ToA1", {"A1"}},
        {"a drag of a page before a link", {{0, 'P', "MainMenu"}, {1, 'L', "Link"}, {1, 'P', "B"}, {2, 'P', "B1"}}, {},
            Edit::Drag, "B", "Link", "MainMenu[B[B1]]", "Link", {}},
        {"a drag of a page before another, a link shown",
            {{0, 'P', "MainMenu"}, {1, 'P', "A"}, {1, 'L', "Link"}, {1, 'P', "B"}}, {}, Edit::Drag, "B", "A",
            "MainMenu[B A]", "Link", {}},
        {"New while a link is shown", {{0, 'P', "MainMenu"}, {1, 'P', "A"}, {1, 'L', "ToA"}}, {{"ToA", "A"}}, Edit::New,
            nullptr, nullptr, "MainMenu", "ToA", {}},
        {"Open while a link is shown", {{0, 'P', "MainMenu"}, {1, 'P', "A"}, {2, 'P', "A1"}, {1, 'L', "ToA1"}},
            {{"ToA1", "A1"}}, Edit::Reopen, nullptr, nullptr, "MainMenu[A[A1]]", "ToA1", {"A1"}},
        {"a retrieved site while a link is shown",
            {{0, 'P', "MainMenu"}, {1, 'L', "ToB"}, {1, 'P', "A"}, {2, 'P', "B"}}, {{"ToB", "B"}}, Edit::Retrieve,
            nullptr, nullptr, "MainMenu[A[B]]", "ToB", {"B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        makeSite(c.site, c.targets);
        const QString saved = file("case.wme");
        if (c.edit == Edit::Reopen || c.edit == Edit::Retrieve) {
            desk.saveAnswers = {saved};
            trigger("SaveAs1");
        }
        w->setSaved(false);
        clickNode(node(c.shownBefore));
        switch (c.edit) {
        case Edit::Delete:
            clickNode(node(c.node));
            QTest::keyClick(tree(), Qt::Key_Delete);
            break;
        case Edit::Drag:
        case Edit::DragInto:
            clickNode(node(c.node));
            ASSERT_TRUE(dragOnto(node(c.onto), c.edit == Edit::DragInto ? Qt::ControlModifier : Qt::NoModifier));
            break;
        case Edit::New:
            desk.answers = {QMessageBox::No};
            clickTool("ToolButton1");
            break;
        case Edit::Reopen:
            desk.answers = {QMessageBox::No};
            open(saved);
            break;
        case Edit::Retrieve:
            w->openProjectFile(saved);
            break;
        }
        EXPECT_EQ(pagesOf(tree()->topLevelItem(0)).toStdString(), c.pages);
        ASSERT_NE(w->currentNode(), nullptr);
        EXPECT_EQ(w->currentNode(), tree()->currentItem());
        if (!c.targetsAfter.empty()) {
            std::vector<const NodeRecord *> links;
            for (QTreeWidgetItem *n : nodesInOrder(tree())) {
                if (ensureNodeData(n).isLink)
                    links.push_back(&ensureNodeData(n));
            }
            ASSERT_EQ(links.size(), c.targetsAfter.size());
            for (size_t i = 0; i < links.size(); ++i) {
                if (const char *page = c.targetsAfter[i]) {
                    ASSERT_NE(links[i]->linkTarget, nullptr) << i;
                    EXPECT_EQ(links[i]->linkTarget->title, QLatin1String(page));
                    EXPECT_EQ(treeIconIndex(*links[i]), 0);
                } else {
                    // An external link with an empty address.
                    EXPECT_EQ(links[i]->linkTarget, nullptr) << i;
                    EXPECT_EQ(links[i]->text, QString());
                    EXPECT_EQ(treeIconIndex(*links[i]), 3);
                }
            }
        }
        checkLinkEditor();
        w->setSaved(true);
    }
}

// A node the window edits that is not the tree's selection, taken out of the
// tree by a path that did not let the editors go first: the window lets go
// of it as it leaves, so leaving the next node stores nothing into it.
TEST_F(LinkTargets, ANodeLeavingTheTreeIsNoLongerEdited)
{
    makeSite({{0, 'P', "MainMenu"}, {1, 'P', "A"}, {1, 'P', "B"}, {1, 'L', "Link"}});
    clickNode(node("A"));
    w->setCurrentNode(node("B"));
    removeNode(node("B"));
    EXPECT_EQ(w->currentNode(), nullptr);
    EXPECT_EQ(Shape(tree()).toStdString(), "MainMenu[A Link]");
    // Typing reaches no record; the next node is shown as stored.
    QTest::keyClicks(Part<QLineEdit>(w, "frPage1", "Edit1"), QStringLiteral("typed"));
    EXPECT_EQ(ensureNodeData(node("A")).title, QStringLiteral("A"));
    clickNode(node("Link"));
    EXPECT_EQ(w->currentNode(), node("Link"));
    checkLinkEditor();
}

// A seeded run of what a user does to a site — adding, deleting and dragging
// nodes, choosing link targets, saving, opening the saved file again, New —
// through the window's buttons, keys, clicks and drags, with the link editor
// checked against the tree after every step.
TEST_F(LinkTargets, ARandomRunOfTreeEditsSavesAndReopens)
{
    std::mt19937 random(20261218);
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    const QString saved = file("run.wme");
    QString textSaved; // the site as it was last saved
    const auto anyNode = [&] {
        const std::vector<QTreeWidgetItem *> nodes = nodesInOrder(tree());
        return nodes[size_t(pick(int(nodes.size())))];
    };
    // Half the nodes deleted or dragged are, where the site has one, a page
    // just before a link: the tree then moves on to that link while the
    // page is on its way out.
    const auto nodeToTakeAway = [&] {
        std::vector<QTreeWidgetItem *> beforeLinks;
        for (QTreeWidgetItem *n : nodesInOrder(tree())) {
            QTreeWidgetItem *parent = n->parent();
            const int row = parent ? parent->indexOfChild(n) : -1;
            if (parent && row + 1 < parent->childCount() && !isLeaf(ensureNodeData(n))
                && ensureNodeData(parent->child(row + 1)).isLink)
                beforeLinks.push_back(n);
        }
        if (beforeLinks.empty() || pick(2) == 0)
            return anyNode();
        return beforeLinks[size_t(pick(int(beforeLinks.size())))];
    };
    const char *const adds[] = {"ToolButton2", "ToolButton3", "ToolButton7", "ToolButton19"};
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + ": " + Shape(tree()).toStdString());
        const int nodeCount = int(nodesInOrder(tree()).size());
        int action = pick(100);
        if (nodeCount > 30 && action < 45)
            action = 50; // a delete keeps the site small
        if (action < 45) {
            clickNode(anyNode());
            clickTool(adds[pick(4)]);
        } else if (action < 65) {
            clickNode(nodeToTakeAway());
            clickTool("ToolButton20");
        } else if (action < 80) {
            QTreeWidgetItem *dragged = nodeToTakeAway();
            QTreeWidgetItem *target = anyNode();
            clickNode(dragged);
            dragOnto(target, pick(2) ? Qt::ControlModifier : Qt::NoModifier);
        } else if (action < 88) {
            desk.saveAnswers = {saved};
            trigger("SaveAs1");
            ASSERT_TRUE(w->isSaved());
            textSaved = w->buildSiteText(false, {});
        } else if (action < 96) {
            if (textSaved.isEmpty())
                continue;
            desk.answers = {QMessageBox::No};
            open(saved);
            EXPECT_EQ(w->buildSiteText(false, {}), textSaved);
        } else {
            desk.answers = {QMessageBox::No};
            clickTool("ToolButton1");
            EXPECT_EQ(Shape(tree()), QStringLiteral("MainMenu"));
        }
        ASSERT_NE(tree()->topLevelItem(0), nullptr);
        EXPECT_EQ(w->currentNode(), tree()->currentItem());
        checkLinkEditor();
        if (HasFatalFailure())
            return;
    }
}

} // namespace
