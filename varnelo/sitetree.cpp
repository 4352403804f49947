#include "sitetree.h"

#include "icons.h"
#include "lazyicon.h"
#include "pngpicture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTreeWidgetItemIterator>
#include <deque>
#include <unordered_set>
#include <utility>

namespace {

const QString kNodeMime = QStringLiteral("application/x-varnelo-site-node");

SiteNode *asSiteNode(QTreeWidgetItem *node)
{
    return node && node->type() == SiteNode::Type ? static_cast<SiteNode *>(node) : nullptr;
}

bool isRoot(const QTreeWidgetItem *node)
{
    const QTreeWidget *tree = node ? node->treeWidget() : nullptr;
    return tree && tree->topLevelItemCount() > 0 && tree->topLevelItem(0) == node;
}

// A new node that takes the record of another over (the other keeps none).
SiteNode *takeOver(QTreeWidgetItem *from)
{
    auto *created = new SiteNode(from->text(0));
    if (SiteNode *old = asSiteNode(from))
        created->setRecord(old->takeRecord());
    return created;
}

// Rebuilds the subtree below from under to, in order, moving the records.
// Level by level, so no depth of nesting deepens the stack.
void moveChildNodes(QTreeWidgetItem *to, QTreeWidgetItem *from)
{
    std::deque<std::pair<QTreeWidgetItem *, QTreeWidgetItem *>> pending {{to, from}};
    while (!pending.empty()) {
        const auto [made, old] = pending.front();
        pending.pop_front();
        for (int i = 0; i < old->childCount(); ++i) {
            QTreeWidgetItem *child = old->child(i);
            SiteNode *created = takeOver(child);
            made->addChild(created);
            if (child->childCount() > 0)
                pending.emplace_back(created, child);
        }
    }
}

// Deletes a node that is in no tree, with its subtree, from the deepest
// level up: an item deletes its children recursively, so each one goes only
// once it has none left.
void deleteDetached(QTreeWidgetItem *node)
{
    QTreeWidgetItem *at = node;
    for (;;) {
        while (at->childCount() > 0)
            at = at->child(at->childCount() - 1);
        if (at == node)
            break;
        QTreeWidgetItem *parent = at->parent();
        delete parent->takeChild(parent->childCount() - 1);
        at = parent;
    }
    delete node;
}

// Opens or closes the node and every node below it, opening none deeper
// than the tree view may open.
void setSubtreeExpanded(QTreeWidgetItem *node, bool expand)
{
    if (!expand) {
        // From the top down: a closed node's subtree leaves the view at once.
        if (node->isExpanded())
            node->setExpanded(false);
        forEachBelow(node, [](QTreeWidgetItem *below, int) {
            if (below->isExpanded())
                below->setExpanded(false);
        });
        return;
    }
    const int level = nodeLevel(node);
    if (level >= kDeepestOpenLevel)
        return;
    std::vector<QTreeWidgetItem *> opened;
    forEachBelow(node, [&](QTreeWidgetItem *below, int depth) {
        if (below->childCount() > 0 && level + 1 + depth < kDeepestOpenLevel)
            opened.push_back(below);
    });
    // From the deepest level up while the node itself is closed: the view
    // lays the subtree out once, when the node opens last, not once a node.
    node->setExpanded(false);
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
        (*it)->setExpanded(true);
    node->setExpanded(true);
}

} // namespace

SiteNode::SiteNode(const QString &caption) : QTreeWidgetItem(QStringList {caption}, Type)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
}

SiteNode::~SiteNode() = default;

NodeRecord &SiteNode::ensureRecord() const
{
    if (!m_record)
        m_record = newNodeRecord();
    return *m_record;
}

QVariant SiteNode::data(int column, int role) const
{
    if (role == Qt::DecorationRole && column == 0)
        return treeIcon(treeIconIndex(ensureRecord()));
    return QTreeWidgetItem::data(column, role);
}

DeepTreeWidget::DeepTreeWidget(QWidget *parent) : QTreeWidget(parent) { }

DeepTreeWidget::~DeepTreeWidget()
{
    // An item deletes its children recursively: the tree goes from its
    // deepest level up, whatever its depth.
    blockSignals(true);
    removeAllNodes(this);
}

void DeepTreeWidget::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The view opens every level above the node it shows: never more than
    // may be open at once, so a node deeper than that shows its ancestor.
    int level = 0;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        ++level;
    QModelIndex shown = index;
    for (; level > kDeepestOpenLevel; --level)
        shown = shown.parent();
    QTreeWidget::scrollTo(shown, hint);
}

