/*
 * Turns text into what the written files hold: escaping for WML character data, WML attribute
 * values and HTML, the byte encodings of the output, ASCII transliteration and file names. The
 * three escapers share one loop, escapeWith, and differ only in the replacement each gives for an
 * ASCII character. Encoder keeps the chosen kind and, for ISO-8859-2, a lookup table built once
 * with iconv. encode and size share convert, so a byte count and the bytes written come from the
 * same decisions. NameRegistry hands out names that differ without regard to letter case.
 */
#include "wmltext.h"

#include "pagesize.h"

#include <QUrl>
#include <cstdio>
#include <iconv.h>

namespace trevalin {

namespace {

// Characters XML 1.0 allows: tab, line feed, carriage return, and from the
// blank on, without the two non-characters at the end of the first plane.
// Surrogates are checked in pairs by the callers.
bool xmlAllowed(char16_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    return c != 0xFFFE && c != 0xFFFF;
}

// Copies text to out, runs of ordinary characters at once. replace gives
// the replacement of an ASCII character, or nullptr to keep it. Characters
// XML does not allow, lone surrogate halves included, are left out.
template<typename Replace>
void escapeWith(QStringView text, QString &out, Replace replace)
{
    const QChar *p = text.data();
    const qsizetype n = text.size();
    // run marks where the stretch of text not yet copied begins. Characters that need no change
    // only extend it; a replacement or a dropped character first copies the stretch before it. For
    // "x&y" as WML text, "x" is copied, then "&amp;" is written, and "y" is copied at the end.
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        const char *r = nullptr;
        if (c < 0x80) {
            if (c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D) {
                r = replace(c);
                if (!r)
                    continue;
            }
        } else if (QChar::isHighSurrogate(c)) {
            // A proper pair stays in the run as two units; a lone high half falls through and is
            // dropped.
            if (i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
                ++i;
                continue;
            }
        } else if (!QChar::isLowSurrogate(c) && xmlAllowed(c)) {
            continue;
        }
        if (i > run)
            out.append(p + run, i - run);
        run = i + 1;
        if (r)
            out += QLatin1String(r);
    }
    if (n > run)
        out.append(p + run, n - run);
}

const QHash<char16_t, uchar> &latin2Table()
{
    // Built on first use and kept. For each byte from A0 to FF, iconv gives its ISO-8859-2
    // character, stored as a character-to-byte entry. Lower bytes need no entry: convert writes
    // ASCII itself, and characters with no entry become references.
    static const QHash<char16_t, uchar> table = [] {
        QHash<char16_t, uchar> t;
        iconv_t cd = iconv_open("UCS-2BE", "ISO-8859-2");
        // Without the conversion the table stays empty, and every non-ASCII character of an
        // ISO-8859-2 file becomes a character reference.
        if (cd == iconv_t(-1))
            return t;
        for (int b = 0xA0; b <= 0xFF; ++b) {
            char in = char(b);
            unsigned char out[4] = {};
            char *inp = &in;
            char *outp = reinterpret_cast<char *>(out);
            size_t inLeft = 1, outLeft = sizeof out;
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && outLeft == 2)
                t.insert(char16_t((out[0] << 8) | out[1]), uchar(b));
        }
        iconv_close(cd);
        return t;
    }();
    return table;
}

// The ASCII form of one character, or an empty view when there is none.
// Letters decompose canonically to their base letter; the rest is a table.
QLatin1StringView asciiForm(char16_t c)
{
    switch (c) {
    case 0x00A0:
        return QLatin1StringView(" ");
    case 0x00DF:
        return QLatin1StringView("ss");
    case 0x00C6:
        return QLatin1StringView("AE");
    case 0x00E6:
        return QLatin1StringView("ae");
    case 0x0152:
        return QLatin1StringView("OE");
    case 0x0153:
        return QLatin1StringView("oe");
    case 0x00D8:
        return QLatin1StringView("O");
    case 0x00F8:
        return QLatin1StringView("o");
    case 0x0141:
        return QLatin1StringView("L");
    case 0x0142:
        return QLatin1StringView("l");
    case 0x0110:
    case 0x00D0:
        return QLatin1StringView("D");
    case 0x0111:
    case 0x00F0:
        return QLatin1StringView("d");
    case 0x0126:
        return QLatin1StringView("H");
    case 0x0127:
        return QLatin1StringView("h");
    case 0x0131:
        return QLatin1StringView("i");
    case 0x00DE:
        return QLatin1StringView("Th");
    case 0x00FE:
        return QLatin1StringView("th");
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:
        return QLatin1StringView("-");
    case 0x2026:
        return QLatin1StringView("...");
    default:
        return {};
    }
}

