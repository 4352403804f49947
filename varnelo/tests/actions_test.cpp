// Every command the user can reach, fired the way the user fires it: each
// enabled menu item and pop-up menu item through its action (as a click on
// it does), the shortcuts as keys on the window, each enabled tool button
// with a mouse click, and a double click on a node of the tree. Each row
// checks what the command did. A command that is enabled without a row here
// fails the test: whoever enables one adds its row.
#include "mainwindow_fixture.h"
#include "serviceaddress.h"
#include "sitetree.h"
#include "sitetree_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <set>

using namespace window_test;
using namespace sitetree_test;

namespace {

// Root[A[A1]], saved, with "A" selected.
const QByteArray kSite = "DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n"
                         "#0 Root\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n1\r\nRoot text\r\n"
                         "#1 A\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n0\r\n"
                         "#2 A1\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n0\r\n";
// A one-node site that the open rows load, so a successful open shows a tree shaped "Other".
const QByteArray kOtherSite = "DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n"
                              "#0 Other\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n0\r\n";

// What a command is expected to do to the site opened from kSite.
enum class Effect {
    AddsPage,
    AddsParagraph,
    AddsLink,
    AddsImage,
    ExpandsAll,
    CollapsesAll,
    DeletesTheNode,
    // Checked as a tree of the single node "MainMenu" with no project file.
    StartsANewSite,
    OpensAFile,
    // The row first types a new title for "A", so there is a change to save.
    Saves,
    SavesUnderANewName,
    Exits,
    WritesWmlFiles,
    ShowsThePreview,
    ShowsDialog, // the row names it
    OpensTheServicesHomePage,
    // No change to the tree or saved state, and no dialog, message, open, save or URL.
    Nothing,
};

// How the user fires it.
enum class Fire {
    MenuItem, // an action of a menu or of the tree's pop-up menu
    ToolButton, // a button of the tool bar, by its object name
    Keys, // a key sequence on the window
};

struct Row
{
    const char *control; // the action's or the button's object name, or the keys
    Fire fire;
    Effect effect;
    const char *dialog = nullptr; // the object name of the dialog it shows
};

// Several controls share an effect (menu item, pop-up item, tool button, shortcut); the names of
// every row except the key rows must match the enabled commands collected in
// EveryEnabledCommandHasItsRow.
const Row kRows[] = {
    // File
    {"New1", Fire::MenuItem, Effect::StartsANewSite},
    {"Open1", Fire::MenuItem, Effect::OpensAFile},
    {"Ctrl+O", Fire::Keys, Effect::OpensAFile},
    {"Save1", Fire::MenuItem, Effect::Saves},
    {"Ctrl+S", Fire::Keys, Effect::Saves},
    {"SaveAs1", Fire::MenuItem, Effect::SavesUnderANewName},
    {"CreateWMLfiles1", Fire::MenuItem, Effect::WritesWmlFiles},
    {"ImportfromPindrelcom1", Fire::MenuItem, Effect::ShowsDialog, "Form6"},
    {"PublishtoPindrelcom1", Fire::MenuItem, Effect::ShowsDialog, "Form2"},
    {"Exit1", Fire::MenuItem, Effect::Exits},
    // Edit
    {"AddSubNode1", Fire::MenuItem, Effect::AddsPage},
    {"Paragraph1", Fire::MenuItem, Effect::AddsParagraph},
    {"Link1", Fire::MenuItem, Effect::AddsLink},
    {"Image1", Fire::MenuItem, Effect::AddsImage},
    {"ExpandNodes1", Fire::MenuItem, Effect::ExpandsAll},
    {"CollapseNodes2", Fire::MenuItem, Effect::CollapsesAll},
    {"DBTabSaveData1", Fire::MenuItem, Effect::DeletesTheNode},
    // Tools
    {"Rebuild", Fire::MenuItem, Effect::ShowsThePreview},
    {"CreatePindrelaccount1", Fire::MenuItem, Effect::Nothing},
    {"WMLSettings1", Fire::MenuItem, Effect::ShowsDialog, "Form5"},
    {"Database1", Fire::MenuItem, Effect::ShowsDialog, "DatabaseDialog"},
    {"Proxysettings1", Fire::MenuItem, Effect::ShowsDialog, "Form8"},
    // Help
    {"About1", Fire::MenuItem, Effect::ShowsDialog, "Form4"},
    {"VisitPindrelcom1", Fire::MenuItem, Effect::OpensTheServicesHomePage},
    // The tree's pop-up menu
    {"AddParagraph1", Fire::MenuItem, Effect::AddsParagraph},
    {"AddLink3", Fire::MenuItem, Effect::AddsLink},
    {"AddImage2", Fire::MenuItem, Effect::AddsImage},
    {"AddLink1", Fire::MenuItem, Effect::AddsPage},
    {"Expand1", Fire::MenuItem, Effect::ExpandsAll},
    {"CollapseNodes1", Fire::MenuItem, Effect::CollapsesAll},
    {"Delete1", Fire::MenuItem, Effect::DeletesTheNode},
    // The tool bar
    {"ToolButton1", Fire::ToolButton, Effect::StartsANewSite},
    {"ToolButton5", Fire::ToolButton, Effect::OpensAFile},
    {"ToolButton4", Fire::ToolButton, Effect::Saves},
    {"ToolButton23", Fire::ToolButton, Effect::ShowsDialog, "Form6"},
    {"ToolButton22", Fire::ToolButton, Effect::ShowsDialog, "Form2"},
    {"ToolButton24", Fire::ToolButton, Effect::ShowsThePreview},
    {"ToolButton2", Fire::ToolButton, Effect::AddsPage},
    {"ToolButton3", Fire::ToolButton, Effect::AddsParagraph},
    {"ToolButton7", Fire::ToolButton, Effect::AddsLink},
    {"ToolButton19", Fire::ToolButton, Effect::AddsImage},
    {"ToolButton20", Fire::ToolButton, Effect::DeletesTheNode},
};

// The enabled items of a menu and of its sub-menus.
void collectEnabled(const QMenu *menu, std::set<QString> &names)
{
    // An explicit stack of menus; a disabled item that opens a sub-menu is skipped, so none of its
    // items are collected.
    std::vector<const QMenu *> menus {menu};
    while (!menus.empty()) {
        const QMenu *m = menus.back();
        menus.pop_back();
        for (QAction *a : m->actions()) {
            if (a->isSeparator() || !a->isEnabled())
                continue;
            // An item that opens a sub-menu counts through its items, not by itself.
            if (a->menu())
                menus.push_back(a->menu());
            else
                names.insert(a->objectName());
        }
    }
}

class Commands : public MainWindowFixture
{
protected:
    // Starts the program on kSite with "A" selected, the window shown and
    // active.
    void startOnSite()
    {
        // An ASSERT here returns only from startOnSite, not from the calling test.
        ASSERT_TRUE(WriteAll(site(), kSite));
        ASSERT_TRUE(WriteAll(file("other.wme"), kOtherSite));
        start();
        w->show();
        QApplication::setActiveWindow(w);
        // The window is made active so that key sequences fired later reach its shortcuts.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        open(site());
        ASSERT_EQ(Shape(tree()), QStringLiteral("Root[A[A1]]"));
        // With "A" current, the add commands put the new node after A1 as A's second child, and a
        // delete takes A with A1, leaving "Root".
        tree()->setCurrentItem(node("A"));
        // The site starts saved, so each isSaved check reflects only the fired command.
        ASSERT_TRUE(w->isSaved());
        // Emptied so desk.opens counts only what the fired command does; OpensAFile expects
        // exactly one.
        desk.opens.clear();
    }
    QString site() const { return file("site.wme"); }
    SiteTreeView *tree() const { return Tree(w); }

