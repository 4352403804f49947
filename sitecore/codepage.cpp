/*
 * Converts text between Unicode and the Windows code pages 1250, 1251 and 1252, using one
 * 128-entry table per page for the bytes above 0x7F. ansiCodePage picks the page from an
 * environment override or else from the user's locale language. Decoding indexes the tables
 * directly, while encoding looks characters up in a reverse hash built once per page on first use,
 * writes '?' for any it cannot map, and can report the first such position. Any page number other
 * than 1250 or 1251 is handled as 1252 by every function here.
 */
#include "codepage.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringList>

namespace {

// 0x80 to 0xFF of each code page; below 0x80 all three are ASCII.
const char16_t Cp1250[128] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0083,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x0088,
    0x2030,
    0x0160,
    0x2039,
    0x015A,
    0x0164,
    0x017D,
    0x0179,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x0098,
    0x2122,
    0x0161,
    0x203A,
    0x015B,
    0x0165,
    0x017E,
    0x017A,
    0x00A0,
    0x02C7,
    0x02D8,
    0x0141,
    0x00A4,
    0x0104,
    0x00A6,
    0x00A7,
    0x00A8,
    0x00A9,
    0x015E,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x017B,
    0x00B0,
    0x00B1,
    0x02DB,
    0x0142,
    0x00B4,
    0x00B5,
    0x00B6,
    0x00B7,
    0x00B8,
    0x0105,
    0x015F,
    0x00BB,
    0x013D,
    0x02DD,
    0x013E,
    0x017C,
    0x0154,
    0x00C1,
    0x00C2,
    0x0102,
    0x00C4,
    0x0139,
    0x0106,
    0x00C7,
    0x010C,
    0x00C9,
    0x0118,
    0x00CB,
    0x011A,
    0x00CD,
    0x00CE,
    0x010E,
    0x0110,
    0x0143,
    0x0147,
    0x00D3,
    0x00D4,
    0x0150,
    0x00D6,
    0x00D7,
    0x0158,
    0x016E,
    0x00DA,
    0x0170,
    0x00DC,
    0x00DD,
    0x0162,
    0x00DF,
    0x0155,
    0x00E1,
    0x00E2,
    0x0103,
    0x00E4,
    0x013A,
    0x0107,
    0x00E7,
    0x010D,
    0x00E9,
    0x0119,
    0x00EB,
    0x011B,
    0x00ED,
    0x00EE,
    0x010F,
    0x0111,
    0x0144,
    0x0148,
    0x00F3,
    0x00F4,
    0x0151,
    0x00F6,
    0x00F7,
    0x0159,
    0x016F,
    0x00FA,
    0x0171,
    0x00FC,
    0x00FD,
    0x0163,
    0x02D9,
};
const char16_t Cp1251[128] = {
    0x0402,
    0x0403,
    0x201A,
    0x0453,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x20AC,
    0x2030,
    0x0409,
    0x2039,
    0x040A,
    0x040C,
    0x040B,
    0x040F,
    0x0452,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x0098,
    0x2122,
    0x0459,
    0x203A,
    0x045A,
    0x045C,
    0x045B,
    0x045F,
    0x00A0,
    0x040E,
    0x045E,
    0x0408,
    0x00A4,
    0x0490,
    0x00A6,
    0x00A7,
    0x0401,
    0x00A9,
    0x0404,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x0407,
    0x00B0,
    0x00B1,
    0x0406,
    0x0456,
    0x0491,
    0x00B5,
    0x00B6,
    0x00B7,
    0x0451,
    0x2116,
    0x0454,
    0x00BB,
    0x0458,
    0x0405,
    0x0455,
    0x0457,
    0x0410,
    0x0411,
    0x0412,
    0x0413,
    0x0414,
    0x0415,
    0x0416,
    0x0417,
    0x0418,
    0x0419,
    0x041A,
    0x041B,
    0x041C,
    0x041D,
    0x041E,
    0x041F,
    0x0420,
    0x0421,
    0x0422,
    0x0423,
    0x0424,
    0x0425,
    0x0426,
    0x0427,
    0x0428,
    0x0429,
    0x042A,
    0x042B,
    0x042C,
    0x042D,
    0x042E,
    0x042F,
    0x0430,
    0x0431,
    0x0432,
    0x0433,
    0x0434,
    0x0435,
    0x0436,
    0x0437,
    0x0438,
    0x0439,
    0x043A,
    0x043B,
    0x043C,
    0x043D,
    0x043E,
    0x043F,
    0x0440,
    0x0441,
    0x0442,
    0x0443,
    0x0444,
    0x0445,
    0x0446,
    0x0447,
    0x0448,
    0x0449,
    0x044A,
    0x044B,
    0x044C,
    0x044D,
    0x044E,
    0x044F,
};
const char16_t Cp1252[128] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
    0x00A0,
    0x00A1,
    0x00A2,
    0x00A3,
    0x00A4,
    0x00A5,
    0x00A6,
    0x00A7,
    0x00A8,
    0x00A9,
    0x00AA,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x00AF,
    0x00B0,
    0x00B1,
    0x00B2,
    0x00B3,
    0x00B4,
    0x00B5,
    0x00B6,
    0x00B7,
    0x00B8,
    0x00B9,
    0x00BA,
    0x00BB,
    0x00BC,
    0x00BD,
    0x00BE,
    0x00BF,
    0x00C0,
    0x00C1,
    0x00C2,
    0x00C3,
    0x00C4,
    0x00C5,
    0x00C6,
    0x00C7,
    0x00C8,
    0x00C9,
    0x00CA,
    0x00CB,
    0x00CC,
    0x00CD,
    0x00CE,
    0x00CF,
    0x00D0,
    0x00D1,
    0x00D2,
    0x00D3,
    0x00D4,
    0x00D5,
    0x00D6,
    0x00D7,
    0x00D8,
    0x00D9,
    0x00DA,
    0x00DB,
    0x00DC,
    0x00DD,
    0x00DE,
    0x00DF,
    0x00E0,
    0x00E1,
    0x00E2,
    0x00E3,
    0x00E4,
    0x00E5,
    0x00E6,
    0x00E7,
    0x00E8,
    0x00E9,
    0x00EA,
    0x00EB,
    0x00EC,
    0x00ED,
    0x00EE,
    0x00EF,
    0x00F0,
    0x00F1,
    0x00F2,
    0x00F3,
    0x00F4,
    0x00F5,
    0x00F6,
    0x00F7,
    0x00F8,
    0x00F9,
    0x00FA,
    0x00FB,
    0x00FC,
    0x00FD,
    0x00FE,
    0x00FF,
};

