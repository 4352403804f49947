/*
 * Builds the HTML of the preview page. appendCard turns one deck into a section whose id comes
 * from cardId: first its blocks through writeBlock, then a part menu and navigation rows.
 * previewPageHtml then wraps the collected cards in a page that loads its stylesheet, phone
 * picture and script by relative name. Every piece of deck text and every address goes through
 * htmlText before it enters the markup. Links between decks become "#" links to card ids; only
 * addresses of a few schemes become links that leave the page.
 */
#include "preview.h"

#include "wmltext.h"

namespace trevalin {

namespace {

// Addresses the preview may open in a new window when clicked; anything
// else (scripts, data, files, relative names) is shown as inert text.
bool openableAddress(const QString &url)
{
    for (const char *scheme : {"http://", "https://", "mailto:", "tel:"})
        if (url.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

QString lines(const QString &text)
{
    // Escaping comes first and the line breaks are replaced afterwards; in the other order the
    // inserted <br /> tags would be escaped into visible text.
    return htmlText(text).replace(u'\n', QLatin1String("<br />"));
}

QString cardLink(const QString &deckName, const char *label)
{
    // appendCard passes an empty name for an index outside the deck list, which yields a link to
    // "#d-".
    return QStringLiteral("<a href=\"#") + htmlText(cardId(deckName)) + QStringLiteral("\">") + QLatin1String(label)
        + QStringLiteral("</a>");
}

void writeBlock(QString &out, const Block &b, const std::vector<Deck> &decks)
{
    // Index 0 has no class, and any align outside 1..3 writes a bare <p>.
    static const char *const aligns[] = {nullptr, "left", "center", "right"};
    out += QStringLiteral("<p");
    if (b.format.align >= 1 && b.format.align <= 3)
        out += QStringLiteral(" class=\"") + QLatin1String(aligns[b.format.align]) + u'"';
    out += u'>';
    // An image block closes its paragraph here, so styles, sizes and links never apply to it;
    // without an image file, its text stands in a span instead.
    if (b.kind == Block::Image) {
        if (!b.image.isEmpty())
            out += QStringLiteral("<img src=\"") + htmlText(relativeUrl(b.image)) + QStringLiteral("\" alt=\"")
                + htmlText(b.text) + QStringLiteral("\" />");
        else
            out += QStringLiteral("<span class=\"alt\">") + htmlText(b.text) + QStringLiteral("</span>");
        out += QStringLiteral("</p>\n");
        return;
    }
    QString open, close;
    // Opening tags are appended and closing tags prepended, so they nest: style 3 with size 1
    // gives <b><i><span class="big">…</span></i></b>.
    auto wrap = [&](const char *o, const char *c) {
        open += QLatin1String(o);
        close.prepend(QLatin1String(c));
    };
    if (b.format.style & 1)
        wrap("<b>", "</b>");
    if (b.format.style & 2)
        wrap("<i>", "</i>");
    if (b.format.style & 4)
        wrap("<u>", "</u>");
    if (b.format.size == 1)
        wrap("<span class=\"big\">", "</span>");
    else if (b.format.size == 2)
        wrap("<small>", "</small>");
    out += open;
    // A deck index inside the list links to that card. Otherwise an openable address opens in a
    // new window, any other non-empty address shows as text with the address as its tooltip, and
    // everything else is plain text.
    if (b.kind == Block::Link && b.target >= 0 && size_t(b.target) < decks.size()) {
        out += QStringLiteral("<a href=\"#") + htmlText(cardId(decks[size_t(b.target)].name)) + QStringLiteral("\">")
            + lines(b.text) + QStringLiteral("</a>");
    } else if (b.kind == Block::Link && openableAddress(b.url)) {
        out += QStringLiteral("<a class=\"external\" href=\"") + htmlText(b.url)
            + QStringLiteral("\" target=\"_blank\" rel=\"noopener noreferrer\">") + lines(b.text)
            + QStringLiteral("</a>");
    } else if (b.kind == Block::Link && !b.url.isEmpty()) {
        out += QStringLiteral("<span class=\"link\" title=\"") + htmlText(b.url) + QStringLiteral("\">") + lines(b.text)
            + QStringLiteral("</span>");
    } else {
        out += lines(b.text);
    }
    out += close + QStringLiteral("</p>\n");
}

} // namespace

void appendCard(QString &out, const Deck &d, const std::vector<Deck> &decks)
{
    // Gives the deck name for an index, and an empty name for -1 or any index past the list.
    const auto name = [&](int i) { return i >= 0 && size_t(i) < decks.size() ? decks[size_t(i)].name : QString(); };
    out += QStringLiteral("<section class=\"card\" id=\"") + htmlText(cardId(d.name)) + QStringLiteral("\">\n");
    out += QStringLiteral("<h1 class=\"card-title\">") + htmlText(d.title) + QStringLiteral("</h1>\n");
    for (const Block &b : d.blocks)
        writeBlock(out, b, decks);
    // A one-entry menu offers no choice, so it needs two or more entries; the entry numbered like
    // this deck's part is preselected.
    if (d.menu.size() > 1) {
        out += QStringLiteral("<p class=\"nav\"><select class=\"menu\">");
        for (const auto &[deck, number] : d.menu) {
            out += QStringLiteral("<option value=\"") + htmlText(cardId(name(deck))) + u'"';
            if (number == d.part)
                out += QStringLiteral(" selected=\"selected\"");
            out += QStringLiteral(">Page ") + QString::number(number) + QStringLiteral("</option>");
        }
        out += QStringLiteral("</select></p>\n");
    }
    // Two rows, parts and then rows of records: each is skipped when both of its indexes are
    // negative, and a space goes between links only when both exist.
    for (const auto &[back, next, backLabel, nextLabel] : {std::tuple {d.back, d.next, "Back", "Next"},
             std::tuple {d.rowsBack, d.rowsNext, "Previous rows", "Next rows"}}) {
        if (back < 0 && next < 0)
            continue;
        out += QStringLiteral("<p class=\"nav\">");
        if (back >= 0)
            out += cardLink(name(back), backLabel);
        if (back >= 0 && next >= 0)
            out += u' ';
        if (next >= 0)
            out += cardLink(name(next), nextLabel);
        out += QStringLiteral("</p>\n");
    }
    out += QStringLiteral("</section>\n");
}

QByteArray previewPageHtml(const QString &title, const QString &cards)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\" />\n<title>")
        + htmlText(title)
        + QStringLiteral("</title>\n<link rel=\"stylesheet\" href=\"preview_styles.css\" />\n</head>\n<body>\n"
                         "<div class=\"phone\">\n<img class=\"phone-picture\" src=\"preview_phone.jpg\" alt=\"\" />\n"
                         "<div class=\"screen\" id=\"screen\">\n");
    // cards is inserted without escaping, so it must be markup built by appendCard.
    out += cards;
    out += QStringLiteral("</div>\n</div>\n<script src=\"preview_code.js\"></script>\n</body>\n</html>\n");
    return out.toUtf8();
}

} // namespace trevalin