// Quotes are XML-significant: their ASCII forms are written as entities, so
// the result stays well-formed inside attribute values too.
QLatin1StringView asciiQuote(char16_t c)
{
    switch (c) {
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x00AB:
    case 0x00BB:
        return QLatin1StringView("&quot;");
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2039:
    case 0x203A:
        return QLatin1StringView("&apos;");
    default:
        return {};
    }
}

// Appends the ASCII letters a character decomposes to; false when none.
bool appendDecomposed(char16_t c, QString &out)
{
    const QString d = QChar(c).decomposition();
    // Only canonical decompositions count, so compatibility forms such as ligatures are refused.
    // ASCII parts are kept and combining marks dropped, so "é" gives "e". Any other non-ASCII
    // part, such as an accented letter inside the decomposition, refuses the whole character.
    if (d.isEmpty() || QChar(c).decompositionTag() != QChar::Canonical)
        return false;
    QString base;
    for (QChar x : d) {
        if (x.unicode() < 0x80)
            base += x;
        else if (!x.isMark())
            return false;
    }
    if (base.isEmpty())
        return false;
    out += base;
    return true;
}

} // namespace

namespace {

// The markup characters every escaped text shares.
const char *markupReplacement(char16_t c)
{
    switch (c) {
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    case u'"':
        return "&quot;";
    default:
        return nullptr;
    }
}

// WML text: "$" starts a variable, so it is doubled.
const char *wmlTextReplacement(char16_t c)
{
    if (c == u'$')
        return "$$";
    return c == u'"' ? nullptr : markupReplacement(c);
}

const char *wmlAttributeReplacement(char16_t c)
{
    // Blanks in place of line breaks and tabs give what an XML parser would read anyway, since it
    // turns them into blanks inside attribute values.
    switch (c) {
    case u'\'':
        return "&apos;";
    case u'\r':
    case u'\n':
    case u'\t':
        return " ";
    case u'$':
        return "$$";
    default:
        return markupReplacement(c);
    }
}

} // namespace

void appendWmlText(QString &out, QStringView text)
{
    // Through a lambda, so that the replacement is inlined into the loop.
    escapeWith(text, out, [](char16_t c) { return wmlTextReplacement(c); });
}

void appendWmlAttribute(QString &out, QStringView text)
{
    escapeWith(text, out, [](char16_t c) { return wmlAttributeReplacement(c); });
}

QString wmlText(QStringView text)
{
    QString out;
    out.reserve(text.size() + 16);
    appendWmlText(out, text);
    return out;
}

QString wmlAttribute(QStringView text)
{
    QString out;
    out.reserve(text.size() + 16);
    appendWmlAttribute(out, text);
    return out;
}

QString relativeUrl(QStringView fileName)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName.toString()));
}

QString htmlText(QStringView text)
{
    QString out;
    out.reserve(text.size() + 16);
    // The apostrophe is written as a numeric reference, which every HTML version reads.
    escapeWith(text, out, [](char16_t c) { return c == u'\'' ? "&#39;" : markupReplacement(c); });
    return out;
}

// An index outside 0 to 5 falls back to kind 0, UTF-8 with no name. Only ISO-8859-2 needs the
// table.
Encoder::Encoder(int index) : kind(index >= 0 && index <= 5 ? index : 0)
{
    if (kind == 4)
        table = &latin2Table();
}

