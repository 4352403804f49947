// The main window as the user meets it: the start-up with its folders and
// settings file, the ending, the menus and tool bar, the project commands
// with the question about unsaved changes, the site tree commands and a drag
// in the window.
#include "databasetab.h"
#include "imageeditor.h"
#include "mainwindow.h"
#include "mainwindow_fixture.h"
#include "processsetup.h"
#include "secret.h"
#include "sitetree.h"
#include "sitetree_support.h"
#include "startup.h"
#include "wbmp.h"
#include "window_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace window_test;
using namespace sitetree_test;

namespace {

const QString kCaption = QStringLiteral("Varnelo 2.0");
const QString kQuestion = QStringLiteral("Do you want to save changes?");

// The tests share the window fixture under this suite's name.
using MainWindow = MainWindowFixture;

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
    EXPECT_EQ(Shape(Tree(w)), QStringLiteral("MainMenu"));
    EXPECT_EQ(w->currentNode(), Tree(w)->topLevelItem(0));
    EXPECT_EQ(Tree(w)->currentItem(), w->currentNode());
    EXPECT_TRUE(w->isSaved());
    EXPECT_TRUE(w->projectFile().isEmpty());
    EXPECT_TRUE(w->proxySettings().address.isEmpty() && w->proxySettings().port.isEmpty()
        && w->proxySettings().username.isEmpty() && w->proxySettings().password.isEmpty());
    EXPECT_EQ(w->appDir(), appDir);
    EXPECT_TRUE(w->wmlSettingsReady());
    EXPECT_NE(w->toolkitHandle(), 0);
    EXPECT_TRUE(QFileInfo(appDir + QStringLiteral("Emulator")).isDir());
    EXPECT_TRUE(QFileInfo(appDir + QStringLiteral("Temp")).isDir());

    // The editor area sits on the window; the page control is never seen.
    auto *splitter = Child<QSplitter>(w, "Splitter2");
    auto *editorArea = Child<QFrame>(splitter, "Panel1");
    EXPECT_EQ(editorArea->parentWidget(), splitter);
    EXPECT_TRUE(editorArea->isVisible());
    auto *pageControl = Child<QTabWidget>(w, "Pagec");
    EXPECT_FALSE(pageControl->isVisible());
    // The "Database" tab is made when its controls are first needed, in its
    // place and hidden; the window's layout stays as it was.
    EXPECT_EQ(pageControl->findChild<QWidget *>(QStringLiteral("TabSheet3")), nullptr);
    const QSize smallest = w->minimumSizeHint();
    const QSize size = w->size();
    QWidget *databaseTab = w->databaseTab();
    EXPECT_EQ(databaseTab, Child<QWidget>(pageControl, "TabSheet3"));
    EXPECT_EQ(pageControl->indexOf(databaseTab), 1);
    EXPECT_EQ(pageControl->count(), 2);
    EXPECT_FALSE(pageControl->isTabVisible(1));
    EXPECT_EQ(pageControl->currentIndex(), 0);
    EXPECT_FALSE(pageControl->isVisible());
    EXPECT_EQ(w->databaseTab(), databaseTab);
    EXPECT_EQ(w->minimumSizeHint(), smallest);
    EXPECT_EQ(w->size(), size);
    EXPECT_TRUE(Child<QWidget>(w, "frPage1")->isVisible());
    EXPECT_EQ(Part<QLineEdit>(w, "frPage1", "Edit1")->text(), QStringLiteral("MainMenu"));
    EXPECT_EQ(Part<QTextEdit>(w, "frPage1", "Memo1")->toPlainText(), QStringLiteral("Enter text here..."));

    // No dialog is made before the user opens it.
    EXPECT_TRUE(w->findChildren<QDialog *>().isEmpty());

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
    EXPECT_EQ(w->proxySettings().address, QStringLiteral("http://proxy/?a=b"));
    EXPECT_EQ(w->proxySettings().port, QStringLiteral("3128"));
    EXPECT_EQ(w->proxySettings().username, QStringLiteral("ann"));
    EXPECT_EQ(w->proxySettings().password, QStringLiteral("clear-old"));

    // The user empties address and port and sets a new password.
    desk.onDialog = [](QDialog *d) {
        Child<QLineEdit>(d, "Edit1")->clear();
        Child<QLineEdit>(d, "Edit2")->clear();
        Child<QLineEdit>(d, "Edit4")->setText(QStringLiteral("n3w pass"));
        return int(QDialog::Accepted);
    };
    Child<QAction>(w, "Proxysettings1")->trigger();
    ASSERT_EQ(desk.dialogs.size(), 1u);
    EXPECT_EQ(desk.dialogs[0], Child<QDialog>(w, "Form8"));

    end();
    const QByteArray text = ReadAll(cfgPath());
    ASSERT_TRUE(text.startsWith("ProxyUsername=ann\r\nProxyPassword=")) << text.constData();
    EXPECT_FALSE(text.contains("n3w pass"));
    EXPECT_FALSE(text.contains("Proxy"
                               "Address")
        || text.contains("ProxyPort") || text.contains("Extra"));
    EXPECT_EQ(text.count("\r\n"), 2);
    const QString stored = QString::fromUtf8(text.mid(text.indexOf("ProxyPassword=") + 14).chopped(2));
    EXPECT_TRUE(isProtectedSecret(stored));
    EXPECT_EQ(revealSecret(stored), QStringLiteral("n3w pass"));
}

TEST_F(MainWindow, ASettingsFileThatCouldNotBeReadIsReplacedOnlyBySettingsTheUserSet)
{
    // Something in the settings file's place that cannot be read (a pipe
    // here; a file without read permission for a user): the run starts
    // without proxy settings and ending leaves it alone, unless the user set
    // the proxy in this run.
    for (const bool userSetsProxy : {false, true}) {
        SCOPED_TRACE(userSetsProxy);
        QFile::remove(cfgPath());
        ASSERT_EQ(::mkfifo(QFile::encodeName(cfgPath()).constData(), 0600), 0);
        desk.messages.clear();
        desk.dialogs.clear();
        start();
        ASSERT_EQ(desk.messages.size(), 1u);
        EXPECT_EQ(desk.messages[0].text, QStringLiteral("Cannot open file ") + cfgPath() + QLatin1Char('.'));
        if (userSetsProxy) {
            desk.onDialog = [](QDialog *d) {
                Child<QLineEdit>(d, "Edit2")->setText(QStringLiteral("3128"));
                return int(QDialog::Accepted);
            };
            trigger("Proxysettings1");
            ASSERT_EQ(desk.dialogs.size(), 1u);
        }
        end();
        EXPECT_EQ(desk.messages.size(), 1u);
        EXPECT_EQ(QFileInfo(cfgPath()).isFile(), userSetsProxy);
        if (userSetsProxy) {
            EXPECT_EQ(ReadAll(cfgPath()), QByteArray("ProxyPort=3128\r\n"));
        }
        desk.onDialog = nullptr;
    }
}

