#include "decks.h"

#include "imageconv.h"
#include "imagename.h"
#include "pagesize.h"
#include "wml.h"

#include <QHash>
#include <deque>
#include <map>

namespace trevalin {

namespace {

bool isPage(const NodeRecord &d)
{
    return !d.isImage && !d.isLink && !d.isParagraph;
}

bool isBound(const NodeRecord &d)
{
    return !d.table.trimmed().isEmpty();
}

QString normaliseLines(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

Format formatOf(const NodeRecord &d)
{
    Format f;
    f.style = d.fontStyle & 7;
    f.size = d.fontSize == 1 || d.fontSize == 2 ? d.fontSize : 0;
    f.align = d.align >= 1 && d.align <= 3 ? d.align : 0;
    return f;
}

// One row that nodes are shown in: the bound node, its table and the row's
// values. id tells rows apart in instance keys.
struct RowRef
{
    int node = -1;
    QString table;
    const QStringList *columns = nullptr;
    const QStringList *values = nullptr;
    int id = 0;

    std::optional<QString> value(QStringView field) const
    {
        for (qsizetype c = 0; c < columns->size(); ++c)
            if (QStringView(columns->at(c)).compare(field, Qt::CaseInsensitive) == 0)
                return c < values->size() ? values->at(c) : QString();
        return std::nullopt;
    }
};

// The rows a node is shown in, outermost first.
using Context = std::vector<const RowRef *>;

std::optional<QString> lookup(const Context &ctx, const QString &name)
{
    // "Table.field": the innermost row of that table.
    for (auto it = ctx.rbegin(); it != ctx.rend(); ++it) {
        const RowRef &r = **it;
        if (name.size() > r.table.size() + 1 && name[r.table.size()] == u'.'
            && QStringView(name).left(r.table.size()).compare(r.table, Qt::CaseInsensitive) == 0)
            if (std::optional<QString> v = r.value(QStringView(name).mid(r.table.size() + 1)))
                return v;
    }
    // "field": the innermost row that has it.
    for (auto it = ctx.rbegin(); it != ctx.rend(); ++it)
        if (std::optional<QString> v = (*it)->value(name))
            return v;
    return std::nullopt;
}

// "#name#" placeholders filled from the rows; unknown ones stay as typed.
QString resolve(const QString &text, const Context &ctx)
{
    if (ctx.empty() || !text.contains(u'#'))
        return text;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'#', i);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'#', open + 1);
        if (close < 0)
            break;
        out += QStringView(text).mid(i, open - i);
        const QString name = text.mid(open + 1, close - open - 1);
        std::optional<QString> v;
        if (!name.isEmpty() && !name.contains(u'\n'))
            v = lookup(ctx, name);
        if (v) {
            out += *v;
            i = close + 1;
        } else {
            // Keep the "#"; the closing one may open the next placeholder.
            out += u'#';
            i = open + 1;
        }
    }
    out += QStringView(text).mid(i);
    return out;
}

class Builder
{
public:
    Builder(const LoadedSite &site, const DeckOptions &options, RowSource *rows, const DeckSink *sink)
        : site(site)
        , options(options)
        , source(rows)
        , sink(sink)
        , wml(options.encoding)
        , imageNames(options.preview ? previewImageNamer() : convertedImageNamer(options.imagesToWbmp))
    {
        // The program converts the site's pictures naming them in this
        // order: two of one name get the same two names here.
        for (const LoadedSite::Node &node : site.nodes) {
            if (node.data->isImage)
                imageNames.name(node.data->title);
        }
    }

    // False when the sink refused a deck.
    bool run();
    std::vector<Deck> decks;

private:
    struct Instance
    {
        int page = -1;
        Context ctx; // the rows of the page's bound ancestors
        int firstDeck = -1;
    };

    const LoadedSite &site;
    const DeckOptions &options;
    RowSource *source;
    const DeckSink *sink; // null: the decks are kept whole
    bool refused = false;
    WmlWriter wml;
    ImageNamer imageNames; // the converted file of each picture

