// The main window as the user meets it: the start-up with its folders and
// settings file, the ending, the menus and tool bar, the project commands
// with the question about unsaved changes, the site tree commands and a drag
// in the window.
#include "Unit1.h"
#include "Unit5.h"
#include "Unit8.h"
#include "frImage1.h"
#include "frLink1.h"
#include "frPage1.h"
#include "frParagraph1.h"
#include "secret.h"
#include "sitetree.h"
#include "sitetree_support.h"
#include "startup.h"
#include "window_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace window_test;
using namespace sitetree_test;

namespace {

const QString kCaption = QStringLiteral("Varnelo 2.0");
const QString kQuestion = QStringLiteral("Do you want to save changes?");

class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        appDir = dir.path() + QStringLiteral("/app/");
        ASSERT_TRUE(QDir().mkpath(appDir));
        savedAppDir = qgetenv("VARNELO_APPDIR");
        qputenv("VARNELO_APPDIR", QFile::encodeName(appDir));
        setDesktop(&desk);
    }
    void TearDown() override
    {
        end();
        setDesktop(nullptr);
        qputenv("VARNELO_APPDIR", savedAppDir);
    }

    QString cfgPath() const { return appDir + QStringLiteral("varnelo.cfg"); }
    QString file(const char *name) const { return dir.path() + QLatin1Char('/') + QString::fromLatin1(name); }

    // Starts the program's windows; with a settings file unless told not to.
    void start(bool withSettingsFile = true)
    {
        if (withSettingsFile && !QFile::exists(cfgPath())) {
            ASSERT_TRUE(WriteAll(cfgPath(), QByteArray()));
        }
        w = CreateApplicationWindows();
    }
    void end()
    {
        if (w)
            DestroyApplicationWindows();
        w = nullptr;
    }

    QTreeWidgetItem *node(const char *caption) const { return Node(w->Tree1, QString::fromLatin1(caption)); }
    TNData &data(const char *caption) const { return EnsureNodeData(node(caption)); }
    void select(const char *caption) const { w->Tree1->setCurrentItem(node(caption)); }

    QTemporaryDir dir;
    QString appDir;
    QByteArray savedAppDir;
    ScriptedDesktop desk;
    TForm1 *w = nullptr;
};

// ---- start-up and ending ---------------------------------------------------

TEST_F(MainWindow, FirstStartShowsOneErrorBoxThenTheWindowWithARootPage)
{
    start(false);

    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].caption, QStringLiteral("Varnelo"));
    EXPECT_EQ(desk.messages[0].text, QStringLiteral("Cannot open file ") + cfgPath() + QLatin1Char('.'));
    EXPECT_EQ(desk.messages[0].icon, QMessageBox::Critical);

    w->show();
    EXPECT_EQ(w->windowTitle(), kCaption);
    EXPECT_EQ(Shape(w->Tree1), QStringLiteral("MainMenu"));
    EXPECT_EQ(w->CurrentNode, w->Tree1->topLevelItem(0));
    EXPECT_EQ(w->Tree1->currentItem(), w->CurrentNode);
    EXPECT_EQ(w->Saved, 1);
    EXPECT_TRUE(w->ProjectFile.isEmpty());
    EXPECT_TRUE(w->ProxyAddress.isEmpty() && w->ProxyPort.isEmpty() && w->ProxyUsername.isEmpty()
        && w->ProxyPassword.isEmpty());
    EXPECT_EQ(w->AppDir, appDir);
    EXPECT_EQ(w->SettingsFormReady, 1);
    EXPECT_NE(w->ToolkitHandle, 0);
    EXPECT_TRUE(QFileInfo(appDir + QStringLiteral("Emulator")).isDir());
    EXPECT_TRUE(QFileInfo(appDir + QStringLiteral("Temp")).isDir());

    // The editor area sits on the window; the page control is never seen.
    EXPECT_EQ(w->Panel1->parentWidget(), w->Splitter2);
    EXPECT_TRUE(w->Panel1->isVisible());
    EXPECT_FALSE(w->Pagec->isVisible());
    EXPECT_FALSE(w->Pagec->isTabVisible(w->Pagec->indexOf(w->TabSheet3)));
    EXPECT_TRUE(w->frPage1->isVisible());
    EXPECT_EQ(w->frPage1->Edit1->text(), QStringLiteral("MainMenu"));
    EXPECT_EQ(w->frPage1->Memo1->toPlainText(), QStringLiteral("Enter text here..."));

    // The windows of the program, in the order they were made.
    QStringList dialogs;
    for (QObject *child : w->children()) {
        if (qobject_cast<QDialog *>(child))
            dialogs << child->objectName();
    }
    EXPECT_EQ(dialogs.join(QLatin1Char(' ')), QStringLiteral("Form3 Form4 Form5 Form2 Form6 Form7 Form8"));

    // Ending writes the settings file, empty, for the next start.
    end();
    EXPECT_EQ(ReadAll(cfgPath()), QByteArray());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(cfgPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(desk.messages.size(), 1u);
}

