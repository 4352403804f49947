// Small helpers for tests of the site tree: build a tree from a compact
// outline and write its shape back as text.
#pragma once

#include "sitetree.h"

#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace sitetree_test {

// One node of an outline: its level, its kind ('P' page, 'p' paragraph,
// 'L' link, 'I' image) and its title, which names it in the test.
struct OutlineNode
{
    int level;
    char kind;
    const char *title;
};

inline void applyKind(NodeRecord &data, char kind)
{
    data.isParagraph = kind == 'p';
    data.isLink = kind == 'L';
    data.isImage = kind == 'I';
}

// Fills the tree from an outline in index order.
inline void buildTree(QTreeWidget *tree, const std::vector<OutlineNode> &outline)
{
    std::vector<QTreeWidgetItem *> lastAtLevel;
    for (const OutlineNode &n : outline) {
        auto *node = new SiteNode(QString::fromLatin1(n.title));
        NodeRecord &data = node->ensureRecord();
        data.title = QString::fromLatin1(n.title);
        applyKind(data, n.kind);
        if (n.level == 0)
            tree->addTopLevelItem(node);
        else
            lastAtLevel[static_cast<size_t>(n.level - 1)]->addChild(node);
        lastAtLevel.resize(static_cast<size_t>(n.level));
        lastAtLevel.push_back(node);
    }
}

// The first node, in index order, whose caption is the title.
inline QTreeWidgetItem *Node(const QTreeWidget *tree, const QString &title)
{
    for (QTreeWidgetItem *n : nodesInOrder(tree)) {
        if (n->text(0) == title)
            return n;
    }
    return nullptr;
}

// A node and those below it as text: "A[A1 A2[A21]]"; with `shown`, only the
// nodes below it that it keeps.
inline QString shapeOf(const QTreeWidgetItem *node, const std::function<bool(QTreeWidgetItem *)> &shown = {})
{
    QString s = node->text(0);
    QStringList children;
    for (int i = 0; i < node->childCount(); ++i) {
        if (!shown || shown(node->child(i)))
            children << shapeOf(node->child(i), shown);
    }
    if (!children.isEmpty())
        s += QLatin1Char('[') + children.join(QLatin1Char(' ')) + QLatin1Char(']');
    return s;
}

// The tree as text: "Root[A B[C]] Other".
inline QString Shape(const QTreeWidget *tree)
{
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << shapeOf(tree->topLevelItem(i));
    return top.join(QLatin1Char(' '));
}

// The titles of the records, in index order (records follow moved nodes).
inline QString recordTitles(const QTreeWidget *tree)
{
    QStringList titles;
    for (QTreeWidgetItem *n : nodesInOrder(tree))
        titles << ensureNodeData(n).title;
    return titles.join(QLatin1Char(' '));
}

} // namespace sitetree_test