// The language part of a locale name such as "pl_PL.UTF-8" or
// "sr_RS@latin", and whether it names the Latin script.
struct LocaleLanguage
{
    QString language;
    bool latin = false;
};

// Takes the first non-empty value of LC_ALL, LC_CTYPE and LANG, in that order, lowercases it and
// cuts it at the first '_', '.' or '@'; for example "sr_RS@latin" gives language "sr" with latin
// set. With none of the three set, the language is empty, so it matches no list in ansiCodePage
// and the result there is 1252.
LocaleLanguage userLanguage()
{
    QByteArray name;
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        name = qgetenv(variable);
        if (!name.isEmpty())
            break;
    }
    const QString locale = QString::fromLatin1(name).toLower();
    LocaleLanguage result;
    qsizetype end = 0;
    while (end < locale.size() && locale[end] != u'_' && locale[end] != u'.' && locale[end] != u'@')
        ++end;
    result.language = locale.left(end);
    result.latin = locale.contains(QLatin1String("@latin"));
    return result;
}

} // namespace

// The override counts only when it is exactly one of the three supported numbers after trimming;
// any other value is ignored, and the locale decides instead.
int ansiCodePage()
{
    const QByteArray chosen = qgetenv("VARNELO_CODEPAGE").trimmed();
    if (chosen == "1250" || chosen == "1251" || chosen == "1252")
        return chosen.toInt();

    static const QStringList centralEuropean
        = {QStringLiteral("pl"), QStringLiteral("cs"), QStringLiteral("sk"), QStringLiteral("hu"), QStringLiteral("sl"),
            QStringLiteral("hr"), QStringLiteral("bs"), QStringLiteral("sq"), QStringLiteral("ro")};
    static const QStringList cyrillic = {QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("be"),
        QStringLiteral("bg"), QStringLiteral("sr"), QStringLiteral("mk"), QStringLiteral("kk"), QStringLiteral("ky"),
        QStringLiteral("tt"), QStringLiteral("mn")};
    const LocaleLanguage user = userLanguage();
    // This test has to come before the Cyrillic list, because "sr" is also in that list and
    // Serbian in Latin script would otherwise get 1251.
    if (user.language == u"sr" && user.latin)
        return 1250;
    if (centralEuropean.contains(user.language))
        return 1250;
    if (cyrillic.contains(user.language))
        return 1251;
    return 1252;
}

