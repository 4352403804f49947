// The main window's editing of the site tree: adding, deleting, expanding
// and moving nodes, and the change of the current node.
#include "mainwindow.h"

#include "imageeditor.h"
#include "linkeditor.h"
#include "pageeditor.h"
#include "paragrapheditor.h"
#include "sitetree.h"

#include <QSignalBlocker>
#include <QTabWidget>

void MainWindow::selectNode(QTreeWidgetItem *node)
{
    if (m_siteTree->currentItem() == node) {
        // Selecting the node already selected reports no change.
        leaveCurrentNode();
        enterNode(node);
    } else {
        // In the other case, the tree's own change of current item carries the leave and the
        // enter.
        m_siteTree->setCurrentItem(node);
    }
}

void MainWindow::withNodesLeaving(const std::function<void()> &change)
{
    // Editors drop their records before any node is removed, so none of them is left holding a
    // record of a node that is going.
    m_currentNode = nullptr;
    releaseEditorRecords();
    // The tree moves its current item while a node is still on its way out:
    // that move is taken up only once the node is gone.
    const QSignalBlocker quiet(m_siteTree);
    change();
    // Cleared again because whatever ran during the change may have set a current node. The caller
    // then selects one afresh.
    m_currentNode = nullptr;
}

// This walks up from the current node to the ancestor that is a direct child of the parent losing
// rows, and releases the editors if that ancestor's row lies in first..last. Example: the current
// node is a child of top-level row 2, and top-level rows 1 to 3 go, so the editors are released.
// Only one ancestor can have that parent, so the loop returns at the first match. A current node
// outside the removed range's parent finds none and keeps its editors.
void MainWindow::releaseLeavingRows(const QModelIndex &parent, int first, int last)
{
    QTreeWidgetItem *removedFrom = parent.isValid() ? m_siteTree->nodeAt(parent) : nullptr;
    for (QTreeWidgetItem *node = m_currentNode; node; node = node->parent()) {
        if (node->parent() != removedFrom)
            continue;
        const int row = removedFrom ? removedFrom->indexOfChild(node) : m_siteTree->indexOfTopLevelItem(node);
        if (row >= first && row <= last) {
            m_currentNode = nullptr;
            releaseEditorRecords();
        }
        return;
    }
}

void MainWindow::clearTree()
{
    m_previewPage.clear();
    withNodesLeaving([this] { removeAllNodes(m_siteTree); });
}

void MainWindow::focusPageTitle()
{
    if (isVisible() && m_pageEditor->isVisible()) {
        m_pageEditor->focusTitle(true);
    }
}

void MainWindow::addPage()
{
    // With no current node, a top-level "MainMenu" page is added; otherwise the new page goes in
    // relative to the current node.
    m_saved = false;
    QTreeWidgetItem *node = m_currentNode
        ? insertNewNode(m_siteTree, m_currentNode, QStringLiteral("Enter title here..."))
        : insertNewNode(m_siteTree, nullptr, QStringLiteral("MainMenu"));
    NodeRecord &data = ensureNodeData(node);
    data.text = QStringLiteral("Enter text here...");
    data.title = node->text(0);
    selectNode(node);
    // Set explicitly after selectNode so that the following calls see the new node as current,
    // whichever path the selection took.
    m_currentNode = node;
    focusPageTitle();
}

void MainWindow::addParagraph()
{
    // With no current node, the tree's current item is used, and with neither nothing is added.
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    m_saved = false;
    QTreeWidgetItem *node = insertNewNode(m_siteTree, m_currentNode, QStringLiteral("Enter text ..."));
    NodeRecord &data = ensureNodeData(node);
    data.text = QStringLiteral("Enter text here...");
    data.isParagraph = true;
    selectNode(node);
    m_currentNode = node;
    // The editor gets focus only while the first tab is showing.
    if (m_pageControl->currentIndex() == 0)
        paragraphEditor()->focusText();
}

