// "Create WML files..." and "HTML Preview" through the window's commands: a
// site made in the editors is built into a folder (decks checked against the
// WML 1.1 document type, converted images read back by netpbm) and previewed
// in "Emulator", whose main page the browser is asked to open.
#include "imageconv.h"
#include "mainwindow_fixture.h"
#include "pagesize.h"
#include "support.h"
#include "wbmp.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <sys/stat.h>

using namespace window_test;
using namespace sitetree_test;

namespace {

// Width and height of a PBM as netpbm writes it ("P4", blanks, comments).
QSize pbmSize(const QByteArray &pbm)
{
    QList<QByteArray> fields;
    qsizetype i = 0;
    while (fields.size() < 3 && i < pbm.size()) {
        if (pbm[i] == '#') {
            while (i < pbm.size() && pbm[i] != '\n')
                ++i;
        } else if (QChar::isSpace(uchar(pbm[i]))) {
            ++i;
        } else {
            const qsizetype start = i;
            while (i < pbm.size() && !QChar::isSpace(uchar(pbm[i])))
                ++i;
            fields << pbm.mid(start, i - start);
        }
    }
    if (fields.size() < 3 || fields[0] != "P4")
        return {};
    return QSize(fields[1].toInt(), fields[2].toInt());
}

class WmlOutput : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The program's templates, as the build puts them beside it.
        ASSERT_TRUE(QDir().mkpath(appDir + QStringLiteral("Templates")));
        for (const QString &name : QDir(QStringLiteral(VARNELO_TEST_TEMPLATES)).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QStringLiteral(VARNELO_TEST_TEMPLATES) + name, appDir + "Templates/" + name));
        ASSERT_TRUE(QDir().mkpath(file("pictures")));
        start();
        w->resize(700, 480);
        w->show();
    }

    QLineEdit *edit(const char *frame, const char *name) const { return Part<QLineEdit>(w, frame, name); }
    void trigger(const char *action) const { Child<QAction>(w, action)->trigger(); }
    void click(const char *frame, const char *name) const
    {
        QWidget *b = Part<QWidget>(w, frame, name);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    void clickFormat(const char *name) const
    {
        QWidget *b = Part<QWidget>(w, "ToolBar2", name);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    void typeText(const char *frame, const QString &text) const
    {
        auto *memo = Part<QTextEdit>(w, frame, "Memo1");
        memo->selectAll();
        QTest::keyClicks(memo, text);
    }
    void typeTitle(const char *frame, const QString &text) const
    {
        QLineEdit *title = edit(frame, "Edit1");
        title->selectAll();
        QTest::keyClicks(title, text);
    }
    // A picture of a size in the pictures folder, by its extension's format.
    QString picture(const char *name, QSize size) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, x % size.height(), qRgb(0, 0, 0));
        const QString path = file("pictures/") + QLatin1String(name);
        EXPECT_TRUE(image.save(path)) << name;
        return path;
    }

    // Home: text; News (bold, centred paragraph); Secret (hidden, with a
    // paragraph); an external link; an internal link to News; a JPEG and a
    // BMP image. Made with the window's commands and editors.
    void makeSite()
    {
        typeTitle("frPage1", QStringLiteral("Home"));
        typeText("frPage1", QStringLiteral("Welcome & hello, 5 $"));
        QTreeWidgetItem *home = w->currentNode();

        trigger("AddSubNode");
        typeTitle("frPage1", QStringLiteral("News"));
        typeText("frPage1", QStringLiteral("Latest"));
        trigger("AddParagraph1");
        typeText("frParagraph1", QStringLiteral("Big story"));
        clickFormat("ToolButton8");
        clickFormat("ToolButton13");

        Tree(w)->setCurrentItem(home);
        trigger("AddSubNode");
        typeTitle("frPage1", QStringLiteral("Secret"));
        typeText("frPage1", QStringLiteral("classified"));
        Child<QCheckBox>(w, "CheckBoxExclude")->setChecked(true);
        trigger("AddParagraph1");
        typeText("frParagraph1", QStringLiteral("classified paragraph"));

        Tree(w)->setCurrentItem(home);
        trigger("AddLink3");
        typeTitle("frLink1", QStringLiteral("Pindrel"));
        auto *address = edit("frLink1", "Edit2");
        address->selectAll();
        QTest::keyClicks(address, QStringLiteral("http://example.org/?a=1&b=2"));

        Tree(w)->setCurrentItem(home);
        trigger("AddLink3");
        click("frLink1", "CheckBox1");
        auto *pages = Part<QTreeWidget>(w, "frLink1", "TreeView1");
        QTreeWidgetItem *news = Node(pages, QStringLiteral("News"));
        EXPECT_NE(news, nullptr);
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(news).center());

        for (const auto &[name, size, alt] :
            {std::tuple {"Photo.jpg", QSize(24, 16), "A photo"}, std::tuple {"map.bmp", QSize(40, 12), "The map"}}) {
            Tree(w)->setCurrentItem(home);
            trigger("AddImage2");
            desk.openAnswers = {picture(name, size)};
            click("frImage1", "Button1");
            auto *altText = edit("frImage1", "Edit2");
            QTest::keyClicks(altText, QLatin1String(alt));
        }
        Tree(w)->setCurrentItem(home);
        EXPECT_EQ(Shape(Tree(w)),
            QStringLiteral("Home[News[Big story ... ] Secret[classified ... ] Pindrel News "
                           "Photo.jpg map.bmp]"));
    }
};