    void fire(const Row &row)
    {
        switch (row.fire) {
        case Fire::MenuItem:
            trigger(row.control);
            break;
        case Fire::ToolButton:
            // A button that is not found is not clicked; the row then fails on its effect checks.
            if (auto *button = child<QToolButton>(row.control))
                QTest::mouseClick(button, Qt::LeftButton);
            break;
        case Fire::Keys:
            // The control text is parsed as a key sequence, e.g. "Ctrl+O".
            QTest::keySequence(w, QKeySequence(QString::fromLatin1(row.control)));
            break;
        }
    }

    // Sets up what the command needs and checks what it did.
    void run(const Row &row)
    {
        const QString newFile = file("renamed.wme");
        // The new node must be A's second child, after A1, carry exactly the given flags, be
        // current, and leave the site unsaved; an ASSERT inside returns only from the lambda.
        const auto added = [&](bool paragraph, bool link, bool image) {
            QTreeWidgetItem *a = node("A");
            ASSERT_EQ(a->childCount(), 2);
            // ensureNodeData creates a missing record, so a node without one reads as all flags
            // false instead of crashing.
            const NodeRecord &made = ensureNodeData(a->child(1));
            EXPECT_EQ(made.isParagraph, paragraph);
            EXPECT_EQ(made.isLink, link);
            EXPECT_EQ(made.isImage, image);
            EXPECT_EQ(w->currentNode(), a->child(1));
            EXPECT_FALSE(w->isSaved());
        };
        switch (row.effect) {
        case Effect::OpensAFile:
            desk.openAnswers = {file("other.wme")};
            break;
        case Effect::Saves:
            // The user types a new title for "A".
            if (auto *title = child<QWidget>("frPage1")->findChild<QLineEdit *>(QStringLiteral("Edit1"))) {
                title->setFocus();
                title->selectAll();
                // The typed title reaches the file as the node line "#1 Renamed", checked after
                // the save.
                QTest::keyClicks(title, QStringLiteral("Renamed"));
            }
            ASSERT_FALSE(w->isSaved());
            break;
        case Effect::SavesUnderANewName:
            desk.saveAnswers = {newFile};
            break;
        case Effect::WritesWmlFiles:
            // The output folder has to exist before the WML files are written into it.
            ASSERT_TRUE(QDir().mkpath(file("wml")));
            desk.outputAnswers = {file("wml/site.wml")};
            break;
        case Effect::CollapsesAll:
            // Expanded first, so the collapse has open nodes to close.
            w->expandAll();
            break;
        default:
            break;
        }
        // Compared afterwards by the dialog and Nothing rows, which must leave the tree unchanged.
        const QString shapeBefore = Shape(tree());

        fire(row);

        switch (row.effect) {
        case Effect::AddsPage:
            added(false, false, false);
            break;
        case Effect::AddsParagraph:
            added(true, false, false);
            break;
        case Effect::AddsLink:
            added(false, true, false);
            break;
        case Effect::AddsImage:
            added(false, false, true);
            break;
        case Effect::ExpandsAll:
            EXPECT_TRUE(node("Root")->isExpanded());
            EXPECT_TRUE(node("A")->isExpanded());
            EXPECT_TRUE(w->isSaved());
            break;
        case Effect::CollapsesAll:
            EXPECT_FALSE(node("Root")->isExpanded());
            EXPECT_FALSE(node("A")->isExpanded());
            break;
        case Effect::DeletesTheNode:
            EXPECT_EQ(Shape(tree()), QStringLiteral("Root"));
            EXPECT_FALSE(w->isSaved());
            EXPECT_TRUE(desk.messages.empty());
            break;
        case Effect::StartsANewSite:
            EXPECT_EQ(Shape(tree()), QStringLiteral("MainMenu"));
            EXPECT_TRUE(w->projectFile().isEmpty());
            break;
        case Effect::OpensAFile:
            EXPECT_EQ(desk.opens.size(), 1u);
            EXPECT_EQ(Shape(tree()), QStringLiteral("Other"));
            EXPECT_EQ(w->projectFile(), file("other.wme"));
            break;
        case Effect::Saves:
            // A site with a project file saves without asking for a name, so no save question is
            // recorded.
            EXPECT_TRUE(desk.saves.empty());
            EXPECT_TRUE(w->isSaved());
            EXPECT_TRUE(ReadAll(site()).contains("\r\n#1 Renamed\r\n")) << ReadAll(site()).constData();
            break;
        case Effect::SavesUnderANewName:
            EXPECT_EQ(desk.saves.size(), 1u);
            EXPECT_EQ(w->projectFile(), newFile);
            // The file must equal kSite byte for byte, the unchanged site it was opened from.
            EXPECT_EQ(ReadAll(newFile), kSite);
            break;
        case Effect::Exits:
            EXPECT_FALSE(w->isVisible());
            break;
        case Effect::WritesWmlFiles:
            EXPECT_EQ(desk.outputs.size(), 1u);
            EXPECT_EQ(w->statusText(), QStringLiteral("Done. Main page name is \"site\""));
            EXPECT_TRUE(QFileInfo::exists(file("wml/site.wml")));
            EXPECT_TRUE(w->isSaved());
            break;
        case Effect::ShowsThePreview:
            ASSERT_EQ(desk.urls.size(), 1u);
            // The preview must be a local file inside the "Emulator" folder under appDir.
            EXPECT_TRUE(desk.urls[0].toLocalFile().startsWith(appDir + QStringLiteral("Emulator/")));
            EXPECT_TRUE(QFileInfo::exists(desk.urls[0].toLocalFile()));
            EXPECT_TRUE(w->isSaved());
            break;
        case Effect::ShowsDialog:
            ASSERT_EQ(desk.dialogs.size(), 1u);
            EXPECT_EQ(desk.dialogs[0]->objectName(), QLatin1String(row.dialog));
            EXPECT_TRUE(w->isSaved()); // closed without OK: nothing changed
            EXPECT_EQ(Shape(tree()), shapeBefore);
            break;
        case Effect::OpensTheServicesHomePage:
            EXPECT_EQ(desk.urls, std::vector<QUrl> {QUrl(serviceHomePage())});
            break;
        case Effect::Nothing:
            EXPECT_EQ(Shape(tree()), shapeBefore);
            EXPECT_TRUE(w->isSaved());
            EXPECT_TRUE(desk.dialogs.empty() && desk.messages.empty() && desk.opens.empty() && desk.saves.empty()
                && desk.urls.empty());
            break;
        }
        // The delete and Nothing rows check the messages themselves; the streamed message is built
        // only when the check fails, so messages[0] is read only when there is one.
        if (row.effect != Effect::DeletesTheNode && row.effect != Effect::Nothing) {
            EXPECT_TRUE(desk.messages.empty()) << desk.messages[0].text.toStdString();
        }
    }
};

TEST_F(Commands, EveryEnabledMenuItemShortcutAndToolButtonDoesWhatItSays)
{
    // Each row gets a fresh scripted desktop and a fresh start on kSite, and end() follows it, so
    // no row sees what another did.
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.control);
        desk = ScriptedDesktop();
        startOnSite();
        run(row);
        end();
    }
}