TEST_F(MainWindow, ProxySettingsComeFromTheFileAndGoBackWithOnlyWhatIsSet)
{
    ASSERT_TRUE(WriteAll(cfgPath(),
        "proxyaddress=http://proxy/?a=b\r\nProxyPort=3128\r\nProxyUsername=ann\r\n"
        "ProxyPassword=clear-old\r\nExtra=dropped\r\n"));
    start();
    EXPECT_TRUE(desk.messages.empty());
    EXPECT_EQ(w->ProxyAddress, QStringLiteral("http://proxy/?a=b"));
    EXPECT_EQ(w->ProxyPort, QStringLiteral("3128"));
    EXPECT_EQ(w->ProxyUsername, QStringLiteral("ann"));
    EXPECT_EQ(w->ProxyPassword, QStringLiteral("clear-old"));

    // The user empties address and port and sets a new password.
    desk.onDialog = [](QDialog *d) {
        auto *form = qobject_cast<TForm8 *>(d);
        form->Edit1->clear();
        form->Edit2->clear();
        form->Edit4->setText(QStringLiteral("n3w pass"));
        return int(QDialog::Accepted);
    };
    w->Proxysettings1->trigger();
    ASSERT_EQ(desk.dialogs.size(), 1u);
    EXPECT_EQ(desk.dialogs[0], Form8);

    end();
    const QByteArray text = ReadAll(cfgPath());
    ASSERT_TRUE(text.startsWith("ProxyUsername=ann\r\nProxyPassword=")) << text.constData();
    EXPECT_FALSE(text.contains("n3w pass"));
    EXPECT_FALSE(text.contains("Proxy"
                               "Address")
        || text.contains("ProxyPort") || text.contains("Extra"));
    EXPECT_EQ(text.count("\r\n"), 2);
    const QString stored = QString::fromUtf8(text.mid(text.indexOf("ProxyPassword=") + 14).chopped(2));
    EXPECT_TRUE(IsProtectedSecret(stored));
    EXPECT_EQ(RevealSecret(stored), QStringLiteral("n3w pass"));
}

TEST_F(MainWindow, EndingWithAnUnwritableSettingsFileReportsItAndKeepsTheFile)
{
    ASSERT_TRUE(WriteAll(cfgPath(), "ProxyPort=1\r\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(cfgPath()).constData(), 0444), 0);
    start();
    w->ProxyPort = QStringLiteral("2");
    end();
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].caption, QStringLiteral("Varnelo"));
    EXPECT_EQ(desk.messages[0].text, QStringLiteral("Cannot create file ") + cfgPath() + QLatin1Char('.'));
    EXPECT_EQ(ReadAll(cfgPath()), QByteArray("ProxyPort=1\r\n"));
}