// ---- Create WML files ------------------------------------------------------------

TEST_F(WmlOutput, ASiteMadeInTheEditorsIsBuiltIntoTheChosenFolder)
{
    makeSite();
    const QString out = file("out");
    ASSERT_TRUE(QDir().mkpath(out));
    desk.outputAnswers = {out + QStringLiteral("/site.wml")};
    const bool saved = w->isSaved();

    trigger("CreateWMLfiles1");

    ASSERT_EQ(desk.outputs.size(), 1u);
    EXPECT_EQ(desk.outputs[0].caption, QStringLiteral("Select output folder"));
    EXPECT_EQ(desk.outputs[0].filter, QStringLiteral("WML files (*.wml)"));
    EXPECT_EQ(desk.outputs[0].fileName, QStringLiteral("Home")); // the root's caption: no project file yet
    EXPECT_EQ(w->statusText(), QStringLiteral("Done. Main page name is \"site\""));
    EXPECT_EQ(w->isSaved(), saved);

    // The decks, valid WML 1.1; the main one named as chosen.
    const std::map<QString, test::Deck> decks = test::checkDecks(out);
    ASSERT_GE(decks.size(), 2u);
    ASSERT_TRUE(decks.count(QStringLiteral("site.wml")));
    QStringList images, texts;
    std::vector<QString> links;
    for (const auto &[name, d] : decks) {
        for (const auto &[src, alt] : d.images)
            images << src;
        for (const auto &[href, text] : d.links)
            links.push_back(href);
        texts << test::Shown(d.paragraphs.join(u' ')) << d.title;
        // The hidden page has no deck.
        EXPECT_FALSE(name.contains(QStringLiteral("ecret"), Qt::CaseInsensitive)) << name.toStdString();
    }
    const QString text = texts.join(u' ');
    // Both kinds of links: every link inside the site leads to a deck that
    // was written.
    EXPECT_NE(std::find(links.begin(), links.end(), QStringLiteral("http://example.org/?a=1&b=2")), links.end());
    int internal = 0;
    for (const QString &href : links) {
        if (href.startsWith(QLatin1String("http:")))
            continue;
        ++internal;
        EXPECT_TRUE(decks.count(href.section(u'#', 0, 0))) << href.toStdString();
    }
    EXPECT_GE(internal, 2); // the page link to News and the internal link
    // The bold, centred paragraph.
    bool formatted = false;
    for (const auto &[name, d] : decks)
        formatted |= d.utf8.contains(QStringLiteral("<p align=\"center\"><b>Big story</b>"));
    EXPECT_TRUE(formatted);
    EXPECT_TRUE(text.contains(QStringLiteral("Welcome & hello, 5 $")));
    // The hidden page and what is in it are left out.
    EXPECT_FALSE(text.contains(QStringLiteral("Secret")));
    EXPECT_FALSE(text.contains(QStringLiteral("classified")));

    // The decks name the converted images, which are there and read by
    // netpbm with the size of their sources.
    images.sort();
    EXPECT_EQ(images, QStringList({QStringLiteral("map.wbmp"), QStringLiteral("photo.wbmp")}));
    struct Image
    {
        const char *name;
        QSize size;
    };
    for (const Image &i : {Image {"photo.wbmp", QSize(24, 16)}, Image {"map.wbmp", QSize(40, 12)}}) {
        const QString path = out + u'/' + QLatin1String(i.name);
        ASSERT_TRUE(QFileInfo::exists(path)) << i.name;
        const test::ToolRun pbm = test::runTool(QStringLiteral("wbmptopbm"), {path});
        EXPECT_EQ(pbm.code, 0) << i.name << ": " << pbm.err.toStdString();
        EXPECT_EQ(pbmSize(pbm.out), i.size) << i.name;
    }
    // Nothing else was written there.
    QStringList expected = {QStringLiteral("map.wbmp"), QStringLiteral("photo.wbmp")};
    for (const auto &[name, d] : decks)
        expected << name;
    expected.sort();
    EXPECT_EQ(test::Files(out), expected);
}

