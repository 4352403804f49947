// The site tree: the tree widget of the main window, its items carrying the
// node records, and the editing rules that need no window (placement of new
// nodes, deletion of link targets, drag acceptance and the move), so they can
// be used and tested on a bare tree widget.
#pragma once

#include "noderecord.h"
#include "sitetext.h"

#include <QIcon>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;

// A node of the site tree; it owns its record (created on first use) and
// frees it with itself.
class SiteNode : public QTreeWidgetItem
{
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;

    explicit SiteNode(const QString &caption);
    ~SiteNode() override;

    NodeRecord *record() const { return m_record.get(); }
    NodeRecord &ensureRecord() const;
    std::unique_ptr<NodeRecord> takeRecord() { return std::move(m_record); }
    void setRecord(std::unique_ptr<NodeRecord> record) { m_record = std::move(record); }

    // The icon is asked of the record each time the tree paints the node.
    QVariant data(int column, int role) const override;

private:
    mutable std::unique_ptr<NodeRecord> m_record;
};

// A tree widget that holds a tree of any depth: its items go from the
// deepest level up when it ends, it opens no level deeper than
// kDeepestOpenLevel to show a node, and "*" opens a subtree within that
// depth. Qt's own tree widget would recurse once per level in each case.
class DeepTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DeepTreeWidget(QWidget *parent = nullptr);
    ~DeepTreeWidget() override;

    // Shows the node, opening the levels above it; a node deeper than the
    // view may open shows its deepest ancestor that can be shown.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // A node and its place in the tree's model, so that another view can
    // follow a node by a persistent index, which the model invalidates when
    // the node leaves the tree (a node pointer would be left dangling).
    QModelIndex nodeIndex(const QTreeWidgetItem *node) const { return indexFromItem(node); }
    QTreeWidgetItem *nodeAt(const QModelIndex &index) const { return itemFromIndex(index); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The tree widget of the site. Drags start only from it; what a drag over it
// means is decided by the window through the callbacks.
class SiteTreeView : public DeepTreeWidget
{
    Q_OBJECT
public:
    explicit SiteTreeView(QWidget *parent = nullptr);

    // What the window does with drags and keys; an empty one does nothing.
    struct Callbacks
    {
        // fromTreeView: the drag comes from a tree view; ctrl: CTRL is down.
        // True: the drop is accepted.
        std::function<bool(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)> dragOver;
        std::function<void(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)> dragDrop;
        std::function<void()> endDrag;
        // Returns true when the key was handled.
        std::function<bool(QKeyEvent *event)> keyDown;
    };
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }

    // The data a drag out of this tree carries; it names this tree, so that a
    // drop can tell its own drags from others.
    QMimeData *nodeMimeData() const;
    // True when the data came from a drag out of this tree.
    bool isOwnDrag(const QMimeData *data) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool dragFromTreeView(const QDropEvent *event) const;
    QTreeWidgetItem *targetAt(const QDropEvent *event) const;

    Callbacks m_callbacks;
};

// The icons of the tree, by index (0 to 9; 10 and others have none).
QIcon treeIcon(int index);

// The record of a node, or nullptr when it has none yet.
NodeRecord *nodeData(QTreeWidgetItem *node);
// The record of a node, created when it has none.
NodeRecord &ensureNodeData(QTreeWidgetItem *node);

// Paragraphs, links and images are leaves: they never get children.
bool isLeaf(const NodeRecord &data);
// Depth of a node: top-level nodes 0.
int nodeLevel(const QTreeWidgetItem *node);
// The tree icon index of a record.
int treeIconIndex(const NodeRecord &data);

// The deepest level (top-level nodes 0) that the program opens in a tree
// view. The view lays open nodes out recursively, one call per open level,
// so a longer open chain would exhaust the stack; deeper nodes stay closed
// (they are saved, moved and deleted with the rest all the same).
inline constexpr int kDeepestOpenLevel = 1000;

// Every walk of the tree is iterative and linear in the number of nodes: a
// site may be nested as deep as it is long.
//
// Visits the nodes below parent in index order with their depth below it
// (its children 0).
void forEachBelow(QTreeWidgetItem *parent, const std::function<void(QTreeWidgetItem *node, int depth)> &visit);
// Visits every node of the tree in index order with its level.
void forEachNode(const QTreeWidget *tree, const std::function<void(QTreeWidgetItem *node, int level)> &visit);
// All nodes in index order (pre-order, the root first).
std::vector<QTreeWidgetItem *> nodesInOrder(const QTreeWidget *tree);
// The node with an index in that order, nullptr when out of range.
QTreeWidgetItem *nodeAtIndex(const QTreeWidget *tree, int index);
// The site in index order, for the site text writer (missing records are
// created).
SiteOrder treeSiteOrder(const QTreeWidget *tree);
// Adds the nodes of a read site to the tree; their records move into the tree
// nodes (links between them stay valid).
void fillTree(QTreeWidget *tree, LoadedSite &site);

// Deletes a node with its subtree. The node leaves the tree first, whole, so
// whatever the tree reports while it changes (a new current node) never sees
// a node half destroyed; then its nodes go from the deepest level up, since
// an item deletes its children recursively.
void removeNode(QTreeWidgetItem *node);
// Deletes every node of the tree the same way.
void removeAllNodes(QTreeWidget *tree);
// Opens (within kDeepestOpenLevel) or closes every node of the tree.
void expandTree(QTreeWidget *tree, bool expand);

// Placement of a new node with a caption: with an anchor whose record is a
// leaf, as the sibling just before it; with any other anchor, as its last
// child, the anchor then expanded one level; without an anchor, as the last
// top-level node.
QTreeWidgetItem *insertNewNode(QTreeWidget *tree, QTreeWidgetItem *anchor, const QString &caption);

// Before a node is deleted: every link in the tree whose target is a record of
// the node or of its subtree becomes an external link with an empty address.
void unlinkTargetsInto(QTreeWidget *tree, QTreeWidgetItem *subtree);

// Whether a dragged node may be dropped on a target, and the status text to
// show (none: leave the status as it is).
struct DragOverResult
{
    bool accept = false;
    std::optional<QString> status;
};
DragOverResult dragOverDecision(bool fromTreeView, QTreeWidgetItem *dragged, QTreeWidgetItem *target, bool ctrl);

// Whether a drop on the target puts the node into it (as its last child)
// rather than just before it: CTRL, except that a leaf never takes children
// and the root always does.
bool dropsInto(QTreeWidgetItem *target, bool ctrl);

// Moves the dragged node with its subtree (same records, same order) into or
// just before the target, expanding the target when it took the node, and
// deletes the old node. Returns the node in its new place; nullptr (nothing
// moved) when the target is the dragged node or lies inside its subtree.
QTreeWidgetItem *moveNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target, bool ctrl);
