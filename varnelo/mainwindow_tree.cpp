// The main window's editing of the site tree: adding, deleting, expanding
// and moving nodes, and the change of the current node.
#include "mainwindow.h"

#include "imageeditor.h"
#include "linkeditor.h"
#include "pageeditor.h"
#include "paragrapheditor.h"
#include "sitetree.h"

#include <QTabWidget>

void MainWindow::selectNode(QTreeWidgetItem *node)
{
    if (m_siteTree->currentItem() == node) {
        // Selecting the node already selected reports no change.
        leaveCurrentNode();
        enterNode(node);
    } else {
        m_siteTree->setCurrentItem(node);
    }
}

void MainWindow::clearTree()
{
    m_previewPage.clear();
    m_currentNode = nullptr;
    releaseEditorRecords();
    ClearTree(m_siteTree);
    m_currentNode = nullptr;
}

void MainWindow::focusPageTitle()
{
    if (isVisible() && m_pageEditor->isVisible()) {
        m_pageEditor->focusTitle(true);
    }
}

void MainWindow::addPage()
{
    m_saved = false;
    QTreeWidgetItem *node = m_currentNode
        ? InsertNewNode(m_siteTree, m_currentNode, QStringLiteral("Enter title here..."))
        : InsertNewNode(m_siteTree, nullptr, QStringLiteral("MainMenu"));
    TNData &data = EnsureNodeData(node);
    data.Text = QStringLiteral("Enter text here...");
    data.Title = node->text(0);
    selectNode(node);
    m_currentNode = node;
    focusPageTitle();
}

void MainWindow::addParagraph()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    m_saved = false;
    QTreeWidgetItem *node = InsertNewNode(m_siteTree, m_currentNode, QStringLiteral("Enter text ..."));
    TNData &data = EnsureNodeData(node);
    data.Text = QStringLiteral("Enter text here...");
    data.IsParagraph = true;
    selectNode(node);
    m_currentNode = node;
    if (m_pageControl->currentIndex() == 0)
        m_paragraphEditor->focusText();
}

void MainWindow::addLink()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    m_saved = false;
    QTreeWidgetItem *node = InsertNewNode(m_siteTree, m_currentNode, QStringLiteral("Title"));
    TNData &data = EnsureNodeData(node);
    data.Title = QStringLiteral("Enter title here...");
    data.Text = QStringLiteral("http://");
    data.IsLink = true;
    selectNode(node);
    m_currentNode = node;
    if (m_pageControl->currentIndex() == 0) {
        m_linkEditor->focusTitle(true);
    }
}

void MainWindow::addImage()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    m_saved = false;
    QTreeWidgetItem *node = InsertNewNode(m_siteTree, m_currentNode, QStringLiteral("Select image..."));
    TNData &data = EnsureNodeData(node);
    data.Title = QStringLiteral("Select image...");
    data.IsImage = true;
    selectNode(node);
    m_currentNode = node;
    if (m_pageControl->currentIndex() == 0)
        m_imageEditor->focusFileName();
}

void MainWindow::expandAll()
{
    ExpandTree(m_siteTree, true);
}

void MainWindow::collapseAll()
{
    ExpandTree(m_siteTree, false);
}

void MainWindow::deleteNode()
{
    QTreeWidgetItem *selected = m_siteTree->currentItem();
    if (!selected || selected == m_siteTree->topLevelItem(0))
        return;
    m_currentNode = nullptr;
    UnlinkTargetsInto(m_siteTree, selected);
    releaseEditorRecords();
    RemoveNode(selected);
    if (!m_currentNode && m_siteTree->currentItem())
        selectNode(m_siteTree->currentItem());
    m_siteTree->viewport()->update();
    m_saved = false;
}

void MainWindow::leaveCurrentNode()
{
    if (m_currentNode) {
        SaveNodeEditors();
        storeNodeBinding();
    }
}

void MainWindow::enterNode(QTreeWidgetItem *node)
{
    m_currentNode = node;
    showNodeBinding();
    ShowNodeEditors();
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
    const TNData &data = EnsureNodeData(m_currentNode);
    if (data.IsParagraph)
        m_paragraphEditor->focusText();
    else if (!data.IsLink && !data.IsImage)
        m_pageEditor->focusTitle(false);
}

bool MainWindow::canDropNode(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)
{
    const DragOverResult result = DragOverDecision(fromTreeView, m_currentNode, target, ctrl);
    if (result.status)
        SetStatusText(*result.status);
    return result.accept;
}

void MainWindow::dropNode(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)
{
    if (!m_currentNode || !target || !fromTreeView)
        return;
    // What the editors hold goes into the record before it moves with its
    // node, so nothing typed is lost by a move.
    SaveNodeEditors();
    storeNodeBinding();
    QTreeWidgetItem *dragged = m_currentNode;
    m_currentNode = nullptr;
    if (!MoveNode(dragged, target, ctrl)) {
        m_currentNode = dragged;
        return;
    }
    m_currentNode = nullptr;
    selectNode(target);
    m_saved = false;
}

void MainWindow::endNodeDrag()
{
    SetStatusText(QString());
}