TEST_F(WmlOutput, WithoutWbmpConversionTheImagesGoAsGif)
{
    makeSite();
    WmlSettingsPart<QCheckBox>(w, "CheckBox3")->setChecked(false);
    const QString out = file("gif");
    ASSERT_TRUE(QDir().mkpath(out));
    desk.outputAnswers = {out + QStringLiteral("/index")};
    trigger("CreateWMLfiles1");
    EXPECT_EQ(w->statusText(), QStringLiteral("Done. Main page name is \"index\""));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/index.wml")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/map.gif")));
    EXPECT_EQ(ReadAll(out + QStringLiteral("/photo.jpg")), ReadAll(file("pictures/Photo.jpg")));
    EXPECT_TRUE(ReadAll(out + QStringLiteral("/index.wml")).contains("src=\"photo.jpg\""));
}

// Pictures the conversion cannot make a file of are named in the messages
// of "Create WML files..." and of "HTML Preview" alike; their pages show the
// alternative text and name no file.
TEST_F(WmlOutput, ImagesThatFailAreNamedAndTheOthersStillConverted)
{
    makeSite();
    ASSERT_TRUE(WriteAll(file("pictures/Broken.bmp"), "BM not a bitmap at all"));
    for (const QString &path : {file("pictures/gone.jpg"), file("pictures/Broken.bmp")}) {
        Tree(w)->setCurrentItem(Tree(w)->topLevelItem(0));
        trigger("AddImage2");
        typeTitle("frImage1", path);
        QTest::keyClicks(edit("frImage1", "Edit2"), QStringLiteral("Instead of ") + QFileInfo(path).fileName());
    }
    const QString out = file("out");
    ASSERT_TRUE(QDir().mkpath(out));
    desk.outputAnswers = {out + QStringLiteral("/site.wml")};
    trigger("CreateWMLfiles1");
    EXPECT_EQ(w->statusText(),
        QStringLiteral("Done. Main page name is \"site\". Images not converted: gone.jpg, Broken.bmp"));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/photo.wbmp")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/map.wbmp")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/broken.wbmp")));
    EXPECT_TRUE(desk.messages.empty());
    QStringList images, shown;
    for (const auto &[name, d] : test::checkDecks(out)) {
        for (const auto &[src, alt] : d.images)
            images << src;
        shown << d.paragraphs;
    }
    images.sort();
    EXPECT_EQ(images, QStringList({QStringLiteral("map.wbmp"), QStringLiteral("photo.wbmp")}));
    EXPECT_TRUE(shown.contains(QStringLiteral("Instead of gone.jpg")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Instead of Broken.bmp")));

    trigger("Rebuild");
    EXPECT_EQ(w->statusText(), QStringLiteral("Done. Images not converted: gone.jpg, Broken.bmp"));
    const QString emulator = appDir + QStringLiteral("Emulator/");
    EXPECT_TRUE(QFileInfo::exists(emulator + QStringLiteral("map.gif")));
    EXPECT_FALSE(QFileInfo::exists(emulator + QStringLiteral("broken.gif")));
    const QByteArray page = ReadAll(emulator + w->previewPage());
    EXPECT_TRUE(page.contains("src=\"photo.jpg\""));
    EXPECT_TRUE(page.contains("src=\"map.gif\""));
    EXPECT_FALSE(page.contains("gone.jpg\"")); // neither a source nor an alt attribute
    EXPECT_FALSE(page.contains("broken.gif"));
    EXPECT_TRUE(page.contains("<span class=\"alt\">Instead of gone.jpg</span>"));
    EXPECT_TRUE(page.contains("<span class=\"alt\">Instead of Broken.bmp</span>"));
    EXPECT_TRUE(desk.messages.empty());
}

TEST_F(WmlOutput, APageSizeBelowTheSmallestIsRaisedAndSaidOnce)
{
    struct Case
    {
        const char *size;
        int encoding;
        int used; // 0: as asked
    };
    const int smallest = trevalin::smallestPageSize(0);
    const Case cases[] = {
        {"100", 0, smallest},
        {" 100 ", 3, trevalin::smallestPageSize(3)}, // UCS-2 takes two bytes a character
        {"1397", 0, 0},
        {"abc", 0, 0}, // no number: the default size
        {"-5", 0, 0},
        {"", 0, 0},
    };
    ASSERT_GT(smallest, 100);
    const QString out = file("sizes");
    ASSERT_TRUE(QDir().mkpath(out));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        WmlSettingsPart<QLineEdit>(w, "Edit2")->setText(QLatin1String(c.size));
        WmlSettingsPart<QComboBox>(w, "ComboBox2")->setCurrentIndex(c.encoding);
        desk.outputAnswers = {out + QStringLiteral("/site.wml")};
        trigger("CreateWMLfiles1");
        const QString done = QStringLiteral("Done. Main page name is \"site\"");
        if (c.used == 0) {
            EXPECT_EQ(w->statusText(), done);
        } else {
            EXPECT_EQ(w->statusText(),
                done
                    + QStringLiteral(". Max page size raised from %1 to %2 bytes, the smallest usable")
                          .arg(QString::fromLatin1(c.size).trimmed())
                          .arg(c.used));
        }
    }
}

