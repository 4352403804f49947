// WapEmulator through the shared library: the HTML preview in its folder.
#include "pictures.h"
#include "support.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

using namespace test;

namespace {

// The tests join file names straight onto this path (Templates + "preview_code.js"), so it must
// end with a separator.
const QString Templates = QStringLiteral(TREVALIN_TEMPLATES_DIR);

// pictures: the folder the site's pictures are written into.
QString richSite(const QString &pictures, const Header &h = {})
{
    // The root's title holds tag-like text and its page text holds an ampersand, a line break,
    // tags and a dollar sign. The links are a web address with a query, a javascript: address and
    // a relative path leading out of the folder. Of the three images, the PNG is BMP bytes under a
    // .png name. The page "Secret" is hidden.
    return SiteText(h,
        {
            Page(0, QStringLiteral("<script>x</script>"), QStringLiteral("Tom & Jerry\n<b>not bold</b> $5")),
            Page(1, QStringLiteral("News")),
            Para(2, QStringLiteral("First & only")).format(1, 2, 1),
            internalLink(2, QStringLiteral("Home"), 0),
            Link(1, QStringLiteral("Web"), QStringLiteral("https://example.com/?a=1&b=\"2\"")),
            Link(1, QStringLiteral("Script"), QStringLiteral("javascript:alert(document.cookie)")),
            Link(1, QStringLiteral("Relative"), QStringLiteral("../../outside.html")),
            Image(1, writePicture(pictures, QStringLiteral("C:\\pics\\Icon.WBMP")), QStringLiteral("an icon")),
            Image(1, writePicture(pictures, QStringLiteral("photo.jpg")), QStringLiteral("a \"photo\"")),
            Image(1, WriteFile(pictures, QStringLiteral("diagram.png"), tinyBmp()), QStringLiteral("a diagram")),
            Page(1, QStringLiteral("Secret")).hide(),
        });
}

// One start tag as the reader met it, kept in document order.
struct Element
{
    QString name;
    QXmlStreamAttributes attributes;
};

// The page read as XML: its elements and its text.
struct HtmlPage
{
    // Every start element of the page, in order, with its attributes.
    std::vector<Element> elements;
    // All character data joined, with entities already resolved by the reader, so "&amp;" in the
    // file reads here as "&"; whitespace between tags is included.
    QString text;
    // The id of each element whose class is exactly "card", in document order; an element with
    // several classes is not counted.
    QStringList cards;
    // False when the reader stopped on an error; elements and text then hold only what came before
    // it.
    bool wellFormed = false;
};

// QXmlStreamReader parses the page, so the preview has to be well-formed XML and not just HTML a
// browser accepts.
HtmlPage readPage(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    HtmlPage p;
    // If the open failed, readAll gives nothing and the reader reports an error, so wellFormed
    // ends false.
    QXmlStreamReader x(f.readAll());
    // After an error atEnd is true, so the loop stops at the first fault.
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            p.elements.push_back({x.name().toString(), x.attributes()});
            if (x.attributes().value(QLatin1String("class")) == u"card")
                p.cards << x.attributes().value(QLatin1String("id")).toString();
        } else if (x.isCharacters()) {
            p.text += x.text();
        }
    }
    // Kept so callers can ASSERT on it; the EXPECT below only reports the reader's message.
    p.wellFormed = !x.hasError();
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return p;
}

} // namespace