TEST_F(MainWindow, EndingWithAnUnwritableSettingsFileReportsItAndKeepsTheFile)
{
    ASSERT_TRUE(WriteAll(cfgPath(), "ProxyPort=1\r\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(cfgPath()).constData(), 0444), 0);
    start();
    ProxySettings proxy = w->proxySettings();
    proxy.port = QStringLiteral("2");
    w->setProxySettings(proxy);
    end();
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].caption, QStringLiteral("Varnelo"));
    EXPECT_EQ(desk.messages[0].text, QStringLiteral("Cannot create file ") + cfgPath() + QLatin1Char('.'));
    EXPECT_EQ(ReadAll(cfgPath()), QByteArray("ProxyPort=1\r\n"));
}

TEST_F(MainWindow, TheSettingsFileIsWrittenWhenTheRunEndsNotWhenTheWindowsGo)
{
    ASSERT_TRUE(WriteAll(cfgPath(), "ProxyPort=1\r\n"));
    start();
    ProxySettings proxy = w->proxySettings();
    proxy.port = QStringLiteral("2");
    w->setProxySettings(proxy);
    // The windows go without the run ending: the file stays as it was.
    windows.reset();
    w = nullptr;
    EXPECT_EQ(ReadAll(cfgPath()), QByteArray("ProxyPort=1\r\n"));

    // The run ends (the application is about to quit): the file is written,
    // while the windows are still there.
    start();
    proxy = w->proxySettings();
    proxy.port = QStringLiteral("3");
    w->setProxySettings(proxy);
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_EQ(ReadAll(cfgPath()), QByteArray("ProxyPort=3\r\n"));
    EXPECT_TRUE(desk.messages.empty());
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
        {"Database1", "&Database...", ""},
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
    for (const QAction *a : w->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top.join(QLatin1Char('|')), QStringLiteral("&File|&Edit|&Tools|&Help"));
    EXPECT_EQ(entries(Child<QMenu>(w, "File1")),
        QStringLiteral("&New|&Open...|Save|Save &As...|-|Create &WML files...|-|"
                       "Retrieve from Pindrel...|Publish to Pindrel...|-|E&xit"));
    EXPECT_EQ(
        entries(Child<QMenu>(w, "Edit3")), QStringLiteral("Add Subitem|Expand Nodes|Collapse Nodes|-|Delete Node"));
    EXPECT_EQ(entries(Child<QMenu>(w, "AddSubitem1")), QStringLiteral("Page|Paragraph|Link|Image"));
    EXPECT_EQ(entries(Child<QMenu>(w, "Tools1")),
        QStringLiteral("HTML &Preview|-|Create Pindrel account|WML &Settings...|&Database...|&Proxy Settings..."));
    EXPECT_EQ(entries(Child<QMenu>(w, "Help1")), QStringLiteral("&About|Visit &Pindrel"));
    EXPECT_EQ(entries(Child<QMenu>(w, "PopupMenu1")),
        QStringLiteral("Add Subitem|Add Page|Expand Nodes|Collapse Nodes|-|Delete Node"));
    EXPECT_EQ(entries(Child<QMenu>(w, "AddSubitem2")), QStringLiteral("Paragraph|Link|Image"));

    // Tool bar: pictures with hints, no captions, left to right.
    QStringList buttons;
    auto *toolBar = Child<QToolBar>(w, "ToolBar1");
    for (QAction *a : toolBar->actions()) {
        if (a->isSeparator()) {
            buttons << QStringLiteral("-");
            continue;
        }
        auto *b = qobject_cast<QToolButton *>(toolBar->widgetForAction(a));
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
    EXPECT_EQ(w->statusBar()->findChildren<QLabel *>().size(), 1);
    EXPECT_GE(Child<QLabel>(w, "StatusPanel1")->width(), w->statusBar()->width() - 40);
    EXPECT_FALSE(w->windowIcon().isNull());

    // "Create Pindrel account" does nothing.
    w->setSaved(false);
    Child<QAction>(w, "CreatePindrelaccount1")->trigger();
    EXPECT_FALSE(w->isSaved());
    EXPECT_TRUE(desk.messages.empty() && desk.dialogs.empty());
}

TEST_F(MainWindow, AboutAndWmlSettingsOpenTheirDialogs)
{
    start();
    Child<QAction>(w, "About1")->trigger();
    Child<QAction>(w, "WMLSettings1")->trigger();
    ASSERT_EQ(desk.dialogs.size(), 2u);
    EXPECT_EQ(desk.dialogs[0]->objectName(), QStringLiteral("Form4"));
    EXPECT_EQ(desk.dialogs[1]->objectName(), QStringLiteral("Form5"));
}

// Each dialog is made when its command first opens it, sits on the main
// window, and is the same dialog every later time (what it holds is kept).
TEST_F(MainWindow, EachDialogIsMadeWhenFirstOpenedAndKept)
{
    const struct
    {
        const char *command;
        const char *dialog;
    } cases[] = {
        {"About1", "Form4"},
        {"WMLSettings1", "Form5"},
        {"Proxysettings1", "Form8"},
        {"PublishtoPindrelcom1", "Form2"},
        {"ImportfromPindrelcom1", "Form6"},
    };
    start();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(w->findChild<QDialog *>(QLatin1String(c.dialog)), nullptr);
        desk.dialogs.clear();
        Child<QAction>(w, c.command)->trigger();
        Child<QAction>(w, c.command)->trigger();
        ASSERT_EQ(desk.dialogs.size(), 2u);
        EXPECT_EQ(desk.dialogs[0]->objectName(), QLatin1String(c.dialog));
        EXPECT_EQ(desk.dialogs[1], desk.dialogs[0]);
        EXPECT_EQ(desk.dialogs[0]->parentWidget(), w);
        EXPECT_EQ(w->findChildren<QDialog *>(QLatin1String(c.dialog)).size(), 1);
    }
    // Only the dialogs opened were made: the data source dialog and the
    // announcement window wait for their own commands.
    EXPECT_EQ(w->findChild<QDialog *>(QStringLiteral("Form3")), nullptr);
    EXPECT_EQ(w->findChild<QDialog *>(QStringLiteral("Form7")), nullptr);
}

