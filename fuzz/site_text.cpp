// The site text reader and writer: a text the reader takes is written, and
// the written text reads back to the same site (header, tree and every
// record, internal links included) and is written again to the same text.
#include "fuzz_support.h"
#include "sitetext.h"

#include <optional>

namespace {

// Wraps the reader so that a refused text (SiteTextError) becomes an empty optional; the fuzz
// input and the written text are both read through here, and any other exception is not caught.
std::optional<LoadedSite> Parse(const QString &text)
{
    try {
        return parseSiteText(text);
    } catch (const SiteTextError &) {
        return std::nullopt;
    }
}

// Returns the position in `site.nodes` of the node whose record is `data`, matched by pointer, or
// -1 when no node holds it. Link targets are compared this way because pointers from two separate
// readings can never be equal.
int IndexOf(const LoadedSite &site, const NodeRecord *data)
{
    for (std::size_t i = 0; i < site.nodes.size(); ++i)
        if (site.nodes[i].data.get() == data)
            return static_cast<int>(i);
    return -1;
}

// Returns an empty string when the two readings agree, else a short label for the first difference
// found. It checks the header, then the node count, then each node in order: place, title and
// text, binding, kind, format and link.
QString Difference(const LoadedSite &a, const LoadedSite &b)
{
    const SiteHeader &x = a.header, &y = b.header;
    if (x.dbName != y.dbName || x.dbUser != y.dbUser || x.dbPassword != y.dbPassword || x.maxPageSize != y.maxPageSize
        || x.navigationIndex != y.navigationIndex || x.encodingIndex != y.encodingIndex
        || x.convertToWbmp != y.convertToWbmp)
        return QStringLiteral("header");
    // The count is checked before the loop, so `b.nodes[i]` stays in range for every `i` of `a`.
    if (a.nodes.size() != b.nodes.size())
        return QStringLiteral("node count %1 / %2").arg(a.nodes.size()).arg(b.nodes.size());
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        const LoadedSite::Node &m = a.nodes[i], &n = b.nodes[i];
        // Both records are dereferenced without a check, so every node is taken to carry a record.
        const NodeRecord &p = *m.data, &q = *n.data;
        const QString where = QStringLiteral("node %1: ").arg(i);
        if (m.parent != n.parent || m.level != n.level)
            return where + QStringLiteral("place in the tree");
        if (p.title != q.title || p.text != q.text)
            return where + QStringLiteral("title or text [%1] [%2]").arg(p.title, q.title);
        // The rest of a binding is written only with its table.
        if (p.table != q.table
            || (!p.table.isEmpty()
                && (p.where != q.where || p.order != q.order || p.idField != q.idField || p.dbRows != q.dbRows)))
            return where + QStringLiteral("binding");
        if (p.hidden != q.hidden || p.isImage != q.isImage || p.isLink != q.isLink || p.isParagraph != q.isParagraph
            || nodeTypeNumber(p) != nodeTypeNumber(q))
            return where + QStringLiteral("kind");
        if (p.fontStyle != q.fontStyle || p.fontSize != q.fontSize || p.align != q.align)
            return where + QStringLiteral("format");
        // A link must lead to the same position in both readings. For example, a target at node 3
        // of the first must be node 3 of the second; a target held by no node gives -1 on both
        // sides.
        if (IndexOf(a, p.linkTarget) != IndexOf(b, q.linkTarget))
            return where + QStringLiteral("link target");
    }
    return {};
}

} // namespace

// A text the reader refuses, or one the writer cannot write, is skipped. Otherwise the written
// text must read back, match the first reading and write again to the same text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::optional<LoadedSite> first = Parse(QString::fromUtf8(fuzz::Bytes(data, size)));
    if (!first)
        return 0;
    QString written;
    try {
        written = composeSiteText(first->header, first->order());
    } catch (const SiteTextError &) {
        return 0; // a value the text cannot hold; the writer says so
    }
    std::optional<LoadedSite> second = Parse(written);
    fuzz::Check(second.has_value(), "a written site text is refused", written);
    const QString difference = Difference(*first, *second);
    fuzz::Check(difference.isEmpty(), "a written site text reads as another site", difference + u'\n' + written);
    QString again;
    try {
        // An error here is a failure, unlike the first writing: every value of `second` came from
        // text this writer produced.
        again = composeSiteText(second->header, second->order());
    } catch (const SiteTextError &e) {
        fuzz::Fail("a site read back cannot be written", e.message());
    }
    // The two texts are compared rather than two sites, so output that varies between writings of
    // equal sites is caught here.
    fuzz::Check(again == written, "a site text written twice differs", written + QStringLiteral("\n---\n") + again);
    return 0;
}
