// Pages larger than the maximum page size: split into decks of at most that
// many bytes, joined by the navigation kind of the WML settings.
#include "pagesize.h"
#include "pictures.h"
#include "support.h"

#include <QRegularExpression>
#include <set>

using namespace test;

namespace {

// Numbered, so every paragraph is distinct and order can be checked. The "&" is escaped as "&amp;"
// in WML, so a paragraph takes more bytes in a deck than it has characters.
QStringList Paragraphs(int count)
{
    QStringList p;
    for (int i = 1; i <= count; ++i)
        p << QStringLiteral("Paragraph %1 of the long page, with a few words & signs.").arg(i);
    return p;
}

// The root page "Long page", with the optional page text, followed by each paragraph as a level-1
// node.
QString longSite(const Header &h, const QStringList &paragraphs, const QString &pageText = {})
{
    std::vector<Node> nodes {Page(0, QStringLiteral("Long page"), pageText)};
    for (const QString &p : paragraphs)
        nodes.push_back(Para(1, p));
    return SiteText(h, nodes);
}

// Content paragraphs of a deck: without the navigation paragraphs.
QStringList Content(const Deck &d)
{
    QStringList out;
    for (const QString &p : d.paragraphs)
        if (p != u"Next" && p != u"Back" && p != u"Back Next" && !p.startsWith(QLatin1String("Page ")))
            out << p;
    return out;
}

} // namespace

TEST(SplitPages, LinksJoinThePartsWithNextAndBack)
{
    Toolkit toolkit;
    // One and two bytes per character.
    for (const auto &[encoding, max] : {std::pair {0, 500}, std::pair {3, 1000}}) {
        QTemporaryDir dir;
        Header h;
        h.maxPageSize = QString::number(max);
        h.cutType = 2;
        h.encoding = encoding;
        const QStringList all = Paragraphs(30);
        ASSERT_EQ(toolkit.buildWml(longSite(h, all), dir.path(), QStringLiteral("long")), QStringLiteral("long"));
        const auto decks = checkDecks(dir.path());
        // More than three parts, so the chain covers middle parts with both neighbours.
        ASSERT_GT(decks.size(), 3u);
        for (const auto &[name, d] : decks) {
            // The limit counts the deck's bytes as written, markup included.
            EXPECT_LE(d.bytes.size(), max) << name.toStdString();
            EXPECT_EQ(d.title, QStringLiteral("Long page"));
        }
        // The chain starts at the unsplit name and follows "Next".
        const std::vector<const Deck *> chain = followChain(decks, QStringLiteral("long.wml"), QStringLiteral("Next"));
        // The chain length equals the deck count, so each deck is reached once.
        ASSERT_EQ(chain.size(), decks.size()); // every part reached, none twice
        QStringList read;
        for (size_t i = 0; i < chain.size(); ++i) {
            read << Content(*chain[i]);
            bool back = false;
            for (const auto &[href, text] : chain[i]->links)
                back = back || (text == u"Back" && i > 0 && href == chain[i - 1]->file);
            EXPECT_EQ(back, i > 0) << i;
        }
        // Joined in chain order, the content is the input paragraphs exactly, none cut.
        EXPECT_EQ(read, all); // whole paragraphs, in order, none cut
    }
}