    std::vector<std::vector<int>> children;
    std::vector<int> owner; // nearest ancestor-or-self that has decks, -1 for none
    std::vector<char> hidden; // left out, by itself or an ancestor
    std::vector<std::vector<int>> boundAbove; // bound ancestors, outermost first
    QHash<const NodeRecord *, int> indexOf;
    std::vector<QString> base; // deck name of each page
    std::vector<int> deckCount; // decks named so far per page
    NameRegistry names;

    std::vector<Instance> instances;
    std::map<std::vector<int>, int> instanceByKey;
    std::deque<RowRef> rowRefs; // stable storage for contexts
    std::deque<Rows> rowSets;
    int nextRowId = 1;

    const NodeRecord &data(int n) const { return *site.nodes[size_t(n)].data; }
    bool hasDecks(int n) const { return n == 0 || isPage(data(n)); }

    int newDeck(int page, const QString &title)
    {
        const int seq = ++deckCount[size_t(page)];
        Deck d;
        d.name = seq == 1 ? base[size_t(page)] : names.claim(base[size_t(page)] + u'-' + QString::number(seq));
        d.title = title;
        decks.push_back(std::move(d));
        return int(decks.size()) - 1;
    }

    int instanceFor(int page, const Context &ctx);
    std::optional<Rows> *fetch(int node, const Context &ctx, std::optional<Rows> &slot);
    Context withRows(const Context &ctx, int node, const Rows &rows, qsizetype row);
    void process(const Instance &inst);
    std::vector<Block> content(int ownerNode, const Context &ctx);
    void leafBlock(int n, const Context &ctx, std::vector<Block> &out);
    QString pageTitle(int page, const Context &ctx) const
    {
        const QString t = resolve(data(page).title, ctx).simplified();
        return t.isEmpty() ? base[size_t(page)] : t;
    }
    void layout(int page, std::vector<Block> blocks, QString title, int firstDeck, int rowsBack, int rowsNext);

    // The steps of layout.
    // A block as written, once: its size here, its bytes in the deck.
    struct Piece
    {
        Block block;
        QByteArray bytes;
        qsizetype size = 0; // bytes' size; more than a deck holds for a block not written yet
    };
    using Part = std::vector<Piece>;
    // What the parts of a page that takes more than one deck have room for:
    // the bytes of their text, and the entries of a select menu.
    struct PartRoom
    {
        qsizetype budget = 0;
        int menuWindow = 9;
    };
    class PartSplitter;
    QString deckName(int i) const { return i >= 0 ? decks[size_t(i)].name : QString(); }
    qsizetype fixedBytes(const QString &title) const;
    qsizetype minText() const;
    QString shortenedTitle(QString title) const;
    Piece piece(Block &&b) const;
    std::vector<Piece> writtenPieces(std::vector<Block> &blocks, qsizetype &total) const;
    PartRoom partRoom(int page, qsizetype total, qsizetype single) const;
    std::vector<Part> splitIntoParts(std::vector<Piece> &queue, qsizetype budget) const;
    std::vector<int> fillDecks(int page, int firstDeck, const QString &title, std::vector<Part> &parts, int rowsBack,
        int rowsNext, int menuWindow);
    void linkParts(Deck &d, const std::vector<int> &ids, int p, int menuWindow) const;
    void handOver(const std::vector<int> &ids);
    // Whether the conversion makes a file of the picture at source, asked
    // once a build for each picture: a bound image may name the same one in
    // every row.
    QHash<QString, bool> converts;
    bool imageProduced(const QString &source)
    {
        auto it = converts.constFind(source);
        if (it == converts.constEnd())
            it = converts.insert(source, imageWillConvert(source, options.imagesToWbmp));
        return *it;
    }
    mutable QString scratch; // a block's text before encoding, its room kept
    QByteArray blockBytes(const Block &b) const
    {
        scratch.resize(0);
        WmlWriter::appendBlock(scratch, b, [&](int i) { return decks[size_t(i)].name; });
        return wml.encoder().encode(scratch);
    }
    // Bytes of a piece of text as written in a block: as content (text,
    // link titles, an alternative text shown) or as an attribute value (an
    // image's alt).
    qsizetype textBytes(QStringView text, bool attribute) const
    {
        if (!attribute)
            return wml.contentBytes(text, scratch);
        scratch.resize(0);
        appendWmlAttribute(scratch, text);
        return wml.encoder().size(scratch);
    }
    struct Cut
    {
        qsizetype end = -1; // the part's text ends here; -1: nothing fits
        qsizetype next = 0; // the rest begins here (blanks at its start skipped)
        bool whole = false; // the rest fitted
    };
    Cut cut(QStringView text, qsizetype from, qsizetype left, bool fresh, bool attribute) const;
};