// The WML settings are the site's from start-up on, before their dialog is
// ever made: a first save writes the defaults, and the dialog, made later,
// shows what an opened project set.
TEST_F(MainWindow, WmlSettingsWorkBeforeTheirDialogIsMade)
{
    start();
    const QString first = file("first.wme");
    desk.saveAnswers = {first};
    Child<QAction>(w, "Save")->trigger();
    EXPECT_TRUE(
        ReadAll(first).startsWith("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n"))
        << ReadAll(first).constData();

    const QString other = file("other.wme");
    ASSERT_TRUE(WriteAll(other,
        "DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=900,CUTTYPE=1,ENCODING=4,FLAGS=0\r\n"
        "#0 Home\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n0\r\n"));
    open(other);
    ASSERT_EQ(w->projectFile(), other);
    EXPECT_EQ(w->findChild<QDialog *>(QStringLiteral("Form5")), nullptr);
    EXPECT_EQ(WmlSettingsPart<QLineEdit>(w, "Edit2")->text(), QStringLiteral("900"));
    EXPECT_EQ(WmlSettingsPart<QComboBox>(w, "ComboBox1")->currentText(), QStringLiteral("Select menu"));
    EXPECT_EQ(WmlSettingsPart<QComboBox>(w, "ComboBox2")->currentText(), QStringLiteral("ISO-8859-2"));
    EXPECT_FALSE(WmlSettingsPart<QCheckBox>(w, "CheckBox3")->isChecked());
    EXPECT_TRUE(w->isSaved());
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
        w->setSaved(true);
        w->newSite();
        if (c.emptyTree)
            w->clearTree();
        const QString target = c.hasFile ? file("own.wme") : (c.saveDialog ? file(c.saveDialog) : QString());
        if (!target.isEmpty())
            QFile::remove(target);
        w->setProjectFile(c.hasFile ? target : QString());
        w->setSaved(c.saved);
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

        EXPECT_EQ(w->confirmSaveChanges(), c.result);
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
            EXPECT_TRUE(w->isSaved());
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
    w->addPage();
    desk.answers = {QMessageBox::Cancel};
    Child<QAction>(w, "Exit1")->trigger();
    EXPECT_TRUE(w->isVisible());
    desk.answers = {QMessageBox::Yes};
    desk.saveAnswers = {QString()};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    desk.answers = {QMessageBox::No};
    Child<QAction>(w, "Exit1")->trigger();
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
    w->setProjectFile(readOnly);
    w->setSaved(false);
    desk.answers = {QMessageBox::Yes};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(desk.messages.size(), 2u);
    EXPECT_EQ(desk.messages[1].caption, QStringLiteral("Varnelo"));
    EXPECT_EQ(desk.messages[1].text, QStringLiteral("Cannot create file ") + readOnly + QLatin1Char('.'));
    EXPECT_EQ(ReadAll(readOnly), QByteArray("old"));
    EXPECT_FALSE(w->isSaved());
    EXPECT_EQ(w->projectFile(), readOnly);
}

// ---- project commands ------------------------------------------------------

QStringList Captions(const QTreeWidget *tree)
{
    QStringList out;
    for (QTreeWidgetItem *n : nodesInOrder(tree))
        out << n->text(0);
    return out;
}

// Builds a site through the window's commands and editors.
void buildSiteThroughTheWindow(::MainWindow *w)
{
    Part<QLineEdit>(w, "frPage1", "Edit1")->setText(QStringLiteral("Home"));
    Part<QTextEdit>(w, "frPage1", "Memo1")->setPlainText(QStringLiteral("Welcome\nto the site"));
    w->addPage();
    Part<QLineEdit>(w, "frPage1", "Edit1")->setText(QStringLiteral("News"));
    w->addParagraph();
    Part<QTextEdit>(w, "frParagraph1", "Memo1")->setPlainText(QStringLiteral("#1 not a title\n\nlast line\n"));
    Tree(w)->setCurrentItem(Node(Tree(w), QStringLiteral("News")));
    w->addLink();
    Part<QLineEdit>(w, "frLink1", "Edit1")->setText(QStringLiteral("Pindrel"));
    Part<QLineEdit>(w, "frLink1", "Edit2")->setText(QStringLiteral("http://example.com/?a=b"));
    w->addImage(); // the link is current: the image goes just above it
    Part<QLineEdit>(w, "frImage1", "Edit1")->setText(QStringLiteral("/pics/logo.gif"));
    Part<QLineEdit>(w, "frImage1", "Edit2")->setText(QStringLiteral("Logo"));
    w->addImage();
    Part<QLineEdit>(w, "frImage1", "Edit1")->setText(QStringLiteral("photo.jpg")); // no folder
    Tree(w)->setCurrentItem(Tree(w)->topLevelItem(0));
    w->addLink();
    Part<QLineEdit>(w, "frLink1", "Edit1")->setText(QStringLiteral("Back"));
    Tree(w)->setCurrentItem(Tree(w)->topLevelItem(0));
    // An internal link and a table binding (their own editors come later).
    ensureNodeData(Node(Tree(w), QStringLiteral("Back"))).linkTarget
        = &ensureNodeData(Node(Tree(w), QStringLiteral("News")));
    NodeRecord &news = ensureNodeData(Node(Tree(w), QStringLiteral("News")));
    news.table = QStringLiteral("items");
    news.where = QStringLiteral("id>1");
    news.order = QStringLiteral("name");
    news.idField = QStringLiteral("id");
    news.dbRows = QStringLiteral("5");
    news.hidden = true;
    NodeRecord &paragraph = ensureNodeData(nodeAtIndex(Tree(w), 2));
    paragraph.fontStyle = 5;
    paragraph.align = 2;
    paragraph.fontSize = 1;
    w->setDataSource(QStringLiteral("books"), QStringLiteral("reader"), QString());
    WmlSettingsPart<QLineEdit>(w, "Edit2")->setText(QStringLiteral("2000"));
    WmlSettingsPart<QComboBox>(w, "ComboBox1")->setCurrentIndex(1);
    WmlSettingsPart<QComboBox>(w, "ComboBox2")->setCurrentIndex(2);
    WmlSettingsPart<QCheckBox>(w, "CheckBox3")->setChecked(false);
}