TEST(SplitPages, SelectMenuListsTheParts)
{
    Toolkit toolkit;
    QTemporaryDir dir;
    Header h;
    h.maxPageSize = QStringLiteral("700");
    // cutType 1 is "Select menu".
    h.cutType = 1;
    const QStringList all = Paragraphs(60);
    ASSERT_EQ(toolkit.buildWml(longSite(h, all), dir.path(), QStringLiteral("menu")), QStringLiteral("menu"));
    const auto decks = checkDecks(dir.path());
    // More than nine parts, more than one menu lists, so menus show a window of parts.
    ASSERT_GT(decks.size(), 9u); // more parts than one menu shows
    std::map<int, QString> partFile; // from the menus: part number -> deck
    for (const auto &[name, d] : decks) {
        EXPECT_LE(d.bytes.size(), 700) << name.toStdString();
        // With menus, no deck carries links.
        EXPECT_TRUE(d.links.empty());
        ASSERT_GE(d.options.size(), 2) << name.toStdString();
        EXPECT_LE(d.options.size(), 9);
        // The option texts are "Page n"; the menu starts at this part.
        const QRegularExpression re(QStringLiteral("<option onpick=\"([^\"]+)\">Page (\\d+)</option>"));
        const QString text = d.utf8;
        bool self = false;
        for (auto m = re.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            const int number = match.captured(2).toInt();
            const QString file = match.captured(1);
            EXPECT_TRUE(decks.count(file)) << file.toStdString();
            // The same number must lead to the same file in every menu that lists it.
            if (partFile.count(number)) {
                EXPECT_EQ(partFile[number], file);
            }
            partFile[number] = file;
            self = self || file == name;
        }
        EXPECT_TRUE(self) << name.toStdString() << " is not in its own menu";
        // ivalue is the 1-based index of the option the menu opens on.
        const QRegularExpression ivalue(QStringLiteral("<select ivalue=\"(\\d+)\">"));
        const auto iv = ivalue.match(text);
        ASSERT_TRUE(iv.hasMatch());
        const int position = iv.captured(1).toInt();
        ASSERT_GE(position, 1);
        ASSERT_LE(position, d.options.size());
        // The options hold target file names, so the option at that index is this deck itself.
        EXPECT_EQ(d.options[position - 1], name); // the menu opens on this part
    }
    // Every deck has a number, and the ordered map checks that the numbers run 1, 2, 3… with no
    // gap.
    ASSERT_EQ(partFile.size(), decks.size());
    QStringList read;
    int expected = 1;
    for (const auto &[number, file] : partFile) {
        EXPECT_EQ(number, expected++);
        read << Content(decks.at(file));
    }
    // Part 1 keeps the unsplit name.
    EXPECT_EQ(partFile.begin()->second, QStringLiteral("menu.wml"));
    EXPECT_EQ(read, all);
}

TEST(SplitPages, EveryPartsMenuReachesBothNeighbours)
{
    // At the smallest page size the menus are shortest: still, from any part
    // the user can go back one part and on one part.
    Toolkit toolkit;
    // "1" is far below a deck's own markup and is raised, in both encodings; "400" is a middle
    // size. Even the shortest menus must list both neighbours.
    for (const auto &[max, encoding] : {std::pair {"1", 0}, std::pair {"1", 3}, std::pair {"400", 0}}) {
        SCOPED_TRACE(std::string(max) + " " + std::to_string(encoding));
        QTemporaryDir dir;
        Header h;
        h.maxPageSize = QLatin1String(max);
        h.encoding = encoding;
        h.cutType = 1;
        ASSERT_EQ(
            toolkit.buildWml(longSite(h, Paragraphs(40)), dir.path(), QStringLiteral("menu")), QStringLiteral("menu"));
        const auto decks = checkDecks(dir.path());
        ASSERT_GT(decks.size(), 5u);
        const QRegularExpression option(QStringLiteral("<option onpick=\"([^\"]+)\">Page (\\d+)</option>"));
        std::map<QString, int> number; // deck -> its part number
        // A std::set, so a part listed twice counts once.
        std::map<QString, std::set<int>> listed; // deck -> the part numbers its menu lists
        for (const auto &[name, d] : decks) {
            for (auto m = option.globalMatch(d.utf8); m.hasNext();) {
                const auto match = m.next();
                listed[name].insert(match.captured(2).toInt());
                // A deck's own number is the one on the option that points at itself.
                if (match.captured(1) == name)
                    number[name] = match.captured(2).toInt();
            }
        }
        ASSERT_EQ(number.size(), decks.size());
        const int parts = int(decks.size());
        for (const auto &[name, k] : number) {
            const std::set<int> &menu = listed[name];
            // Part k lists k-1 unless it is the first, and k+1 unless it is the last.
            EXPECT_EQ(menu.count(k - 1), k > 1 ? 1u : 0u) << "part " << k << " back";
            EXPECT_EQ(menu.count(k + 1), k < parts ? 1u : 0u) << "part " << k << " on";
        }
    }
}

// cutType 0 writes one file that holds a leading run of the paragraphs, with no links or menus.
TEST(SplitPages, OnlyFirstPageDropsTheRest)
{
    Toolkit toolkit;
    QTemporaryDir dir;
    Header h;
    h.maxPageSize = QStringLiteral("500");
    h.cutType = 0;
    const QStringList all = Paragraphs(30);
    ASSERT_EQ(toolkit.buildWml(longSite(h, all), dir.path(), QStringLiteral("first")), QStringLiteral("first"));
    EXPECT_EQ(Files(dir.path()), QStringList {QStringLiteral("first.wml")});
    const Deck d = checkDeck(dir.filePath(QStringLiteral("first.wml")));
    EXPECT_LE(d.bytes.size(), 500);
    EXPECT_TRUE(d.links.empty());
    EXPECT_TRUE(d.options.isEmpty());
    ASSERT_GT(d.paragraphs.size(), 2);
    // The paragraphs kept are a prefix of the input, each one whole.
    EXPECT_EQ(d.paragraphs, all.mid(0, d.paragraphs.size()));
}