bool Builder::run()
{
    const size_t count = site.nodes.size();
    children.assign(count, {});
    owner.assign(count, -1);
    hidden.assign(count, 0);
    boundAbove.assign(count, {});
    base.assign(count, {});
    deckCount.assign(count, 0);
    indexOf.reserve(qsizetype(count));
    // Parents come before their children in index order.
    for (size_t i = 0; i < count; ++i) {
        const int p = site.nodes[i].parent;
        indexOf.insert(site.nodes[i].data.get(), int(i));
        const bool valid = p >= 0 && size_t(p) < i;
        if (valid)
            children[size_t(p)].push_back(int(i));
        // The root page is always written: its deck is the main page.
        hidden[i] = i != 0 && (data(int(i)).hidden || (valid && hidden[size_t(p)]));
        owner[i] = hasDecks(int(i)) ? int(i) : (valid ? owner[size_t(p)] : -1);
        if (valid) {
            boundAbove[i] = boundAbove[size_t(p)];
            if (isBound(data(p)))
                boundAbove[i].push_back(p);
        }
    }
    // Names: the main page first, then every page in index order.
    base[0] = names.claim(options.mainName);
    deckCount.assign(count, 0);
    for (size_t i = 1; i < count; ++i) {
        if (!hasDecks(int(i)) || hidden[i])
            continue;
        QString wanted = safeFileName(data(int(i)).title, false, 40);
        base[i] = names.claim(wanted.isEmpty() ? QStringLiteral("page") : wanted);
    }
    // Pages outside any bound node have one instance each, made in index
    // order so that they get their plain names; pages inside bound nodes get
    // one per row when a link to them is met.
    for (size_t i = 0; i < count; ++i)
        if (hasDecks(int(i)) && !hidden[i] && boundAbove[i].empty())
            instanceFor(int(i), {});
    // Processing may add instances (pages shown per row): a copy, not a
    // reference into the growing list.
    for (size_t i = 0; i < instances.size() && !refused; ++i) {
        const Instance inst = instances[i];
        process(inst);
    }
    return !refused;
}

int Builder::instanceFor(int page, const Context &ctx)
{
    while (page >= 0) {
        std::vector<int> key {page};
        Context own;
        bool complete = true;
        for (int a : boundAbove[size_t(page)]) {
            const RowRef *found = nullptr;
            for (auto it = ctx.rbegin(); it != ctx.rend() && !found; ++it)
                if ((*it)->node == a)
                    found = *it;
            if (!found) {
                complete = false;
                break;
            }
            key.push_back(found->id);
            own.push_back(found);
        }
        if (complete) {
            auto it = instanceByKey.find(key);
            if (it != instanceByKey.end())
                return instances[size_t(it->second)].firstDeck;
            Instance inst;
            inst.page = page;
            inst.ctx = std::move(own);
            inst.firstDeck = newDeck(page, pageTitle(page, inst.ctx));
            instances.push_back(inst);
            instanceByKey.emplace(std::move(key), int(instances.size()) - 1);
            return inst.firstDeck;
        }
        // Outside the rows this page is shown for: the page above it, which
        // lists them.
        const int p = site.nodes[size_t(page)].parent;
        page = p >= 0 ? owner[size_t(p)] : -1;
    }
    return -1;
}