// Produces exactly one UTF-16 unit per input byte, so the result has the same length as the input.
// Bytes below 0x80 map to themselves, and byte b from 0x80 up reads entry b - 0x80 of the chosen
// table; for example 0xC0 reads entry 0x40.
QString fromWindowsCodePage(const QByteArray &bytes, int codePage)
{
    const char16_t *const high = codePage == 1250 ? Cp1250 : codePage == 1251 ? Cp1251 : Cp1252;
    // Leaving the string uninitialized is fine because the loop writes every one of its
    // bytes.size() units.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = b < 0x80 ? char16_t(b) : high[b - 0x80];
    }
    return text;
}

namespace {

// The byte of each character a code page has above 0x7F.
class CodePageBytes
{
public:
    // Builds the reverse of one table. If a character appears at two places in a table, the later
    // insert replaces the earlier one, so the higher byte wins.
    explicit CodePageBytes(const char16_t *high)
    {
        for (int b = 0; b < 128; ++b)
            m_bytes.insert(high[b], char(0x80 + b));
    }
    // false when the code page lacks c
    bool find(char16_t c, char &byte) const
    {
        const auto found = m_bytes.constFind(c);
        if (found == m_bytes.cend())
            return false;
        byte = *found;
        return true;
    }

private:
    QHash<char16_t, char> m_bytes;
};

// The three reverse tables are built once, on the first call, as function-local statics; every
// page number other than 1250 and 1251 gets the 1252 table.
const CodePageBytes &codePageBytes(int codePage)
{
    static const CodePageBytes cp1250(Cp1250), cp1251(Cp1251), cp1252(Cp1252);
    return codePage == 1250 ? cp1250 : codePage == 1251 ? cp1251 : cp1252;
}

} // namespace

// Writes one byte per UTF-16 unit, except that a surrogate pair outside the page becomes a single
// '?'. When missing is given, it ends as -1 if every character fits, or else as the UTF-16 index
// of the first character that does not fit.
QByteArray toWindowsCodePage(const QString &text, int codePage, qsizetype *missing)
{
    const CodePageBytes &bytes = codePageBytes(codePage);
    if (missing)
        *missing = -1;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // This default stays as the output whenever the lookup fails, so each unmappable character
        // becomes '?'.
        char byte = '?';
        if (c < 0x80) {
            byte = char(c);
        } else if (!bytes.find(c, byte)) {
            if (missing && *missing < 0)
                *missing = i;
            // one "?" for a character beyond U+FFFF, not one for each half
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
        }
        out += byte;
    }
    return out;
}

// Runs a full conversion only to learn where the first unmappable character is, and throws the
// bytes away. It returns that character, both halves when it is a surrogate pair, or an empty
// string when the whole text fits the page.
QString characterOutsideCodePage(const QString &text, int codePage)
{
    qsizetype at = -1;
    toWindowsCodePage(text, codePage, &at);
    if (at < 0)
        return {};
    const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
    return text.mid(at, pair ? 2 : 1);
}

QString codePageName(int codePage)
{
    // The name follows the same fallback as the tables, so an unsupported number such as 437 is
    // named "Windows-1252", which is the page actually used.
    return QStringLiteral("Windows-%1").arg(codePage == 1250 || codePage == 1251 ? codePage : 1252);
}

// The UTF-8 decode is tried first; a single invalid sequence anywhere sets the error, and then the
// whole input is decoded again in the locale's code page, so the two encodings are never mixed.
// Pure ASCII is valid UTF-8 and always returns from the first path.
QString decodeTextFile(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindowsCodePage(bytes, ansiCodePage());
}
