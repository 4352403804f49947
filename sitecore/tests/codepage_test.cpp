// Files that are not UTF-8: the code page chosen for the user's language or
// by VARNELO_CODEPAGE, and the code pages themselves against glibc's iconv.
#include "codepage.h"
#include "env_scope.h"
#include "qstring_print.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// One byte in a code page as glibc's iconv reads it; empty when iconv has no
// character for it.
QString iconvByte(const char *codePage, unsigned char byte)
{
    // iconv_open gives iconv_t(-1) when glibc has no converter for the code page. That also reads
    // as empty, so the caller tells the two cases apart by first checking that 'A' decodes.
    iconv_t cd = iconv_open("UTF-8", codePage);
    if (cd == iconv_t(-1))
        return {};
    char in[1] = {char(byte)};
    // Eight output bytes are more than any single UTF-8 character needs.
    char out[8] = {};
    char *inPtr = in;
    char *outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    // iconv returns size_t(-1) for a byte the code page does not define, and that byte is reported
    // as empty.
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1))
        return {};
    // The number of bytes written is the buffer size minus what iconv left unused.
    return QString::fromUtf8(out, qsizetype(sizeof out - outLeft));
}

} // namespace

TEST(CodePages, EveryByteReadsAsIconvReadsIt)
{
    for (const int codePage : {1250, 1251, 1252}) {
        SCOPED_TRACE(codePage);
        const QByteArray name = "CP" + QByteArray::number(codePage);
        // Without this guard, an iconv that lacks the code page would make every byte look
        // undefined, and the loop would fail 256 times instead of once.
        ASSERT_FALSE(iconvByte(name.constData(), 'A').isEmpty()) << "iconv knows no " << name.constData();
        int undefined = 0;
        for (int b = 0; b < 256; ++b) {
            // Each single byte must become exactly one UTF-16 unit, including bytes that iconv
            // leaves undefined.
            const QString ours = fromWindowsCodePage(QByteArray(1, char(b)), codePage);
            ASSERT_EQ(ours.size(), 1);
            const QString theirs = iconvByte(name.constData(), uchar(b));
            if (theirs.isEmpty()) {
                // Undefined in the code page: the control character of that value.
                EXPECT_EQ(ours[0].unicode(), char16_t(b)) << "byte " << b;
                // The fallback to the control character of the same value is allowed only in
                // 0x80–0x9F. A byte outside that range that iconv cannot read fails here.
                EXPECT_TRUE(b >= 0x80 && b < 0xA0) << "byte " << b;
                ++undefined;
            } else {
                EXPECT_EQ(ours, theirs) << "byte " << b;
            }
        }
        // At most five bytes per code page may take the control-character fallback.
        EXPECT_LE(undefined, 5);
    }
}

TEST(CodePages, ChosenByTheUsersLanguageOrVarneloCodepage)
{
    struct Case
    {
        const char *lcAll;
        const char *lcCtype;
        const char *lang;
        const char *chosen; // VARNELO_CODEPAGE
        int codePage;
    };
    // Fields are LC_ALL, LC_CTYPE, LANG and VARNELO_CODEPAGE. nullptr removes the variable and ""
    // sets it empty. The rows show that an empty LC_ALL passes the choice to LC_CTYPE and that
    // spaces around the setting are ignored.
    const Case cases[] = {
        {nullptr, nullptr, "pl_PL.UTF-8", nullptr, 1250},
        {nullptr, nullptr, "cs_CZ.UTF-8", nullptr, 1250},
        {nullptr, nullptr, "sk_SK", nullptr, 1250},
        {nullptr, nullptr, "hu_HU.UTF-8", nullptr, 1250},
        {nullptr, nullptr, "sl_SI.UTF-8", nullptr, 1250},
        {nullptr, nullptr, "hr_HR.UTF-8", nullptr, 1250},
        {nullptr, nullptr, "ro_RO.UTF-8", nullptr, 1250},
        {nullptr, nullptr, "ru_RU.UTF-8", nullptr, 1251},
        {nullptr, nullptr, "uk_UA.UTF-8", nullptr, 1251},
        {nullptr, nullptr, "be_BY.UTF-8", nullptr, 1251},
        {nullptr, nullptr, "bg_BG.UTF-8", nullptr, 1251},
        {nullptr, nullptr, "sr_RS", nullptr, 1251},
        {nullptr, nullptr, "sr_RS@latin", nullptr, 1250},
        {nullptr, nullptr, "mk_MK.UTF-8", nullptr, 1251},
        {nullptr, nullptr, "de_DE.UTF-8", nullptr, 1252},
        {nullptr, nullptr, "en_US.UTF-8", nullptr, 1252},
        {nullptr, nullptr, "C.UTF-8", nullptr, 1252},
        {nullptr, nullptr, nullptr, nullptr, 1252},
        {"pl_PL.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8", nullptr, 1250}, // LC_ALL first
        {"", "ru_RU.UTF-8", "pl_PL.UTF-8", nullptr, 1251}, // then LC_CTYPE
        {nullptr, nullptr, "de_DE.UTF-8", "1250", 1250}, // the setting overrides
        {nullptr, nullptr, "pl_PL.UTF-8", "1252", 1252},
        {nullptr, nullptr, "en_GB.UTF-8", " 1251 ", 1251},
        {nullptr, nullptr, "pl_PL.UTF-8", "1253", 1250}, // a code page not read: the language decides
        {nullptr, nullptr, "pl_PL.UTF-8", "", 1250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
                                          << (c.lang ? c.lang : "-") << " " << (c.chosen ? c.chosen : "-"));
        // EnvScope lives inside the loop body, so each case starts from the variables the test
        // began with.
        EnvScope env;
        // nullptr becomes nullopt, which EnvScope::set takes as removing the variable.
        auto value = [](const char *v) { return v ? std::optional<QByteArray>(v) : std::nullopt; };
        env.set("LC_ALL", value(c.lcAll));
        env.set("LC_CTYPE", value(c.lcCtype));
        env.set("LANG", value(c.lang));
        env.set("VARNELO_CODEPAGE", value(c.chosen));
        EXPECT_EQ(ansiCodePage(), c.codePage);
    }
}