Context Builder::withRows(const Context &ctx, int node, const Rows &rows, qsizetype row)
{
    RowRef r;
    r.node = node;
    r.table = data(node).table.trimmed();
    r.columns = &rows.columns;
    r.values = &rows.values[size_t(row)];
    r.id = nextRowId++;
    rowRefs.push_back(std::move(r));
    Context c = ctx;
    c.push_back(&rowRefs.back());
    return c;
}

void Builder::process(const Instance &inst)
{
    const int page = inst.page;
    const NodeRecord &d = data(page);
    if (!isBound(d)) {
        layout(page, content(page, inst.ctx), decks[size_t(inst.firstDeck)].title, inst.firstDeck, -1, -1);
        return;
    }
    std::optional<Rows> rows;
    if (source)
        rows = source->rows(d, [&](const QString &name) { return lookup(inst.ctx, name); });
    if (!rows || rows->values.empty()) {
        // The source cannot be read, or the table has no rows: the page is
        // written without them.
        layout(page, {}, decks[size_t(inst.firstDeck)].title, inst.firstDeck, -1, -1);
        return;
    }
    rowSets.push_back(std::move(*rows));
    const Rows &set = rowSets.back();
    const qsizetype per = rowsPerDeck(d.dbRows);
    const qsizetype total = qsizetype(set.values.size());
    const qsizetype chunks = (total + per - 1) / per;
    std::vector<int> first {inst.firstDeck};
    for (qsizetype c = 1; c < chunks; ++c)
        first.push_back(newDeck(page, {}));
    for (qsizetype c = 0; c < chunks; ++c) {
        std::vector<Block> blocks;
        QString title;
        for (qsizetype r = c * per; r < std::min(total, (c + 1) * per); ++r) {
            const Context ctx = withRows(inst.ctx, page, set, r);
            if (title.isEmpty())
                title = pageTitle(page, ctx);
            std::vector<Block> rowBlocks = content(page, ctx);
            blocks.insert(
                blocks.end(), std::make_move_iterator(rowBlocks.begin()), std::make_move_iterator(rowBlocks.end()));
        }
        layout(page, std::move(blocks), title, first[size_t(c)], c > 0 ? first[size_t(c - 1)] : -1,
            c + 1 < chunks ? first[size_t(c + 1)] : -1);
    }
}

std::vector<Block> Builder::content(int ownerNode, const Context &ctx)
{
    std::vector<Block> out;
    const NodeRecord &d = data(ownerNode);
    if (isPage(d)) {
        const QString text = normaliseLines(resolve(d.text, ctx));
        if (!text.trimmed().isEmpty()) {
            Block b;
            b.format = formatOf(d);
            b.text = text;
            out.push_back(std::move(b));
        }
    } else {
        leafBlock(ownerNode, ctx, out); // a root that is not a page
    }

    // The subtree below the owner down to the next pages, in index order,
    // without recursion (site texts may nest very deep).
    struct Visit
    {
        int node;
        Context ctx;
        bool expand; // true: write the node itself and visit its children
    };
    std::vector<Visit> stack;
    auto pushChildren = [&](int n, const Context &c) {
        const std::vector<int> &kids = children[size_t(n)];
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back({*it, c, false});
    };
    pushChildren(ownerNode, ctx);
    while (!stack.empty()) {
        Visit v = std::move(stack.back());
        stack.pop_back();
        const int n = v.node;
        const NodeRecord &nd = data(n);
        if (v.expand) {
            leafBlock(n, v.ctx, out);
            pushChildren(n, v.ctx);
            continue;
        }
        if (hidden[size_t(n)])
            continue;
        if (isPage(nd)) {
            // A page below: a link to its deck; its content is its own.
            Block b;
            b.kind = Block::Link;
            b.text = pageTitle(n, v.ctx);
            b.target = instanceFor(n, v.ctx);
            out.push_back(std::move(b));
            continue;
        }
        if (!isBound(nd)) {
            stack.push_back({n, std::move(v.ctx), true});
            continue;
        }
        // A bound paragraph, link or image: once per row of its table.
        std::optional<Rows> rows;
        if (source)
            rows = source->rows(nd, [&](const QString &name) { return lookup(v.ctx, name); });
        if (!rows)
            continue;
        rowSets.push_back(std::move(*rows));
        const Rows &set = rowSets.back();
        for (qsizetype r = qsizetype(set.values.size()) - 1; r >= 0; --r)
            stack.push_back({n, withRows(v.ctx, n, set, r), true});
    }
    return out;
}