void DeepTreeWidget::keyPressEvent(QKeyEvent *event)
{
    // "*" opens the node's whole subtree: within the levels the view may
    // open.
    if (event->key() == Qt::Key_Asterisk && currentItem()) {
        setSubtreeExpanded(currentItem(), true);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

SiteTreeView::SiteTreeView(QWidget *parent) : DeepTreeWidget(parent)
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
    if (m_callbacks.endDrag)
        m_callbacks.endDrag();
}

void SiteTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Every drag of a tree node is taken in, wherever it enters (a drag out
    // of this tree enters on the dragged node's own row, where it may not be
    // dropped): only a taken drag sees the moves, and each move decides.
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const bool fromTreeView = dragFromTreeView(event);
    if (m_callbacks.dragOver)
        m_callbacks.dragOver(targetAt(event), ctrl, fromTreeView);
    if (fromTreeView) {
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
    if (m_callbacks.dragOver && m_callbacks.dragOver(targetAt(event), ctrl, dragFromTreeView(event))) {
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
    if (m_callbacks.dragDrop)
        m_callbacks.dragDrop(targetAt(event), ctrl, dragFromTreeView(event));
    event->setDropAction(event->proposedAction());
    event->accept();
    viewport()->update();
}

void SiteTreeView::keyPressEvent(QKeyEvent *event)
{
    if (m_callbacks.keyDown && m_callbacks.keyDown(event))
        return;
    DeepTreeWidget::keyPressEvent(event);
}

QIcon treeIcon(int index)
{
    // Each picture is read when a node of its kind is first painted: a new
    // site shows only the page's.
    static const std::vector<QIcon> icons = [] {
        initVarneloResources();
        std::vector<QIcon> list;
        for (const char *path : Icons::TreeImages)
            list.push_back(lazyIcon([path] { return pngIcon(QString::fromLatin1(path)); }));
        return list;
    }();
    // Index 10 of the list is never used: no picture.
    if (index < 0 || index >= static_cast<int>(icons.size()))
        return {};
    return icons[static_cast<size_t>(index)];
}

NodeRecord *nodeData(QTreeWidgetItem *node)
{
    SiteNode *site = asSiteNode(node);
    return site ? site->record() : nullptr;
}

NodeRecord &ensureNodeData(QTreeWidgetItem *node)
{
    SiteNode *site = asSiteNode(node);
    Q_ASSERT(site);
    return site->ensureRecord();
}

bool isLeaf(const NodeRecord &data)
{
    return data.isParagraph || data.isLink || data.isImage;
}

int nodeLevel(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

int treeIconIndex(const NodeRecord &data)
{
    if (data.nodeType >= 4)
        return 9;
    int icon = 1;
    if (data.isParagraph) {
        icon = 2;
    } else if (data.isLink) {
        if (data.linkTarget)
            return 0;
        icon = 3;
    } else if (data.isImage) {
        icon = 4;
    }
    if (!data.table.isEmpty())
        icon += 4;
    return icon;
}

void forEachBelow(QTreeWidgetItem *parent, const std::function<void(QTreeWidgetItem *node, int depth)> &visit)
{
    struct Pending
    {
        QTreeWidgetItem *parent;
        int next; // the child to visit next
    };
    std::vector<Pending> stack {{parent, 0}};
    while (!stack.empty()) {
        Pending &top = stack.back();
        if (top.next >= top.parent->childCount()) {
            stack.pop_back();
            continue;
        }
        QTreeWidgetItem *node = top.parent->child(top.next++);
        visit(node, int(stack.size()) - 1);
        if (node->childCount() > 0)
            stack.push_back({node, 0});
    }
}

void forEachNode(const QTreeWidget *tree, const std::function<void(QTreeWidgetItem *node, int level)> &visit)
{
    forEachBelow(tree->invisibleRootItem(), visit);
}

std::vector<QTreeWidgetItem *> nodesInOrder(const QTreeWidget *tree)
{
    std::vector<QTreeWidgetItem *> nodes;
    forEachNode(tree, [&](QTreeWidgetItem *node, int) { nodes.push_back(node); });
    return nodes;
}

QTreeWidgetItem *nodeAtIndex(const QTreeWidget *tree, int index)
{
    if (index < 0)
        return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        if (index-- == 0)
            return *it;
    }
    return nullptr;
}

SiteOrder treeSiteOrder(const QTreeWidget *tree)
{
    SiteOrder order;
    forEachNode(tree, [&](QTreeWidgetItem *node, int level) { order.push_back({level, &ensureNodeData(node)}); });
    return order;
}

void fillTree(QTreeWidget *tree, LoadedSite &site)
{
    // The nodes are put together outside the tree, which then takes each
    // top-level node whole: no item is laid out or announced one by one.
    std::vector<SiteNode *> made;
    made.reserve(site.nodes.size());
    QList<QTreeWidgetItem *> topLevel;
    for (LoadedSite::Node &node : site.nodes) {
        auto *item = new SiteNode(node.data ? nodeCaption(*node.data) : QString());
        item->setRecord(std::move(node.data));
        const int parent = node.parent;
        if (parent >= 0 && parent < static_cast<int>(made.size()))
            made[static_cast<size_t>(parent)]->addChild(item);
        else
            topLevel.append(item);
        made.push_back(item);
    }
    tree->addTopLevelItems(topLevel);
}

void removeNode(QTreeWidgetItem *node)
{
    if (QTreeWidgetItem *parent = node->parent())
        parent->removeChild(node);
    else if (QTreeWidget *tree = node->treeWidget())
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));
    deleteDetached(node);
}

void removeAllNodes(QTreeWidget *tree)
{
    const QList<QTreeWidgetItem *> taken = tree->invisibleRootItem()->takeChildren();
    for (QTreeWidgetItem *node : taken)
        deleteDetached(node);
}

void expandTree(QTreeWidget *tree, bool expand)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        setSubtreeExpanded(tree->topLevelItem(i), expand);
}

