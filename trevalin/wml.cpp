/*
 * Produces the WML text of decks, their blocks and their navigation, both as Qt strings and as
 * bytes in the chosen output encoding. The static pieces build or append strings. deck() encodes
 * the card start and the navigation, then either joins the blocks' already encoded bytes or
 * encodes each block anew, all behind the prolog computed once in the constructor. contentBytes
 * tells a layout how many bytes a block's content will take, counting directly when the output is
 * UTF-8.
 */
#include "wml.h"

#include "pagesize.h"

namespace trevalin {

using namespace deckmarkup;

namespace {

QString href(const QString &deckName)
{
    // The deck's file name is first percent-encoded as a relative URL, then escaped as an
    // attribute value; the two steps follow different rules, so both are needed.
    return wmlAttribute(relativeUrl(WmlWriter::fileName(deckName)));
}

// <a href="deck.wml">label</a>
QString deckLink(const QString &deckName, const char *label)
{
    return latin1(LinkStart) + href(deckName) + latin1(LinkTargetEnd) + QLatin1StringView(label) + latin1(LinkEnd);
}

// A paragraph of links to the decks before and after, either may be missing.
QString linkPair(const QString &back, const QString &next, const char *backLabel, const char *nextLabel)
{
    if (back.isEmpty() && next.isEmpty())
        return {};
    QString out = latin1(ParagraphStart);
    if (!back.isEmpty())
        out += deckLink(back, backLabel);
    if (!back.isEmpty() && !next.isEmpty())
        out += u' ';
    if (!next.isEmpty())
        out += deckLink(next, nextLabel);
    return out + latin1(ParagraphEnd);
}

} // namespace

WmlWriter::WmlWriter(int encoding) : enc(encoding)
{
    // Computed once per writer because every deck starts with the same declaration and document
    // type; deck() copies these bytes in front of each card.
    prologBytes = enc.declaration() + enc.encode(QString(latin1(DocType)));
}

QString WmlWriter::cardStart(const QString &title)
{
    return latin1(CardStart) + wmlAttribute(title) + latin1(CardTitleEnd);
}

QString WmlWriter::cardEnd()
{
    return latin1(CardEnd);
}

QString WmlWriter::content(QStringView text)
{
    QString out;
    appendContent(out, text);
    return out;
}

void WmlWriter::appendContent(QString &out, QStringView text)
{
    // Splits at each line feed, escapes each line on its own and joins the lines with "<br/>". For
    // "a\nb\n" the result is "a<br/>b<br/>", because the piece after the last line feed is empty.
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        appendWmlText(out, text.mid(start, end < 0 ? -1 : end - start));
        if (end < 0)
            break;
        out += QLatin1String("<br/>");
        start = end + 1;
    }
}

qsizetype WmlWriter::contentBytes(QStringView text, QString &scratch) const
{
    // Only the UTF-8 kinds 0 and 2 are counted by hand. Any other encoding builds the content in
    // scratch and asks the encoder, and scratch's storage is reused between calls.
    if (enc.index() != 0 && enc.index() != 2) {
        scratch.resize(0);
        appendContent(scratch, text);
        return enc.size(scratch);
    }
    // What appendContent writes, in UTF-8: "<br/>" for a line break, the
    // markup characters as entities, "$" doubled, characters XML does not
    // allow (lone surrogate halves too) left out.
    qsizetype total = 0;
    const qsizetype n = text.size();
    // For "a<b\nc" this counts 1 + 4 + 1 + 5 + 1 = 12 bytes, the length of "a&lt;b<br/>c". A
    // double quote counts one byte, since character data keeps it as it is, and other control
    // characters count zero because the escaping drops them.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            switch (c) {
            case u'\n':
            case u'&':
                total += 5;
                break;
            case u'<':
            case u'>':
                total += 4;
                break;
            case u'$':
                total += 2;
                break;
            default:
                total += c >= 0x20 || c == u'\t' || c == u'\r' ? 1 : 0;
            }
        } else if (c < 0x800) {
            total += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            total += 4;
            ++i;
        } else if (!QChar::isSurrogate(c) && c != 0xFFFE && c != 0xFFFF) {
            total += 3;
        }
    }
    return total;
}

QString WmlWriter::block(const Block &b, const std::function<QString(int)> &deckName)
{
    QString out;
    out.reserve(b.text.size() + b.url.size() + b.image.size() + 64);
    appendBlock(out, b, deckName);
    return out;
}