void Builder::leafBlock(int n, const Context &ctx, std::vector<Block> &out)
{
    const NodeRecord &d = data(n);
    Block b;
    b.format = formatOf(d);
    if (d.isParagraph) {
        b.text = normaliseLines(resolve(d.text, ctx));
        if (b.text.trimmed().isEmpty())
            return;
    } else if (d.isLink) {
        b.kind = Block::Link;
        b.text = normaliseLines(resolve(d.title, ctx)).trimmed();
        if (d.linkTarget) {
            const int t = indexOf.value(d.linkTarget, -1);
            const int page = t >= 0 && !hidden[size_t(t)] ? owner[size_t(t)] : -1;
            b.target = page >= 0 ? instanceFor(page, ctx) : -1;
            if (b.text.isEmpty() && t >= 0)
                b.text = resolve(d.linkTarget->title, ctx).simplified();
        } else {
            const QString address = normaliseLines(resolve(d.text, ctx));
            b.url = address.left(address.indexOf(u'\n')).trimmed();
            if (b.text.isEmpty())
                b.text = b.url;
        }
        if (b.text.isEmpty())
            return;
    } else if (d.isImage) {
        b.kind = Block::Image;
        b.format = Format {0, 0, b.format.align};
        // A picture the conversion will refuse (missing, damaged, of a kind
        // it does not read) has no file to name: its alternative text is
        // shown in its place.
        const QString source = resolve(d.title, ctx);
        if (imageProduced(source))
            b.image = imageNames.name(source);
        b.text = resolve(d.text, ctx).simplified();
        if (b.image.isEmpty() && b.text.isEmpty())
            return;
    } else {
        return;
    }
    out.push_back(std::move(b));
}

// The text from "from" on that takes at most left bytes: whole words (each
// with the blanks after it) and line breaks. A word is cut only when it
// does not fit an empty part (fresh): then as many characters as fit, one at
// least. Each call looks at no more than the text it takes and the word
// after it, so cutting a long text costs time in proportion to its length.
Builder::Cut Builder::cut(QStringView text, qsizetype from, qsizetype left, bool fresh, bool attribute) const
{
    const qsizetype n = text.size();
    const auto blank = [&](qsizetype i) { return text[i] == u'\n' || text[i].isSpace(); };
    qsizetype pos = from, used = 0;
    bool words = false;
    while (pos < n) {
        qsizetype e = pos + 1;
        if (text[pos] != u'\n') {
            // A word longer than the bytes left cannot fit: each character
            // takes a byte at least (but for the few left out of XML).
            const qsizetype limit = pos + std::max<qsizetype>(left - used, 0) + 1;
            e = pos;
            while (e < n && e < limit && !blank(e))
                ++e;
            if (e == limit && e < n && !blank(e))
                break;
            while (e < n && text[e] != u'\n' && text[e].isSpace())
                ++e;
        }
        const qsizetype size = textBytes(text.mid(pos, e - pos), attribute);
        if (used + size > left)
            break;
        used += size;
        words = words || !blank(pos);
        pos = e;
    }
    Cut c;
    if (pos >= n) {
        c.end = c.next = n;
        c.whole = true;
        return c;
    }
    if (words) {
        c.end = pos;
    } else if (!fresh) {
        return c; // the word waits for the next part
    } else {
        // Not even the first word fits an empty part: as much of it as does.
        pos = from;
        used = 0;
        while (pos < n) {
            const qsizetype len = text[pos].isHighSurrogate() && pos + 1 < n ? 2 : 1;
            const qsizetype size = textBytes(text.mid(pos, len), attribute);
            if (used + size > left && pos > from)
                break;
            used += size;
            pos += len;
        }
        c.end = pos;
    }
    // A part does not begin with blanks or blank lines.
    c.next = c.end;
    while (c.next < n && blank(c.next))
        ++c.next;
    c.whole = c.next >= n;
    return c;
}