// A link whose address alone is larger than the page size cannot keep to
// it: the build says so in the status line, naming the link, and its deck
// holds the address with the title cut, not the whole title as well.
TEST_F(WmlOutput, AnAddressLargerThanThePageIsSaidAndItsTitleCut)
{
    struct Case
    {
        const char *name;
        int addressSize;
        bool hidden;
        const char *size; // "Max page size"
        bool said;
    };
    const Case cases[] = {
        {"larger than the page", 50000, false, "1397", true},
        {"larger than a small page", 3000, false, "1000", true},
        {"within the page", 1000, false, "1397", false},
        {"hidden", 50000, true, "1397", false},
    };
    const QString title = QStringLiteral("Huge ") + QString(70000, u't');
    const QString out = file("large");
    ASSERT_TRUE(QDir().mkpath(out));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w->setSaved(true);
        w->newSite();
        WmlSettingsPart<QLineEdit>(w, "Edit2")->setText(QLatin1String(c.size));
        trigger("AddLink3");
        edit("frLink1", "Edit1")->setText(title);
        const QString address = QStringLiteral("http://example.com/") + QString(c.addressSize - 19, u'a');
        edit("frLink1", "Edit2")->setText(address);
        Child<QCheckBox>(w, "CheckBoxExclude")->setChecked(c.hidden);
        desk.outputAnswers = {out + QStringLiteral("/site.wml")};
        trigger("CreateWMLfiles1");
        const QString done = QStringLiteral("Done. Main page name is \"site\"");
        if (!c.said) {
            EXPECT_EQ(w->statusText(), done);
            continue;
        }
        const QString caption = w->currentNode()->text(0);
        EXPECT_EQ(w->statusText(),
            done
                + QStringLiteral(". Link address larger than the max page size of %1 bytes: ")
                      .arg(QLatin1String(c.size))
                + caption);
        qint64 largest = 0;
        for (QDirIterator it(out, {QStringLiteral("*.wml")}, QDir::Files); it.hasNext();)
            largest = std::max(largest, QFileInfo(it.next()).size());
        EXPECT_GT(largest, c.addressSize);
        EXPECT_LT(largest, c.addressSize + 1000);
        QDir(out).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out));
    }
}

TEST_F(WmlOutput, TheDialogProposesTheProjectFileAsWml)
{
    struct Case
    {
        QString project;
        QString proposed;
    };
    const QString d = file("projects");
    const Case cases[] = {
        {QString(), QStringLiteral("MainMenu")},
        {d + "/site.wme", d + "/site.wml"},
        {d + "/Site.WmE", d + "/Site.wml"},
        // Only the extension: a ".wme" in a folder's name stays.
        {d + "/old.wme/site.wme", d + "/old.wme/site.wml"},
        {d + "/x.wme.d/site.txt", d + "/x.wme.d/site.txt"},
        {d + "/noextension", d + "/noextension"},
    };
    EXPECT_TRUE(Child<QAction>(w, "CreateWMLfiles1")->isEnabled());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.project.toStdString());
        w->setProjectFile(c.project);
        desk.outputs.clear();
        w->setStatusText(QStringLiteral("before"));
        trigger("CreateWMLfiles1"); // cancelled: nothing happens
        ASSERT_EQ(desk.outputs.size(), 1u);
        EXPECT_EQ(desk.outputs[0].fileName, c.proposed);
        EXPECT_EQ(w->statusText(), QStringLiteral("before"));
    }
    EXPECT_TRUE(test::Files(d).isEmpty());
}

