// WapBuildWml through the shared library: the decks a site gives, checked
// against the WML 1.1 document type and compiled with xml2wbxml.
#include "pictures.h"
#include "support.h"

#include <QRegularExpression>
#include <QSet>
#include <sys/stat.h>

using namespace test;

namespace {

// Each test gets its own temporary folder, removed with the fixture, and one Toolkit; tests that
// need several separate outputs make further QTemporaryDir objects instead of reusing this one.
class buildWmlSite : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    Toolkit toolkit;
    QString folder() const { return dir.path(); }
    // Builds the site text into the fixture's folder. The tests expect the main page name as the
    // result, reduced to a plain name (as "../../main" gives "main"), and an empty string on any
    // failure.
    QString build(const QString &site, const QString &main = QStringLiteral("MainMenu"))
    {
        return toolkit.buildWml(site, folder(), main);
    }
};

} // namespace

// The site text is written out raw here: a header line of settings, then node groups of a "#level
// title" line, a TABLE line, a count line and the content. Other tests build the same format
// through SiteText.
TEST_F(buildWmlSite, ExampleSiteGivesOneDeckWithItsLinkBackToTheRoot)
{
    // A new site whose root page has one child, a bold internal link back
    // to the root, with the default WML settings.
    const QString site
        = QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n"
                         "#0 MainMenu\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n1\r\nEnter text here...\r\n"
                         "#1 MainMenu\r\nTABLE=/HID=0/TYPE=2/FST=1/ALG=0/FSI=0\r\n1\r\nNODE:0\r\n");
    // The result is the main name, and it also names the root's deck file.
    ASSERT_EQ(build(site), QStringLiteral("MainMenu"));
    EXPECT_EQ(Files(folder()), QStringList {QStringLiteral("MainMenu.wml")});
    // checkDecks reads every deck in the folder into a map keyed by file name; at() throws if a
    // deck is absent, which fails the test.
    const auto decks = checkDecks(folder());
    const Deck &d = decks.at(QStringLiteral("MainMenu.wml"));
    // With ENCODING=0 the prolog carries no encoding attribute; see
    // EncodingsNameAndConvertTheOutput.
    EXPECT_TRUE(d.bytes.startsWith("<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\""));
    EXPECT_EQ(d.title, QStringLiteral("MainMenu"));
    // The link's title counts as a paragraph of its own, after the root's text.
    EXPECT_EQ(d.paragraphs, (QStringList {QStringLiteral("Enter text here..."), QStringLiteral("MainMenu")}));
    ASSERT_EQ(d.links.size(), 1u);
    // The internal link points at the deck file of node 0, which is the root's deck named after
    // the main name.
    EXPECT_EQ(d.links[0].first, QStringLiteral("MainMenu.wml"));
    EXPECT_TRUE(d.bytes.contains("<p><b><a href=\"MainMenu.wml\">MainMenu</a></b></p>"));
}