// The bytes of a deck that has no blocks: the prolog and the card.
qsizetype Builder::fixedBytes(const QString &title) const
{
    return wml.prolog().size() + wml.bytes(WmlWriter::cardStart(title)) + wml.bytes(WmlWriter::cardEnd());
}

// The text a part always has room for, whatever the settings ask.
qsizetype Builder::minText() const
{
    return SmallestPageText * bytesPerCharacter(options.encoding);
}

// A title so long that it leaves little room for content is cut (not below
// the characters the smallest page size reckons with).
QString Builder::shortenedTitle(QString title) const
{
    while (title.size() > SmallestPageTitle && fixedBytes(title) > options.maxSize / 2) {
        qsizetype end = std::max<qsizetype>(SmallestPageTitle, title.size() * 3 / 4);
        if (title[end - 1].isHighSurrogate())
            --end;
        title = title.left(end);
    }
    return title;
}

Builder::Piece Builder::piece(Block &&b) const
{
    Piece p {std::move(b), {}, 0};
    p.bytes = blockBytes(p.block);
    p.size = p.bytes.size();
    return p;
}

// Each block as written, once; total is their size.
std::vector<Builder::Piece> Builder::writtenPieces(std::vector<Block> &blocks, qsizetype &total) const
{
    const qsizetype max = options.maxSize;
    std::vector<Piece> queue;
    queue.reserve(blocks.size());
    total = 0;
    for (Block &b : blocks) {
        if (b.text.size() > max) {
            // More characters than a deck holds bytes: it is cut, so its
            // parts are written, not the whole.
            queue.push_back({std::move(b), {}, max + 1});
        } else {
            queue.push_back(piece(std::move(b)));
        }
        total += queue.back().size;
    }
    return queue;
}

// Room for the navigation between parts, reckoned with the longest names
// and numbers the parts can get. A part is at least half full as long as the
// navigation takes at most half of it, so there are at most estimate parts.
Builder::PartRoom Builder::partRoom(int page, qsizetype total, qsizetype single) const
{
    const qsizetype max = options.maxSize;
    const qsizetype estimate = single > 0 ? 4 * total / single + 2 : total + 2;
    const qsizetype digits = QString::number(deckCount[size_t(page)] + 2 * estimate + 2).size();
    // base + "-" + number, and "_" + number should that name be taken.
    const QString longName(base[size_t(page)].size() + 1 + digits + 4, u'x');
    const int longNumber = int(std::min<qsizetype>(2 * estimate + 2, 999999));
    PartRoom room;
    qsizetype reserve = 0;
    if (options.navigation == 0) {
        reserve = wml.bytes(WmlWriter::partLinks(longName, longName));
    } else if (options.navigation == 1) {
        // As many menu entries as take up to a third of a deck and leave
        // room for text: at most nine, at least three, so that every part
        // lists itself and both its neighbours.
        auto menuBytes = [&](int n) {
            return wml.bytes(
                WmlWriter::menu(std::vector<std::pair<QString, int>>(size_t(n), {longName, longNumber}), 1));
        };
        room.menuWindow = 9;
        while (room.menuWindow > 3
            && (menuBytes(room.menuWindow) > max / 3 || single - menuBytes(room.menuWindow) < minText()))
            --room.menuWindow;
        reserve = menuBytes(room.menuWindow);
    }
    // A page whose names take more than the smallest size reckons with gets
    // the room its text needs.
    room.budget = std::max(single - reserve, minText());
    return room;
}

// Fills parts of budget bytes with the pieces in order, cutting those that
// fit no part.
class Builder::PartSplitter
{
public:
    PartSplitter(const Builder &builder, qsizetype budget)
        : builder(builder), budget(budget), minText(builder.minText())
    { }

    std::vector<Part> parts = std::vector<Part>(1);
    bool dropped = false; // "Only first page": the parts after the first are left out