TEST_F(MainWindow, SiteTextRoundTripThroughTheWindow)
{
    start();
    buildSiteThroughTheWindow(w);
    const QStringList captions = Captions(Tree(w));
    EXPECT_EQ(recordTitles(Tree(w)), QStringLiteral("Home News  photo.jpg /pics/logo.gif Pindrel Back"));

    const QString first = file("site.wme");
    desk.saveAnswers = {first};
    Child<QAction>(w, "Save")->trigger();
    ASSERT_EQ(desk.saves.size(), 1u);
    EXPECT_EQ(desk.saves[0].filter, QStringLiteral("Varnelo project file (*.wme)"));
    EXPECT_EQ(desk.saves[0].defaultSuffix, QStringLiteral("wme"));
    EXPECT_EQ(w->projectFile(), first);
    EXPECT_TRUE(w->isSaved());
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
    w->newSite();
    EXPECT_EQ(Shape(Tree(w)), QStringLiteral("MainMenu"));
    EXPECT_EQ(WmlSettingsPart<QComboBox>(w, "ComboBox2")->currentIndex(), 0);
    desk.openAnswers = {first};
    Child<QAction>(w, "Load")->trigger();
    // No data source "books" here: said once, and the project keeps it.
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].text, QStringLiteral("Can't open database"));
    ASSERT_EQ(desk.opens.size(), 1u);
    EXPECT_EQ(desk.opens[0].filter, QStringLiteral("wme (*.wme)"));
    // "site" typed in the dialog opens "site.wme".
    EXPECT_EQ(desk.opens[0].defaultSuffix, QStringLiteral("wme"));
    EXPECT_EQ(w->projectFile(), first);
    EXPECT_TRUE(w->isSaved());
    EXPECT_EQ(w->statusText(), QStringLiteral("Done."));
    EXPECT_EQ(w->currentNode(), Tree(w)->topLevelItem(0));
    EXPECT_TRUE(Tree(w)->topLevelItem(0)->isExpanded());
    EXPECT_EQ(w->dbName(), QStringLiteral("books"));
    EXPECT_EQ(WmlSettingsPart<QLineEdit>(w, "Edit2")->text(), QStringLiteral("2000"));
    EXPECT_EQ(WmlSettingsPart<QComboBox>(w, "ComboBox1")->currentIndex(), 1);
    EXPECT_EQ(WmlSettingsPart<QComboBox>(w, "ComboBox2")->currentIndex(), 2);
    EXPECT_FALSE(WmlSettingsPart<QCheckBox>(w, "CheckBox3")->isChecked());
    EXPECT_EQ(Captions(Tree(w)), captions);
    EXPECT_EQ(data("Back").linkTarget, &data("News"));

    // Saved again under another name, the file is the same byte for byte.
    const QString second = file("copy.wme");
    desk.saveAnswers = {second};
    Child<QAction>(w, "SaveAs1")->trigger();
    ASSERT_EQ(desk.saves.size(), 2u);
    EXPECT_EQ(desk.saves[1].dir, first); // the dialog opens on the current file
    EXPECT_EQ(w->projectFile(), second);
    EXPECT_EQ(ReadAll(second), ReadAll(first));
}

TEST_F(MainWindow, AFailedOpenLeavesTheOpenSiteAsItWas)
{
    start();
    const QString broken = file("broken.wme");
    ASSERT_TRUE(WriteAll(broken,
        "DATABASE=x,MAXPAGESIZE=5\r\n#0 Other\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n"
        "3\r\nonly one line\r\n"));
    const QString missing = file("missing.wme");
    const QString open = file("open.wme");
    // Files that are no project at all.
    QByteArray noise(3000, Qt::Uninitialized);
    quint32 seed = 3000;
    for (char &c : noise) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    const QString random = file("random.wme");
    ASSERT_TRUE(WriteAll(random, noise));
    const QString letter = file("letter.wme");
    ASSERT_TRUE(WriteAll(letter, "Dear Ann,\r\n#1 on my list is the site.\r\n"));
    const QString headerOnly = file("header.wme");
    ASSERT_TRUE(
        WriteAll(headerOnly, "DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n"));

    struct Case
    {
        QString path;
        QString message;
    };
    const QString noHeader = QStringLiteral(" is not a project file: its first line is not a site header.");
    const Case cases[] = {
        // The first node group cut short: nothing to open, the line named.
        {broken,
            broken
                + QStringLiteral(" could not be opened. The node group that begins on line 2 ends early (List index "
                                 "out of bounds (5)).")},
        {missing, QStringLiteral("Cannot open file ") + missing + QLatin1Char('.')},
        {random, random + noHeader},
        {letter, letter + noHeader},
        {headerOnly, headerOnly + QStringLiteral(" is not a project file: it holds no pages.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        w->setSaved(true);
        w->newSite();
        Part<QLineEdit>(w, "frPage1", "Edit1")->setText(QStringLiteral("Mine"));
        w->addParagraph();
        w->setProjectFile(open);
        w->setDataSource(QStringLiteral("mine"), QString(), QString());
        WmlSettingsPart<QComboBox>(w, "ComboBox2")->setCurrentIndex(4);
        w->setSaved(false);
        QTreeWidgetItem *current = w->currentNode();
        const QStringList before = Captions(Tree(w));
        desk.messages.clear();
        desk.answers = {QMessageBox::No};
        desk.openAnswers = {c.path};
        w->setStatusText(QStringLiteral("Done.")); // as a file opened before leaves it

        Child<QAction>(w, "Load")->trigger();

        ASSERT_EQ(desk.messages.size(), 2u); // the question, then the error box
        EXPECT_EQ(desk.messages[1].caption, QStringLiteral("Varnelo"));
        EXPECT_EQ(desk.messages[1].text, c.message);
        EXPECT_EQ(Captions(Tree(w)), before);
        EXPECT_EQ(w->currentNode(), current);
        EXPECT_EQ(w->projectFile(), open);
        EXPECT_FALSE(w->isSaved());
        EXPECT_EQ(w->dbName(), QStringLiteral("mine"));
        EXPECT_EQ(WmlSettingsPart<QComboBox>(w, "ComboBox2")->currentIndex(), 4);
        EXPECT_EQ(WmlSettingsPart<QLineEdit>(w, "Edit2")->text(), QStringLiteral("1397"));
        // Neither "Loading..." nor the "Done." of the file before.
        EXPECT_EQ(w->statusText(), QStringLiteral("Error opening project file"));
    }
}

// A file the reader could not read to its end opens with what it holds
// before that place, and says how many lines from which line on were left.
TEST_F(MainWindow, APartlyReadFileOpensAndSaysWhatWasLeftOut)
{
    start();
    const QString page = QStringLiteral("TABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n");
    // An older program wrote a title holding a line break: lines 8 to 15
    // are no longer where node groups can be found.
    const QString text = QStringLiteral("DATABASE=,MAXPAGESIZE=1397,CUTTYPE=2\r\n#0 Home\r\n") + page
        + QStringLiteral("1\r\nWelcome\r\n#1 Two\r\nlines\r\n") + page + QStringLiteral("1\r\ntext\r\n#1 Lost\r\n")
        + page + QStringLiteral("0\r\n#1 Also lost\r\n") + page + QStringLiteral("0\r\n");
    const QString partly = file("partly.wme");
    ASSERT_TRUE(WriteAll(partly, text.toUtf8()));
    const QString oneLine = file("oneline.wme");
    ASSERT_TRUE(WriteAll(
        oneLine, (QStringLiteral("DATABASE=\r\n#0 Home\r\n") + page + QStringLiteral("0\r\nstray\r\n\r\n")).toUtf8()));

    desk.openAnswers = {partly};
    Child<QAction>(w, "Load")->trigger();
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].caption, kCaption);
    EXPECT_EQ(desk.messages[0].text,
        partly + QStringLiteral(" could not be read to its end: 8 lines from line 9 on were left out."));
    EXPECT_EQ(desk.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(Captions(Tree(w)), QStringList({QStringLiteral("Home"), QStringLiteral("Two")}));
    EXPECT_EQ(w->projectFile(), partly);
    EXPECT_EQ(w->statusText(), QStringLiteral("Done."));
    EXPECT_EQ(w->currentNode(), Tree(w)->topLevelItem(0));

    desk.messages.clear();
    desk.openAnswers = {oneLine};
    Child<QAction>(w, "Load")->trigger();
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].text,
        oneLine + QStringLiteral(" could not be read to its end: 1 line from line 5 on was left out."));
    EXPECT_EQ(Captions(Tree(w)), QStringList({QStringLiteral("Home")}));
}