TEST_F(buildWmlSite, PagesBecomeDecksLinkedFromTheirParents)
{
    // Levels make the tree: each node hangs under the nearest earlier node one level up. So "First
    // item" and the external link belong to News, and both internal links belong to Contact.
    // Internal link targets are node indices in this list: 1 is News and 0 is Home.
    const QString site = SiteText({},
        {
            Page(0, QStringLiteral("Home"), QStringLiteral("Welcome\nto the site")),
            Page(1, QStringLiteral("News"), QStringLiteral("All the news")),
            Para(2, QStringLiteral("First item")),
            Link(2, QStringLiteral("Home page"), QStringLiteral("http://example.com/")),
            Page(1, QStringLiteral("Contact"), QStringLiteral("Write to us")),
            internalLink(2, QStringLiteral("Back to news"), 1),
            internalLink(2, QStringLiteral(""), 0),
        });
    // The root's deck takes the main name "index", not its title "Home"; the other pages take
    // their titles.
    ASSERT_EQ(build(site, QStringLiteral("index")), QStringLiteral("index"));
    const auto decks = checkDecks(folder());
    ASSERT_EQ(decks.size(), 3u);
    const Deck &root = decks.at(QStringLiteral("index.wml"));
    EXPECT_EQ(root.title, QStringLiteral("Home"));
    // The root's own text keeps its newline, and each child page adds one paragraph holding a link
    // with the child's title.
    EXPECT_EQ(root.paragraphs,
        (QStringList {QStringLiteral("Welcome\nto the site"), QStringLiteral("News"), QStringLiteral("Contact")}));
    EXPECT_EQ(root.links,
        (std::vector<std::pair<QString, QString>> {{QStringLiteral("News.wml"), QStringLiteral("News")},
            {QStringLiteral("Contact.wml"), QStringLiteral("Contact")}}));
    const Deck &news = decks.at(QStringLiteral("News.wml"));
    // The external link adds both a paragraph and a link to its URL. The plain paragraph adds no
    // link.
    EXPECT_EQ(news.paragraphs,
        (QStringList {QStringLiteral("All the news"), QStringLiteral("First item"), QStringLiteral("Home page")}));
    EXPECT_EQ(news.links,
        (std::vector<std::pair<QString, QString>> {
            {QStringLiteral("http://example.com/"), QStringLiteral("Home page")}}));
    const Deck &contact = decks.at(QStringLiteral("Contact.wml"));
    // An internal link without a title of its own shows its target's title.
    EXPECT_EQ(contact.links,
        (std::vector<std::pair<QString, QString>> {{QStringLiteral("News.wml"), QStringLiteral("Back to news")},
            {QStringLiteral("index.wml"), QStringLiteral("Home")}}));
}

TEST_F(buildWmlSite, ParagraphFormatsBecomeWmlTextElements)
{
    // The style is a bit set (1 bold, 2 italic, 4 underline), the size picks big or small, and the
    // alignment becomes an attribute on <p>. Combined cases show the order: style elements outside
    // size elements, b outside i outside u.
    struct Case
    {
        int style, align, size;
        const char *markup;
    } cases[] = {
        {0, 0, 0, "<p>text</p>"},
        {1, 0, 0, "<p><b>text</b></p>"},
        {2, 0, 0, "<p><i>text</i></p>"},
        {4, 0, 0, "<p><u>text</u></p>"},
        {7, 0, 0, "<p><b><i><u>text</u></i></b></p>"},
        {0, 0, 1, "<p><big>text</big></p>"},
        {0, 0, 2, "<p><small>text</small></p>"},
        {0, 1, 0, "<p align=\"left\">text</p>"},
        {0, 2, 0, "<p align=\"center\">text</p>"},
        {0, 3, 0, "<p align=\"right\">text</p>"},
        {1, 3, 2, "<p align=\"right\"><b><small>text</small></b></p>"},
        // Values the program never writes are read as no format.
        {8, 7, 5, "<p>text</p>"},
    };
    // Each case builds into its own folder under the main name "f", so a deck from an earlier case
    // cannot satisfy a later one.
    for (const Case &c : cases) {
        QTemporaryDir out;
        const QString site = SiteText(
            {}, {Page(0, QStringLiteral("Home")), Para(1, QStringLiteral("text")).format(c.style, c.align, c.size)});
        ASSERT_EQ(toolkit.buildWml(site, out.path(), QStringLiteral("f")), QStringLiteral("f"));
        const Deck d = checkDeck(out.filePath(QStringLiteral("f.wml")));
        // On failure, prints the expected markup and the whole deck.
        EXPECT_TRUE(d.bytes.contains(c.markup)) << c.markup << "\n" << d.bytes.toStdString();
    }
}