TEST_F(Commands, EveryEnabledCommandHasItsRow)
{
    // The enabled set is taken right after start, before any site is opened.
    start();
    std::set<QString> enabled;
    for (QAction *top : w->menuBar()->actions()) {
        if (top->menu() && top->isEnabled())
            collectEnabled(top->menu(), enabled);
    }
    // The tree's pop-up menu counts like a top menu.
    collectEnabled(child<QMenu>("PopupMenu1"), enabled);
    for (QAction *a : child<QToolBar>("ToolBar1")->actions()) {
        if (a->isSeparator() || !a->isEnabled())
            continue;
        // Tool buttons are named by their widget's object name, as in the ToolButton rows.
        if (QWidget *button = child<QToolBar>("ToolBar1")->widgetForAction(a))
            enabled.insert(button->objectName());
    }
    std::set<QString> rows;
    for (const Row &row : kRows) {
        // Shortcuts are not collected from the menus, so key rows take no part in the comparison.
        if (row.fire != Fire::Keys)
            rows.insert(QString::fromLatin1(row.control));
    }
    for (const QString &name : enabled)
        EXPECT_TRUE(rows.count(name)) << "enabled without a row: " << name.toStdString();
    // The reverse check: a row whose command is not enabled also fails.
    for (const QString &name : rows)
        EXPECT_TRUE(enabled.count(name)) << "a row for a command that is not enabled: " << name.toStdString();
}