// The name "my site.wme" gives "my_site.html": the extension is dropped and the blank becomes an
// underscore. The folder then holds exactly that page and the three template files, each a
// byte-for-byte copy of its template.
TEST(Preview, OnePageWithACardPerDeckLoadingOnlyFromItsFolder)
{
    Toolkit toolkit;
    QTemporaryDir dir, pictures;
    Header h;
    h.maxPageSize = QStringLiteral("400"); // the root page is split
    const QString name
        = toolkit.preview(richSite(pictures.path(), h), dir.path(), QStringLiteral("my site.wme"), Templates);
    ASSERT_EQ(name, QStringLiteral("my_site.html"));
    EXPECT_EQ(Files(dir.path()),
        (QStringList {QStringLiteral("my_site.html"), QStringLiteral("preview_code.js"),
            QStringLiteral("preview_phone.jpg"), QStringLiteral("preview_styles.css")}));
    for (const char *t : {"preview_code.js", "preview_phone.jpg", "preview_styles.css"}) {
        QFile a(dir.filePath(QLatin1String(t))), b(Templates + QLatin1String(t));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll()) << t;
    }

    // Everything below reads the written page as XML.
    const HtmlPage page = readPage(dir.filePath(name));
    ASSERT_TRUE(page.wellFormed);
    // At least three cards: two or more parts of the split root, and the "News" page.
    ASSERT_GE(page.cards.size(), 3); // the split root, "News"
    // The first card is the root's first part; its id is "d-" followed by the page file's base
    // name.
    EXPECT_EQ(page.cards.first(), QStringLiteral("d-my_site"));
    EXPECT_TRUE(page.cards.contains(QStringLiteral("d-News")));
    // Text is text: nothing of the site becomes markup.
    EXPECT_TRUE(page.text.contains(QLatin1String("<script>x</script>")));
    EXPECT_TRUE(page.text.contains(QLatin1String("<b>not bold</b> $5")));
    // A hidden page gets no card and none of its text.
    EXPECT_FALSE(page.text.contains(QLatin1String("Secret")));

    int scripts = 0;
    QStringList images;
    for (const Element &e : page.elements) {
        for (const QXmlStreamAttribute &a : e.attributes) {
            const QString attr = a.name().toString();
            const QString value = a.value().toString();
            // No attribute of any element may start with "on", so the page carries no inline event
            // handlers.
            EXPECT_FALSE(attr.startsWith(QLatin1String("on"))) << attr.toStdString();
            if (attr != u"src" && attr != u"href")
                continue;
            // A fragment reference has to name a card that exists in the page.
            if (value.startsWith(u'#')) {
                EXPECT_TRUE(page.cards.contains(value.mid(1))) << value.toStdString();
            } else if (e.attributes.value(QLatin1String("class")) == u"external") {
                // Opened in a new window when clicked; never loaded by the page.
                EXPECT_EQ(value, QStringLiteral("https://example.com/?a=1&b=\"2\""));
                EXPECT_EQ(e.attributes.value(QLatin1String("target")), u"_blank");
            } else {
                // Loaded by the page: a file of its own folder.
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z0-9_.-]+$")).match(value).hasMatch())
                    << value.toStdString();
                // Site images are collected and not checked for existence, since the conversion
                // that writes them does not run here. Template files must exist.
                if (e.name == u"img" && !value.startsWith(QLatin1String("preview_")))
                    images << value;
                else
                    EXPECT_TRUE(QFileInfo::exists(dir.filePath(value))) << value.toStdString();
            }
        }
        if (e.name == u"script") {
            ++scripts;
            EXPECT_EQ(e.attributes.value(QLatin1String("src")), u"preview_code.js");
        }
    }
    // Exactly one script element, and it loads the copied template.
    EXPECT_EQ(scripts, 1);
    // The images as the preview's conversion writes them (GIF mode); one it
    // does not produce shows its alternative text.
    EXPECT_EQ(images, (QStringList {QStringLiteral("icon.gif"), QStringLiteral("photo.jpg")}));
    EXPECT_TRUE(page.text.contains(QLatin1String("a diagram")));
    // Addresses that are not web or mail addresses are not links.
    EXPECT_TRUE(page.text.contains(QLatin1String("Script")));
    // The raw bytes are read again because the XML reader resolves entities and would hide how the
    // attributes are spelled in the file.
    const QByteArray raw = [&] {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_FALSE(raw.contains("href=\"javascript:"));
    EXPECT_FALSE(raw.contains("href=\"../"));
    // --nonet keeps xmllint from fetching anything; --noout with exit code 0 means the file parsed
    // without error.
    const ToolRun lint = runTool(
        QStringLiteral("xmllint"), {QStringLiteral("--nonet"), QStringLiteral("--noout"), dir.filePath(name)});
    EXPECT_EQ(lint.code, 0) << lint.err.toStdString();
}

// Skipped where node is absent. For each navigation kind, a harness runs the copied script against
// the page and must print only "ok".
TEST(Preview, ScriptShowsOneCardAndFollowsLinksAndMenus)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        GTEST_SKIP() << "node is not installed";
    Toolkit toolkit;
    QTemporaryDir pictures;
    // 400 bytes splits the root, so the script has parts to move between, by links in one run and
    // by menus in the other.
    for (int cut : {2, 1}) { // "Links", "Select menu"
        QTemporaryDir dir;
        Header h;
        h.maxPageSize = QStringLiteral("400");
        h.cutType = cut;
        const QString name
            = toolkit.preview(richSite(pictures.path(), h), dir.path(), QStringLiteral("MainMenu"), Templates);
        // A name with no extension and no blank is kept as it is.
        ASSERT_EQ(name, QStringLiteral("MainMenu.html"));
        const ToolRun run = runTool(node,
            {dataPath("preview_harness.js"), dir.filePath(QStringLiteral("preview_code.js")), dir.filePath(name)});
        EXPECT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(run.out.trimmed(), QByteArray("ok"));
    }
}