TEST(SplitPages, LongTextIsCutBetweenWordsAndLongWordsInside)
{
    Toolkit toolkit;
    QString words;
    for (int i = 0; i < 400; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    // 1500 "x" and two non-ASCII characters make a word far larger than any part, so it must be
    // cut inside.
    const QString longWord = QString(1500, u'x') + QStringLiteral("ž€");
    // Line breaks and a run of blank lines must survive the cuts as text.
    const QString lines = QStringLiteral("line one\nline two\n\n\nline five");
    struct Case
    {
        const char *max;
        qsizetype limit; // the size every deck keeps to
    } cases[] = {{"400", trevalin::smallestPageSize(0)}, {"1000", 1000}, {"abc", 1397}, {"", 1397}, {"-5", 1397}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        Header h;
        h.maxPageSize = QLatin1String(c.max);
        const QString site = SiteText(h, {Page(0, QStringLiteral("Text"), words), Para(1, longWord), Para(1, lines)});
        ASSERT_EQ(toolkit.buildWml(site, dir.path(), QStringLiteral("t")), QStringLiteral("t")) << c.max;
        const auto decks = checkDecks(dir.path());
        for (const auto &[name, d] : decks)
            EXPECT_LE(d.bytes.size(), c.limit) << c.max << " " << name.toStdString();
        QString read;
        for (const Deck *d : followChain(decks, QStringLiteral("t.wml"), QStringLiteral("Next")))
            read += Content(*d).join(QString());
        // All whitespace is removed before comparing, because cuts may add or drop blanks and line
        // breaks. What is checked is that every character arrives, in order.
        EXPECT_EQ(read.simplified().remove(u' '), (words + longWord + lines).simplified().remove(u' ')) << c.max;
    }
}

TEST(SplitPages, TinyPageSizesStillWriteEverything)
{
    // Smaller than a deck's own frame: every part carries at least a piece.
    Toolkit toolkit;
    QTemporaryDir dir;
    Header h;
    // 50 bytes is smaller than a deck's own markup.
    h.maxPageSize = QStringLiteral("50");
    const QStringList all = Paragraphs(3);
    ASSERT_EQ(toolkit.buildWml(longSite(h, all, QStringLiteral("Intro")), dir.path(), QStringLiteral("tiny")),
        QStringLiteral("tiny"));
    const auto decks = checkDecks(dir.path());
    QString read;
    for (const Deck *d : followChain(decks, QStringLiteral("tiny.wml"), QStringLiteral("Next")))
        read += Content(*d).join(QString());
    // The page text "Intro" comes before the paragraphs.
    EXPECT_EQ(read.remove(u' '), QString(QStringLiteral("Intro") + all.join(QString())).remove(u' '));
}

namespace {

// The parts of a split page in their order: along "Next" for "Links", by
// the menus' page numbers for "Select menu".
std::vector<const Deck *> partsInOrder(const std::map<QString, Deck> &decks, const QString &first)
{
    if (decks.at(first).options.isEmpty())
        return followChain(decks, first, QStringLiteral("Next"));
    std::map<int, const Deck *> byNumber;
    const QRegularExpression option(QStringLiteral("<option onpick=\"([^\"]+)\">Page (\\d+)</option>"));
    for (const auto &[name, d] : decks)
        for (auto m = option.globalMatch(d.utf8); m.hasNext();) {
            const auto match = m.next();
            byNumber[match.captured(2).toInt()] = &decks.at(match.captured(1));
        }
    std::vector<const Deck *> parts;
    for (const auto &[number, d] : byNumber)
        parts.push_back(d);
    return parts;
}

// Numbered words, so order and completeness can be checked word by word.
QStringList Words(int count, const QString &stem)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << stem + QString::number(i);
    return words;
}

} // namespace

