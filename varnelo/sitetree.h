// The site tree: the tree widget of the main window, its items carrying the
// node records, and the editing rules that need no window (placement of new
// nodes, deletion of link targets, drag acceptance and the move), so they can
// be used and tested on a bare tree widget.
#pragma once

#include "sitetext.h"
#include "tnode.h"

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

    TNData *record() const { return m_record.get(); }
    TNData &ensureRecord() const;
    std::unique_ptr<TNData> takeRecord() { return std::move(m_record); }
    void setRecord(std::unique_ptr<TNData> record) { m_record = std::move(record); }

    // The icon is asked of the record each time the tree paints the node.
    QVariant data(int column, int role) const override;

private:
    mutable std::unique_ptr<TNData> m_record;
};

// The tree widget of the site. Drags start only from it; what a drag over it
// means is decided by the window through the callbacks.
class SiteTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit SiteTreeView(QWidget *parent = nullptr);

    // fromTreeView: the drag comes from a tree view; ctrl: CTRL is down.
    std::function<bool(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)> DragOver;
    std::function<void(QTreeWidgetItem *target, bool ctrl, bool fromTreeView)> DragDrop;
    std::function<void()> EndDrag;
    // Returns true when the key was handled.
    std::function<bool(QKeyEvent *event)> KeyDown;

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
};

// The icons of the tree, by index (0 to 9; 10 and others have none).
QIcon TreeIcon(int index);

// The record of a node, or nullptr when it has none yet.
TNData *NodeData(QTreeWidgetItem *node);
// The record of a node, created when it has none.
TNData &EnsureNodeData(QTreeWidgetItem *node);

// Paragraphs, links and images are leaves: they never get children.
bool IsLeaf(const TNData &data);
// Depth of a node: top-level nodes 0.
int NodeLevel(const QTreeWidgetItem *node);
// The tree icon index of a record.
int TreeIconIndex(const TNData &data);

// All nodes in index order (pre-order, the root first).
std::vector<QTreeWidgetItem *> NodesInOrder(const QTreeWidget *tree);
// The node with an index in that order, nullptr when out of range.
QTreeWidgetItem *NodeAtIndex(const QTreeWidget *tree, int index);
// The site in index order, for the site text writer (missing records are
// created).
SiteOrder TreeSiteOrder(const QTreeWidget *tree);
// Adds the nodes of a read site to the tree; their records move into the tree
// nodes (links between them stay valid).
void FillTree(QTreeWidget *tree, LoadedSite &site);

// Deletes a node with its subtree. The node leaves the tree first, whole, so
// whatever the tree reports while it changes (a new current node) never sees
// a node half destroyed.
void RemoveNode(QTreeWidgetItem *node);

// Placement of a new node with a caption: with an anchor whose record is a
// leaf, as the sibling just before it; with any other anchor, as its last
// child, the anchor then expanded one level; without an anchor, as the last
// top-level node.
QTreeWidgetItem *InsertNewNode(QTreeWidget *tree, QTreeWidgetItem *anchor, const QString &caption);

// Before a node is deleted: every link in the tree whose target is a record of
// the node or of its subtree becomes an external link with an empty address.
void UnlinkTargetsInto(QTreeWidget *tree, QTreeWidgetItem *subtree);

// Whether a dragged node may be dropped on a target, and the status text to
// show (none: leave the status as it is).
struct DragOverResult
{
    bool accept = false;
    std::optional<QString> status;
};
DragOverResult DragOverDecision(bool fromTreeView, QTreeWidgetItem *dragged, QTreeWidgetItem *target, bool ctrl);

// Whether a drop on the target puts the node into it (as its last child)
// rather than just before it: CTRL, except that a leaf never takes children
// and the root always does.
bool DropsInto(QTreeWidgetItem *target, bool ctrl);

// Moves the dragged node with its subtree (same records, same order) into or
// just before the target, expanding the target when it took the node, and
// deletes the old node. Returns the node in its new place; nullptr (nothing
// moved) when the target is the dragged node or lies inside its subtree.
QTreeWidgetItem *MoveNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target, bool ctrl);