// A damaged project, its last node group cut short or a link naming a node
// it does not hold, opens with what can be read and names the line; the
// file stays as it is until the user saves.
TEST_F(MainWindow, ADamagedProjectOpensWhatCanBeRead)
{
    start();
    const QByteArray page = "TABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n";
    const QByteArray link = "TABLE=/HID=0/TYPE=2/FST=0/ALG=0/FSI=0\r\n";
    const QByteArray header = "DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n";
    const QByteArray opening = header + "#0 Home\r\n" + page + "1\r\nWelcome\r\n#1 News\r\n" + page + "0\r\n";
    struct Case
    {
        const char *name;
        QByteArray text;
        QString shape;
        QString message; // after the file's name
    };
    const Case cases[] = {
        {"the last group cut short", opening + "#1 Lost\r\n" + page + "3\r\nonly one line\r\n",
            QStringLiteral("Home[News]"),
            QStringLiteral(" could not be read to its end: 4 lines from line 9 on were left out. The node group that "
                           "begins on line 9 ends early (List index out of bounds (12)).")},
        {"a link to node 9", opening + "#1 Away\r\n" + link + "1\r\nNODE:9\r\n#1 Back\r\n" + link + "1\r\nNODE:1\r\n",
            QStringLiteral("Home[News Away Back]"),
            QStringLiteral(" could not be read in full. The link on line 12 names node 9, which the file does not "
                           "hold (Invalid index); it is left without a target.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file("damaged.wme");
        ASSERT_TRUE(WriteAll(path, c.text));
        desk.messages.clear();
        desk.openAnswers = {path};
        w->setSaved(true);
        Child<QAction>(w, "Load")->trigger();
        ASSERT_EQ(desk.messages.size(), 1u);
        EXPECT_EQ(desk.messages[0].text, path + c.message);
        EXPECT_EQ(desk.messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(Shape(Tree(w)), c.shape);
        EXPECT_EQ(w->projectFile(), path);
        EXPECT_EQ(w->statusText(), QStringLiteral("Done."));
        EXPECT_EQ(ReadAll(path), c.text);
    }
    // The link that named no node has no target and no address; the good
    // one after it points at its page.
    const NodeRecord *away = nodeData(Tree(w)->topLevelItem(0)->child(1));
    const NodeRecord *back = nodeData(Tree(w)->topLevelItem(0)->child(2));
    ASSERT_TRUE(away && back);
    EXPECT_EQ(away->linkTarget, nullptr);
    EXPECT_TRUE(away->text.isEmpty());
    EXPECT_EQ(back->linkTarget, nodeData(Tree(w)->topLevelItem(0)->child(0)));
}

TEST_F(MainWindow, OpenCancelledOrWithoutExtension)
{
    start();
    Part<QLineEdit>(w, "frPage1", "Edit1")->setText(QStringLiteral("Typed"));
    QTreeWidgetItem *current = w->currentNode();
    desk.openAnswers = {QString()};
    w->openProject();
    EXPECT_EQ(w->currentNode(), current);
    EXPECT_EQ(Shape(Tree(w)), QStringLiteral("Typed"));
    EXPECT_TRUE(w->projectFile().isEmpty());

    // A name typed without extension opens the ".wme" file.
    desk.saveAnswers = {file("plain.wme")};
    w->saveProject();
    w->newSite();
    desk.openAnswers = {file("plain")};
    w->openProject();
    EXPECT_EQ(w->projectFile(), file("plain.wme"));
    EXPECT_EQ(Shape(Tree(w)), QStringLiteral("Typed"));
}

TEST_F(MainWindow, SaveFailuresAndSaveAsCancelled)
{
    start();
    // A file that must not be replaced: reported, the site stays modified
    // and keeps the chosen name.
    const QString locked = file("locked.wme");
    ASSERT_TRUE(WriteAll(locked, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);
    w->addPage();
    desk.saveAnswers = {locked};
    Child<QAction>(w, "Save")->trigger();
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].text, QStringLiteral("Cannot create file ") + locked + QLatin1Char('.'));
    EXPECT_EQ(ReadAll(locked), QByteArray("old"));
    EXPECT_FALSE(w->isSaved());
    EXPECT_EQ(w->projectFile(), locked);

    // Save As with the dialog cancelled leaves the site without a file
    // name; the next Save asks for one.
    desk.saveAnswers = {QString()};
    w->saveAs();
    EXPECT_TRUE(w->projectFile().isEmpty());
    desk.saveAnswers = {file("named.wme")};
    w->saveProject();
    EXPECT_EQ(desk.saves.size(), 3u);
    EXPECT_EQ(w->projectFile(), file("named.wme"));
    EXPECT_TRUE(w->isSaved());
}

// Under a file size limit (ulimit -f) the program starts, and a save past
// it is reported while the program goes on and the old file stays whole;
// run in a child process with the signal set up as the program's start sets
// it. Without that set-up the kernel ends the child while the preview
// templates are copied at start.
TEST_F(MainWindow, AFileSizeLimitFailsTheSaveAndNotTheProgram)
{
    ASSERT_TRUE(QDir().mkpath(appDir + QStringLiteral("Templates")));
    for (const QString &name : QDir(QStringLiteral(VARNELO_TEST_TEMPLATES)).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QStringLiteral(VARNELO_TEST_TEMPLATES) + name, appDir + "Templates/" + name));
    ASSERT_GT(QFileInfo(appDir + "Templates/preview_phone.jpg").size(), 2048);
    const QString old = file("old.wme");
    ASSERT_TRUE(WriteAll(old, "old site\r\n"));
    for (const bool prepared : {true, false}) {
        SCOPED_TRACE(prepared ? "as the program starts" : "signal left as it is");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(60); // never left hanging
            if (prepared)
                prepareProcess();
            else
                std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 2048;
            setrlimit(RLIMIT_FSIZE, &limit);
            start();
            Part<QTextEdit>(w, "frPage1", "Memo1")->setPlainText(QString(4000, u'x'));
            desk.saveAnswers = {old};
            Child<QAction>(w, "Save")->trigger();
            const bool reported = desk.messages.size() == 1
                && desk.messages[0].text == QStringLiteral("Cannot create file ") + old + QLatin1Char('.');
            const bool keptGoing = !w->isSaved() && w->projectFile() == old;
            // The next command works: the site can still be saved elsewhere.
            Part<QTextEdit>(w, "frPage1", "Memo1")->setPlainText(QStringLiteral("small"));
            desk.saveAnswers = {file("small.wme")};
            w->saveAs();
            _exit(reported && keptGoing && w->isSaved() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (prepared) {
            EXPECT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 0);
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        }
        EXPECT_EQ(ReadAll(old), QByteArray("old site\r\n"));
    }
}

TEST_F(MainWindow, NewKeepsTheDataSourceAndItsPasswordIsSavedAsTyped)
{
    start();
    w->setDataSource(QStringLiteral("books"), QStringLiteral("reader"), QStringLiteral("s3cret!"));
    w->newSite();
    EXPECT_EQ(w->dbName(), QStringLiteral("books"));
    desk.saveAnswers = {file("db.wme")};
    w->saveProject();
    const QByteArray text = ReadAll(file("db.wme"));
    EXPECT_TRUE(text.startsWith("DATABASE=books,USERNAME=reader,PASSWORD=s3cret!,")) << text.constData();
    w->setDataSource(w->dbName(), w->dbUser(), QString());
    desk.openAnswers = {file("db.wme")};
    w->openProject();
    EXPECT_EQ(w->dbPassword(), QStringLiteral("s3cret!"));
}

TEST_F(MainWindow, AChangeOfTheWmlSettingsMarksTheSiteModified)
{
    start();
    ASSERT_TRUE(w->isSaved());
    desk.onDialog = [](QDialog *d) {
        Child<QComboBox>(d, "ComboBox2")->setCurrentIndex(3);
        return int(QDialog::Rejected); // Esc: the change stays
    };
    w->editWmlSettings();
    EXPECT_FALSE(w->isSaved());
    desk.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(w->close());
    EXPECT_EQ(desk.messages.size(), 1u);

    // New and Open set the settings themselves without marking anything.
    desk.answers = {QMessageBox::No};
    w->newSite();
    EXPECT_EQ(WmlSettingsPart<QComboBox>(w, "ComboBox2")->currentIndex(), 0);
    EXPECT_TRUE(w->isSaved());
    desk.onDialog = nullptr;
    w->editWmlSettings(); // shown and closed without a change
    EXPECT_TRUE(w->isSaved());
}

// ---- site tree commands in the window ---------------------------------------

TEST_F(MainWindow, AddingNodesOfEachKind)
{
    start();
    w->addPage(); // under the root page
    EXPECT_EQ(Shape(Tree(w)), QStringLiteral("MainMenu[Enter title here...]"));
    EXPECT_FALSE(w->isSaved());
    EXPECT_EQ(w->currentNode(), Tree(w)->currentItem());
    const NodeRecord &page = ensureNodeData(w->currentNode());
    EXPECT_EQ(page.title, QStringLiteral("Enter title here..."));
    EXPECT_EQ(page.text, QStringLiteral("Enter text here..."));
    EXPECT_TRUE(Tree(w)->topLevelItem(0)->isExpanded());

    struct Case
    {
        std::function<void(::MainWindow *)> add;
        const char *title;
        const char *text;
        int icon;
    };
    const Case cases[] = {
        {[](::MainWindow *f) { f->addParagraph(); }, "", "Enter text here...", 2},
        {[](::MainWindow *f) { f->addLink(); }, "Enter title here...", "http://", 3},
        {[](::MainWindow *f) { f->addImage(); }, "Select image...", "", 4},
    };
    QTreeWidgetItem *sub = w->currentNode();
    for (const Case &c : cases) {
        Tree(w)->setCurrentItem(sub);
        c.add(w);
        QTreeWidgetItem *made = w->currentNode();
        ASSERT_NE(made, sub);
        EXPECT_EQ(made->parent(), sub);
        EXPECT_EQ(sub->indexOfChild(made), sub->childCount() - 1);
        const NodeRecord &d = ensureNodeData(made);
        EXPECT_EQ(d.title, QString::fromLatin1(c.title));
        EXPECT_EQ(d.text, QString::fromLatin1(c.text));
        EXPECT_EQ(treeIconIndex(d), c.icon);
        EXPECT_EQ(made->text(0), nodeCaption(d));
    }

    // With a link current a page goes just above the link.
    QTreeWidgetItem *link = sub->child(1);
    Tree(w)->setCurrentItem(link);
    w->addPage();
    EXPECT_EQ(sub->indexOfChild(w->currentNode()), 1);
    EXPECT_EQ(sub->child(2), link);

    // No current node: a further top-level "MainMenu", not a child.
    w->setCurrentNode(nullptr);
    w->addPage();
    EXPECT_EQ(Tree(w)->topLevelItemCount(), 2);
    EXPECT_EQ(Tree(w)->topLevelItem(1)->text(0), QStringLiteral("MainMenu"));

    // On an empty tree a paragraph, link or image is not added.
    w->clearTree();
    w->setSaved(true);
    w->addParagraph();
    w->addLink();
    w->addImage();
    EXPECT_EQ(Tree(w)->topLevelItemCount(), 0);
    EXPECT_TRUE(w->isSaved());
    w->addPage();
    EXPECT_EQ(Shape(Tree(w)), QStringLiteral("MainMenu"));
    EXPECT_EQ(w->currentNode(), Tree(w)->topLevelItem(0));
    EXPECT_EQ(Tree(w)->currentItem(), w->currentNode());
}

TEST_F(MainWindow, DeletingNodes)
{
    start();
    w->clearTree();
    buildTree(Tree(w), {{0, 'P', "Root"}, {1, 'P', "A"}, {2, 'P', "A1"}, {1, 'L', "ToA1"}, {1, 'P', "B"}});
    data("ToA1").linkTarget = &data("A1");
    data("ToA1").text = QStringLiteral("NODE:2");

    // The root is protected, from the menu and from the Delete key.
    select("Root");
    w->setSaved(true);
    Child<QAction>(w, "DeleteNode")->trigger();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(Tree(w), &del);
    EXPECT_EQ(Shape(Tree(w)), QStringLiteral("Root[A[A1] ToA1 B]"));
    EXPECT_TRUE(w->isSaved());

    // Any other node goes with its subtree, without a question; links into
    // it become external with an empty address.
    select("A");
    QApplication::sendEvent(Tree(w), &del);
    EXPECT_EQ(Shape(Tree(w)), QStringLiteral("Root[ToA1 B]"));
    EXPECT_EQ(data("ToA1").linkTarget, nullptr);
    EXPECT_EQ(data("ToA1").text, QString());
    EXPECT_EQ(treeIconIndex(data("ToA1")), 3);
    EXPECT_FALSE(w->isSaved());
    EXPECT_TRUE(desk.messages.empty());
    ASSERT_NE(w->currentNode(), nullptr);
    EXPECT_EQ(w->currentNode(), Tree(w)->currentItem());

    // Other top-level nodes can be deleted.
    w->setCurrentNode(nullptr);
    w->addPage();
    w->deleteNode();
    EXPECT_EQ(Tree(w)->topLevelItemCount(), 1);
}

TEST_F(MainWindow, ExpandAndCollapseTheWholeTree)
{
    start();
    w->clearTree();
    buildTree(
        Tree(w), {{0, 'P', "Root"}, {1, 'P', "A"}, {2, 'P', "A1"}, {3, 'P', "A2"}, {0, 'P', "Top"}, {1, 'P', "T1"}});
    w->setSaved(false);
    Child<QAction>(w, "ExpandNodes")->trigger();
    for (const char *n : {"Root", "A", "A1", "Top"})
        EXPECT_TRUE(node(n)->isExpanded()) << n;
    w->collapseAll();
    for (const char *n : {"Root", "A", "A1", "Top"})
        EXPECT_FALSE(node(n)->isExpanded()) << n;
    EXPECT_FALSE(w->isSaved());
}

// ---- a drag in the window ------------------------------------------------------

TEST_F(MainWindow, DraggingANodeInTheWindow)
{
    start();
    w->clearTree();
    buildTree(Tree(w), {{0, 'P', "Root"}, {1, 'P', "A"}, {2, 'P', "A1"}, {1, 'p', "Text"}, {1, 'P', "B"}});
    // A paragraph is captioned from its text.
    data("Text").text = QStringLiteral("Text");
    node("Text")->setText(0, nodeCaption(data("Text")));
    ASSERT_EQ(node("Text ... "), Tree(w)->topLevelItem(0)->child(1));
    w->expandAll();
    w->resize(600, 420);
    w->show();
    w->setSaved(true);
    QWidget *viewport = Tree(w)->viewport();
    const auto centre = [&](const char *caption) { return Tree(w)->visualItemRect(node(caption)).center(); };

    // The user presses on "A" and moves the mouse: the drag starts from the
    // tree (this platform ends it at once, which clears the status text).
    w->setStatusText(QStringLiteral("before"));
    const QPoint from = centre("A");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), viewport->mapToGlobal(QPointF(from)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    EXPECT_EQ(w->currentNode(), node("A"));
    for (int dx = 4; dx <= 40; dx += 4) {
        const QPointF to(from.x() + dx, from.y());
        QMouseEvent move(
            QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    EXPECT_EQ(w->statusText(), QString());

    // Over the paragraph: accepted, the node would land above it.
    std::unique_ptr<QMimeData> mime(Tree(w)->nodeMimeData());
    EXPECT_TRUE(sendDrag(viewport, QEvent::DragEnter, centre("Text ... "), mime.get()));
    EXPECT_EQ(w->statusText(), QStringLiteral("Moving item..."));
    // With CTRL a leaf refuses; its status text stays.
    EXPECT_FALSE(sendDrag(viewport, QEvent::DragMove, centre("Text ... "), mime.get(), Qt::ControlModifier));
    EXPECT_EQ(w->statusText(), QStringLiteral("Moving item..."));
    // Over its own child: refused.
    EXPECT_FALSE(sendDrag(viewport, QEvent::DragMove, centre("A1"), mime.get()));
    // A drag that did not come from this tree: refused.
    QMimeData foreign;
    foreign.setText(QStringLiteral("A"));
    EXPECT_FALSE(sendDrag(viewport, QEvent::DragMove, centre("B"), &foreign, Qt::ControlModifier));
    // Over page "B" with CTRL: accepted, dropped into it.
    EXPECT_TRUE(sendDrag(viewport, QEvent::DragMove, centre("B"), mime.get(), Qt::ControlModifier));
    EXPECT_EQ(w->statusText(), QStringLiteral("Press CTRL key to drop item into folder."));
    sendDrag(viewport, QEvent::Drop, centre("B"), mime.get(), Qt::ControlModifier);

    EXPECT_EQ(Shape(Tree(w)), QStringLiteral("Root[Text ...  B[A[A1]]]"));
    EXPECT_TRUE(node("B")->isExpanded());
    EXPECT_EQ(Tree(w)->currentItem(), node("B"));
    EXPECT_EQ(w->currentNode(), node("B"));
    EXPECT_EQ(Part<QLineEdit>(w, "frPage1", "Edit1")->text(), QStringLiteral("B"));
    EXPECT_FALSE(w->isSaved());
    w->endNodeDrag();
    EXPECT_EQ(w->statusText(), QString());
}

TEST_F(MainWindow, ADragEnteringOnItsOwnRowMovesTheNodeWhereItIsDropped)
{
    start();
    w->clearTree();
    buildTree(Tree(w), {{0, 'P', "Root"}, {1, 'P', "A"}, {2, 'P', "A1"}, {1, 'P', "B"}});
    w->expandAll();
    w->show();
    QWidget *viewport = Tree(w)->viewport();
    const auto centre = [&](const char *caption) { return Tree(w)->visualItemRect(node(caption)).center(); };

    // The mouse goes down on "A" and moves sideways: a real drag starts from
    // the tree (this platform ends it at once, which clears the status text).
    w->setStatusText(QStringLiteral("before"));
    const QPoint from = centre("A");
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int dx = 4; dx <= 40; dx += 4)
        QTest::mouseMove(viewport, from + QPoint(dx, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
    EXPECT_EQ(w->currentNode(), node("A"));
    EXPECT_EQ(w->statusText(), QString());

    // The drag manager's events, through the application as it sends them:
    // the drag enters on the dragged node's own row, where it may not be
    // dropped, stays there, then moves on to "B" and is dropped into it.
    std::unique_ptr<QMimeData> mime(Tree(w)->nodeMimeData());
    EXPECT_TRUE(sendDrag(viewport, QEvent::DragEnter, from, mime.get()));
    EXPECT_FALSE(sendDrag(viewport, QEvent::DragMove, from, mime.get()));
    EXPECT_TRUE(sendDrag(viewport, QEvent::DragMove, centre("B"), mime.get(), Qt::ControlModifier));
    EXPECT_EQ(w->statusText(), QStringLiteral("Press CTRL key to drop item into folder."));
    sendDrag(viewport, QEvent::Drop, centre("B"), mime.get(), Qt::ControlModifier);
    EXPECT_EQ(Shape(Tree(w)), QStringLiteral("Root[B[A[A1]]]"));
    EXPECT_FALSE(w->isSaved());

    // A drag of something else is not taken in at all.
    QMimeData text;
    text.setText(QStringLiteral("A"));
    EXPECT_FALSE(sendDrag(viewport, QEvent::DragEnter, centre("B"), &text));
}

TEST_F(MainWindow, WhatIsTypedIsKeptWhenTheNodeIsDraggedAway)
{
    start();
    w->addPage();
    Part<QLineEdit>(w, "frPage1", "Edit1")->setText(QStringLiteral("Moved"));
    Part<QTextEdit>(w, "frPage1", "Memo1")->setPlainText(QStringLiteral("typed, not yet stored"));
    std::unique_ptr<QMimeData> mime(Tree(w)->nodeMimeData());
    w->dropNode(Tree(w)->topLevelItem(0), false, true);
    EXPECT_EQ(Shape(Tree(w)), QStringLiteral("MainMenu[Moved]"));
    EXPECT_EQ(data("Moved").text, QStringLiteral("typed, not yet stored"));
}

// ---- node records and editors ----------------------------------------------------

TEST_F(MainWindow, GetNodeDataFollowsTheCurrentNodeOrTheSelection)
{
    start();
    w->addPage();
    QTreeWidgetItem *child = w->currentNode();
    QTreeWidgetItem *root = Tree(w)->topLevelItem(0);

    EXPECT_EQ(w->getNodeData(root), nodeData(root));
    // A nil node with a current node set gives nil and changes nothing.
    EXPECT_EQ(w->getNodeData(nullptr), nullptr);
    EXPECT_EQ(w->currentNode(), child);
    // With no current node the selection is taken and becomes current.
    w->setCurrentNode(nullptr);
    EXPECT_EQ(w->getNodeData(nullptr), nodeData(child));
    EXPECT_EQ(w->currentNode(), child);
    // Neither a current node nor a selection: nil.
    w->clearTree();
    EXPECT_EQ(w->getNodeData(nullptr), nullptr);
    EXPECT_EQ(w->currentNode(), nullptr);
}

TEST_F(MainWindow, EditorsFollowTheSelectionAndKeysMarkTheSiteModified)
{
    start();
    w->show();
    w->addParagraph();
    Part<QTextEdit>(w, "frParagraph1", "Memo1")->setPlainText(QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(w->currentNode()->text(0), nodeCaption(*w->getNodeData(w->currentNode())));
    EXPECT_EQ(w->getNodeData(w->currentNode())->text, QStringLiteral("Line one\r\nLine two"));

    // Selecting nodes fills the editors without marking the site.
    w->setSaved(true);
    select("MainMenu");
    EXPECT_TRUE(Child<QWidget>(w, "frPage1")->isVisible());
    EXPECT_FALSE(Child<QWidget>(w, "frParagraph1")->isVisible());
    EXPECT_TRUE(w->isSaved());

    // A key in an editor marks it; Enter in the title moves on to the text.
    const QList<QWidget *> editors = {Part<QLineEdit>(w, "frPage1", "Edit1"), Part<QTextEdit>(w, "frPage1", "Memo1")};
    for (QWidget *editor : editors) {
        w->setSaved(true);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(editor, &key);
        EXPECT_FALSE(w->isSaved()) << editor->objectName().toStdString();
    }
    w->activateWindow();
    Part<QLineEdit>(w, "frPage1", "Edit1")->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Part<QLineEdit>(w, "frPage1", "Edit1"), &enter);
    if (QApplication::focusWidget()) {
        EXPECT_EQ(QApplication::focusWidget(), Part<QTextEdit>(w, "frPage1", "Memo1"));
    }

    // A page's text reaches its record when the selection moves on.
    Part<QTextEdit>(w, "frPage1", "Memo1")->setPlainText(QStringLiteral("New text"));
    w->addPage();
    EXPECT_EQ(data("MainMenu").text, QStringLiteral("New text"));
}

TEST_F(MainWindow, BrowseChoosesTheImageFile)
{
    start();
    w->addImage();
    const QString picture = file("pic.png");
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));

    w->setSaved(true);
    desk.openAnswers = {QString()};
    Part<QPushButton>(w, "frImage1", "Button1")->click();
    EXPECT_TRUE(w->isSaved());
    EXPECT_EQ(desk.opens.size(), 1u);

    desk.openAnswers = {picture};
    Part<QPushButton>(w, "frImage1", "Button1")->click();
    EXPECT_FALSE(w->isSaved());
    EXPECT_EQ(w->getNodeData(w->currentNode())->title, picture);
    EXPECT_EQ(w->currentNode()->text(0), nodeCaption(*w->getNodeData(w->currentNode())));
    EXPECT_FALSE(Part<QLabel>(w, "frImage1", "Image1")->isHidden());
    EXPECT_EQ(Part<QLabel>(w, "frImage1", "Image1")->size(), QSize(12, 8));

    // A WBMP file is previewed too; a missing file gives no preview and no
    // message.
    const QString wbmp = file("pic.WBMP");
    QImage bw(16, 4, QImage::Format_RGB32);
    bw.fill(Qt::black);
    ASSERT_TRUE(saveWBMP(bw, wbmp));
    struct Case
    {
        QString path;
        bool shown;
    };
    const Case cases[] = {{wbmp, true}, {file("missing.png"), false}, {file("missing.wbmp"), false}, {picture, true}};
    for (const Case &c : cases) {
        Part<QLineEdit>(w, "frImage1", "Edit1")->setText(c.path);
        Child<ImageEditor>(w, "frImage1")->loadPreview();
        EXPECT_EQ(!Part<QLabel>(w, "frImage1", "Image1")->isHidden(), c.shown) << c.path.toStdString();
    }
    EXPECT_TRUE(desk.messages.empty());
}

} // namespace
