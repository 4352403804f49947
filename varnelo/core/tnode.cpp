#include "tnode.h"

#include <QHash>

std::unique_ptr<TNData> NewNodeData()
{
    return std::make_unique<TNData>();
}

qint32 NodeTypeNumber(const TNData &data)
{
    if (data.NodeType >= 4)
        return data.NodeType;
    if (data.IsImage)
        return 3;
    if (data.IsLink)
        return 2;
    if (data.IsParagraph)
        return 1;
    return 0;
}

namespace {

// The first n characters of text; a surrogate pair counts as one character
// and is never cut in half.
QString LeadingCharacters(const QString &text, int n)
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

QString NodeCaption(const TNData &data)
{
    if (data.IsParagraph) {
        QString caption = LeadingCharacters(data.Text, 10) + QLatin1String(" ... ");
        for (QChar &c : caption) {
            if (c.unicode() <= 13)
                c = QLatin1Char(' ');
        }
        return caption;
    }
    if (data.IsImage) {
        // Titles may come from Windows files: the folder part ends at the
        // last "\", "/" or ":".
        qsizetype cut = -1;
        for (QChar sep : {QChar(u'\\'), QChar(u'/'), QChar(u':')})
            cut = std::max(cut, data.Title.lastIndexOf(sep));
        return data.Title.mid(cut + 1);
    }
    return data.Title;
}

struct NodeIndex::Impl
{
    QHash<const TNData *, int> positions;
};

NodeIndex::NodeIndex(const SiteOrder &order)
{
    auto impl = std::make_shared<Impl>();
    impl->positions.reserve(qsizetype(order.size()));
    // Walked backwards so that the first node in index order wins.
    for (int i = int(order.size()) - 1; i >= 0; --i) {
        if (order[size_t(i)].data)
            impl->positions.insert(order[size_t(i)].data, i);
    }
    d = std::move(impl);
}

int NodeIndex::find(const TNData *data) const
{
    if (!data)
        return -1;
    return d->positions.value(data, -1);
}