TEST_F(WmlOutput, TheMainPageIsTheChosenNameWithoutItsExtension)
{
    const QString out = file("names");
    ASSERT_TRUE(QDir().mkpath(out));
    struct Case
    {
        const char *chosen;
        const char *main;
    };
    // The toolkit makes deck names of letters, digits and "_" only.
    for (const Case &c : {Case {"index.wml", "index"}, Case {"home", "home"}, Case {"two.dots.wml", "two_dots"}}) {
        desk.outputAnswers = {out + u'/' + QLatin1String(c.chosen)};
        trigger("CreateWMLfiles1");
        EXPECT_EQ(w->statusText(), QStringLiteral("Done. Main page name is \"%1\"").arg(QLatin1String(c.main)));
    }
    w->buildWML(QString(), QStringLiteral("x.wml"));
    EXPECT_EQ(w->statusText(), QStringLiteral("Error: Destination folder must be specified"));
}

TEST_F(WmlOutput, AFolderThatCannotBeWrittenIsReportedAndNothingIsWritten)
{
    makeSite();
    const QString readOnly = file("readonly");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
    const QString plainFile = file("plain");
    ASSERT_TRUE(WriteAll(plainFile, "not a folder"));
    const QStringList around = test::Files(dir.path());

    for (const QString &folder : {readOnly, plainFile, file("missing")}) {
        SCOPED_TRACE(folder.toStdString());
        desk.outputAnswers = {folder + QStringLiteral("/site.wml")};
        trigger("CreateWMLfiles1");
        EXPECT_EQ(w->statusText(), QStringLiteral("Error: Cannot write to destination folder ") + folder);
    }
    EXPECT_TRUE(test::Files(readOnly).isEmpty());
    EXPECT_EQ(ReadAll(plainFile), QByteArray("not a folder"));
    EXPECT_FALSE(QFileInfo::exists(file("missing")));
    EXPECT_EQ(test::Files(dir.path()), around);
    EXPECT_EQ(test::Files(appDir),
        QStringList({QStringLiteral("Emulator"), QStringLiteral("Temp"), QStringLiteral("Templates"),
            QStringLiteral("varnelo.cfg")}));
    ::chmod(QFile::encodeName(readOnly).constData(), 0755);
}

TEST_F(WmlOutput, AFailedBuildConvertsNoImages)
{
    makeSite();
    const QString out = file("locked");
    ASSERT_TRUE(QDir().mkpath(out));
    // The main deck may not be replaced: the toolkit fails.
    ASSERT_TRUE(WriteAll(out + QStringLiteral("/site.wml"), "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(out + QStringLiteral("/site.wml")).constData(), 0444), 0);
    desk.outputAnswers = {out + QStringLiteral("/site.wml")};
    trigger("CreateWMLfiles1");
    EXPECT_EQ(w->statusText(), QStringLiteral("Error building WML"));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/photo.wbmp")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/map.wbmp")));
    EXPECT_EQ(ReadAll(out + QStringLiteral("/site.wml")), QByteArray("old"));
}

// ---- HTML Preview ----------------------------------------------------------------