TEST(SplitPages, ShownAlternativeTextGoesOnInTheNextPartAndALongAltIsShortened)
{
    Toolkit toolkit;
    const QStringList words = Words(400, QStringLiteral("word"));
    // 400 words: far more than one part holds.
    const QString alt = words.join(u' ');
    for (int cut : {2, 1}) { // "Links", "Select menu"
        for (int encoding : {0, 3}) {
            // Not produced by the conversion: the alternative text is what
            // the page shows, all of it.
            {
                QTemporaryDir dir;
                Header h;
                h.cutType = cut;
                h.encoding = encoding;
                const QString site
                    = SiteText(h, {Page(0, QStringLiteral("Pictures")), Image(1, QStringLiteral("diagram.png"), alt)});
                ASSERT_EQ(toolkit.buildWml(site, dir.path(), QStringLiteral("p")), QStringLiteral("p"));
                const auto decks = checkDecks(dir.path());
                ASSERT_GT(decks.size(), 1u);
                QStringList read;
                for (const Deck *d : partsInOrder(decks, QStringLiteral("p.wml"))) {
                    // No maximum is set, so each part keeps to the 1397-byte default.
                    EXPECT_LE(d->bytes.size(), 1397) << d->file.toStdString();
                    EXPECT_TRUE(d->images.empty());
                    read << Content(*d);
                }
                // Joined and split again, so a cut between paragraphs does not matter; every word
                // arrives, in order.
                EXPECT_EQ(read.join(u' ').split(u' ', Qt::SkipEmptyParts), words) << cut << " " << encoding;
            }
            // Produced: the image with as much of its alt as a part holds,
            // and "…" where it is cut.
            {
                QTemporaryDir dir, pictures;
                Header h;
                h.cutType = cut;
                h.encoding = encoding;
                // Text before and after the image checks that the content around it is kept.
                const QString site = SiteText(h,
                    {Page(0, QStringLiteral("Pictures"), QStringLiteral("Before")),
                        Image(1, writePicture(pictures.path(), QStringLiteral("photo.gif")), alt),
                        Para(1, QStringLiteral("After"))});
                ASSERT_EQ(toolkit.buildWml(site, dir.path(), QStringLiteral("p")), QStringLiteral("p"));
                const auto decks = checkDecks(dir.path());
                std::vector<std::pair<QString, QString>> images;
                QStringList read;
                for (const Deck *d : partsInOrder(decks, QStringLiteral("p.wml"))) {
                    EXPECT_LE(d->bytes.size(), 1397) << d->file.toStdString();
                    images.insert(images.end(), d->images.begin(), d->images.end());
                    read << Content(*d);
                }
                ASSERT_EQ(images.size(), 1u);
                const QString shortened = images[0].second;
                // U+2026 "…" marks where the alt was cut.
                ASSERT_TRUE(shortened.endsWith(QChar(0x2026))) << shortened.toStdString();
                const QStringList kept = shortened.chopped(1).split(u' ');
                EXPECT_GT(kept.size(), 20);
                // What is kept is more than twenty words, each whole, taken from the start of the
                // alt.
                EXPECT_EQ(kept, words.mid(0, kept.size())); // whole words, from the start
                EXPECT_TRUE(read.contains(QStringLiteral("Before")));
                EXPECT_TRUE(read.contains(QStringLiteral("After")));
            }
        }
    }
}