TEST_F(buildWmlSite, ImagesAreNamedAsTheConversionWritesThem)
{
    // The pictures are there, each under a name as a Windows project may
    // give it ("\\" and ":" part of a Linux file name); the conversion names
    // its files after the last part, in lower case.
    QTemporaryDir pictures;
    // An empty wbmp or gif entry means the picture is dropped and only its alternative text
    // remains.
    struct Case
    {
        const char *name; // of the picture's file
        QByteArray bytes;
        const char *wbmp; // the file in "Convert images to WBMP" mode; empty: alternative text shown
        const char *gif; // the file in GIF mode
    } cases[] = {
        {"C:\\pics\\Photo.JPG", tinyJpeg(), "photo.wbmp", "photo.jpg"},
        {"Logo.gif", TinyGif(), "logo.wbmp", "logo.gif"},
        {"Map.bmp", tinyBmp(), "map.wbmp", "map.gif"},
        {"D:Icon.WBMP", tinyWbmp(), "icon.wbmp", "icon.gif"},
        // Kinds the conversion does not take, whatever the file holds.
        {"picture.png", tinyBmp(), "", ""},
        {"picture.jpeg", tinyJpeg(), "", ""},
        {"picture", tinyBmp(), "", ""},
    };
    // flags 1 is the WBMP conversion mode and 0 the GIF mode. In GIF mode a JPEG keeps its .jpg
    // name, while BMP and WBMP pictures are named .gif.
    for (int flags : {1, 0}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (flags ? " WBMP mode" : " GIF mode"));
            // On Linux a name such as "C:\\pics\\Photo.JPG" is a single file name. The expected
            // deck names still use only the part after the last "\\" or ":".
            const QString path = WriteFile(pictures.path(), QString::fromUtf8(c.name), c.bytes);
            QTemporaryDir out;
            Header h;
            h.flags = flags;
            const QString site
                = SiteText(h, {Page(0, QStringLiteral("Home")), Image(1, path, QStringLiteral("A picture"))});
            ASSERT_EQ(toolkit.buildWml(site, out.path(), QStringLiteral("i")), QStringLiteral("i"));
            const Deck d = checkDeck(out.filePath(QStringLiteral("i.wml")));
            const QString expected = QLatin1String(flags ? c.wbmp : c.gif);
            // An unsupported kind leaves no image element, and the alternative text becomes a
            // plain paragraph.
            if (expected.isEmpty()) {
                EXPECT_TRUE(d.images.empty());
                EXPECT_EQ(d.paragraphs, QStringList {QStringLiteral("A picture")});
            } else {
                ASSERT_EQ(d.images.size(), 1u);
                EXPECT_EQ(d.images[0].first, expected);
                EXPECT_EQ(d.images[0].second, QStringLiteral("A picture"));
            }
        }
    }
}

TEST_F(buildWmlSite, TextIsEscapedAndDollarsDoubled)
{
    QTemporaryDir pictures;
    // The text mixes XML special characters, a CDATA terminator, an already escaped entity and the
    // "$" and "$(...)" forms a phone treats as variables.
    const QString nasty = QStringLiteral("Tom & Jerry <b>\"quoted\"</b> 'single' costs $5 ]]> &amp; $(var)");
    const QString site = SiteText({},
        {
            Page(0, nasty, nasty),
            Para(1, nasty),
            Link(1, nasty, QStringLiteral("http://x.example/?a=1&b=<2>&c=$d")),
            Image(1, writePicture(pictures.path(), QStringLiteral("a&b$.gif")), nasty),
            Page(1, nasty),
        });
    ASSERT_EQ(build(site, QStringLiteral("e")), QStringLiteral("e"));
    const auto decks = checkDecks(folder());
    const Deck &d = decks.at(QStringLiteral("e.wml"));
    // Texts are compared through Shown. The raw bytes hold only doubled dollars, yet Shown gives
    // back the single-dollar original.
    EXPECT_EQ(Shown(d.title), nasty);
    // Five paragraphs: the page text, the Para, the link title, one at the image's place (not
    // compared here; its text is checked through images), and the child page's link title.
    ASSERT_EQ(d.paragraphs.size(), 5);
    for (int p : {0, 1, 2, 4})
        EXPECT_EQ(Shown(d.paragraphs[p]), nasty) << p;
    ASSERT_EQ(d.links.size(), 2u);
    EXPECT_EQ(Shown(d.links[0].first), QStringLiteral("http://x.example/?a=1&b=<2>&c=$d"));
    ASSERT_EQ(d.images.size(), 1u);
    // Besides the percent-encoding, the .gif name becomes .wbmp because the default header uses
    // the WBMP mode.
    EXPECT_EQ(d.images[0].first, QStringLiteral("a%26b%24.wbmp")); // a relative URL of the file "a&b$.wbmp"
    EXPECT_EQ(Shown(d.images[0].second), nasty);
    // No "$" stands alone, where a phone would read a variable.
    const QByteArray raw = d.bytes;
    // After each "$" the search resumes two bytes on, skipping the second dollar of a pair, so any
    // lone "$" is caught. The ASSERT_LT rejects a "$" as the deck's last byte.
    for (qsizetype i = raw.indexOf('$'); i >= 0; i = raw.indexOf('$', i + 2)) {
        ASSERT_LT(i + 1, raw.size());
        EXPECT_EQ(raw[i + 1], '$') << raw.mid(i - 10, 20).toStdString();
    }
    // The tags inside the text must be escaped, not passed through as markup.
    EXPECT_FALSE(raw.contains("<b>\"quoted"));
}