TEST_F(Commands, ADoubleClickOnANodeTakesTheFocusToItsEditor)
{
    startOnSite();
    w->addParagraph();
    QTreeWidgetItem *paragraph = w->currentNode();
    w->addLink();
    QTreeWidgetItem *link = w->currentNode();
    struct Case
    {
        const char *what;
        QTreeWidgetItem *node;
        const char *editor; // the editor frame and its control that get the focus; none: the tree keeps it
        const char *control;
    };
    const Case cases[] = {
        {"page", node("A"), "frPage1", "Edit1"},
        {"paragraph", paragraph, "frParagraph1", "Memo1"},
        {"link", link, nullptr, nullptr},
    };
    // Moves the page control to its second page, so a return to index 0 shows the double click had
    // its effect.
    w->databaseTab(); // the page control's second page
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Re-expanded before each case: the double click on "A" in the first case collapses it,
        // which would hide the paragraph and link below it and leave their item rectangles empty.
        w->expandAll(); // a double click on a page opens or closes it as well
        child<QTabWidget>("Pagec")->setCurrentIndex(1);
        ASSERT_EQ(child<QTabWidget>("Pagec")->currentIndex(), 1);
        tree()->setFocus();
        // What the platform delivers for a double click: press, release,
        // double click, release.
        QWidget *viewport = tree()->viewport();
        const QPoint at = tree()->visualItemRect(c.node).center();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(w->currentNode(), c.node);
        // Every case, the link included, brings the page control back to its first page.
        EXPECT_EQ(child<QTabWidget>("Pagec")->currentIndex(), 0);
        // For the link case the expected focus holder is the tree itself.
        QWidget *focused = c.editor ? child<QWidget>(c.editor)->findChild<QWidget *>(QLatin1String(c.control))
                                    : static_cast<QWidget *>(tree());
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), focused);
    }
}

} // namespace