TEST_F(WmlOutput, ThePreviewIsWrittenIntoEmulatorAndOpenedInTheBrowser)
{
    makeSite();
    const QString emulator = appDir + QStringLiteral("Emulator/");
    ASSERT_FALSE(w->isSaved());

    // The tool button, on a modified site: it stays modified.
    auto *button = Child<QToolButton>(w, "ToolButton24");
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(w->statusText(), QStringLiteral("Done."));
    EXPECT_FALSE(w->isSaved());
    EXPECT_EQ(w->previewPage(), QStringLiteral("Home.html"));
    ASSERT_EQ(desk.urls.size(), 1u);
    EXPECT_EQ(desk.urls[0], QUrl::fromLocalFile(emulator + QStringLiteral("Home.html")));
    const QByteArray page = ReadAll(emulator + QStringLiteral("Home.html"));
    EXPECT_TRUE(page.contains("Big story"));
    EXPECT_FALSE(page.contains("classified"));
    // The images as the preview shows them: GIF, a JPEG as it is.
    EXPECT_TRUE(page.contains("photo.jpg"));
    EXPECT_TRUE(page.contains("map.gif"));
    EXPECT_EQ(ReadAll(emulator + QStringLiteral("photo.jpg")), ReadAll(file("pictures/Photo.jpg")));
    QImage gif;
    EXPECT_TRUE(gif.load(emulator + QStringLiteral("map.gif")));
    EXPECT_EQ(gif.size(), QSize(40, 12));
    for (const char *name : {"preview_phone.jpg", "preview_styles.css", "preview_code.js"})
        EXPECT_TRUE(QFileInfo::exists(emulator + QLatin1String(name))) << name;

    // The menu item, on a saved project: it stays saved, and the preview is
    // named after the project file.
    desk.saveAnswers = {file("site.wme")};
    w->saveProject();
    ASSERT_TRUE(w->isSaved());
    trigger("Rebuild");
    EXPECT_TRUE(w->isSaved());
    EXPECT_EQ(w->previewPage(), QStringLiteral("site.html"));
    ASSERT_EQ(desk.urls.size(), 2u);
    EXPECT_EQ(desk.urls[1], QUrl::fromLocalFile(emulator + QStringLiteral("site.html")));
    EXPECT_TRUE(QFileInfo::exists(emulator + QStringLiteral("site.html")));

    // A new site forgets the preview page.
    w->newSite();
    EXPECT_TRUE(w->previewPage().isEmpty());
}

