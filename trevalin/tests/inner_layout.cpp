// The sizes the layout reckons with: the encoders' byte counts and the
// smallest page size the program is told about.
#include "decks.h"
#include "pagesize.h"
#include "wml.h"

#include <gtest/gtest.h>

using namespace trevalin;

// For every encoding the counted size must equal the encoded length. The texts cover the empty
// string, ASCII markup characters, non-Latin letters, a character outside the Basic Multilingual
// Plane and code points where UTF-8 lengths change.
TEST(Encoder, CountsTheBytesItWrites)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("plain ASCII & <markup>"),
        QStringLiteral("Příliš žluťoučký kůň – “€” ß ł Æ … 𝄞 ü"),
        QStringLiteral("\u00A0\u00FF\u0100\u07FF\u0800\uFFFD"),
    };
    for (int encoding = 0; encoding <= 5; ++encoding) {
        const Encoder e(encoding);
        for (const QString &t : texts)
            EXPECT_EQ(e.size(t), e.encode(t).size()) << encoding << " " << t.toStdString();
    }
}

// contentBytes must give the byte count of the escaped content without building it separately. The
// third text holds lone surrogates, control characters and the two noncharacters at the top of the
// plane.
TEST(WmlWriter, CountsTheBytesOfTextAsWritten)
{
    const QString texts[] = {
        QStringLiteral("Tom & Jerry <b> $5 'q' \"d\"\nnext\tline\r"),
        QStringLiteral("Příliš žluťoučký kůň – “€” ß 𝄞"),
        QString(QChar(0xD800)) + QStringLiteral("a") + QChar(0xDC00) + QChar(1) + QChar(0x1F) + QChar(0xFFFE)
            + QChar(0xFFFF) + QChar(0x7FF) + QChar(0x800),
    };
    // One scratch buffer is reused across all calls, so leftovers from an earlier text must not
    // change a count.
    QString scratch;
    for (int encoding = 0; encoding <= 5; ++encoding) {
        const WmlWriter w(encoding);
        for (const QString &t : texts)
            EXPECT_EQ(w.contentBytes(t, scratch), w.bytes(WmlWriter::content(t))) << encoding;
    }
}

TEST(PageSize, TheSmallestSizeHoldsADecksMarkupAndSomeText)
{
    // The title and name are filled to the lengths the smallest size allows for.
    const QString title(SmallestPageTitle, u'T');
    const QString name(SmallestPageName, u'n');
    for (int encoding = 0; encoding <= 5; ++encoding) {
        const WmlWriter w(encoding);
        // The fixed part: prolog plus an empty card with the longest allowed title.
        const qsizetype frame = w.prolog().size() + w.bytes(WmlWriter::cardStart(title) + WmlWriter::cardEnd());
        const qsizetype links = w.bytes(WmlWriter::partLinks(name, name));
        // Three entries numbered in the hundreds, with the middle one current, stand for the
        // widest menu.
        const qsizetype menu = w.bytes(WmlWriter::menu({{name, 997}, {name, 998}, {name, 999}}, 998));
        const qsizetype text = w.bytes(WmlWriter::content(QString(SmallestPageText, u'x')));
        // A deck holds either part links or a menu, so only the larger of the two counts.
        EXPECT_EQ(smallestPageSize(encoding), frame + std::max(links, menu) + text) << encoding;
    }
    // An unknown encoding is sized as encoding 0.
    EXPECT_EQ(smallestPageSize(9), smallestPageSize(0));
    // The size a build uses for what the settings ask.
    EXPECT_EQ(usedPageSize(0, 0), DefaultPageSize);
    EXPECT_EQ(usedPageSize(-5, 3), DefaultPageSize);
    EXPECT_EQ(usedPageSize(50, 0), smallestPageSize(0));
    EXPECT_EQ(usedPageSize(700, 3), smallestPageSize(3));
    EXPECT_EQ(usedPageSize(5000, 3), 5000);
    EXPECT_EQ(usedPageSize(1LL << 40, 0), LargestPageSize);
    // The test expects the text " 300 " to be read as a number despite the spaces and raised to
    // the smallest size, while text that is not a number gives the default.
    EXPECT_EQ(maxDeckSize(QStringLiteral(" 300 "), 0), smallestPageSize(0));
    EXPECT_EQ(maxDeckSize(QStringLiteral("abc"), 0), DefaultPageSize);
}
