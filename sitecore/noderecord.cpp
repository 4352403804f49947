#include "noderecord.h"

std::unique_ptr<NodeRecord> newNodeRecord()
{
    return std::make_unique<NodeRecord>();
}

qint32 nodeTypeNumber(const NodeRecord &data)
{
    if (data.nodeType >= 4)
        return data.nodeType;
    if (data.isImage)
        return 3;
    if (data.isLink)
        return 2;
    if (data.isParagraph)
        return 1;
    return 0;
}

namespace {

// The first n characters of text; a surrogate pair counts as one character
// and is never cut in half.
QString leadingCharacters(const QString &text, int n)
{
    qsizetype end = 0;
    for (int taken = 0; taken < n && end < text.size(); ++taken) {
        if (text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate())
            end += 2;
        else
            end += 1;
    }
    return text.left(end);
}

} // namespace

QString nodeCaption(const NodeRecord &data)
{
    if (data.isParagraph) {
        QString caption = leadingCharacters(data.text, 10) + QLatin1String(" ... ");
        for (QChar &c : caption) {
            if (c.unicode() <= 13)
                c = QLatin1Char(' ');
        }
        return caption;
    }
    if (data.isImage) {
        // Titles may come from Windows files: the folder part ends at the
        // last "\", "/" or ":".
        qsizetype cut = -1;
        for (QChar sep : {QChar(u'\\'), QChar(u'/'), QChar(u':')})
            cut = std::max(cut, data.title.lastIndexOf(sep));
        return data.title.mid(cut + 1);
    }
    return data.title;
}

// An open-addressing table from record address to index: one probe run in
// one flat array, so a lookup costs about one cache line however large the
// site is.
struct NodeIndex::Impl
{
    struct Slot
    {
        const NodeRecord *data = nullptr;
        int index = -1;
    };
    std::vector<Slot> table;
    int shift = 64;

    size_t home(const NodeRecord *data) const
    {
        // Fibonacci hashing of the address; records are at least 8-aligned.
        return size_t((quintptr(data) >> 3) * 0x9E3779B97F4A7C15ull >> shift);
    }
};

NodeIndex::NodeIndex(const SiteOrder &order)
{
    auto impl = std::make_shared<Impl>();
    int bits = 4;
    while ((size_t(1) << bits) < order.size() * 2)
        ++bits;
    impl->table.resize(size_t(1) << bits);
    impl->shift = 64 - bits;
    const size_t mask = impl->table.size() - 1;
    for (int i = 0; i < int(order.size()); ++i) {
        // The slots are met in no order: ask for the one a few nodes ahead.
        if (size_t(i) + 8 < order.size())
            __builtin_prefetch(&impl->table[impl->home(order[size_t(i) + 8].data)]);
        const NodeRecord *data = order[size_t(i)].data;
        if (!data)
            continue;
        size_t at = impl->home(data);
        while (impl->table[at].data && impl->table[at].data != data)
            at = (at + 1) & mask;
        if (!impl->table[at].data)
            impl->table[at] = {data, i}; // the first node in index order wins
    }
    d = std::move(impl);
}

void NodeIndex::prefetch(const NodeRecord *data) const
{
    __builtin_prefetch(&d->table[d->home(data)]);
}

int NodeIndex::find(const NodeRecord *data) const
{
    if (!data)
        return -1;
    const size_t mask = d->table.size() - 1;
    for (size_t at = d->home(data);; at = (at + 1) & mask) {
        const Impl::Slot &slot = d->table[at];
        if (slot.data == data)
            return slot.index;
        if (!slot.data)
            return -1;
    }
}