    void place(Piece &&p)
    {
        const qsizetype s = p.size;
        if (used + s <= budget) {
            add(std::move(p));
            return;
        }
        if (s <= budget) {
            // Fits a part of its own whole: rather than cut it, start one.
            if (nextPart())
                add(std::move(p));
            return;
        }
        Block empty = p.block;
        empty.text.clear();
        const qsizetype wrapper = builder.blockBytes(empty).size();
        if (p.block.kind == Block::Image && !p.block.image.isEmpty()) {
            placeShortenedImage(std::move(p), wrapper);
            return;
        }
        if (wrapper > budget - minText) {
            // Its markup alone (a link's long address) leaves no room for
            // text: it goes in alone, and a title that does not fit a part
            // by itself is cut to the text a part always holds.
            if (parts.back().empty() || nextPart())
                placeOverfullLink(std::move(p));
            return;
        }
        placeCutText(p.block, wrapper);
    }

private:
    bool nextPart()
    {
        if (builder.options.navigation == 2) {
            dropped = true;
            return false;
        }
        parts.emplace_back();
        used = 0;
        return true;
    }

    void add(Piece &&p)
    {
        if (p.bytes.isEmpty())
            p.bytes = builder.blockBytes(p.block);
        used += p.bytes.size();
        parts.back().push_back(std::move(p));
    }

    // An image's alt too long for a part: the image in a part of its own,
    // its alt shortened with "…".
    void placeShortenedImage(Piece &&p, qsizetype wrapper)
    {
        const Block &b = p.block;
        if (!parts.back().empty() && !nextPart())
            return;
        static const QString ellipsis(QChar(0x2026));
        const qsizetype left = budget - wrapper - builder.textBytes(ellipsis, true);
        const Cut c = left > 0 ? builder.cut(b.text, 0, left, true, true) : Cut();
        if (c.end < 0) {
            add(std::move(p)); // not even the image fits a part: it goes in alone
        } else {
            Block head = b;
            head.text = c.whole ? b.text : b.text.left(c.end).trimmed() + ellipsis;
            add(builder.piece(std::move(head)));
        }
    }

    // A block whose markup alone leaves no room, in a part of its own: its
    // text cut to minText, ending with "…". The deck is larger than the page
    // size all the same, by its markup; the program says so.
    void placeOverfullLink(Piece &&p)
    {
        const Block &b = p.block;
        static const QString ellipsis(QChar(0x2026));
        const qsizetype left = minText - builder.textBytes(ellipsis, false);
        const Cut c = builder.cut(b.text, 0, left, true, false);
        if (c.whole || c.end <= 0) {
            add(std::move(p));
            return;
        }
        Block head = b;
        head.text = b.text.left(c.end).trimmed() + ellipsis;
        add(builder.piece(std::move(head)));
    }

    // Text larger than a part: cut between words, from this part on when a
    // fair share of it is free.
    void placeCutText(const Block &b, qsizetype wrapper)
    {
        if (!parts.back().empty() && budget - used < budget / 4 && !nextPart())
            return;
        qsizetype from = 0;
        while (!dropped) {
            const Cut c = builder.cut(b.text, from, budget - used - wrapper, parts.back().empty(), false);
            if (c.end < 0) {
                nextPart();
                continue;
            }
            Block head = b;
            head.text = b.text.mid(from, c.end - from);
            add(builder.piece(std::move(head)));
            if (c.whole)
                break;
            from = c.next;
            nextPart();
        }
    }

    const Builder &builder;
    const qsizetype budget;
    const qsizetype minText;
    qsizetype used = 0;
};

std::vector<Builder::Part> Builder::splitIntoParts(std::vector<Piece> &queue, qsizetype budget) const
{
    PartSplitter splitter(*this, budget);
    for (Piece &p : queue) {
        if (splitter.dropped)
            break;
        splitter.place(std::move(p));
    }
    return std::move(splitter.parts);
}