TEST_F(buildWmlSite, HiddenNodesAndTheirSubtreesAreLeftOut)
{
    // Node indices: Home 0, shown 1, secret paragraph 2, Hidden 3, Below 4. The internal link
    // targets Below, which is dropped only because its parent is hidden.
    const QString site = SiteText({},
        {
            Page(0, QStringLiteral("Home")),
            Para(1, QStringLiteral("shown")),
            Para(1, QStringLiteral("secret paragraph")).hide(),
            Page(1, QStringLiteral("Hidden"), QStringLiteral("secret page")).hide(),
            Page(2, QStringLiteral("Below"), QStringLiteral("secret below")),
            Page(1, QStringLiteral("Visible"), QStringLiteral("open")),
            internalLink(2, QStringLiteral("To the hidden page"), 4),
        });
    ASSERT_EQ(build(site, QStringLiteral("h")), QStringLiteral("h"));
    // Only the root deck and Visible remain; no file for Hidden or Below.
    EXPECT_EQ(Files(folder()), (QStringList {QStringLiteral("Visible.wml"), QStringLiteral("h.wml")}));
    const auto decks = checkDecks(folder());
    // utf8 holds each deck's whole text, so "secret" must not appear even in markup or attributes.
    for (const auto &[name, d] : decks)
        EXPECT_FALSE(d.utf8.contains(QLatin1String("secret"))) << name.toStdString();
    EXPECT_EQ(decks.at(QStringLiteral("h.wml")).paragraphs,
        (QStringList {QStringLiteral("shown"), QStringLiteral("Visible")}));
    // A link into a left-out page stays as its title, without a target.
    const Deck &visible = decks.at(QStringLiteral("Visible.wml"));
    EXPECT_TRUE(visible.links.empty());
    // The dangling internal link adds no link but keeps its title as a paragraph.
    EXPECT_EQ(visible.paragraphs, (QStringList {QStringLiteral("open"), QStringLiteral("To the hidden page")}));
}