TEST_F(MainWindow, MenusToolBarAndStatusBarAsDesigned)
{
    start();
    struct Item
    {
        const char *name;
        const char *text;
        const char *shortcut;
    };
    const Item items[] = {
        {"New1", "&New", ""},
        {"Open1", "&Open...", "Ctrl+O"},
        {"Save1", "Save", "Ctrl+S"},
        {"SaveAs1", "Save &As...", ""},
        {"CreateWMLfiles1", "Create &WML files...", ""},
        {"ImportfromPindrelcom1", "Retrieve from Pindrel...", ""},
        {"PublishtoPindrelcom1", "Publish to Pindrel...", ""},
        {"Exit1", "E&xit", ""},
        {"AddSubNode1", "Page", ""},
        {"Paragraph1", "Paragraph", ""},
        {"Link1", "Link", ""},
        {"Image1", "Image", ""},
        {"ExpandNodes1", "Expand Nodes", ""},
        {"CollapseNodes2", "Collapse Nodes", ""},
        {"DBTabSaveData1", "Delete Node", ""},
        {"Rebuild", "HTML &Preview", ""},
        {"CreatePindrelaccount1", "Create Pindrel account", ""},
        {"WMLSettings1", "WML &Settings...", ""},
        {"Proxysettings1", "&Proxy Settings...", ""},
        {"About1", "&About", ""},
        {"VisitPindrelcom1", "Visit &Pindrel", ""},
        {"AddParagraph1", "Paragraph", ""},
        {"AddLink3", "Link", ""},
        {"AddImage2", "Image", ""},
        {"AddLink1", "Add Page", ""},
        {"Expand1", "Expand Nodes", ""},
        {"CollapseNodes1", "Collapse Nodes", ""},
        {"Delete1", "Delete Node", ""},
    };
    for (const Item &i : items) {
        auto *a = w->findChild<QAction *>(QString::fromLatin1(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(i.text)) << i.name;
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(i.shortcut)) << i.name;
    }

    const auto entries = [](const QMenu *menu) {
        QStringList out;
        for (const QAction *a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out.join(QLatin1Char('|'));
    };
    QStringList top;
    for (const QAction *a : w->MainMenu1->actions())
        top << a->text();
    EXPECT_EQ(top.join(QLatin1Char('|')), QStringLiteral("&File|&Edit|&Tools|&Help"));
    EXPECT_EQ(entries(w->File1),
        QStringLiteral("&New|&Open...|Save|Save &As...|-|Create &WML files...|-|"
                       "Retrieve from Pindrel...|Publish to Pindrel...|-|E&xit"));
    EXPECT_EQ(entries(w->Edit3), QStringLiteral("Add Subitem|Expand Nodes|Collapse Nodes|-|Delete Node"));
    EXPECT_EQ(entries(w->AddSubitem1), QStringLiteral("Page|Paragraph|Link|Image"));
    EXPECT_EQ(entries(w->Tools1),
        QStringLiteral("HTML &Preview|-|Create Pindrel account|WML &Settings...|&Proxy Settings..."));
    EXPECT_EQ(entries(w->Help1), QStringLiteral("&About|Visit &Pindrel"));
    EXPECT_EQ(entries(w->PopupMenu1), QStringLiteral("Add Subitem|Add Page|Expand Nodes|Collapse Nodes|-|Delete Node"));
    EXPECT_EQ(entries(w->AddSubitem2), QStringLiteral("Paragraph|Link|Image"));

    // Tool bar: pictures with hints, no captions, left to right.
    QStringList buttons;
    for (QAction *a : w->ToolBar1->actions()) {
        if (a->isSeparator()) {
            buttons << QStringLiteral("-");
            continue;
        }
        auto *b = qobject_cast<QToolButton *>(w->ToolBar1->widgetForAction(a));
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        buttons << b->objectName() + QLatin1Char('=') + b->toolTip();
    }
    EXPECT_EQ(buttons.join(QLatin1Char('|')),
        QStringLiteral("ToolButton1=New|ToolButton5=Open|ToolButton4=Save|-|ToolButton23=Retrieve|"
                       "ToolButton22=Publish|ToolButton24=Preview|-|ToolButton2=Add Page|"
                       "ToolButton3=Add Paragraph|ToolButton7=Add Link|ToolButton19=Add Image|-|"
                       "ToolButton20=Delete"));

    // The status bar holds one panel across the whole bar.
    w->show();
    EXPECT_EQ(w->StatusBar1->findChildren<QLabel *>().size(), 1);
    EXPECT_GE(w->StatusPanel->width(), w->StatusBar1->width() - 40);
    EXPECT_FALSE(w->windowIcon().isNull());

    // "Create Pindrel account" does nothing.
    w->Saved = 0;
    w->CreatePindrelaccount1->trigger();
    EXPECT_EQ(w->Saved, 0);
    EXPECT_TRUE(desk.messages.empty() && desk.dialogs.empty());
}

TEST_F(MainWindow, AboutAndWmlSettingsOpenTheirDialogs)
{
    start();
    w->About1->trigger();
    w->WMLSettings1->trigger();
    ASSERT_EQ(desk.dialogs.size(), 2u);
    EXPECT_EQ(desk.dialogs[0]->objectName(), QStringLiteral("Form4"));
    EXPECT_EQ(desk.dialogs[1]->objectName(), QStringLiteral("Form5"));
}

// ---- the question about unsaved changes ----------------------------------

TEST_F(MainWindow, SaveChangesDecisionTable)
{
    enum Answer { none, yes, no, cancel };
    struct Case
    {
        const char *what;
        bool saved;
        bool hasFile;
        bool emptyTree;
        Answer answer;
        const char *saveDialog; // nullptr: cancelled
        bool result;
        bool asked;
        bool written;
    };
    const Case cases[] = {
        {"nothing to save", true, false, false, none, nullptr, true, false, false},
        {"no file and no node", false, false, true, none, nullptr, true, false, false},
        {"a file but no node", false, true, true, no, nullptr, true, true, false},
        {"declined", false, false, false, no, nullptr, true, true, false},
        {"cancelled", false, false, false, cancel, nullptr, false, true, false},
        {"box closed", false, false, false, none, nullptr, false, true, false},
        {"yes, save dialog cancelled", false, false, false, yes, nullptr, false, true, false},
        {"yes, saved under a new name", false, false, false, yes, "new.wme", true, true, true},
        {"yes, saved to its file", false, true, false, yes, nullptr, true, true, true},
    };
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        w->Saved = 1;
        w->New1Click();
        if (c.emptyTree)
            w->ClearNodesExecute();
        const QString target = c.hasFile ? file("own.wme") : (c.saveDialog ? file(c.saveDialog) : QString());
        if (!target.isEmpty())
            QFile::remove(target);
        w->ProjectFile = c.hasFile ? target : QString();
        w->Saved = c.saved ? 1 : 0;
        desk.messages.clear();
        desk.saves.clear();
        desk.answers.clear();
        if (c.answer == yes)
            desk.answers.push_back(QMessageBox::Yes);
        else if (c.answer == no)
            desk.answers.push_back(QMessageBox::No);
        else if (c.answer == cancel)
            desk.answers.push_back(QMessageBox::Cancel);
        desk.saveAnswers = {c.saveDialog ? file(c.saveDialog) : QString()};

        EXPECT_EQ(w->ConfirmSaveChanges(), c.result);
        ASSERT_EQ(desk.messages.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(desk.messages[0].caption, kCaption);
            EXPECT_EQ(desk.messages[0].text, kQuestion);
            EXPECT_EQ(desk.messages[0].icon, QMessageBox::Question);
            EXPECT_EQ(desk.messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        EXPECT_EQ(desk.saves.size(), (c.answer == yes && !c.hasFile) ? 1u : 0u);
        EXPECT_EQ(!target.isEmpty() && QFile::exists(target), c.written);
        if (c.written) {
            EXPECT_EQ(w->Saved, 1);
        }
    }
}

TEST_F(MainWindow, ClosingAsksOnlyWhenChangedAndExitIsTheSame)
{
    start();
    w->show();
    // Right after start-up nothing is asked.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(desk.messages.empty());

    w->show();
    w->AddSubNodeExecute();
    desk.answers = {QMessageBox::Cancel};
    w->Exit1->trigger();
    EXPECT_TRUE(w->isVisible());
    desk.answers = {QMessageBox::Yes};
    desk.saveAnswers = {QString()};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    desk.answers = {QMessageBox::No};
    w->Exit1->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(desk.messages.size(), 3u);
}

TEST_F(MainWindow, AFailedSaveWhileClosingKeepsTheWindowOpen)
{
    start();
    w->show();
    const QString readOnly = file("locked.wme");
    ASSERT_TRUE(WriteAll(readOnly, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    w->ProjectFile = readOnly;
    w->Saved = 0;
    desk.answers = {QMessageBox::Yes};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(desk.messages.size(), 2u);
    EXPECT_EQ(desk.messages[1].caption, QStringLiteral("Varnelo"));
    EXPECT_EQ(desk.messages[1].text, QStringLiteral("Cannot create file ") + readOnly + QLatin1Char('.'));
    EXPECT_EQ(ReadAll(readOnly), QByteArray("old"));
    EXPECT_EQ(w->Saved, 0);
    EXPECT_EQ(w->ProjectFile, readOnly);
}

// ---- project commands ------------------------------------------------------

QStringList Captions(const QTreeWidget *tree)
{
    QStringList out;
    for (QTreeWidgetItem *n : NodesInOrder(tree))
        out << n->text(0);
    return out;
}

// Builds a site through the window's commands and editors.
void BuildSiteThroughTheWindow(TForm1 *w)
{
    w->frPage1->Edit1->setText(QStringLiteral("Home"));
    w->frPage1->Memo1->setPlainText(QStringLiteral("Welcome\nto the site"));
    w->AddSubNodeExecute();
    w->frPage1->Edit1->setText(QStringLiteral("News"));
    w->AddParagraph1Click();
    w->frParagraph1->Memo1->setPlainText(QStringLiteral("#1 not a title\n\nlast line\n"));
    w->Tree1->setCurrentItem(Node(w->Tree1, QStringLiteral("News")));
    w->AddLink3Click();
    w->frLink1->Edit1->setText(QStringLiteral("Pindrel"));
    w->frLink1->Edit2->setText(QStringLiteral("http://example.com/?a=b"));
    w->AddImage2Click(); // the link is current: the image goes just above it
    w->frImage1->Edit1->setText(QStringLiteral("/pics/logo.gif"));
    w->frImage1->Edit2->setText(QStringLiteral("Logo"));
    w->AddImage2Click();
    w->frImage1->Edit1->setText(QStringLiteral("photo.jpg")); // no folder
    w->Tree1->setCurrentItem(w->Tree1->topLevelItem(0));
    w->AddLink3Click();
    w->frLink1->Edit1->setText(QStringLiteral("Back"));
    w->Tree1->setCurrentItem(w->Tree1->topLevelItem(0));
    // An internal link and a table binding (their own editors come later).
    EnsureNodeData(Node(w->Tree1, QStringLiteral("Back"))).LinkTarget
        = &EnsureNodeData(Node(w->Tree1, QStringLiteral("News")));
    TNData &news = EnsureNodeData(Node(w->Tree1, QStringLiteral("News")));
    news.Table = QStringLiteral("items");
    news.Where = QStringLiteral("id>1");
    news.Order = QStringLiteral("name");
    news.IdField = QStringLiteral("id");
    news.DBRows = QStringLiteral("5");
    news.Hidden = true;
    TNData &paragraph = EnsureNodeData(NodeAtIndex(w->Tree1, 2));
    paragraph.FontStyle = 5;
    paragraph.Align = 2;
    paragraph.FontSize = 1;
    w->DBName = QStringLiteral("books");
    w->DBUser = QStringLiteral("reader");
    Form5->Edit2->setText(QStringLiteral("2000"));
    Form5->ComboBox1->setCurrentIndex(1);
    Form5->ComboBox2->setCurrentIndex(2);
    Form5->CheckBox3->setChecked(false);
}

TEST_F(MainWindow, SiteTextRoundTripThroughTheWindow)
{
    start();
    BuildSiteThroughTheWindow(w);
    const QStringList captions = Captions(w->Tree1);
    EXPECT_EQ(RecordTitles(w->Tree1), QStringLiteral("Home News  photo.jpg /pics/logo.gif Pindrel Back"));

    const QString first = file("site.wme");
    desk.saveAnswers = {first};
    w->Save->trigger();
    ASSERT_EQ(desk.saves.size(), 1u);
    EXPECT_EQ(desk.saves[0].filter, QStringLiteral("Varnelo project file (*.wme)"));
    EXPECT_EQ(desk.saves[0].defaultSuffix, QStringLiteral("wme"));
    EXPECT_EQ(w->ProjectFile, first);
    EXPECT_EQ(w->Saved, 1);
    const QByteArray saved = ReadAll(first);
    EXPECT_TRUE(saved.startsWith("DATABASE=books,USERNAME=reader,PASSWORD=,MAXPAGESIZE=2000,CUTTYPE=1,ENCODING=2,"
                                 "FLAGS=0\r\n#0 Home\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n2\r\nWelcome\r\n"
                                 "to the site\r\n#1 News\r\nTABLE=items/WHERE=id>1/ORDER=name/ID=id/DBROWS=5/HID=1/"))
        << saved.constData();
    EXPECT_TRUE(saved.contains("\r\n#2 " + QFileInfo(first).absolutePath().toUtf8() + "/photo.jpg\r\n"));
    EXPECT_TRUE(saved.contains("\r\n#1 Back\r\nTABLE=/HID=0/TYPE=2/FST=0/ALG=0/FSI=0\r\n1\r\nNODE:1\r\n"));
    EXPECT_TRUE(saved.endsWith("\r\n"));
    QByteArray bare = saved;
    bare.replace("\r\n", "");
    EXPECT_FALSE(bare.contains('\n') || bare.contains('\r'));

    // A new site, then the saved one again: nothing is asked on the way.
    w->New1Click();
    EXPECT_EQ(Shape(w->Tree1), QStringLiteral("MainMenu"));
    EXPECT_EQ(Form5->ComboBox2->currentIndex(), 0);
    desk.openAnswers = {first};
    w->Load->trigger();
    EXPECT_TRUE(desk.messages.empty());
    ASSERT_EQ(desk.opens.size(), 1u);
    EXPECT_EQ(desk.opens[0].filter, QStringLiteral("wme (*.wme)"));
    EXPECT_EQ(w->ProjectFile, first);
    EXPECT_EQ(w->Saved, 1);
    EXPECT_EQ(w->StatusText(), QStringLiteral("Done."));
    EXPECT_EQ(w->CurrentNode, w->Tree1->topLevelItem(0));
    EXPECT_TRUE(w->Tree1->topLevelItem(0)->isExpanded());
    EXPECT_EQ(w->DBName, QStringLiteral("books"));
    EXPECT_EQ(Form5->Edit2->text(), QStringLiteral("2000"));
    EXPECT_EQ(Form5->ComboBox1->currentIndex(), 1);
    EXPECT_EQ(Form5->ComboBox2->currentIndex(), 2);
    EXPECT_FALSE(Form5->CheckBox3->isChecked());
    EXPECT_EQ(Captions(w->Tree1), captions);
    EXPECT_EQ(data("Back").LinkTarget, &data("News"));

    // Saved again under another name, the file is the same byte for byte.
    const QString second = file("copy.wme");
    desk.saveAnswers = {second};
    w->SaveAs1->trigger();
    ASSERT_EQ(desk.saves.size(), 2u);
    EXPECT_EQ(desk.saves[1].dir, first); // the dialog opens on the current file
    EXPECT_EQ(w->ProjectFile, second);
    EXPECT_EQ(ReadAll(second), ReadAll(first));
}

} // namespace
