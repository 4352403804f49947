// Text for the written files: XML escaping for WML (with "$" written "$$",
// WML's variable marker), HTML escaping, the output encodings and safe file
// names.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>
#include <string_view>

namespace trevalin {

// Markup held as plain C++ text (ASCII), for Qt's strings.
inline QLatin1StringView latin1(std::string_view text)
{
    return QLatin1StringView(text.data(), qsizetype(text.size()));
}

// WML character data: "&", "<", ">" as entities, "$" as "$$", characters
// that XML does not allow left out. Line breaks are the caller's business.
QString wmlText(QStringView text);
// A WML attribute value in double quotes: as wmlText, and '"' and "'" as
// entities; line breaks and tabs become blanks.
QString wmlAttribute(QStringView text);
// The same, appended to out.
void appendWmlText(QString &out, QStringView text);
void appendWmlAttribute(QString &out, QStringView text);
// A file of the output folder as a relative URL: its name's UTF-8 bytes
// percent-encoded but for letters, digits and "-._~", so that a browser or
// a phone resolves it to that very file whatever the name holds (blanks,
// "#", "?", "%", letters beyond ASCII). Escape the result for its markup
// like any attribute value.
QString relativeUrl(QStringView fileName);
// HTML text and attribute values: "&", "<", ">", '"', "'" as entities,
// characters that XML does not allow left out.
QString htmlText(QStringView text);

// The encoding choices of the WML settings, by their index.
//   0 "None": UTF-8, not named in the XML declaration.
//   1 "ISO-8859-1", 2 "UTF-8", 4 "ISO-8859-2": that encoding, named.
//   3 "ISO-10646-UCS-2": two bytes per character, big-endian, after a byte
//     order mark, named.
//   5 "CSZ": our name for Central European text without diacritics: plain
//     7-bit ASCII, named "US-ASCII", every accented letter written as its
//     base letter ("Příliš žluťoučký" becomes "Prilis zlutoucky", "ß" "ss",
//     "ł" "l"), typographic quotes and dashes as their ASCII forms; for
//     phones without a Central European font.
// Characters an encoding cannot hold are written as XML character
// references ("&#382;"), so no text is lost.
class Encoder
{
public:
    explicit Encoder(int index);
    // The text, already escaped, in the output encoding (no byte order mark).
    QByteArray encode(QStringView text) const;
    // The number of bytes encode gives, without writing them.
    qsizetype size(QStringView text) const;
    // The XML declaration, with the byte order mark in front where needed.
    QByteArray declaration() const;
    int index() const { return kind; }

private:
    // Hands each piece of the encoded text to out(bytes, count).
    template<typename Emit>
    void convert(QStringView text, Emit out) const;

    int kind = 0;
    const QHash<char16_t, uchar> *table = nullptr; // ISO-8859-2 from Unicode
};

// A title as ASCII: accented letters as their base letters, the few letters
// without a decomposition written as their usual ASCII forms; other
// characters kept.
QString transliterate(QStringView text);

// A file name part made from a title or a name: ASCII letters, digits and
// "_" (and "-" when allowDash), every other run of characters one "_", at
// most maxLength characters; empty when nothing is left.
QString safeFileName(QStringView text, bool allowDash, qsizetype maxLength);

// File names handed out once each, compared without regard to letter case
// (as the phones' servers and the program's file system may compare them).
class NameRegistry
{
public:
    // wanted itself when free, else wanted + "_2", "_3", ...
    QString claim(const QString &wanted);
    bool taken(const QString &name) const { return used.contains(name.toLower()); }

private:
    QSet<QString> used; // lower case
    QHash<QString, int> nextNumber; // per wanted name (lower case)
};

} // namespace trevalin