// The picture names hold characters that matter in URLs: "#", "?", "%", "&", ";", blanks and
// non-ASCII letters. Every reference a deck or the preview writes must still resolve, under a
// browser's rules, to the file the conversion makes.
TEST(Preview, ImageAndDeckReferencesResolveToTheirFilesUnderTheBrowsersUrlRules)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        GTEST_SKIP() << "node is not installed";
    // Each expected name is the title without its directory and in lower case. In WBMP mode it
    // ends in .wbmp; in GIF mode a .jpg stays .jpg and other kinds end in .gif. The last case must
    // stay "%41%2e%2e" literally, so a reference must not be decoded one time too many.
    struct Case
    {
        const char *title; // the picture's file name
        const char *wbmp, *gif; // the files the conversion writes, by mode
    } cases[] = {
        {"C:\\pics\\My Pic#1?.gif", "my pic#1?.wbmp", "my pic#1?.gif"},
        {"100% Sure.jpg", "100% sure.wbmp", "100% sure.jpg"},
        {"Zając Żółw.bmp", "zając żółw.wbmp", "zając żółw.gif"},
        {"two  blanks.wbmp", "two  blanks.wbmp", "two  blanks.gif"},
        {"a&b;c=d+e$'.gif", "a&b;c=d+e$'.wbmp", "a&b;c=d+e$'.gif"},
        {"%41%2e%2E.jpg", "%41%2e%2e.wbmp", "%41%2e%2e.jpg"},
    };
    QTemporaryDir pictures;
    std::vector<Node> nodes {Page(0, QStringLiteral("Pictures"))};
    for (const Case &c : cases)
        nodes.push_back(Image(1, writePicture(pictures.path(), QString::fromUtf8(c.title)), QStringLiteral("picture")));
    nodes.push_back(Page(1, QStringLiteral("Next page")));
    nodes.push_back(internalLink(2, QStringLiteral("Back"), 0));
    Header h;
    // 450 bytes splits the page, so the "Next page" and "Back" links land in different parts and
    // deck-to-deck references are also resolved.
    h.maxPageSize = QStringLiteral("450"); // split: "Next" and "Back" between the parts
    const QString site = SiteText(h, nodes);

    // What a browser's resolution of every reference of a page gives.
    auto resolved = [&](const QString &page) {
        // resolve_refs.js prints one line per reference, ending in " -> " and either the resolved
        // file or "MISSING"; section(-1) keeps what follows the last arrow.
        const ToolRun run = runTool(node, {dataPath("resolve_refs.js"), page});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        QStringList files;
        for (const QString &line : QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts)) {
            EXPECT_FALSE(line.contains(QLatin1String("-> MISSING")))
                << page.toStdString() << ": " << line.toStdString();
            files << line.section(QLatin1String(" -> "), -1);
        }
        return files;
    };
    // Empty files under the conversion's names let the resolver find them. Only the naming is
    // tested, not the pictures. An ASSERT failing here returns from the lambda only.
    auto makeFiles = [](const QString &folder, const QStringList &names) {
        for (const QString &n : names) {
            QFile f(QDir(folder).filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << n.toStdString();
        }
    };

    Toolkit toolkit;
    {
        QTemporaryDir dir;
        QStringList images;
        for (const Case &c : cases)
            images << QString::fromUtf8(c.wbmp);
        makeFiles(dir.path(), images);
        // WBMP mode, the default for buildWml here.
        ASSERT_EQ(toolkit.buildWml(site, dir.path(), QStringLiteral("pictures")), QStringLiteral("pictures"));
        QStringList seen;
        // Every reference of every deck written into the folder is resolved.
        for (const QString &deck : QDir(dir.path()).entryList({QStringLiteral("*.wml")}, QDir::Files))
            seen << resolved(dir.filePath(deck));
        for (const QString &image : images)
            EXPECT_TRUE(seen.contains(image)) << image.toStdString();
        // The root's second part is "pictures-2.wml"; the page "Next page" is written as
        // "Next_page.wml".
        EXPECT_TRUE(seen.contains(QStringLiteral("pictures-2.wml")));
        EXPECT_TRUE(seen.contains(QStringLiteral("Next_page.wml")));
    }
    {
        QTemporaryDir dir;
        QStringList images;
        for (const Case &c : cases)
            images << QString::fromUtf8(c.gif);
        makeFiles(dir.path(), images);
        const QString name = toolkit.preview(site, dir.path(), QStringLiteral("pictures"), Templates);
        ASSERT_EQ(name, QStringLiteral("pictures.html"));
        // The list is not deduplicated, so equality below also means each image and each template
        // is referenced exactly once.
        QStringList seen = resolved(dir.filePath(name));
        // Both lists are sorted because the order of references in the page does not matter.
        seen.sort();
        images << QStringLiteral("preview_code.js") << QStringLiteral("preview_phone.jpg")
               << QStringLiteral("preview_styles.css");
        images.sort();
        EXPECT_EQ(seen, images);
    }
}