template<typename Emit>
void Encoder::convert(QStringView text, Emit out) const
{
    // put writes ASCII text in the output encoding: byte for byte, or, for UCS-2, each character
    // as a zero byte followed by the character.
    const auto put = [&](QLatin1StringView ascii) {
        if (kind != 3) {
            out(ascii.data(), ascii.size());
            return;
        }
        for (char a : ascii) {
            const char two[2] = {'\0', a};
            out(two, 2);
        }
    };
    // Large enough for the longest reference, "&#1114111;", which has ten characters, plus the
    // terminator.
    char ref[16];
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            code = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            continue;
        }
        if (code < 0x80) {
            const char one = char(code);
            put(QLatin1StringView(&one, 1));
            continue;
        }
        // Code points beyond FFFF skip every table and become references, in UCS-2 too, since two
        // bytes cannot hold them.
        if (code <= 0xFFFF) {
            // The bytes of ISO-8859-1 are the first 256 code points, so the code itself is the
            // byte.
            if (kind == 1 && code <= 0xFF) {
                const char one = char(code);
                out(&one, 1);
                continue;
            }
            if (kind == 3) {
                const char two[2] = {char(code >> 8), char(code & 0xFF)};
                out(two, 2);
                continue;
            }
            if (kind == 4) {
                auto it = table->constFind(char16_t(code));
                if (it != table->constEnd()) {
                    const char one = char(it.value());
                    out(&one, 1);
                    continue;
                }
            }
            // The ASCII-only kind tries a quote entity, then the fixed table, then a canonical
            // decomposition; anything none of them covers becomes a reference below. For "ř" it
            // writes "r".
            if (kind == 5) {
                const QLatin1StringView quote = asciiQuote(char16_t(code));
                const QLatin1StringView form = quote.isEmpty() ? asciiForm(char16_t(code)) : quote;
                if (!form.isEmpty()) {
                    put(form);
                    continue;
                }
                QString letters;
                if (appendDecomposed(char16_t(code), letters)) {
                    const QByteArray latin = letters.toLatin1();
                    put(QLatin1StringView(latin));
                    continue;
                }
            }
        }
        // For U+017E this writes "&#382;" through put, so in UCS-2 it takes twelve bytes.
        const int length = std::snprintf(ref, sizeof ref, "&#%u;", unsigned(code));
        put(QLatin1StringView(ref, length));
    }
}

QByteArray Encoder::encode(QStringView text) const
{
    if (kind == 0 || kind == 2)
        return text.toUtf8();
    QByteArray out;
    out.reserve(kind == 3 ? text.size() * 2 : text.size());
    convert(text, [&](const char *bytes, qsizetype count) { out.append(bytes, count); });
    return out;
}

qsizetype Encoder::size(QStringView text) const
{
    qsizetype total = 0;
    if (kind == 0 || kind == 2) {
        // UTF-8 as QString::toUtf8 writes it; a lone surrogate half as the
        // replacement character.
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c < 0x80)
                total += 1;
            else if (c < 0x800)
                total += 2;
            else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
                total += 4;
                ++i;
            } else
                total += 3;
        }
        return total;
    }
    convert(text, [&](const char *, qsizetype count) { total += count; });
    return total;
}

QByteArray Encoder::declaration() const
{
    using namespace deckmarkup;
    QString text = latin1(DeclarationStart);
    if (!EncodingNames[kind].empty())
        text += latin1(EncodingStart) + latin1(EncodingNames[kind]) + u'"';
    text += latin1(DeclarationEnd);
    // The byte order mark comes before the declaration only for UCS-2, and the declaration itself
    // is encoded in that kind.
    QByteArray bytes = kind == 3 ? QByteArray("\xFE\xFF", 2) : QByteArray();
    return bytes + encode(text);
}

QString transliterate(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out += c;
            continue;
        }
        // Unlike the encoder, this leaves quotes alone; a character with neither a table form nor
        // an ASCII decomposition stays as it is. "Łódź" becomes "Lodz": "Ł" from the table, the
        // other letters by decomposition.
        const QLatin1StringView form = asciiForm(u);
        if (!form.isEmpty())
            out += form;
        else if (!appendDecomposed(u, out))
            out += c;
    }
    return out;
}

QString safeFileName(QStringView text, bool allowDash, qsizetype maxLength)
{
    const QString ascii = transliterate(text);
    QString out;
    bool gap = false;
    // Kept characters are appended. A run of other characters only sets gap, and its "_" is
    // written when the next kept character arrives, so the result never starts or ends with one. "
    // Hello, World!" gives "Hello_World".
    for (QChar c : ascii) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
            || (allowDash && u == '-');
        if (keep) {
            if (gap && !out.isEmpty())
                out += u'_';
            gap = false;
            out += c;
        } else {
            gap = true;
        }
        // The loop stops once maxLength is reached. left() trims the "_" and character the last
        // step may have added beyond it.
        if (out.size() >= maxLength)
            break;
    }
    return out.left(maxLength);
}

QString NameRegistry::claim(const QString &wanted)
{
    QString name = wanted;
    const QString key = wanted.toLower();
    // Names are compared in lower case. Claiming "Page", "page" and "PAGE" in turn gives "Page",
    // "page_2" and "PAGE_3", because nextNumber for "page" stands at 3 after the second claim. The
    // loop also skips a suffixed name that was claimed directly before.
    if (used.contains(key)) {
        // Numbers go on from where the last clash of this name stopped.
        int &n = nextNumber[key];
        if (n < 2)
            n = 2;
        do
            name = wanted + u'_' + QString::number(n++);
        while (used.contains(name.toLower()));
    }
    used.insert(name.toLower());
    return name;
}

} // namespace trevalin