TEST_F(buildWmlSite, EncodingsNameAndConvertTheOutput)
{
    // The text holds Czech letters, a dash, curly quotes, the euro sign, sharp s and one character
    // outside the Basic Multilingual Plane, so each encoding meets characters it cannot hold.
    const QString text = QStringLiteral("Příliš žluťoučký kůň – “€” ß 𝄞");
    struct Case
    {
        int encoding;
        QByteArray start; // the deck's first bytes
        QByteArray contains; // the text as written
        QString shown; // the text read back
    } cases[] = {
        {0, "<?xml version=\"1.0\"?>\n", text.toUtf8(), text},
        {1, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n",
            "P&#345;\xEDli&#353; &#382;lu&#357;ou&#269;k\xFD k&#367;&#328;", text},
        {2, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", text.toUtf8(), text},
        {3, QByteArray("\xFE\xFF\0<\0?\0x\0m\0l", 12), QByteArray("\0P\x01\x59\0\xED", 6), text},
        {4, "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n", "P\xF8\xEDli\xB9 \xBElu\xBBou\xE8k\xFD k\xF9\xF2",
            text},
        {5, "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n",
            "Prilis zlutoucky kun - &quot;&#8364;&quot; ss &#119070;",
            QStringLiteral("Prilis zlutoucky kun - \"€\" ss 𝄞")},
    };
    for (const Case &c : cases) {
        QTemporaryDir out;
        Header h;
        h.encoding = c.encoding;
        const QString site = SiteText(h, {Page(0, text, text)});
        ASSERT_EQ(toolkit.buildWml(site, out.path(), QStringLiteral("enc")), QStringLiteral("enc"));
        const Deck d = checkDeck(out.filePath(QStringLiteral("enc.wml")));
        EXPECT_TRUE(d.bytes.startsWith(c.start)) << c.encoding;
        EXPECT_TRUE(d.bytes.contains(c.contains)) << c.encoding;
        // The read-back title and paragraph equal the original, except in US-ASCII, where the
        // simplified letters stay simplified.
        EXPECT_EQ(d.title, c.shown) << c.encoding;
        EXPECT_EQ(d.paragraphs, QStringList {c.shown}) << c.encoding;
    }
}

TEST_F(buildWmlSite, DeckNamesStayInsideTheFolderAndApartFromEachOther)
{
    // Titles that try to leave the folder, absolute paths, a Windows path, names differing only in
    // letter case, an empty title, "..", non-ASCII letters, and "main", which clashes with the
    // main deck's name.
    const QString site = SiteText({},
        {
            Page(0, QStringLiteral("Root")),
            Page(1, QStringLiteral("../../escape")),
            Page(1, QStringLiteral("/etc/passwd")),
            Page(1, QStringLiteral("C:\\Windows\\win.ini")),
            Page(1, QStringLiteral("News")),
            Page(1, QStringLiteral("news")),
            Page(1, QStringLiteral("NEWS")),
            Page(1, QStringLiteral("")),
            Page(1, QStringLiteral("..")),
            Page(1, QStringLiteral("Zprávy – Łódź")),
            Page(1, QStringLiteral("main")),
        });
    // The folder the main page name points at must stay untouched.
    QTemporaryDir outer;
    const QString inner = outer.filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(QDir().mkpath(inner));
    // The main name "../../main" is reduced to "main" inside the given folder rather than climbing
    // out of it.
    const QString result = toolkit.buildWml(site, inner, QStringLiteral("../../main"));
    EXPECT_EQ(result, QStringLiteral("main"));
    // Nothing appears in outer or in a besides the folders made above.
    EXPECT_EQ(Files(outer.path()), QStringList {QStringLiteral("a")});
    EXPECT_EQ(Files(outer.filePath(QStringLiteral("a"))), QStringList {QStringLiteral("b")});
    const QStringList files = Files(inner);
    // Eleven decks: the root plus one for each of the ten child pages.
    EXPECT_EQ(files.size(), 11) << files.join(u' ').toStdString();
    QSet<QString> lower;
    for (const QString &f : files) {
        // Every name uses only ASCII letters, digits, "_" and "-", followed by .wml.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]+\\.wml$")).match(f).hasMatch())
            << f.toStdString();
        lower.insert(f.toLower());
    }
    // News, news and NEWS would collide on a file system that ignores case, so the lowered names
    // must differ too.
    EXPECT_EQ(lower.size(), files.size()); // apart even where letter case is ignored
    EXPECT_TRUE(files.contains(QStringLiteral("main.wml")));
    // Accents are dropped, and " – " between the words becomes a single "_".
    EXPECT_TRUE(files.contains(QStringLiteral("Zpravy_Lodz.wml")));
    // Every page is reached from the root, under its own name.
    const auto decks = checkDecks(inner);
    QSet<QString> targets;
    for (const auto &link : decks.at(QStringLiteral("main.wml")).links)
        targets.insert(link.first);
    // Ten distinct targets from the root, one per child, and each must be a written deck.
    EXPECT_EQ(targets.size(), 10);
    for (const QString &t : targets)
        EXPECT_TRUE(files.contains(t)) << t.toStdString();
}

TEST_F(buildWmlSite, FailuresGiveAnEmptyResult)
{
    const QString site = SiteText({}, {Page(0, QStringLiteral("Home"), QStringLiteral("text"))});
    QTemporaryDir scratch;
    // A path below a regular file, and a folder that does not exist.
    QFile plain(scratch.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The folder's parent is a regular file, so the folder cannot exist; the build must not try to
    // make it.
    EXPECT_EQ(toolkit.buildWml(site, scratch.filePath(QStringLiteral("plain/sub")), QStringLiteral("m")), QString());
    // A missing output folder is not created.
    EXPECT_EQ(toolkit.buildWml(site, scratch.filePath(QStringLiteral("missing")), QStringLiteral("m")), QString());
    // An empty folder path fails too.
    EXPECT_EQ(toolkit.buildWml(site, QString(), QStringLiteral("m")), QString());

    // Site texts the reader refuses: empty, cut off inside a node group, a
    // link to a node that does not exist; and one without any node.
    for (const QString &bad : {QString(),
             QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n"
                            "#0 Home\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n"),
             QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n"
                            "#0 Home\r\nTABLE=/HID=0/TYPE=2/FST=0/ALG=0/FSI=0\r\n1\r\nNODE:9\r\n"),
             QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n")}) {
        QTemporaryDir out;
        // A refused site text writes no file at all, not even the decks before the point of
        // failure.
        EXPECT_EQ(toolkit.buildWml(bad, out.path(), QStringLiteral("m")), QString()) << bad.toStdString();
        EXPECT_TRUE(Files(out.path()).isEmpty());
    }

    // A deck file marked read-only is not replaced, not even by root; a
    // folder where the deck should go is not replaced either.
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("m.wml"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old deck");
    old.close();
    // Only read bits are left on the old deck.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(toolkit.buildWml(site, out.path(), QStringLiteral("m")), QString());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old deck"));
    EXPECT_EQ(Files(out.path()), QStringList {QStringLiteral("m.wml")}); // no temporary file left
    // A folder under the deck's name makes the build fail without being removed.
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("d.wml")));
    EXPECT_EQ(toolkit.buildWml(site, out.path(), QStringLiteral("d")), QString());

    // A deck that may be replaced is, keeping its mode.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    // A trailing "\\" on the folder path is still accepted, and the writable old deck is replaced.
    EXPECT_EQ(toolkit.buildWml(site, out.path() + QStringLiteral("\\"), QStringLiteral("m")), QStringLiteral("m"));
    // The replacement keeps the old deck's owner read and write mode. Qt reports the User flags as
    // well because the test's own user owns the file.
    EXPECT_EQ(QFile::permissions(target), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // The replacement is a whole, valid deck.
    checkDeck(target);
}

TEST_F(buildWmlSite, DeeplyNestedSitesAreWritten)
{
    // Site texts may nest far deeper than any tree the program builds.
    std::vector<Node> nodes {Page(0, QStringLiteral("Home"))};
    // Each paragraph is one level below the previous one, so the tree is 3000 nodes deep.
    for (int level = 1; level <= 3000; ++level)
        nodes.push_back(Para(level, QStringLiteral("p%1").arg(level)));
    Header h;
    // The page size is large enough that the test expects every paragraph in the one deck.
    h.maxPageSize = QStringLiteral("100000");
    ASSERT_EQ(build(SiteText(h, nodes), QStringLiteral("deep")), QStringLiteral("deep"));
    const Deck d = checkDeck(dir.filePath(QStringLiteral("deep.wml")));
    ASSERT_EQ(d.paragraphs.size(), 3000);
    // Paragraphs come out depth first, so the deepest one is last.
    EXPECT_EQ(d.paragraphs.last(), QStringLiteral("p3000"));
}

TEST_F(buildWmlSite, RebuildingRewritesOnlyTheDecksThatChanged)
{
    std::vector<Node> nodes {Page(0, QStringLiteral("Home"), QStringLiteral("welcome")),
        Page(1, QStringLiteral("One"), QStringLiteral("first")),
        Page(1, QStringLiteral("Two"), QStringLiteral("second"))};
    ASSERT_EQ(build(SiteText({}, nodes), QStringLiteral("r")), QStringLiteral("r"));
    // The zero-initialised stat makes a failed call return inode 0 after the expectation has
    // already failed.
    auto inode = [&](const char *file) {
        struct stat st
        {
        };
        EXPECT_EQ(::stat(dir.filePath(QLatin1String(file)).toLocal8Bit().constData(), &st), 0);
        return st.st_ino;
    };
    const auto one = inode("One.wml"), two = inode("Two.wml");
    nodes[2].text = QStringLiteral("second, changed");
    ASSERT_EQ(build(SiteText({}, nodes), QStringLiteral("r")), QStringLiteral("r"));
    // An unchanged deck is left untouched, not rewritten with equal bytes.
    EXPECT_EQ(inode("One.wml"), one); // the same file, untouched
    // A changed deck gets a new inode because a new file takes its name, rather than the old file
    // being overwritten in place.
    EXPECT_NE(inode("Two.wml"), two); // replaced through a new file
    EXPECT_EQ(
        checkDeck(dir.filePath(QStringLiteral("Two.wml"))).paragraphs, QStringList {QStringLiteral("second, changed")});
    // Still only r, One and Two: the replacement leaves no extra file.
    EXPECT_EQ(Files(folder()).size(), 3);
}

TEST_F(buildWmlSite, ADeckThatMayNotBeWrittenFailsTheBuildAndKeepsWhatStandsThere)
{
    // Many decks, written while the next ones are laid out: the last one
    // (after all others are handed over) may not be written. That fails the
    // whole build, and what stands under its name is neither replaced nor
    // followed.
    std::vector<Node> nodes {Page(0, QStringLiteral("Home"), QStringLiteral("welcome"))};
    // Two hundred child pages make enough decks that writing starts before layout ends; P200 comes
    // last.
    for (int i = 1; i <= 200; ++i)
        nodes.push_back(Page(1, QStringLiteral("P%1").arg(i), QStringLiteral("text %1").arg(i)));
    const QString site = SiteText({}, nodes);
    QTemporaryDir outside;
    const QString elsewhere = outside.filePath(QStringLiteral("elsewhere"));
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not ours");
    other.close();

    struct Case
    {
        const char *what;
        std::function<bool(const QString &path)> place; // puts something at path
        // An empty kept value skips the content check, for cases where the path holds no regular
        // file.
        QByteArray kept; // what the path still holds as a file; empty: not a file
    };
    const std::vector<Case> cases {
        {"read-only file",
            [](const QString &path) {
                QFile f(path);
                // The file is filled before its write bits are removed, so the write succeeds.
                return f.open(QIODevice::WriteOnly) && f.write("old") == 3
                    && f.setPermissions(QFile::ReadOwner | QFile::ReadGroup);
            },
            "old"},
        {"link to a file outside", [&](const QString &path) { return QFile::link(elsewhere, path); }, "not ours"},
        {"dangling link",
            [&](const QString &path) { return QFile::link(outside.filePath(QStringLiteral("missing")), path); }, {}},
        {"folder", [](const QString &path) { return QDir().mkdir(path); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("P200.wml"));
        // A case whose setup fails stops, since the build would not test what it names.
        ASSERT_TRUE(c.place(path));
        EXPECT_EQ(toolkit.buildWml(site, out.path(), QStringLiteral("m")), QString());
        if (!c.kept.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.kept);
        }
        // The dangling link's target must not be created by writing through the link.
        EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("missing"))));
        // No temporary file is left behind.
        for (const QString &name : QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
    }
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("not ours"));
}

