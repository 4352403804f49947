#include "sitetree.h"

#include "icons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTreeWidgetItemIterator>
#include <unordered_set>

namespace {

const QString kNodeMime = QStringLiteral("application/x-varnelo-site-node");

SiteNode *AsSiteNode(QTreeWidgetItem *node)
{
    return node && node->type() == SiteNode::Type ? static_cast<SiteNode *>(node) : nullptr;
}

bool IsRoot(const QTreeWidgetItem *node)
{
    const QTreeWidget *tree = node ? node->treeWidget() : nullptr;
    return tree && tree->topLevelItemCount() > 0 && tree->topLevelItem(0) == node;
}

void CollectSubtree(QTreeWidgetItem *node, std::unordered_set<const TNData *> &records)
{
    records.insert(&EnsureNodeData(node));
    for (int i = 0; i < node->childCount(); ++i)
        CollectSubtree(node->child(i), records);
}

// Rebuilds the children of from under to, in order, moving their records.
void MoveChildNodes(QTreeWidgetItem *to, QTreeWidgetItem *from)
{
    for (int i = 0; i < from->childCount(); ++i) {
        QTreeWidgetItem *child = from->child(i);
        auto *created = new SiteNode(child->text(0));
        if (SiteNode *old = AsSiteNode(child))
            created->setRecord(old->takeRecord());
        to->addChild(created);
        if (child->childCount() > 0)
            MoveChildNodes(created, child);
    }
}

} // namespace

SiteNode::SiteNode(const QString &caption) : QTreeWidgetItem(QStringList {caption}, Type)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
}

SiteNode::~SiteNode() = default;

TNData &SiteNode::ensureRecord() const
{
    if (!m_record)
        m_record = NewNodeData();
    return *m_record;
}

QVariant SiteNode::data(int column, int role) const
{
    if (role == Qt::DecorationRole && column == 0)
        return TreeIcon(TreeIconIndex(ensureRecord()));
    return QTreeWidgetItem::data(column, role);
}

SiteTreeView::SiteTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setIndentation(19);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setIconSize(QSize(16, 16));
}

QMimeData *SiteTreeView::nodeMimeData() const
{
    auto *data = new QMimeData;
    const QString tag = QStringLiteral("%1:%2").arg(QCoreApplication::applicationPid()).arg(quintptr(this));
    data->setData(kNodeMime, tag.toLatin1());
    return data;
}

bool SiteTreeView::isOwnDrag(const QMimeData *data) const
{
    if (!data || !data->hasFormat(kNodeMime))
        return false;
    const QString tag = QStringLiteral("%1:%2").arg(QCoreApplication::applicationPid()).arg(quintptr(this));
    return data->data(kNodeMime) == tag.toLatin1();
}

bool SiteTreeView::dragFromTreeView(const QDropEvent *event) const
{
    if (qobject_cast<const QTreeView *>(event->source()))
        return true;
    return isOwnDrag(event->mimeData());
}

QTreeWidgetItem *SiteTreeView::targetAt(const QDropEvent *event) const
{
    return itemAt(event->position().toPoint());
}

void SiteTreeView::startDrag(Qt::DropActions)
{
    QTreeWidgetItem *node = currentItem();
    if (!node)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(nodeMimeData());
    const QIcon icon = node->icon(0);
    if (!icon.isNull())
        drag->setPixmap(icon.pixmap(iconSize()));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    if (EndDrag)
        EndDrag();
}

void SiteTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (DragOver && DragOver(targetAt(event), ctrl, dragFromTreeView(event))) {
        event->setDropAction(event->proposedAction());
        event->accept();
    } else {
        event->ignore();
    }
    // The drag is followed over the whole tree, refused or not, so the view
    // scrolls near its edges.
    setState(DraggingState);
}

void SiteTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The view's own handling scrolls near the edges; the decision is ours.
    QTreeWidget::dragMoveEvent(event);
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (DragOver && DragOver(targetAt(event), ctrl, dragFromTreeView(event))) {
        event->setDropAction(event->proposedAction());
        event->accept();
    } else {
        event->ignore();
    }
}

void SiteTreeView::dropEvent(QDropEvent *event)
{
    stopAutoScroll();
    setState(NoState);
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (DragDrop)
        DragDrop(targetAt(event), ctrl, dragFromTreeView(event));
    event->setDropAction(event->proposedAction());
    event->accept();
    viewport()->update();
}

void SiteTreeView::keyPressEvent(QKeyEvent *event)
{
    if (KeyDown && KeyDown(event))
        return;
    QTreeWidget::keyPressEvent(event);
}

QIcon TreeIcon(int index)
{
    static const std::vector<QIcon> icons = [] {
        initVarneloResources();
        std::vector<QIcon> list;
        for (const char *path : Icons::TreeImages)
            list.emplace_back(QString::fromLatin1(path));
        return list;
    }();
    // Index 10 of the list is never used: no picture.
    if (index < 0 || index >= static_cast<int>(icons.size()))
        return {};
    return icons[static_cast<size_t>(index)];
}

TNData *NodeData(QTreeWidgetItem *node)
{
    SiteNode *site = AsSiteNode(node);
    return site ? site->record() : nullptr;
}