void MainWindow::addLink()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    m_saved = false;
    QTreeWidgetItem *node = insertNewNode(m_siteTree, m_currentNode, QStringLiteral("Title"));
    NodeRecord &data = ensureNodeData(node);
    data.title = QStringLiteral("Enter title here...");
    data.text = QStringLiteral("http://");
    data.isLink = true;
    selectNode(node);
    m_currentNode = node;
    if (m_pageControl->currentIndex() == 0) {
        linkEditor()->focusTitle(true);
    }
}

void MainWindow::addImage()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    m_saved = false;
    QTreeWidgetItem *node = insertNewNode(m_siteTree, m_currentNode, QStringLiteral("Select image..."));
    NodeRecord &data = ensureNodeData(node);
    data.title = QStringLiteral("Select image...");
    data.isImage = true;
    selectNode(node);
    m_currentNode = node;
    if (m_pageControl->currentIndex() == 0)
        imageEditor()->focusFileName();
}

void MainWindow::expandAll()
{
    expandTree(m_siteTree, true);
}

void MainWindow::collapseAll()
{
    expandTree(m_siteTree, false);
}

void MainWindow::deleteNode()
{
    QTreeWidgetItem *selected = m_siteTree->currentItem();
    // The first top-level node is never deleted.
    if (!selected || selected == m_siteTree->topLevelItem(0))
        return;
    m_currentNode = nullptr;
    // Links that target the node or its subtree are unlinked while the node still exists.
    unlinkTargetsInto(m_siteTree, selected);
    withNodesLeaving([selected] { removeNode(selected); });
    // Tree signals were blocked during the removal, so the item the tree moved to is selected
    // explicitly.
    if (QTreeWidgetItem *neighbour = m_siteTree->currentItem())
        selectNode(neighbour);
    m_siteTree->viewport()->update();
    m_saved = false;
}

void MainWindow::leaveCurrentNode()
{
    // With no current node there are no editors to store.
    if (m_currentNode) {
        saveNodeEditors();
        storeNodeBinding();
    }
}

void MainWindow::enterNode(QTreeWidgetItem *node)
{
    m_currentNode = node;
    showNodeBinding();
    showNodeEditors();
}

void MainWindow::adoptSelectedNode()
{
    if (!m_currentNode && m_siteTree->currentItem())
        m_currentNode = m_siteTree->currentItem();
}

void MainWindow::focusNodeEditor()
{
    m_pageControl->setCurrentIndex(0);
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    const NodeRecord &data = ensureNodeData(m_currentNode);
    if (data.isParagraph)
        paragraphEditor()->focusText();
    else if (!data.isLink && !data.isImage)
        m_pageEditor->focusTitle(false);
}

bool MainWindow::canDropNode(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)
{
    // The decision may carry a status message. endNodeDrag clears it when the drag ends.
    const DragOverResult result = dragOverDecision(fromTreeView, m_currentNode, target, ctrl);
    if (result.status)
        setStatusText(*result.status);
    return result.accept;
}

void MainWindow::dropNode(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)
{
    // Only a drag started in the tree view, with a current node and a target, is dropped.
    if (!m_currentNode || !target || !fromTreeView)
        return;
    // What the editors hold goes into the record before it moves with its
    // node, so nothing typed is lost by a move.
    saveNodeEditors();
    storeNodeBinding();
    // Kept in a local because withNodesLeaving clears m_currentNode.
    QTreeWidgetItem *dragged = m_currentNode;
    QTreeWidgetItem *moved = nullptr;
    withNodesLeaving([&] { moved = moveNode(dragged, target, ctrl); });
    if (!moved) {
        // Nothing moved: the dragged node is shown again, as it was stored.
        selectNode(dragged);
        return;
    }
    selectNode(target);
    m_saved = false;
}

void MainWindow::endNodeDrag()
{
    setStatusText(QString());
}