// A deck, in the WML and in the preview, names an image's file only when
// the conversion will make that file; for a picture the conversion refuses
// it shows the alternative text instead, as for a kind it does not take.
TEST(Images, AFileIsNamedOnlyWhenTheConversionWillMakeIt)
{
    QTemporaryDir pictures;
    const QByteArray jpeg = tinyJpeg();
    const QByteArray garbage = QByteArray("not a picture at all ").repeated(4);
    // Written puts the case's bytes in the file, Missing writes nothing, and Folder makes a
    // directory under the picture's name.
    enum Source { Written, Missing, Folder };
    struct Case
    {
        const char *name;
        Source source;
        QByteArray bytes;
        const char *wbmp, *gif; // the file named by mode; empty: the alternative text shown
    } cases[] = {
        {"Photo.jpg", Written, jpeg, "photo.wbmp", "photo.jpg"},
        {"Logo.gif", Written, TinyGif(), "logo.wbmp", "logo.gif"},
        {"Map.bmp", Written, tinyBmp(), "map.wbmp", "map.gif"},
        {"Icon.wbmp", Written, tinyWbmp(), "icon.wbmp", "icon.gif"},
        {"missing.jpg", Missing, {}, "", ""},
        {"missing.wbmp", Missing, {}, "", ""},
        {"a folder.gif", Folder, {}, "", ""},
        // A JPEG in no colour space that can be made grey: not decoded, but
        // the preview copies it as it is.
        {"Two inks.jpg", Written, tinyJpeg(2), "", "two inks.jpg"},
        {"damaged.jpg", Written, garbage, "", "damaged.jpg"},
        {"damaged.gif", Written, garbage, "", "damaged.gif"},
        {"damaged.bmp", Written, garbage, "", ""},
        // No rows; in WBMP mode the fourth picture whose output is
        // "damaged.wbmp", so named apart from the three before it.
        {"damaged.wbmp", Written, QByteArray("\x00\x00\x10\x10", 4), "damaged_4.wbmp", ""},
        {"cut.jpg", Written, jpeg.left(jpeg.size() / 2), "", "cut.jpg"},
        {"cut.bmp", Written, tinyBmp().left(56), "", ""},
        {"picture.png", Written, tinyBmp(), "", ""},
        {"picture.jpeg", Written, jpeg, "", ""},
        {"picture", Written, tinyBmp(), "", ""},
    };
    // Every image sits on one page, each with its own alternative text, so the results can be told
    // apart.
    std::vector<Node> nodes {Page(0, QStringLiteral("Pictures"))};
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        if (c.source == Written) {
            WriteFile(pictures.path(), name, c.bytes);
        } else if (c.source == Folder) {
            ASSERT_TRUE(QDir(pictures.path()).mkpath(name));
        }
        // "(" + file name + ")" is unique per case, and it is the key both for which file was
        // named and for whether the text was shown.
        nodes.push_back(Image(1, QDir(pictures.path()).filePath(name), u'(' + name + u')'));
    }
    // Sources are percent-encoded in the markup, so a blank reads as "%20"; decoding gives the
    // plain file name that the cases list.
    const auto decoded = [](const QString &src) { return QUrl::fromPercentEncoding(src.toUtf8()); };
    // The file each image named, by its alternative text ("(" its file name
    // ")"), and the text the page shows.
    using namedChild = std::map<QString, QString>;
    // For each case, the named file must match that mode's expected name, or be absent when that
    // name is empty. The alternative text must show exactly when no file is named.
    const auto expect = [&](const namedChild &named, const QString &shown, bool toWbmp) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (toWbmp ? " WBMP mode" : " GIF mode"));
            const QString alt = u'(' + QString::fromUtf8(c.name) + u')';
            const QString file = QString::fromUtf8(toWbmp ? c.wbmp : c.gif);
            EXPECT_EQ(named.count(alt) ? named.at(alt) : QString(), file);
            EXPECT_EQ(shown.contains(alt), file.isEmpty());
        }
    };

    Toolkit toolkit;
    // flags 1 is WBMP mode and 0 is GIF mode, matching the toWbmp argument passed to expect below.
    for (int flags : {1, 0}) {
        QTemporaryDir out;
        Header h;
        h.flags = flags;
        ASSERT_EQ(toolkit.buildWml(SiteText(h, nodes), out.path(), QStringLiteral("p")), QStringLiteral("p"));
        namedChild named;
        QString shown;
        // The images of a deck are (source, alternative text) pairs; the alternative text maps
        // back to the case.
        for (const auto &[deck, d] : checkDecks(out.path())) {
            for (const auto &[src, alt] : d.images)
                named[alt] = decoded(src);
            shown += d.paragraphs.join(u'\n');
        }
        expect(named, shown, flags == 1);
        // The toolkit writes no picture: that is the conversion's work.
        EXPECT_TRUE(QDir(out.path()).entryList({QStringLiteral("*.wbmp"), QStringLiteral("*.gif")}).isEmpty());
    }
    // The preview's conversion is always in GIF mode.
    QTemporaryDir out;
    const QString page = toolkit.preview(SiteText({}, nodes), out.path(), QStringLiteral("p"), Templates);
    ASSERT_EQ(page, QStringLiteral("p.html"));
    const HtmlPage html = readPage(out.filePath(page));
    namedChild named;
    // Template images such as the phone picture start with "preview_" and are not site pictures.
    for (const Element &e : html.elements)
        if (e.name == u"img" && !e.attributes.value(QLatin1String("src")).startsWith(QLatin1String("preview_")))
            named[e.attributes.value(QLatin1String("alt")).toString()]
                = decoded(e.attributes.value(QLatin1String("src")).toString());
    // GIF mode, whatever the header's flags.
    expect(named, html.text, false);
}