TNData &EnsureNodeData(QTreeWidgetItem *node)
{
    SiteNode *site = AsSiteNode(node);
    Q_ASSERT(site);
    return site->ensureRecord();
}

bool IsLeaf(const TNData &data)
{
    return data.IsParagraph || data.IsLink || data.IsImage;
}

int NodeLevel(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

int TreeIconIndex(const TNData &data)
{
    if (data.NodeType >= 4)
        return 9;
    int icon = 1;
    if (data.IsParagraph) {
        icon = 2;
    } else if (data.IsLink) {
        if (data.LinkTarget)
            return 0;
        icon = 3;
    } else if (data.IsImage) {
        icon = 4;
    }
    if (!data.Table.isEmpty())
        icon += 4;
    return icon;
}

std::vector<QTreeWidgetItem *> NodesInOrder(const QTreeWidget *tree)
{
    std::vector<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        nodes.push_back(*it);
    return nodes;
}

QTreeWidgetItem *NodeAtIndex(const QTreeWidget *tree, int index)
{
    if (index < 0)
        return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        if (index-- == 0)
            return *it;
    }
    return nullptr;
}

SiteOrder TreeSiteOrder(const QTreeWidget *tree)
{
    SiteOrder order;
    for (QTreeWidgetItem *node : NodesInOrder(tree))
        order.push_back({NodeLevel(node), &EnsureNodeData(node)});
    return order;
}

void FillTree(QTreeWidget *tree, LoadedSite &site)
{
    std::vector<SiteNode *> made;
    made.reserve(site.nodes.size());
    for (LoadedSite::Node &node : site.nodes) {
        auto *item = new SiteNode(node.data ? NodeCaption(*node.data) : QString());
        item->setRecord(std::move(node.data));
        const int parent = node.parent;
        if (parent >= 0 && parent < static_cast<int>(made.size()))
            made[static_cast<size_t>(parent)]->addChild(item);
        else
            tree->addTopLevelItem(item);
        made.push_back(item);
    }
}

void RemoveNode(QTreeWidgetItem *node)
{
    if (QTreeWidgetItem *parent = node->parent())
        parent->removeChild(node);
    else if (QTreeWidget *tree = node->treeWidget())
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));
    delete node;
}

QTreeWidgetItem *InsertNewNode(QTreeWidget *tree, QTreeWidgetItem *anchor, const QString &caption)
{
    auto *node = new SiteNode(caption);
    if (!anchor) {
        tree->addTopLevelItem(node);
        return node;
    }
    if (IsLeaf(EnsureNodeData(anchor))) {
        if (QTreeWidgetItem *parent = anchor->parent())
            parent->insertChild(parent->indexOfChild(anchor), node);
        else
            tree->insertTopLevelItem(tree->indexOfTopLevelItem(anchor), node);
    } else {
        anchor->addChild(node);
    }
    anchor->setExpanded(true);
    return node;
}

void UnlinkTargetsInto(QTreeWidget *tree, QTreeWidgetItem *subtree)
{
    std::unordered_set<const TNData *> gone;
    CollectSubtree(subtree, gone);
    for (QTreeWidgetItem *node : NodesInOrder(tree)) {
        TNData &data = EnsureNodeData(node);
        if (data.LinkTarget && gone.count(data.LinkTarget)) {
            data.Text.clear();
            data.LinkTarget = nullptr;
        }
    }
}

DragOverResult DragOverDecision(bool fromTreeView, QTreeWidgetItem *dragged, QTreeWidgetItem *target, bool ctrl)
{
    DragOverResult result;
    if (!fromTreeView || !dragged || !target || target == dragged)
        return result;
    if (IsLeaf(EnsureNodeData(target))) {
        if (ctrl)
            return result;
        result.status = QStringLiteral("Moving item...");
    } else {
        result.status = QStringLiteral("Press CTRL key to drop item into folder.");
    }
    const int draggedLevel = NodeLevel(dragged);
    for (QTreeWidgetItem *walk = target; walk && NodeLevel(walk) > draggedLevel; walk = walk->parent()) {
        if (walk->parent() == dragged)
            return result;
    }
    result.accept = true;
    return result;
}

bool DropsInto(QTreeWidgetItem *target, bool ctrl)
{
    if (IsRoot(target))
        return true;
    if (IsLeaf(EnsureNodeData(target)))
        return false;
    return ctrl;
}

QTreeWidgetItem *MoveNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target, bool ctrl)
{
    // A node never goes into its own subtree: that would delete the target
    // with the old node.
    for (const QTreeWidgetItem *walk = target; walk; walk = walk->parent()) {
        if (walk == dragged)
            return nullptr;
    }
    const bool into = DropsInto(target, ctrl);
    auto *moved = new SiteNode(dragged->text(0));
    if (SiteNode *old = AsSiteNode(dragged))
        moved->setRecord(old->takeRecord());
    if (into) {
        target->addChild(moved);
    } else if (QTreeWidgetItem *parent = target->parent()) {
        parent->insertChild(parent->indexOfChild(target), moved);
    } else {
        QTreeWidget *tree = target->treeWidget();
        tree->insertTopLevelItem(tree->indexOfTopLevelItem(target), moved);
    }
    MoveChildNodes(moved, dragged);
    if (into)
        target->setExpanded(true);
    RemoveNode(dragged);
    return moved;
}
