// The record every node of the site tree carries, and the small operations on
// it that the tree, the editors, the site text and the image conversion share.
// Nothing here needs a window.
#pragma once

#include <QString>
#include <memory>
#include <vector>

struct NodeRecord
{
    QString title; // page or link title, or the image's file path
    QString text; // page/paragraph text, link address, image alternative text
    QString table;
    QString where;
    QString order;
    QString idField;
    QString dbRows;
    bool hidden = false;
    bool isImage = false;
    bool isLink = false;
    bool isParagraph = false;
    qint32 nodeType = 0; // TYPE as last read; kept when 4 or more
    NodeRecord *linkTarget = nullptr; // internal link target, owned by its own node
    qint32 fontStyle = 0; // 1 bold, 2 italic, 4 underline
    qint32 fontSize = 0; // 0 normal, 1 big, 2 small
    qint32 align = 0; // 0 none, 1 left, 2 center, 3 right
};

std::unique_ptr<NodeRecord> newNodeRecord();

// The TYPE number written for a record.
qint32 nodeTypeNumber(const NodeRecord &data);

// The caption the tree shows for a record.
QString nodeCaption(const NodeRecord &data);

// A site in index order (pre-order, the root first): each node's depth in the
// tree (top-level nodes 0) and its record. The window builds this from its
// tree widget; the toolkit from a parsed site text.
struct SiteNodeRef
{
    int level = 0;
    NodeRecord *data = nullptr;
};
using SiteOrder = std::vector<SiteNodeRef>;

// findNodeByData: the index of the first node in index order whose record is
// data, -1 when none. Built once per walk so lookups are constant time.
class NodeIndex
{
public:
    explicit NodeIndex(const SiteOrder &order);
    int find(const NodeRecord *data) const;
    // A hint that find(data) comes soon: starts loading what it will read.
    void prefetch(const NodeRecord *data) const;

private:
    struct Impl;
    std::shared_ptr<const Impl> d;
};