// ".wme" is dropped, and so is any directory part, including "../". An empty name, or "...", falls
// back to the root's title with its blank turned into an underscore.
TEST(Preview, NamesFoldersAndFailures)
{
    Toolkit toolkit;
    const QString site = SiteText({}, {Page(0, QStringLiteral("Main Menu"), QStringLiteral("hello"))});
    struct Case
    {
        const char *pageName;
        const char *file;
    } cases[] = {
        {"MainMenu", "MainMenu.html"},
        {"shop.wme", "shop.html"},
        {"../../up/shop.wme", "shop.html"},
        {"", "Main_Menu.html"}, // no name: the root's title
        {"...", "Main_Menu.html"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        EXPECT_EQ(toolkit.preview(site, dir.path(), QLatin1String(c.pageName), Templates), QLatin1String(c.file))
            << c.pageName;
        // The returned name is a file that really exists in the folder.
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QLatin1String(c.file))));
    }

    // Templates already in the preview folder (the program copies them at
    // start-up) and a templates folder without them: the page is written.
    QTemporaryDir same;
    for (const char *t : {"preview_code.js", "preview_phone.jpg", "preview_styles.css"})
        ASSERT_TRUE(QFile::copy(Templates + QLatin1String(t), same.filePath(QLatin1String(t))));
    // The templates folder is the output folder itself, so each template would be copied onto
    // itself; the page is still written.
    EXPECT_EQ(toolkit.preview(site, same.path(), QStringLiteral("p"), same.path() + u'/'), QStringLiteral("p.html"));
    QTemporaryDir none;
    // Missing templates do not stop the page, and no template files appear beside it.
    EXPECT_EQ(toolkit.preview(site, none.path(), QStringLiteral("p"), QStringLiteral("/nonexistent/")),
        QStringLiteral("p.html"));
    EXPECT_EQ(Files(none.path()), QStringList {QStringLiteral("p.html")});

    // No folder to write in, or no site: an empty result.
    QTemporaryDir scratch;
    // "plain" is a file, so the folder "plain/x" cannot be made under it.
    QFile plain(scratch.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(
        toolkit.preview(site, scratch.filePath(QStringLiteral("plain/x")), QStringLiteral("p"), Templates), QString());
    // An empty site text also gives an empty name.
    EXPECT_EQ(toolkit.preview(QString(), scratch.path(), QStringLiteral("p"), Templates), QString());
}