TEST_F(buildWmlSite, AFailedRebuildReplacesNoDeck)
{
    std::vector<Node> nodes {Page(0, QStringLiteral("Home"), QStringLiteral("welcome"))};
    for (int i = 1; i <= 20; ++i)
        nodes.push_back(Page(1, QStringLiteral("P%1").arg(i), QStringLiteral("old text %1").arg(i)));
    ASSERT_EQ(build(SiteText({}, nodes), QStringLiteral("m")), QStringLiteral("m"));
    // Index 0 is the root, whose text stays; every page deck gets new text.
    for (size_t i = 1; i < nodes.size(); ++i)
        nodes[i].text = QStringLiteral("new text %1").arg(i);
    // The last deck may not be replaced: the build fails, and so the decks
    // before it keep their old text too.
    QFile last(dir.filePath(QStringLiteral("P20.wml")));
    // Only P20's deck is made read-only; P1 to P19 could still be replaced.
    ASSERT_TRUE(last.setPermissions(QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_EQ(build(SiteText({}, nodes), QStringLiteral("m")), QString());
    // P1 to P19 still hold their old text, so no replacement takes its name before the last deck
    // has been written.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(checkDeck(dir.filePath(QStringLiteral("P%1.wml").arg(i))).paragraphs,
            QStringList {QStringLiteral("old text %1").arg(i)});
    for (const QString &name : Files(folder()))
        EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
}
