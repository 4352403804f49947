#include "wml.h"

namespace trevalin {

namespace {

const char *const DocType
    = "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";

QString href(const QString &deckName)
{
    return WmlAttribute(WmlWriter::fileName(deckName));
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
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        out += WmlText(text.mid(start, end < 0 ? -1 : end - start));
        if (end < 0)
            break;
        out += QLatin1String("<br/>");
        start = end + 1;
    }
    return out;
}

QString WmlWriter::block(const Block &b, const std::function<QString(int)> &deckName)
{
    static const char *const aligns[] = {nullptr, "left", "center", "right"};
    QString out = QStringLiteral("<p");
    if (b.format.align >= 1 && b.format.align <= 3)
        out += QStringLiteral(" align=\"") + QLatin1String(aligns[b.format.align]) + u'"';
    out += u'>';

    if (b.kind == Block::Image) {
        if (!b.image.isEmpty())
            out += QStringLiteral("<img src=\"") + WmlAttribute(b.image) + QStringLiteral("\" alt=\"")
                + WmlAttribute(b.text) + QStringLiteral("\"/>");
        else
            out += WmlText(b.text);
        return out + QStringLiteral("</p>\n");
    }

    QString open, close;
    if (b.format.style & 1) {
        open += QLatin1String("<b>");
        close.prepend(QLatin1String("</b>"));
    }
    if (b.format.style & 2) {
        open += QLatin1String("<i>");
        close.prepend(QLatin1String("</i>"));
    }
    if (b.format.style & 4) {
        open += QLatin1String("<u>");
        close.prepend(QLatin1String("</u>"));
    }
    if (b.format.size == 1) {
        open += QLatin1String("<big>");
        close.prepend(QLatin1String("</big>"));
    } else if (b.format.size == 2) {
        open += QLatin1String("<small>");
        close.prepend(QLatin1String("</small>"));
    }
    out += open;
    if (b.kind == Block::Link && (b.target >= 0 || !b.url.isEmpty())) {
        const QString address = b.target >= 0 ? href(deckName(b.target)) : WmlAttribute(b.url);
        out += QStringLiteral("<a href=\"") + address + QStringLiteral("\">") + content(b.text)
            + QStringLiteral("</a>");
    } else {
        out += content(b.text);
    }
    out += close;
    return out + QStringLiteral("</p>\n");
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

QString WmlWriter::deckText(const Deck &d, const std::vector<Deck> &all)
{
    const auto name = [&](int i) { return i >= 0 && size_t(i) < all.size() ? all[size_t(i)].name : QString(); };
    QString out = cardStart(d.title);
    for (const Block &b : d.blocks)
        out += block(b, name);
    std::vector<std::pair<QString, int>> entries;
    for (const auto &[deck, number] : d.menu)
        entries.emplace_back(name(deck), number);
    out += menu(entries, d.part);
    out += partLinks(name(d.back), name(d.next));
    out += rowLinks(name(d.rowsBack), name(d.rowsNext));
    return out + cardEnd();
}

QByteArray WmlWriter::deck(const Deck &d, const std::vector<Deck> &all) const
{
    return prologBytes + enc.encode(deckText(d, all));
}

} // namespace trevalin