void WmlWriter::appendBlock(QString &out, const Block &b, const std::function<QString(int)> &deckName)
{
    static const char *const aligns[] = {nullptr, "<p align=\"left\">", "<p align=\"center\">", "<p align=\"right\">"};
    // Alignment values 1 to 3 select an aligned paragraph; 0 or any other value gives a plain one.
    out += QLatin1String(b.format.align >= 1 && b.format.align <= 3 ? aligns[b.format.align] : "<p>");

    // An image block ignores style and size. It writes the image with the text as its alternative,
    // or, when no image is named, the text alone, with its line feeds kept rather than turned into
    // breaks.
    if (b.kind == Block::Image) {
        if (!b.image.isEmpty()) {
            out += QLatin1String("<img src=\"");
            appendWmlAttribute(out, relativeUrl(b.image));
            out += QLatin1String("\" alt=\"");
            appendWmlAttribute(out, b.text);
            out += QLatin1String("\"/>");
        } else {
            appendWmlText(out, b.text);
        }
        out += QLatin1String("</p>\n");
        return;
    }

    // Style bits 1, 2 and 4 open bold, italic and underline; size 1 is big and size 2 small. The
    // tags close below in reverse order, so they nest.
    const bool big = b.format.size == 1, small = b.format.size == 2;
    if (b.format.style & 1)
        out += QLatin1String("<b>");
    if (b.format.style & 2)
        out += QLatin1String("<i>");
    if (b.format.style & 4)
        out += QLatin1String("<u>");
    if (big)
        out += QLatin1String("<big>");
    if (small)
        out += QLatin1String("<small>");
    // A link block with neither a deck index nor a URL is written as plain text. A deck index
    // takes precedence over a URL: for index 3 the href is the percent-encoded deckName(3) plus
    // ".wml".
    if (b.kind == Block::Link && (b.target >= 0 || !b.url.isEmpty())) {
        out += QLatin1String("<a href=\"");
        if (b.target >= 0) {
            appendWmlAttribute(out, relativeUrl(fileName(deckName(b.target))));
        } else {
            appendWmlAttribute(out, b.url);
        }
        out += QLatin1String("\">");
        appendContent(out, b.text);
        out += QLatin1String("</a>");
    } else {
        appendContent(out, b.text);
    }
    if (small)
        out += QLatin1String("</small>");
    if (big)
        out += QLatin1String("</big>");
    if (b.format.style & 4)
        out += QLatin1String("</u>");
    if (b.format.style & 2)
        out += QLatin1String("</i>");
    if (b.format.style & 1)
        out += QLatin1String("</b>");
    out += QLatin1String("</p>\n");
}

QString WmlWriter::partLinks(const QString &back, const QString &next)
{
    return linkPair(back, next, "Back", "Next");
}

QString WmlWriter::menu(const std::vector<std::pair<QString, int>> &entries, int current)
{
    if (entries.size() < 2)
        return {};
    // The start markup carries the 1-based position of the entry whose number equals current. For
    // numbers 1, 2 and 3 with current 2 it is 2; when no entry matches, it stays 1.
    int position = 1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].second == current)
            position = int(i) + 1;
    QString out = latin1(MenuStart) + QString::number(position) + latin1(MenuStartEnd);
    for (const auto &[name, number] : entries)
        out += latin1(OptionStart) + href(name) + latin1(OptionTargetEnd) + QString::number(number) + latin1(OptionEnd);
    return out + latin1(MenuEnd);
}

QString WmlWriter::rowLinks(const QString &back, const QString &next)
{
    return linkPair(back, next, "Previous rows", "Next rows");
}

QString WmlWriter::navigation(const Deck &d, const std::vector<Deck> &all)
{
    // An index out of range, such as -1 for a missing neighbour, gives an empty name, which
    // linkPair treats as no link.
    const auto name = [&](int i) { return i >= 0 && size_t(i) < all.size() ? all[size_t(i)].name : QString(); };
    std::vector<std::pair<QString, int>> entries;
    for (const auto &[deck, number] : d.menu)
        entries.emplace_back(name(deck), number);
    return menu(entries, d.part) + partLinks(name(d.back), name(d.next)) + rowLinks(name(d.rowsBack), name(d.rowsNext));
}

QByteArray WmlWriter::deck(const Deck &d, const std::vector<Deck> &all) const
{
    const QByteArray start = enc.encode(cardStart(d.title));
    const QByteArray end = enc.encode(navigation(d, all) + cardEnd());
    qsizetype size = prologBytes.size() + start.size() + end.size();
    for (const QByteArray &b : d.written)
        size += b.size();
    QByteArray out;
    out.reserve(size);
    out += prologBytes;
    out += start;
    // When there is exactly one encoded buffer per block, the buffers are used as they are;
    // otherwise every block is encoded here from its fields.
    if (d.written.size() == d.blocks.size()) {
        for (const QByteArray &b : d.written)
            out += b;
    } else {
        const auto name = [&](int i) { return i >= 0 && size_t(i) < all.size() ? all[size_t(i)].name : QString(); };
        for (const Block &b : d.blocks)
            out += enc.encode(block(b, name));
    }
    out += end;
    return out;
}

} // namespace trevalin