TEST(SplitPages, ASizeBelowTheDecksOwnMarkupIsRaisedAndWordsAndLinkTitlesStayWhole)
{
    Toolkit toolkit;
    // Words of every length up to what a part always holds, and link titles
    // of a few words between the paragraphs.
    QStringList words;
    // Word lengths cycle through 0–5 extra "x"s, and every tenth word has 50, so there are short
    // and long words.
    for (int i = 0; i < 120; ++i)
        words << QStringLiteral("w%1").arg(i) + QString(i % 10 == 9 ? 50 : i % 6, u'x');
    QStringList titles;
    for (int i = 0; i < 4; ++i)
        titles << QStringLiteral("Read all about thing number %1").arg(i);
    std::vector<Node> nodes {Page(0, QStringLiteral("Long"))};
    for (int p = 0; p < 4; ++p) {
        nodes.push_back(Para(1, words.mid(p * 30, 30).join(u' ')));
        // Web links between the paragraphs; their titles must not be split across parts.
        nodes.push_back(Link(1, titles[p], QStringLiteral("http://example.com/%1").arg(p)));
    }
    struct Case
    {
        const char *max;
        int encoding, cut;
    } cases[] = {{"300", 0, 2}, {"300", 0, 1}, {"1", 5, 2}, {"700", 3, 2}, {"700", 3, 1}, {"100", 1, 0}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        Header h;
        h.maxPageSize = QLatin1String(c.max);
        h.encoding = c.encoding;
        h.cutType = c.cut;
        ASSERT_EQ(toolkit.buildWml(SiteText(h, nodes), dir.path(), QStringLiteral("long")), QStringLiteral("long"));
        const auto decks = checkDecks(dir.path());
        const int smallest = trevalin::smallestPageSize(c.encoding);
        // Each case's size is below the smallest page size, so the raised limit is what every deck
        // keeps to.
        ASSERT_GT(smallest, QByteArray(c.max).toInt());
        QStringList read, links;
        for (const Deck *d : partsInOrder(decks, QStringLiteral("long.wml"))) {
            EXPECT_LE(d->bytes.size(), smallest) << c.max << " " << c.encoding << " " << d->file.toStdString();
            // Link titles also appear as deck paragraphs and are left out of the word list.
            for (const QString &p : Content(*d))
                if (!titles.contains(p))
                    read << p.split(u' ', Qt::SkipEmptyParts);
            for (const auto &[href, text] : d->links)
                if (href.startsWith(QLatin1String("http")))
                    links << text;
        }
        // "Only first page" writes one deck; its words are a prefix of the input.
        if (c.cut == 0) { // "Only first page": what is there is whole
            ASSERT_EQ(decks.size(), 1u);
            EXPECT_EQ(read, words.mid(0, read.size()));
            continue;
        }
        // The words read back exactly match the input, none split.
        EXPECT_EQ(read, words) << c.max << " " << c.encoding; // no word in pieces
        EXPECT_EQ(links, titles) << c.max << " " << c.encoding;
        // Parts hold text, not a character or two each.
        EXPECT_LT(decks.size(), 40u) << c.max << " " << c.encoding;
    }
}

// A link whose address alone is larger than the page size goes into a part
// of its own, larger than that size by the address; its title, which fits no
// part, is cut to the text a part always holds and ends with "…", so the deck
// is not as large again by the title.
TEST(SplitPages, ALinkWithAnAddressLargerThanThePageHasItsTitleCut)
{
    Toolkit toolkit;
    QStringList words;
    // Words are added until the title passes 70000 characters.
    for (int i = 0; words.join(u' ').size() < 70000; ++i)
        words << QStringLiteral("word%1").arg(i);
    const QString address = QStringLiteral("http://example.com/") + QString(50000 - 19, u'a');
    struct Case
    {
        const char *name;
        QString title;
        int cut;
    };
    const Case cases[] = {
        {"words, Links", words.join(u' '), 2},
        {"words, Select menu", words.join(u' '), 1},
        {"one long word, Links", QString(70000, u't'), 2},
        {"no title: the address is the title", QString(), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Header h;
        h.cutType = c.cut;
        const std::vector<Node> nodes {Page(0, QStringLiteral("Long")), Para(1, QStringLiteral("Before the link.")),
            Link(1, c.title, address), Para(1, QStringLiteral("After the link."))};
        ASSERT_EQ(toolkit.buildWml(SiteText(h, nodes), dir.path(), QStringLiteral("long")), QStringLiteral("long"));
        const auto decks = checkDecks(dir.path());
        int withAddress = 0;
        QStringList read;
        for (const Deck *d : partsInOrder(decks, QStringLiteral("long.wml"))) {
            read << Content(*d);
            bool holdsAddress = false;
            for (const auto &[href, text] : d->links) {
                if (href != address)
                    continue;
                holdsAddress = true;
                ++withAddress;
                // The title is cut to at most SmallestPageText characters, ending in the ellipsis.
                EXPECT_TRUE(text.endsWith(QChar(0x2026))) << text.size();
                EXPECT_LE(text.size(), trevalin::SmallestPageText);
                const QString shown = text.chopped(1);
                // The kept text is a prefix of the title, or of the address when there is no
                // title.
                EXPECT_TRUE((c.title.isEmpty() ? address : c.title).startsWith(shown));
                // The deck is the address and its markup, not the title too.
                EXPECT_LT(d->bytes.size(), address.size() + 1000);
            }
            if (!holdsAddress) {
                // Every other part keeps to the 1397-byte default.
                EXPECT_LE(d->bytes.size(), 1397) << d->file.toStdString();
            }
        }
        // The address is written in exactly one part.
        EXPECT_EQ(withAddress, 1);
        EXPECT_TRUE(read.contains(QStringLiteral("Before the link.")));
        EXPECT_TRUE(read.contains(QStringLiteral("After the link.")));
    }
}