// A preview the toolkit could not write is said so; the browser is not sent
// to a page, or a folder, that holds no preview.
TEST_F(WmlOutput, APreviewThatCannotBeWrittenIsReportedAndNothingIsOpened)
{
    const QString emulator = appDir + QStringLiteral("Emulator");
    const struct
    {
        const char *name;
        std::function<void()> spoil;
    } cases[] = {
        {"the folder was removed", [&] { ASSERT_TRUE(QDir(emulator).removeRecursively()); }},
        {"a file took the folder's place",
            [&] {
                ASSERT_TRUE(QDir(emulator).removeRecursively());
                ASSERT_TRUE(WriteAll(emulator, "not a folder"));
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        desk.urls.clear();
        trigger("Rebuild");
        ASSERT_EQ(w->statusText(), QStringLiteral("Done."));
        ASSERT_EQ(desk.urls.size(), 1u);
        desk.urls.clear();

        c.spoil();
        trigger("Rebuild");
        EXPECT_EQ(w->statusText(), QStringLiteral("Error building HTML preview"));
        EXPECT_TRUE(desk.urls.empty());
        EXPECT_TRUE(w->previewPage().isEmpty());

        QFile::remove(emulator);
        ASSERT_TRUE(QDir().mkpath(emulator));
    }
}

// Pictures whose output names meet, two of one name in two folders and two
// kinds that both become map.wbmp, each get a file of their own in the WML
// output and in the preview, and each deck names its own.
TEST_F(WmlOutput, PicturesOfOneNameGetAFileEach)
{
    ASSERT_TRUE(QDir().mkpath(file("pictures/a")));
    ASSERT_TRUE(QDir().mkpath(file("pictures/b")));
    struct toolIcon
    {
        const char *name;
        QSize size;
        const char *alt;
        const char *wbmp; // its file in the WML output
        const char *gif; // its file in the preview
    };
    const toolIcon pictures[] = {
        {"a/pic.jpg", QSize(24, 16), "first", "pic.wbmp", "pic.jpg"},
        {"b/pic.jpg", QSize(32, 8), "second", "pic_2.wbmp", "pic_2.jpg"},
        {"map.bmp", QSize(40, 12), "bitmap", "map.wbmp", "map.gif"},
        {"map.gif", QSize(16, 20), "gif", "map_2.wbmp", "map_2.gif"},
    };
    QTreeWidgetItem *home = w->currentNode();
    for (const toolIcon &p : pictures) {
        Tree(w)->setCurrentItem(home);
        trigger("AddImage2");
        QString path = file("pictures/") + QLatin1String(p.name);
        if (path.endsWith(QLatin1String(".gif"))) { // Qt writes no GIF
            QImage image(p.size, QImage::Format_RGB32);
            image.fill(Qt::black);
            ASSERT_TRUE(writeGif(image, path, false));
        } else {
            path = picture(p.name, p.size);
        }
        desk.openAnswers = {path};
        click("frImage1", "Button1");
        QTest::keyClicks(edit("frImage1", "Edit2"), QLatin1String(p.alt));
    }
    // Shown twice, a picture keeps its one name.
    Tree(w)->setCurrentItem(home);
    trigger("AddImage2");
    desk.openAnswers = {file("pictures/b/pic.jpg")};
    click("frImage1", "Button1");
    QTest::keyClicks(edit("frImage1", "Edit2"), QStringLiteral("again"));
    Tree(w)->setCurrentItem(home);

    const QString out = file("out");
    ASSERT_TRUE(QDir().mkpath(out));
    desk.outputAnswers = {out + QStringLiteral("/site.wml")};
    trigger("CreateWMLfiles1");
    EXPECT_EQ(w->statusText(), QStringLiteral("Done. Main page name is \"site\""));
    const std::map<QString, test::Deck> decks = test::checkDecks(out);
    ASSERT_EQ(decks.count(QStringLiteral("site.wml")), 1u);
    std::vector<std::pair<QString, QString>> expected;
    for (const toolIcon &p : pictures)
        expected.push_back({QLatin1String(p.wbmp), QLatin1String(p.alt)});
    expected.push_back({QStringLiteral("pic_2.wbmp"), QStringLiteral("again")});
    EXPECT_EQ(decks.at(QStringLiteral("site.wml")).images, expected);
    for (const toolIcon &p : pictures) {
        const test::ToolRun pbm = test::runTool(QStringLiteral("wbmptopbm"), {out + u'/' + QLatin1String(p.wbmp)});
        EXPECT_EQ(pbm.code, 0) << p.wbmp << ": " << pbm.err.toStdString();
        EXPECT_EQ(pbmSize(pbm.out), p.size) << p.wbmp;
    }

    trigger("Rebuild");
    EXPECT_EQ(w->statusText(), QStringLiteral("Done."));
    const QString emulator = appDir + QStringLiteral("Emulator/");
    const QByteArray page = ReadAll(emulator + w->previewPage());
    for (const toolIcon &p : pictures) {
        EXPECT_TRUE(page.contains(p.gif)) << p.gif;
        QImage shown;
        EXPECT_TRUE(shown.load(emulator + QLatin1String(p.gif))) << p.gif;
        EXPECT_EQ(shown.size(), p.size) << p.gif;
    }
}

// Save As into another folder keeps a picture named without a folder
// pointing at the picture beside the file the project was read from.
TEST_F(WmlOutput, SaveAsElsewhereKeepsAPictureNamedWithoutAFolder)
{
    ASSERT_TRUE(QDir().mkpath(file("projA")));
    ASSERT_TRUE(QDir().mkpath(file("projB")));
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(file("projA/photo.bmp")));
    const QByteArray project = "DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n"
                               "#0 Home\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n0\r\n"
                               "#1 photo.bmp\r\nTABLE=/HID=0/TYPE=3/FST=0/ALG=0/FSI=0\r\n1\r\nA photo\r\n";
    ASSERT_TRUE(WriteAll(file("projA/proj.wme"), project));
    desk.openAnswers = {file("projA/proj.wme")};
    trigger("Load");
    ASSERT_EQ(Tree(w)->topLevelItem(0)->childCount(), 1);
    Tree(w)->setCurrentItem(Tree(w)->topLevelItem(0)->child(0));
    EXPECT_EQ(edit("frImage1", "Edit1")->text(), QStringLiteral("photo.bmp"));

    desk.saveAnswers = {file("projB/proj.wme")};
    trigger("SaveAs1");
    EXPECT_EQ(w->projectFile(), file("projB/proj.wme"));
    EXPECT_TRUE(ReadAll(file("projB/proj.wme")).contains(("#1 " + file("projA/photo.bmp") + "\r\n").toUtf8()));
    EXPECT_EQ(edit("frImage1", "Edit1")->text(), file("projA/photo.bmp"));
    EXPECT_EQ(ReadAll(file("projA/proj.wme")), project); // the file read stays as it was

    // The picture is found from the new project, too.
    const QString out = file("out");
    ASSERT_TRUE(QDir().mkpath(out));
    desk.outputAnswers = {out + QStringLiteral("/proj.wml")};
    trigger("CreateWMLfiles1");
    EXPECT_EQ(w->statusText(), QStringLiteral("Done. Main page name is \"proj\""));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/photo.wbmp")));
}

TEST_F(WmlOutput, ThePreviewFindsAnImageNamedWithoutAFolderTheFirstTime)
{
    const QString project = file("proj/site.wme");
    ASSERT_TRUE(QDir().mkpath(file("proj")));
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(file("proj/pic.bmp")));
    desk.saveAnswers = {project};
    w->saveProject();
    trigger("AddImage2");
    typeTitle("frImage1", QStringLiteral("pic.bmp"));
    trigger("Rebuild");
    EXPECT_TRUE(QFileInfo::exists(appDir + QStringLiteral("Emulator/pic.gif")));
    // The image editor shows the path the site text completed.
    EXPECT_EQ(edit("frImage1", "Edit1")->text(), file("proj/pic.bmp"));
}