// The navigation of part p (of the decks ids) to the others.
void Builder::linkParts(Deck &d, const std::vector<int> &ids, int p, int menuWindow) const
{
    const int m = int(ids.size());
    if (options.navigation == 0) {
        d.back = p > 0 ? ids[size_t(p - 1)] : -1;
        d.next = p + 1 < m ? ids[size_t(p + 1)] : -1;
    } else if (options.navigation == 1) {
        // A window of parts around this one.
        const int from = std::max(1, std::min(p + 1 - (menuWindow - 1) / 2, m - menuWindow + 1));
        const int to = std::min(m, from + menuWindow - 1);
        for (int k = from; k <= to; ++k)
            d.menu.emplace_back(ids[size_t(k - 1)], k);
    }
}

// The parts become the page's decks, the first of them firstDeck, each with
// its navigation; returns their ids.
std::vector<int> Builder::fillDecks(
    int page, int firstDeck, const QString &title, std::vector<Part> &parts, int rowsBack, int rowsNext, int menuWindow)
{
    std::vector<int> ids {firstDeck};
    for (size_t p = 1; p < parts.size(); ++p)
        ids.push_back(newDeck(page, title));
    const int m = int(ids.size());
    for (int p = 0; p < m; ++p) {
        Deck &d = decks[size_t(ids[size_t(p)])];
        d.title = title;
        d.blocks.clear();
        d.written.clear();
        d.blocks.reserve(parts[size_t(p)].size());
        d.written.reserve(parts[size_t(p)].size());
        for (Piece &x : parts[size_t(p)]) {
            d.blocks.push_back(std::move(x.block));
            d.written.push_back(std::move(x.bytes));
        }
        d.part = p + 1;
        d.rowsBack = rowsBack;
        d.rowsNext = rowsNext;
        if (m >= 2)
            linkParts(d, ids, p, menuWindow);
    }
    return ids;
}

// The parts are complete: every deck they name has its name already. Handed
// over one by one, their content is let go at once, so a big site never lies
// in memory as a whole.
void Builder::handOver(const std::vector<int> &ids)
{
    if (!sink)
        return;
    for (int id : ids) {
        Deck &d = decks[size_t(id)];
        if (!refused && !(*sink)(d, decks))
            refused = true;
        std::vector<Block>().swap(d.blocks);
        std::vector<QByteArray>().swap(d.written);
        std::vector<std::pair<int, int>>().swap(d.menu);
    }
}

void Builder::layout(int page, std::vector<Block> blocks, QString title, int firstDeck, int rowsBack, int rowsNext)
{
    title = shortenedTitle(std::move(title));
    decks[size_t(firstDeck)].title = title;
    const qsizetype rowNav = wml.bytes(WmlWriter::rowLinks(deckName(rowsBack), deckName(rowsNext)));
    const qsizetype single = options.maxSize - fixedBytes(title) - rowNav;
    qsizetype total = 0;
    std::vector<Piece> queue = writtenPieces(blocks, total);
    std::vector<Part> parts(1);
    int menuWindow = 9;
    if (total <= single) {
        parts.back().assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
    } else {
        const PartRoom room = partRoom(page, total, single);
        menuWindow = room.menuWindow;
        parts = splitIntoParts(queue, room.budget);
    }
    handOver(fillDecks(page, firstDeck, title, parts, rowsBack, rowsNext, menuWindow));
}

} // namespace

qsizetype maxDeckSize(const QString &text, int encoding)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return qsizetype(usedPageSize(ok ? n : 0, encoding));
}

int rowsPerDeck(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 10;
}

std::vector<Deck> buildDecks(const LoadedSite &site, const DeckOptions &options, RowSource *rows)
{
    if (site.nodes.empty())
        return {};
    Builder b(site, options, rows, nullptr);
    b.run();
    return std::move(b.decks);
}

int buildDecks(const LoadedSite &site, const DeckOptions &options, RowSource *rows, const DeckSink &sink)
{
    if (site.nodes.empty())
        return -1;
    Builder b(site, options, rows, &sink);
    return b.run() ? int(b.decks.size()) : -1;
}

} // namespace trevalin