QTreeWidgetItem *insertNewNode(QTreeWidget *tree, QTreeWidgetItem *anchor, const QString &caption)
{
    auto *node = new SiteNode(caption);
    if (!anchor) {
        tree->addTopLevelItem(node);
        return node;
    }
    if (isLeaf(ensureNodeData(anchor))) {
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

void unlinkTargetsInto(QTreeWidget *tree, QTreeWidgetItem *subtree)
{
    std::unordered_set<const NodeRecord *> gone {&ensureNodeData(subtree)};
    forEachBelow(subtree, [&](QTreeWidgetItem *node, int) { gone.insert(&ensureNodeData(node)); });
    forEachNode(tree, [&](QTreeWidgetItem *node, int) {
        NodeRecord &data = ensureNodeData(node);
        if (data.linkTarget && gone.count(data.linkTarget)) {
            data.text.clear();
            data.linkTarget = nullptr;
        }
    });
}

DragOverResult dragOverDecision(bool fromTreeView, QTreeWidgetItem *dragged, QTreeWidgetItem *target, bool ctrl)
{
    DragOverResult result;
    if (!fromTreeView || !dragged || !target || target == dragged)
        return result;
    if (isLeaf(ensureNodeData(target))) {
        if (ctrl)
            return result;
        result.status = QStringLiteral("Moving item...");
    } else {
        result.status = QStringLiteral("Press CTRL key to drop item into folder.");
    }
    const int draggedLevel = nodeLevel(dragged);
    int level = nodeLevel(target);
    for (QTreeWidgetItem *walk = target; walk && level > draggedLevel; walk = walk->parent(), --level) {
        if (walk->parent() == dragged)
            return result;
    }
    result.accept = true;
    return result;
}

bool dropsInto(QTreeWidgetItem *target, bool ctrl)
{
    if (isRoot(target))
        return true;
    if (isLeaf(ensureNodeData(target)))
        return false;
    return ctrl;
}

QTreeWidgetItem *moveNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target, bool ctrl)
{
    // A node never goes into its own subtree: that would delete the target
    // with the old node.
    for (const QTreeWidgetItem *walk = target; walk; walk = walk->parent()) {
        if (walk == dragged)
            return nullptr;
    }
    const bool into = dropsInto(target, ctrl);
    // The copy is made whole outside the tree and then put in at once.
    SiteNode *moved = takeOver(dragged);
    moveChildNodes(moved, dragged);
    if (into) {
        target->addChild(moved);
    } else if (QTreeWidgetItem *parent = target->parent()) {
        parent->insertChild(parent->indexOfChild(target), moved);
    } else {
        QTreeWidget *tree = target->treeWidget();
        tree->insertTopLevelItem(tree->indexOfTopLevelItem(target), moved);
    }
    if (into)
        target->setExpanded(true);
    removeNode(dragged);
    return moved;
}