// A picture is taken as the user named it, from the project's folder, and
// shows in the preview as itself: named like the phone frame's picture, it
// gets a name of its own beside the template; named with a relative folder,
// it is found below the project's folder, not below the one the program was
// started in (where another picture of that name waits).
TEST_F(WmlOutput, APictureShowsAsItselfWhateverItsName)
{
    struct Case
    {
        const char *title; // as typed into the image editor
        const char *emulatorFile; // the preview's copy, and the page's reference
        const char *elsewhere; // another picture of the name, below the start folder
    };
    const Case cases[] = {
        {"preview_phone.jpg", "preview_phone_2.jpg", nullptr},
        {"sub/x.jpg", "x.jpg", "sub/x.jpg"},
        {"sub/deeper/y.bmp", "y.gif", "sub/deeper/y.bmp"},
    };
    const QString startFolder = file("start");
    ASSERT_TRUE(QDir().mkpath(startFolder));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(startFolder));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    const QString emulator = appDir + QStringLiteral("Emulator/");
    const QByteArray frame = ReadAll(QStringLiteral(VARNELO_TEST_TEMPLATES) + QStringLiteral("preview_phone.jpg"));
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const QString project = file("proj") + QString::number(++n) + QLatin1Char('/');
        const QString title = QLatin1String(c.title);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(project + title).absolutePath()));
        QImage mine(24, 10, QImage::Format_RGB32);
        mine.fill(Qt::black);
        ASSERT_TRUE(mine.save(project + title));
        if (c.elsewhere) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(startFolder + u'/' + QLatin1String(c.elsewhere)).absolutePath()));
            QImage other(8, 30, QImage::Format_RGB32);
            other.fill(Qt::white);
            ASSERT_TRUE(other.save(startFolder + u'/' + QLatin1String(c.elsewhere)));
        }
        w->setSaved(true);
        w->newSite();
        desk.saveAnswers = {project + QStringLiteral("site.wme")};
        w->saveProject();
        ASSERT_EQ(w->projectFile(), project + QStringLiteral("site.wme"));
        trigger("AddImage2");
        typeTitle("frImage1", title);

        trigger("Rebuild");
        EXPECT_EQ(w->statusText(), QStringLiteral("Done."));
        QImage shown;
        ASSERT_TRUE(shown.load(emulator + QLatin1String(c.emulatorFile)));
        EXPECT_EQ(shown.size(), QSize(24, 10));
        EXPECT_EQ(ReadAll(emulator + QStringLiteral("preview_phone.jpg")), frame);
        const QByteArray page = ReadAll(emulator + QStringLiteral("site.html"));
        EXPECT_TRUE(page.contains(QByteArray("<img src=\"") + c.emulatorFile + '"')) << page.constData();
        // The record and the editor hold the completed path.
        EXPECT_EQ(edit("frImage1", "Edit1")->text(), project + title);

        // The WML build converts the same picture.
        const QString out = project + QStringLiteral("out");
        ASSERT_TRUE(QDir().mkpath(out));
        desk.outputAnswers = {out + QStringLiteral("/site.wml")};
        trigger("CreateWMLfiles1");
        EXPECT_EQ(w->statusText(), QStringLiteral("Done. Main page name is \"site\""));
        const QString wbmp = out + u'/' + QFileInfo(title).completeBaseName().toLower() + QStringLiteral(".wbmp");
        QImage built;
        ASSERT_TRUE(loadWBMP(built, wbmp)) << wbmp.toStdString();
        EXPECT_EQ(built.size(), QSize(24, 10));
    }
}

} // namespace