TEST(CodePages, TextFilesAreUtf8OrTheCodePage)
{
    EnvScope env;
    env.set("LC_ALL", std::nullopt);
    env.set("LC_CTYPE", std::nullopt);
    // A Polish locale makes Windows-1250 the fallback for text that is not valid UTF-8.
    env.set("LANG", "pl_PL.UTF-8");
    env.set("VARNELO_CODEPAGE", std::nullopt);
    const QString turtle = QString::fromUtf8("Zaj\xC4\x85\x63 \xC5\xBC\xC3\xB3\xC5\x82w");
    EXPECT_EQ(decodeTextFile(turtle.toUtf8()), turtle);
    // A leading UTF-8 byte order mark (EF BB BF) is dropped.
    EXPECT_EQ(decodeTextFile("\xEF\xBB\xBF" + turtle.toUtf8()), turtle);
    EXPECT_EQ(decodeTextFile("Zaj\xB9\x63 \xBF\xF3\xB3w"), turtle);
    // Changing LANG between calls must change the code page, so the test expects the locale to be
    // read at each call.
    env.set("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(decodeTextFile("\xCF\xF0\xE8\xE2\xE5\xF2"),
        QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"));
    env.set("LANG", "fr_FR.UTF-8");
    // Any other language falls back to Windows-1252.
    EXPECT_EQ(decodeTextFile("caf\xE9 \x80"), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
}

TEST(CodePages, TextToTheCodePageAndWhatItLacks)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct
    {
        const char *name;
        int codePage;
        QString text;
        QByteArray bytes;
        // Index, in UTF-16 units, of the first character the code page lacks; -1 when it has every
        // one. Each lacking character is written as one '?'.
        qsizetype missing;
    } cases[] = {
        {"ASCII", 1250, QStringLiteral("Site 1/a+b"), "Site 1/a+b", -1},
        {"Polish letters under Windows-1250", 1250, QString::fromUtf8("\xC5\xBC\xC3\xB3\xC5\x82w \xC4\x85"),
            "\xBF\xF3\xB3w \xB9", -1},
        {"Western letters under Windows-1252", 1252, QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xC3\x9F"),
            "caf\xE9 \x80 \xDF", -1},
        {"Cyrillic under Windows-1251", 1251, QString::fromUtf8("\xD0\x9F\xD1\x80"), "\xCF\xF0", -1},
        {"a Polish letter under Windows-1252", 1252, QString::fromUtf8("a\xC5\xBC"), "a?", 1},
        {"a Cyrillic letter under Windows-1250", 1250, QString::fromUtf8("ab\xD0\x9F"), "ab?", 2},
        {"an emoji is one character", 1250, QStringLiteral("x") + emoji + QStringLiteral("y"), "x?y", 1},
        // U+0080 is in none of them (byte 0x80 is another character in each)
        // while the ASCII just below it is sent as it is.
        {"U+0080 under Windows-1250", 1250, QStringLiteral("a\u007f\u0080"), "a\x7f?", 2},
        {"U+0080 under Windows-1251", 1251, QStringLiteral("a\u007f\u0080"), "a\x7f?", 2},
        {"U+0080 under Windows-1252", 1252, QStringLiteral("a\u007f\u0080"), "a\x7f?", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The -7 sentinel shows that toWindowsCodePage stores a value in every case, -1 included.
        qsizetype missing = -7;
        EXPECT_EQ(toWindowsCodePage(c.text, c.codePage, &missing), c.bytes);
        EXPECT_EQ(missing, c.missing);
        const QString lacking = characterOutsideCodePage(c.text, c.codePage);
        // Taking lacking.size() lets the emoji, which is two UTF-16 units, be compared whole.
        EXPECT_EQ(lacking, c.missing < 0 ? QString() : c.text.mid(c.missing, lacking.size()));
        // every byte the code page has reads back as the same character
        if (c.missing < 0) {
            EXPECT_EQ(fromWindowsCodePage(c.bytes, c.codePage), c.text);
        }
    }
    EXPECT_EQ(characterOutsideCodePage(QStringLiteral("x") + emoji, 1250), emoji);
    EXPECT_EQ(codePageName(1250), QStringLiteral("Windows-1250"));
    // Code page 0 is named as Windows-1252.
    EXPECT_EQ(codePageName(0), QStringLiteral("Windows-1252"));

    // All 256 bytes of each code page go back to themselves.
    for (const int codePage : {1250, 1251, 1252}) {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        // This holds for every byte, including those the code page leaves undefined: they read as
        // control characters and must be written back as the same byte.
        EXPECT_EQ(toWindowsCodePage(fromWindowsCodePage(all, codePage), codePage), all) << codePage;
    }
}
