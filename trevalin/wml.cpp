#include "wml.h"

namespace trevalin {

namespace {

const char *const DocType
    = "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";

QString href(const QString &deckName)
{
    return WmlAttribute(RelativeUrl(WmlWriter::fileName(deckName)));
}

} // namespace

WmlWriter::WmlWriter(int encoding) : enc(encoding)
{
    prologBytes = enc.declaration() + enc.encode(QString::fromLatin1(DocType));
}

QString WmlWriter::cardStart(const QString &title)
{
    return QStringLiteral("<wml>\n<card id=\"main\" title=\"") + WmlAttribute(title) + QStringLiteral("\">\n");
}

QString WmlWriter::cardEnd()
{
    return QStringLiteral("</card>\n</wml>\n");
}

QString WmlWriter::content(QStringView text)
{
    QString out;
    appendContent(out, text);
    return out;
}

void WmlWriter::appendContent(QString &out, QStringView text)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        AppendWmlText(out, text.mid(start, end < 0 ? -1 : end - start));
        if (end < 0)
            break;
        out += QLatin1String("<br/>");
        start = end + 1;
    }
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
    out += QLatin1String(b.format.align >= 1 && b.format.align <= 3 ? aligns[b.format.align] : "<p>");

    if (b.kind == Block::Image) {
        if (!b.image.isEmpty()) {
            out += QLatin1String("<img src=\"");
            AppendWmlAttribute(out, RelativeUrl(b.image));
            out += QLatin1String("\" alt=\"");
            AppendWmlAttribute(out, b.text);
            out += QLatin1String("\"/>");
        } else {
            AppendWmlText(out, b.text);
        }
        out += QLatin1String("</p>\n");
        return;
    }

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
    if (b.kind == Block::Link && (b.target >= 0 || !b.url.isEmpty())) {
        out += QLatin1String("<a href=\"");
        if (b.target >= 0) {
            AppendWmlAttribute(out, RelativeUrl(fileName(deckName(b.target))));
        } else {
            AppendWmlAttribute(out, b.url);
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
    if (back.isEmpty() && next.isEmpty())
        return {};
    QString out = QStringLiteral("<p>");
    if (!back.isEmpty())
        out += QStringLiteral("<a href=\"") + href(back) + QStringLiteral("\">Back</a>");
    if (!back.isEmpty() && !next.isEmpty())
        out += u' ';
    if (!next.isEmpty())
        out += QStringLiteral("<a href=\"") + href(next) + QStringLiteral("\">Next</a>");
    return out + QStringLiteral("</p>\n");
}

QString WmlWriter::menu(const std::vector<std::pair<QString, int>> &entries, int current)
{
    if (entries.size() < 2)
        return {};
    int position = 1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].second == current)
            position = int(i) + 1;
    QString out = QStringLiteral("<p><select ivalue=\"") + QString::number(position) + QStringLiteral("\">");
    for (const auto &[name, number] : entries)
        out += QStringLiteral("<option onpick=\"") + href(name) + QStringLiteral("\">Page ") + QString::number(number)
            + QStringLiteral("</option>");
    return out + QStringLiteral("</select></p>\n");
}

QString WmlWriter::rowLinks(const QString &back, const QString &next)
{
    if (back.isEmpty() && next.isEmpty())
        return {};
    QString out = QStringLiteral("<p>");
    if (!back.isEmpty())
        out += QStringLiteral("<a href=\"") + href(back) + QStringLiteral("\">Previous rows</a>");
    if (!back.isEmpty() && !next.isEmpty())
        out += u' ';
    if (!next.isEmpty())
        out += QStringLiteral("<a href=\"") + href(next) + QStringLiteral("\">Next rows</a>");
    return out + QStringLiteral("</p>\n");
}

QString WmlWriter::navigation(const Deck &d, const std::vector<Deck> &all)
{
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
