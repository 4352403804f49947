// The database binding of pages as the user meets it, against a SQLite
// database named as the data source "shop" in temporary ODBC settings: the
// data source dialog, the opening of the source, the "Database" tab's
// binding of a node, the field list and its insertion into the visible
// editor, what marks the site modified, the password shown only masked, and the
// rows a bound page lists in the built WML.
#include "databasetab.h"
#include "mainwindow_fixture.h"
#include "odbc_fixture.h"
#include "secret.h"
#include "support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace window_test;
using test::checkDecks;
using test::Deck;

namespace {

const QString kCaption = QStringLiteral("Varnelo 2.0");
const QStringList kShopTables = {
    QStringLiteral("categories"), QStringLiteral("myXtable"), QStringLiteral("my_table"), QStringLiteral("products")};

// One node of a project file: level, title, kind ('P' page, 'p' paragraph,
// 'L' link, 'I' image), its binding as the attribute line writes it ("" for
// none), its text and its exclusion.
struct ProjectNode
{
    int level;
    const char *title;
    char kind = 'P';
    const char *binding = "";
    const char *text = "";
    bool hidden = false;
};

QByteArray projectText(const char *database, const std::vector<ProjectNode> &nodes)
{
    QByteArray text
        = QByteArray("DATABASE=") + database + ",USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n";
    for (const ProjectNode &n : nodes) {
        const int type = n.kind == 'p' ? 1 : n.kind == 'L' ? 2 : n.kind == 'I' ? 3 : 0;
        text += "#" + QByteArray::number(n.level) + " " + n.title + "\r\n";
        text += QByteArray("TABLE=") + n.binding + "/HID=" + (n.hidden ? "1" : "0")
            + "/TYPE=" + QByteArray::number(type) + "/FST=0/ALG=0/FSI=0\r\n";
        const QByteArray body(n.text);
        text += body.isEmpty() ? QByteArray("0\r\n") : "1\r\n" + body + "\r\n";
    }
    return text;
}

// A double click as the mouse makes it: a click, then the second press
// arriving as the double click.
void doubleClickAt(QWidget *widget, QPoint pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class Database : public MainWindowFixtureOn<test::OdbcFixture>
{
protected:
    void SetUp() override
    {
        MainWindowFixtureOn::SetUp();
        if (!IsSkipped())
            start();
    }

    // Opens a project file of the given text with File > Open.
    void open(const QByteArray &text, const char *name = "site.wme")
    {
        ASSERT_TRUE(WriteAll(file(name), text));
        desk.openAnswers = {file(name)};
        Child<QAction>(w, "Load")->trigger();
    }
    // Saves the project with Save (under site.wme when it has no name yet);
    // the file's bytes.
    QByteArray save()
    {
        desk.saveAnswers = {file("site.wme")};
        Child<QAction>(w, "Save")->trigger();
        return ReadAll(w->projectFile());
    }

    // The data source dialog, run by the "Select" button (or, fromTab
    // false, by the command behind it, the tab left as it is); answer fills
    // it as the user would and says how it closes.
    void selectDataSource(const std::function<int(QDialog *)> &answer, bool fromTab = true)
    {
        desk.onDialog = answer;
        if (fromTab)
            QTest::mouseClick(tab("Button3"), Qt::LeftButton);
        else
            Child<QAction>(w, "OpenFormDBSelect")->trigger();
        desk.onDialog = nullptr;
    }
    // Types a source, user and password into the dialog and presses Enter.
    void chooseDataSource(
        const QString &name, const QString &user = {}, const QString &password = {}, bool fromTab = true)
    {
        selectDataSource(
            [&](QDialog *d) {
                auto *combo = Child<QComboBox>(d, "ComboDB");
                combo->lineEdit()->selectAll();
                QTest::keyClicks(combo->lineEdit(), name);
                if (name.isEmpty())
                    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
                auto *userEdit = Child<QLineEdit>(d, "Edit1");
                userEdit->selectAll();
                QTest::keyClicks(userEdit, user);
                auto *passwordEdit = Child<QLineEdit>(d, "Edit2");
                passwordEdit->selectAll();
                QTest::keyClicks(passwordEdit, password);
                QTest::keyClick(passwordEdit, Qt::Key_Return);
                return d->result();
            },
            fromTab);
    }

    // Tools > "Database..." with the mouse, in the active window; seen gets
    // the dialog while it runs, which "Close" then closes.
    void runDatabaseCommand(const std::function<void(QDialog *)> &seen)
    {
        auto *tools = Child<QMenu>(w, "Tools1");
        QMenuBar *bar = w->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools->menuAction()).center());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, tools);
        int runs = 0;
        desk.onDialog = [&](QDialog *d) {
            ++runs;
            seen(d);
            QTest::mouseClick(Child<QPushButton>(d, "DatabaseClose"), Qt::LeftButton);
            return d->result();
        };
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Child<QAction>(w, "Database1")).center());
        desk.onDialog = nullptr;
        EXPECT_EQ(runs, 1);
    }
    // What the "Database" tab's controls show: texts, lists, choices, which
    // are on, and their colour.
    QStringList shownBinding() const
    {
        QStringList shown;
        shown << tab<QLineEdit>("DBEdit")->text();
        for (QComboBox *combo : {tables(), keyFields()})
            shown << Items(combo).join(u'|') << QString::number(combo->currentIndex()) << combo->currentText();
        for (const char *name : {"EditWhere", "EditOrder", "EditDBRows"})
            shown << tab<QLineEdit>(name)->text();
        for (const char *name : {"ComboTables", "EditWhere", "EditOrder", "ComboFields", "EditDBRows"}) {
            QWidget *control = tab(name);
            shown << QStringLiteral("%1 on=%2 base=%3")
                         .arg(QLatin1String(name), QString::number(control->isEnabled()),
                             control->palette().color(QPalette::Base).name());
        }
        return shown;
    }
    bool tabMade() const { return w->findChild<DatabaseTab *>(QStringLiteral("TabSheet3")) != nullptr; }

    // A control of the "Database" tab, made (as the window makes it when
    // first needed) if it is not yet.
    template<class T = QWidget>
    T *tab(const char *name) const
    {
        return Child<T>(w->databaseTab(), name);
    }
    QComboBox *tables() const { return tab<QComboBox>("ComboTables"); }
    QComboBox *keyFields() const { return tab<QComboBox>("ComboFields"); }
    QListWidget *fieldList() const { return Part<QListWidget>(w, "Panel3", "ListBox1"); }
    // A shop whose page, paragraph, link and image are bound to the products
    // table, shown in the active window.
    void openShop()
    {
        open(projectText("shop",
            {
                {0, "Shop"},
                {1, "Products", 'P', "products/WHERE=/ORDER=/ID=id/DBROWS=", "Our products:"},
                {2, "Para", 'p', "products/WHERE=/ORDER=/ID=id/DBROWS=", "Row"},
                {2, "Link", 'L', "products/WHERE=/ORDER=/ID=id/DBROWS=", "http://example.org/"},
                {2, "img", 'I', "products/WHERE=/ORDER=/ID=id/DBROWS=", "alt"},
            }));
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // File > "Create WML files..." into a folder of the test's, the main
    // page named mainPage; the decks written, checked as WML 1.1.
    std::map<QString, Deck> createWmlFiles(const char *mainPage)
    {
        const QString out = file("out");
        EXPECT_TRUE(QDir().mkpath(out));
        desk.outputAnswers = {out + QLatin1Char('/') + QLatin1String(mainPage) + QStringLiteral(".wml")};
        Child<QAction>(w, "CreateWMLfiles1")->trigger();
        EXPECT_EQ(w->statusText(), QStringLiteral("Done. Main page name is \"%1\"").arg(QLatin1String(mainPage)));
        return checkDecks(out);
    }

    // Picks an entry of the table list by typing its first letters, as the
    // user does on the closed list (after a pause, so the letters start a
    // new search).
    void chooseTable(const QString &start) const
    {
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(tables(), start);
    }
};

// A site of the shop: a page of categories with a page of their products
// below, a page bound to the categories again, and a page without a table.
const std::vector<ProjectNode> kShopSite = {
    {0, "Shop", 'P', "", "Welcome"},
    {1, "Categories", 'P', "categories/WHERE=/ORDER=name/ID=/DBROWS=10", "#name#"},
    {2, "Products", 'P', "products/WHERE=category_id = #categories.id#/ORDER=name/ID=id/DBROWS=5", "#name#"},
    {2, "Again", 'P', "categories/WHERE=/ORDER=/ID=name/DBROWS=", ""},
    {1, "Plain", 'P', "", "plain"},
};

} // namespace

// ---- the data source dialog ------------------------------------------------

TEST_F(Database, TheDialogListsTheSourcesAndClosesWithEnterOrEsc)
{
    // The dialog is made when "Select" first runs it.
    EXPECT_EQ(w->findChild<QDialog *>(QStringLiteral("Form3")), nullptr);

    // Esc closes as Cancel: nothing changes, the site stays unmodified.
    ASSERT_TRUE(w->isSaved());
    selectDataSource([](QDialog *d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("Form3"));
        EXPECT_EQ(d->windowTitle(), kCaption);
        EXPECT_TRUE(Child<QComboBox>(d, "ComboDB")->isEditable());
        EXPECT_EQ(Child<QLabel>(d, "Label1")->text(), QStringLiteral("Database"));
        EXPECT_EQ(Child<QLabel>(d, "Label2")->text(), QStringLiteral("Username"));
        EXPECT_EQ(Child<QLabel>(d, "Label3")->text(), QStringLiteral("Password"));
        EXPECT_EQ(Child<QLineEdit>(d, "Edit2")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Child<QPushButton>(d, "Button1")->text(), QStringLiteral("OK"));
        EXPECT_EQ(Child<QPushButton>(d, "Button2")->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(Items(Child<QComboBox>(d, "ComboDB")),
            (QStringList {QStringLiteral("None"), QStringLiteral("shop"), QStringLiteral("other")}));
        QTest::keyClick(Child<QLineEdit>(d, "Edit1"), Qt::Key_Escape);
        return d->result();
    });
    ASSERT_EQ(desk.dialogs.size(), 1u);
    QDialog *dialog = desk.dialogs[0];
    EXPECT_EQ(dialog, Child<QDialog>(w, "Form3"));
    EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
    EXPECT_TRUE(w->dbName().isEmpty());
    EXPECT_TRUE(w->isSaved());
    EXPECT_TRUE(desk.messages.empty());

    // Enter closes as OK and opens the chosen source; Cancel shows it again.
    selectDataSource([](QDialog *d) {
        QTest::keyClicks(Child<QComboBox>(d, "ComboDB")->lineEdit(), QStringLiteral("shop"));
        QTest::keyClicks(Child<QLineEdit>(d, "Edit1"), QStringLiteral("ann"));
        QTest::keyClick(Child<QLineEdit>(d, "Edit1"), Qt::Key_Enter);
        return d->result();
    });
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_EQ(w->dbName(), QStringLiteral("shop"));
    EXPECT_EQ(w->dbUser(), QStringLiteral("ann"));
    EXPECT_TRUE(w->databaseOpen());
    EXPECT_FALSE(w->isSaved());
    selectDataSource([](QDialog *d) {
        EXPECT_EQ(Child<QComboBox>(d, "ComboDB")->currentText(), QStringLiteral("shop"));
        EXPECT_EQ(Child<QLineEdit>(d, "Edit1")->text(), QStringLiteral("ann"));
        QTest::mouseClick(Child<QPushButton>(d, "Button2"), Qt::LeftButton);
        return d->result();
    });
    EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
    EXPECT_EQ(w->dbName(), QStringLiteral("shop"));
}

// The driver manager's list of data sources is read when the dialog is
// first run, not while the program starts: a source named in the ODBC
// settings after the start is offered. It is read once for the run, and
// opening a project's source does not read it for the dialog.
TEST_F(Database, TheSourcesAreListedWhenTheDialogFirstRuns)
{
    QFile ini(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
    const QByteArray settings = ini.readAll();
    auto addSource = [&](const char *name) {
        ini.write(QByteArray("\n[") + name + "]\nDriver=SQLite3\nDatabase=" + QFile::encodeName(databasePath()) + "\n");
        ini.flush();
    };
    auto offered = [&] {
        QStringList items;
        selectDataSource([&](QDialog *d) {
            items = Items(Child<QComboBox>(d, "ComboDB"));
            QTest::keyClick(Child<QLineEdit>(d, "Edit1"), Qt::Key_Escape);
            return d->result();
        });
        return items;
    };
    const QStringList all = {QStringLiteral("None"), QStringLiteral("shop"), QStringLiteral("other")};

    // Nothing listed yet: no dialog, or one with an empty list.
    auto listed = [&] {
        const auto *combo = w->findChild<QComboBox *>(QStringLiteral("ComboDB"));
        return combo ? combo->count() : 0;
    };
    addSource("late");
    EXPECT_EQ(listed(), 0);
    open(projectText("shop", kShopSite));
    EXPECT_TRUE(w->databaseOpen());
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(offered(), all + QStringList {QStringLiteral("late")});
    addSource("later");
    EXPECT_EQ(offered(), all + QStringList {QStringLiteral("late")});
    EXPECT_EQ(desk.dialogs.size(), 2u);

    // The settings as the other tests of the suite know them.
    ini.resize(0);
    ini.seek(0);
    ini.write(settings);
}

TEST_F(Database, ChoosingASourceListsItsTablesAndForgettingItKeepsTheList)
{
    EXPECT_EQ(tables()->count(), 0);
    chooseDataSource(QStringLiteral("shop"));
    EXPECT_TRUE(desk.messages.empty());
    EXPECT_EQ(tab<QLineEdit>("DBEdit")->text(), QStringLiteral("shop"));
    QStringList listed = Items(tables());
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.takeFirst(), QStringLiteral("None"));
    listed.sort();
    EXPECT_EQ(listed, kShopTables);

    // An empty "Database" forgets the source; the list stays, greyed.
    select("MainMenu");
    w->addPage();
    EXPECT_TRUE(tables()->isEnabled());
    chooseDataSource(QString());
    EXPECT_TRUE(w->dbName().isEmpty());
    EXPECT_FALSE(w->databaseOpen());
    EXPECT_TRUE(tab<QLineEdit>("DBEdit")->text().isEmpty());
    EXPECT_EQ(tables()->count(), 5);
    EXPECT_FALSE(tables()->isEnabled());
    EXPECT_TRUE(desk.messages.empty());
}

TEST_F(Database, ASourceThatDoesNotOpenIsReportedAndStaysTheProjects)
{
    open(projectText("nosuch", kShopSite));
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].caption, kCaption);
    EXPECT_EQ(desk.messages[0].text, QStringLiteral("Can't open database"));
    EXPECT_EQ(desk.messages[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(desk.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(w->dbName(), QStringLiteral("nosuch"));
    EXPECT_EQ(tab<QLineEdit>("DBEdit")->text(), QStringLiteral("nosuch"));
    EXPECT_FALSE(w->databaseOpen());

    // Nodes shown and left, and the one current at saving, keep their
    // binding: no source is open to choose from.
    for (const char *caption : {"Categories", "Products", "Again", "Products"}) {
        select(caption);
        EXPECT_FALSE(tables()->isEnabled()) << caption;
        EXPECT_FALSE(tab("EditWhere")->isEnabled()) << caption;
    }
    const QByteArray saved = save();
    EXPECT_TRUE(saved.startsWith("DATABASE=nosuch,")) << saved.constData();
    EXPECT_TRUE(saved.contains("#1 Categories\r\nTABLE=categories/WHERE=/ORDER=name/ID=/DBROWS=10/"));
    EXPECT_TRUE(
        saved.contains("#2 Products\r\nTABLE=products/WHERE=category_id = #categories.id#/ORDER=name/ID=id/DBROWS=5/"));
    EXPECT_TRUE(saved.contains("#2 Again\r\nTABLE=categories/WHERE=/ORDER=/ID=name/DBROWS=/"));

    // A failing choice in the dialog is reported as well; the other
    // project values stay.
    chooseDataSource(QStringLiteral("nosuchsource"), QStringLiteral("bob"));
    ASSERT_EQ(desk.messages.size(), 2u);
    EXPECT_EQ(desk.messages[1].text, QStringLiteral("Can't open database"));
    EXPECT_EQ(w->dbName(), QStringLiteral("nosuchsource"));
    EXPECT_EQ(w->dbUser(), QStringLiteral("bob"));
    EXPECT_FALSE(w->databaseOpen());
    EXPECT_EQ(data("Products").table, QStringLiteral("products"));
}

// ---- binding a node -----------------------------------------------------------

TEST_F(Database, ChoosingATableBindsTheNodeAndNoneClearsOnlyTheTable)
{
    chooseDataSource(QStringLiteral("shop"));
    select("MainMenu");
    w->addPage();
    QTreeWidgetItem *page = w->currentNode();
    NodeRecord &record = ensureNodeData(page);
    EXPECT_EQ(tables()->currentText(), QStringLiteral("None"));
    EXPECT_TRUE(tables()->isEnabled());
    EXPECT_FALSE(tab("EditWhere")->isEnabled());
    EXPECT_TRUE(Child<QWidget>(w, "Panel3")->isHidden());
    EXPECT_EQ(page->icon(0).cacheKey(), treeIcon(1).cacheKey());

    w->setSaved(true);
    chooseTable(QStringLiteral("prod"));
    EXPECT_EQ(record.table, QStringLiteral("products"));
    EXPECT_EQ(keyFields()->currentText(), QStringLiteral("id")); // the table's first field
    EXPECT_FALSE(w->isSaved());
    EXPECT_EQ(page->icon(0).cacheKey(), treeIcon(5).cacheKey());
    EXPECT_EQ(Items(keyFields()),
        (QStringList {
            QStringLiteral("id"), QStringLiteral("category_id"), QStringLiteral("name"), QStringLiteral("price")}));
    EXPECT_FALSE(Child<QWidget>(w, "Panel3")->isHidden());
    for (const char *name : {"EditWhere", "EditOrder", "ComboFields", "EditDBRows"})
        EXPECT_TRUE(tab(name)->isEnabled()) << name;

    // What is typed into the tab reaches the record when the node is left.
    QTest::keyClicks(tab("EditWhere"), QStringLiteral("price > 2"));
    QTest::keyClicks(tab("EditOrder"), QStringLiteral("name"));
    QTest::keyClicks(keyFields(), QStringLiteral("n"));
    tab<QLineEdit>("EditDBRows")->selectAll();
    QTest::keyClicks(tab("EditDBRows"), QStringLiteral("3"));
    select("MainMenu");
    EXPECT_EQ(record.where, QStringLiteral("price > 2"));
    EXPECT_EQ(record.order, QStringLiteral("name"));
    EXPECT_EQ(record.idField, QStringLiteral("name"));
    EXPECT_EQ(record.dbRows, QStringLiteral("3"));

    // "None" unbinds: the table goes, the rest stays; the details grey.
    Tree(w)->setCurrentItem(page);
    EXPECT_EQ(keyFields()->currentText(), QStringLiteral("name"));
    chooseTable(QStringLiteral("N"));
    EXPECT_TRUE(record.table.isEmpty());
    EXPECT_EQ(record.where, QStringLiteral("price > 2"));
    EXPECT_EQ(record.order, QStringLiteral("name"));
    EXPECT_EQ(record.idField, QStringLiteral("name"));
    EXPECT_EQ(record.dbRows, QStringLiteral("3"));
    EXPECT_TRUE(tables()->isEnabled());
    const QColor grey = QApplication::palette().color(QPalette::Button);
    for (const char *name : {"EditWhere", "EditOrder", "ComboFields", "EditDBRows"}) {
        EXPECT_FALSE(tab(name)->isEnabled()) << name;
        EXPECT_EQ(tab(name)->palette().color(QPalette::Base), grey) << name;
    }
    EXPECT_TRUE(Child<QWidget>(w, "Panel3")->isHidden());
    EXPECT_EQ(page->icon(0).cacheKey(), treeIcon(1).cacheKey());
    select("MainMenu");
    EXPECT_TRUE(record.table.isEmpty());
    EXPECT_EQ(record.where, QStringLiteral("price > 2"));
}

TEST_F(Database, TablesMatchInAnyCaseAndKeyFieldsFallBackToTheFirst)
{
    struct Case
    {
        const char *binding;
        const char *shown; // table shown
        const char *keyShown;
        const char *table; // the record's after leaving
        const char *id;
    } cases[] = {
        {"PRODUCTS/WHERE=/ORDER=/ID=name/DBROWS=", "products", "name", "products", "name"},
        {"products/WHERE=/ORDER=/ID=PRICE/DBROWS=", "products", "price", "products", "price"},
        {"products/WHERE=/ORDER=/ID=/DBROWS=", "products", "id", "products", "id"},
        {"products/WHERE=/ORDER=/ID=nosuch/DBROWS=", "products", "id", "products", "id"},
        {"My_Table/WHERE=/ORDER=/ID=/DBROWS=", "my_table", "a", "my_table", "a"},
        // A table the source does not list shows "None"; the node keeps it.
        {"gone/WHERE=x = 1/ORDER=/ID=key/DBROWS=4", "None", "", "gone", "key"},
    };
    for (const Case &c : cases) {
        w->setSaved(true); // nothing to ask before the next project
        open(projectText("shop", {{0, "Shop"}, {1, "Bound", 'P', c.binding}}));
        select("Bound");
        EXPECT_EQ(tables()->currentText(), QLatin1String(c.shown)) << c.binding;
        EXPECT_EQ(keyFields()->currentText(), QLatin1String(c.keyShown)) << c.binding;
        select("Shop");
        EXPECT_EQ(data("Bound").table, QLatin1String(c.table)) << c.binding;
        EXPECT_EQ(data("Bound").idField, QLatin1String(c.id)) << c.binding;
    }
    EXPECT_TRUE(desk.messages.empty());
    EXPECT_EQ(data("Bound").where, QStringLiteral("x = 1"));
    EXPECT_EQ(data("Bound").dbRows, QStringLiteral("4"));
}

TEST_F(Database, TheRootIsNeverBound)
{
    open(projectText("shop", {{0, "Shop", 'P', "products/WHERE=/ORDER=/ID=id/DBROWS=2"}, {1, "Child"}}));
    ASSERT_TRUE(w->databaseOpen());
    ASSERT_EQ(w->currentNode(), node("Shop"));
    const QColor grey = QApplication::palette().color(QPalette::Button);
    for (const char *name : {"ComboTables", "EditWhere", "EditOrder", "ComboFields", "EditDBRows"}) {
        EXPECT_FALSE(tab(name)->isEnabled()) << name;
        EXPECT_EQ(tab(name)->palette().color(QPalette::Base), grey) << name;
    }
    // The disabled list takes no choice.
    chooseTable(QStringLiteral("c"));
    EXPECT_EQ(data("Shop").table, QStringLiteral("products"));
    EXPECT_TRUE(tab("DBEdit")->isEnabled());
    EXPECT_TRUE(tab("Button3")->isEnabled());

    select("Child");
    EXPECT_TRUE(tables()->isEnabled());
    EXPECT_EQ(tables()->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
}

// ---- the field list -----------------------------------------------------------

TEST_F(Database, TheFieldListShowsTheNodesFieldsThenThoseOfItsParentsTable)
{
    open(projectText("shop", kShopSite));
    auto *panel = Child<QFrame>(w, "Panel3");
    EXPECT_EQ(Part<QLabel>(w, "Panel3", "Label6")->text(), QStringLiteral("Availible fields"));
    EXPECT_TRUE(panel->isHidden()); // the root has no table

    const struct
    {
        const char *caption;
        QStringList entries;
    } cases[] = {
        {"Categories", {QStringLiteral("#id#"), QStringLiteral("#name#")}},
        {"Products",
            {QStringLiteral("#id#"), QStringLiteral("#category_id#"), QStringLiteral("#name#"),
                QStringLiteral("#price#"), QStringLiteral("#categories.id#"), QStringLiteral("#categories.name#")}},
        {"Again", {QStringLiteral("#id#"), QStringLiteral("#name#")}}, // the parent's table: only once
        {"Plain", {}},
    };
    for (const auto &c : cases) {
        select(c.caption);
        EXPECT_EQ(panel->isHidden(), c.entries.isEmpty()) << c.caption;
        QStringList shown;
        for (int i = 0; i < fieldList()->count(); ++i)
            shown << fieldList()->item(i)->text();
        EXPECT_EQ(shown, c.entries) << c.caption;
    }
}

TEST_F(Database, ADoubleClickPutsTheFieldIntoTheVisibleEditor)
{
    ASSERT_NO_FATAL_FAILURE(openShop());
    const auto doubleClickRow = [this](int row) {
        QListWidget *list = fieldList();
        doubleClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
    };

    select("Products");
    EXPECT_EQ(Child<QWidget>(w, "Panel3")->width(), 128); // as designed
    w->setSaved(true);
    doubleClickRow(2); // #name#
    EXPECT_EQ(Part<QTextEdit>(w, "frPage1", "Memo1")->toPlainText(), QStringLiteral("Our products:\n#name#"));
    EXPECT_FALSE(w->isSaved());
    select("Shop");
    EXPECT_EQ(data("Products").text, QStringLiteral("Our products:\r\n#name#"));

    QTreeWidgetItem *paragraph = node("Row ... ");
    QTreeWidgetItem *link = node("Link");
    QTreeWidgetItem *image = node("img");
    ASSERT_TRUE(paragraph && link && image);

    Tree(w)->setCurrentItem(paragraph);
    doubleClickRow(0);
    EXPECT_EQ(ensureNodeData(paragraph).text, QStringLiteral("Row\r\n#id#")); // the record follows at once
    EXPECT_EQ(paragraph->text(0), QStringLiteral("Row  #id# ... "));

    Tree(w)->setCurrentItem(link);
    doubleClickRow(3);
    EXPECT_EQ(Part<QLineEdit>(w, "frLink1", "Edit1")->text(), QStringLiteral("Link#price#"));
    EXPECT_EQ(ensureNodeData(link).title, QStringLiteral("Link#price#"));
    EXPECT_EQ(link->text(0), QStringLiteral("Link#price#"));
    EXPECT_EQ(Part<QLineEdit>(w, "frLink1", "Edit2")->text(), QStringLiteral("http://example.org/"));

    Tree(w)->setCurrentItem(image);
    doubleClickRow(1);
    EXPECT_EQ(Part<QLineEdit>(w, "frImage1", "Edit1")->text(), QStringLiteral("img#category_id#"));
    EXPECT_EQ(ensureNodeData(image).title, QStringLiteral("img#category_id#"));
    EXPECT_EQ(image->text(0), QStringLiteral("img#category_id#"));

    // Leaving the list leaves nothing selected; a double click then only
    // marks the site modified.
    QTest::mouseClick(
        fieldList()->viewport(), Qt::LeftButton, {}, fieldList()->visualItemRect(fieldList()->item(0)).center());
    ASSERT_EQ(fieldList()->selectedItems().size(), 1);
    QTest::mouseClick(Part<QLineEdit>(w, "frImage1", "Edit2"), Qt::LeftButton);
    EXPECT_TRUE(fieldList()->selectedItems().isEmpty());
    w->setSaved(true);
    const QRect below = fieldList()->visualItemRect(fieldList()->item(fieldList()->count() - 1));
    doubleClickAt(fieldList()->viewport(), below.center() + QPoint(0, 3 * below.height()));
    EXPECT_FALSE(w->isSaved());
    EXPECT_EQ(Part<QLineEdit>(w, "frImage1", "Edit1")->text(), QStringLiteral("img#category_id#"));
}

TEST_F(Database, TabLeadsFromEveryEditorToTheFieldListAndBack)
{
    // The editors of paragraphs, links and images are made when a node of
    // their kind is first shown; Tab still goes from each to the field list
    // beside it and Shift+Tab back, as with the page editor.
    ASSERT_NO_FATAL_FAILURE(openShop());
    const struct
    {
        const char *node;
        const char *frame;
        bool tabLeaves; // a memo takes Tab as text
    } cases[] = {
        {"Products", "frPage1", false},
        {"img", "frImage1", true},
        {"Link", "frLink1", true},
        {"Row ... ", "frParagraph1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame);
        QTreeWidgetItem *item = node(c.node);
        ASSERT_TRUE(item);
        Tree(w)->setCurrentItem(item);
        QWidget *frame = Child<QWidget>(w, c.frame);
        ASSERT_FALSE(Child<QWidget>(w, "Panel3")->isHidden());
        fieldList()->setFocus();
        QTest::keyClick(fieldList(), Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget *last = QApplication::focusWidget();
        ASSERT_TRUE(last && frame->isAncestorOf(last)) << (last ? last->objectName().toStdString() : "none");
        if (c.tabLeaves) {
            QTest::keyClick(last, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), fieldList());
        }
    }
}

// ---- the modified flag ---------------------------------------------------------

TEST_F(Database, WhatMarksTheSiteModified)
{
    open(projectText("shop",
        {
            {0, "Shop"},
            {1, "Five", 'P', "products/WHERE=/ORDER=/ID=id/DBROWS=5"},
            {1, "AlsoFive", 'P', "products/WHERE=/ORDER=/ID=id/DBROWS=5"},
            {1, "Hidden", 'P', "products/WHERE=/ORDER=/ID=id/DBROWS=5", "", true},
            {1, "Ten", 'P', "products/WHERE=/ORDER=/ID=id/DBROWS=10"},
        }));
    // Opening the project ends unmodified (the root shows what the empty
    // tab showed).
    EXPECT_TRUE(w->isSaved());

    struct Step
    {
        const char *what;
        std::function<void()> act;
        bool modifies;
    };
    const std::vector<Step> steps = {
        {"showing a node with other rows", [&] { select("Five"); }, false},
        {"showing a node with the same rows and exclusion", [&] { select("AlsoFive"); }, false},
        {"showing a node with another exclusion", [&] { select("Hidden"); }, false},
        {"showing a node whose exclusion differs again", [&] { select("Five"); }, false},
        {"showing again a node of the same rows", [&] { select("AlsoFive"); }, false},
        {"a key in the condition", [&] { QTest::keyClick(tab("EditWhere"), Qt::Key_Left); }, true},
        {"a key in the order", [&] { QTest::keyClick(tab("EditOrder"), Qt::Key_End); }, true},
        {"typing rows", [&] { QTest::keyClicks(tab("EditDBRows"), QStringLiteral("0")); }, true},
        {"choosing a table", [&] { chooseTable(QStringLiteral("c")); }, true},
        {"cancelling the data source dialog", [&] { selectDataSource([](QDialog *) { return 0; }); }, false},
        {"OK in the data source dialog", [&] { chooseDataSource(QStringLiteral("shop")); }, true},
        {"a double click in the field list", [&] { doubleClickAt(fieldList()->viewport(), QPoint(2, 2)); }, true},
        {"the exclusion box", [&] { QTest::keyClick(Child<QCheckBox>(w, "CheckBoxExclude"), Qt::Key_Space); }, true},
    };
    for (const Step &step : steps) {
        w->setSaved(true);
        step.act();
        EXPECT_EQ(!w->isSaved(), step.modifies) << step.what;
    }
    EXPECT_EQ(data("AlsoFive").table, QStringLiteral("categories"));
}

// ---- the password ----------------------------------------------------------------

TEST_F(Database, ThePasswordIsShownOnlyMaskedAndSavedAsTyped)
{
    const QString password = QStringLiteral("s3cret,PASSWORD=x");
    chooseDataSource(QStringLiteral("shop"), QStringLiteral("ann"), password);
    ASSERT_TRUE(w->databaseOpen());
    EXPECT_EQ(w->dbPassword(), password);

    // Nowhere on screen in clear: only the masked field holds it.
    const auto shownTexts = [](const QObject *window) {
        QStringList texts;
        for (const QLineEdit *e : window->findChildren<QLineEdit *>())
            texts << (e->echoMode() == QLineEdit::Normal ? e->text() : e->displayText());
        for (const QLabel *l : window->findChildren<QLabel *>())
            texts << l->text();
        for (const QComboBox *c : window->findChildren<QComboBox *>())
            texts << Items(c) << c->currentText();
        for (const QTextEdit *t : window->findChildren<QTextEdit *>())
            texts << t->toPlainText();
        for (const QWidget *widget : window->findChildren<QWidget *>())
            texts << widget->windowTitle() << widget->toolTip();
        return texts.join(QLatin1Char('\n'));
    };
    EXPECT_FALSE(shownTexts(w).contains(QStringLiteral("s3cret")));
    for (const auto &m : desk.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("s3cret")));

    // Saved as typed, as the format has it (quoted for its comma), so that
    // any account or program reads it; read back the same.
    const QByteArray saved = save();
    const QString header = QString::fromUtf8(saved.left(saved.indexOf("\r\n")));
    EXPECT_TRUE(header.startsWith(QStringLiteral("DATABASE=shop,USERNAME=ann,PASSWORD=\"s3cret,PASSWORD=x\",")))
        << header.toStdString();
    EXPECT_FALSE(isProtectedSecret(getParam(QStringLiteral("PASSWORD"), header, QLatin1Char(','))));
    desk.answers = {QMessageBox::No};
    w->newSite();
    open(saved, "again.wme");
    EXPECT_EQ(w->dbPassword(), password);
    EXPECT_TRUE(w->databaseOpen());

    // A published site carries it as typed too: a retrieved site's bound
    // pages open the source with it.
    const QString published = w->buildSiteText(true, [](const QString &) { return true; });
    EXPECT_TRUE(published.startsWith(QStringLiteral("DATABASE=shop,USERNAME=ann,PASSWORD=\"s3cret,PASSWORD=x\",")));
    const LoadedSite back = parseSiteText(published);
    EXPECT_EQ(back.header.dbPassword, password);
}

// ---- Tools > "Database..." -------------------------------------------------------

// The window keeps its page control hidden; Tools > "Database..." shows the
// tab's controls for the current node in a dialog, with the data source
// dialog behind "Select": a password that could not be read is typed again
// there, a page is bound, and the WML lists its rows.
TEST_F(Database, TheDatabaseCommandBindsThePageAndTakesANewPassword)
{
    // A project whose stored password cannot be read any more.
    QString stored = protectSecret(QStringLiteral("old"));
    const qsizetype at = stored.size() - 6;
    stored[at] = stored[at] == u'A' ? u'B' : u'A';
    QByteArray text = projectText("shop", {{0, "Shop", 'P', "", "Welcome"}, {1, "Cheap", 'P', "", "Only"}});
    text.replace("PASSWORD=,", "PASSWORD=" + stored.toLatin1() + ',');
    open(text);
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_TRUE(desk.messages[0].text.contains(QStringLiteral("could not be read")))
        << desk.messages[0].text.toStdString();
    auto *pages = Child<QTabWidget>(w, "Pagec");
    EXPECT_TRUE(pages->isHidden());
    select("Cheap");
    NodeRecord &record = ensureNodeData(node("Cheap"));

    auto *tools = Child<QMenu>(w, "Tools1");
    QAction *command = Child<QAction>(w, "Database1");
    ASSERT_TRUE(tools->actions().contains(command));
    QDialog *shown = nullptr;
    desk.onDialog = [&](QDialog *d) {
        if (d->objectName() == QLatin1String("Form3")) { // "Select": the data source dialog
            auto *passwordEdit = Child<QLineEdit>(d, "Edit2");
            passwordEdit->selectAll();
            QTest::keyClicks(passwordEdit, QStringLiteral("n3w"));
            QTest::keyClick(passwordEdit, Qt::Key_Return);
            return d->result();
        }
        shown = d;
        EXPECT_EQ(d->objectName(), QStringLiteral("DatabaseDialog"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Database"));
        // The tab's controls, for the current node, in the dialog.
        EXPECT_TRUE(d->isAncestorOf(tables()));
        EXPECT_EQ(tables()->currentText(), QStringLiteral("None"));
        EXPECT_EQ(tab<QLineEdit>("DBEdit")->text(), QStringLiteral("shop"));
        QTest::mouseClick(tab("Button3"), Qt::LeftButton);
        chooseTable(QStringLiteral("prod"));
        QTest::keyClicks(tab("EditWhere"), QStringLiteral("price < 4"));
        QTest::keyClicks(tab("EditOrder"), QStringLiteral("price"));
        QTest::mouseClick(Child<QPushButton>(d, "DatabaseClose"), Qt::LeftButton);
        return d->result();
    };
    command->trigger();
    desk.onDialog = nullptr;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(desk.dialogs.size(), 2u); // the command's dialog, and "Select"'s
    EXPECT_EQ(w->dbPassword(), QStringLiteral("n3w"));
    // Bound, with what was typed, as soon as the dialog closes.
    EXPECT_EQ(record.table, QStringLiteral("products"));
    EXPECT_EQ(record.where, QStringLiteral("price < 4"));
    EXPECT_EQ(record.order, QStringLiteral("price"));
    EXPECT_FALSE(w->isSaved());
    // The controls are back on their tab; the window's layout is as it was.
    EXPECT_EQ(pages->indexOf(Child<QWidget>(w, "TabSheet3")), 1);
    EXPECT_FALSE(pages->isTabVisible(1));
    EXPECT_TRUE(pages->isHidden());
    EXPECT_FALSE(shown->isAncestorOf(tables()));

    // Saved with the new password; the WML lists the rows.
    const QByteArray saved = save();
    const QString header = QString::fromUtf8(saved.left(saved.indexOf("\r\n")));
    EXPECT_EQ(revealSecret(getParam(QStringLiteral("PASSWORD"), header, u',')), QStringLiteral("n3w"));
    EXPECT_TRUE(saved.contains("TABLE=products/WHERE=price < 4/ORDER=price/")) << saved.constData();
    Part<QTextEdit>(w, "frPage1", "Memo1")->selectAll();
    QTest::keyClicks(Part<QTextEdit>(w, "frPage1", "Memo1"), QStringLiteral("#name#"));
    const auto decks = createWmlFiles("shop");
    ASSERT_EQ(decks.count(QStringLiteral("Cheap.wml")), 1u);
    EXPECT_EQ(decks.at(QStringLiteral("Cheap.wml")).paragraphs,
        (QStringList {QStringLiteral("Apple"), QStringLiteral("Pear")}));

    // Opened again, the dialog shows the node's binding.
    desk.onDialog = [&](QDialog *d) {
        EXPECT_TRUE(d->isAncestorOf(tables()));
        EXPECT_EQ(tables()->currentText(), QStringLiteral("products"));
        EXPECT_EQ(tab<QLineEdit>("EditWhere")->text(), QStringLiteral("price < 4"));
        QTest::keyClick(tab("EditWhere"), Qt::Key_Escape);
        return d->result();
    };
    command->trigger();
    desk.onDialog = nullptr;
    EXPECT_EQ(record.table, QStringLiteral("products"));
}

// ---- the tab made when first needed ----------------------------------------------

namespace {

// Bindings the table list spells otherwise, a key field the table does not
// have, a table the source does not list, and a bound root.
const std::vector<ProjectNode> kLooseSite = {
    {0, "Shop", 'P', "products/WHERE=/ORDER=/ID=id/DBROWS=2", "Welcome"},
    {1, "Upper", 'P', "PRODUCTS/WHERE=price > 1/ORDER=name/ID=nosuch/DBROWS=7", "#name#"},
    {2, "Cats", 'P', "Categories/WHERE=/ORDER=/ID=NAME/DBROWS=", ""},
    {1, "Gone", 'P', "gone/WHERE=x = 1/ORDER=/ID=key/DBROWS=4", ""},
    {1, "Plain", 'P', "", "plain"},
};

// The records' binding as the tests compare it.
QStringList bindings(QTreeWidget *tree)
{
    QStringList all;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const NodeRecord &r = ensureNodeData(*it);
        all << (*it)->text(0) + QLatin1Char(':')
                + QStringList {r.table, r.where, r.order, r.idField, r.dbRows}.join(u'/');
    }
    return all;
}

} // namespace

// A project naming its source opens without making the tab; moving between
// its nodes and saving keep the records as the tab would have, and the
// dialog, opened for the first time, shows the current node's binding.
TEST_F(Database, TheTabFirstMadeByTheDialogShowsTheCurrentNodesBinding)
{
    open(projectText("shop", kLooseSite));
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(w->databaseOpen());
    EXPECT_FALSE(tabMade());

    // Down the tree with the keyboard, to "Cats" below "Upper".
    Tree(w)->setFocus();
    QTest::keyClick(Tree(w), Qt::Key_Down);
    ASSERT_EQ(w->currentNode(), node("Upper"));
    w->expandAll();
    QTest::keyClick(Tree(w), Qt::Key_Down);
    ASSERT_EQ(w->currentNode(), node("Cats"));
    EXPECT_FALSE(tabMade());
    // Left, a node shown bound keeps its table and key field as the list
    // spells them; the others keep theirs.
    EXPECT_EQ(data("Upper").table, QStringLiteral("products"));
    EXPECT_EQ(data("Upper").idField, QStringLiteral("id"));
    EXPECT_EQ(data("Upper").where, QStringLiteral("price > 1"));
    EXPECT_EQ(data("Upper").dbRows, QStringLiteral("7"));
    EXPECT_TRUE(w->isSaved());

    QStringList shown;
    runDatabaseCommand([&](QDialog *d) {
        EXPECT_TRUE(d->isAncestorOf(tables()));
        shown = shownBinding();
    });
    const QString on = QApplication::palette().color(QPalette::Base).name();
    EXPECT_EQ(shown,
        (QStringList {QStringLiteral("shop"), QStringLiteral("None|categories|products|my_table|myXtable"),
            QStringLiteral("1"), QStringLiteral("categories"), QStringLiteral("id|name"), QStringLiteral("1"),
            QStringLiteral("name"), QString(), QString(), QString(), QStringLiteral("ComboTables on=1 base=") + on,
            QStringLiteral("EditWhere on=1 base=") + on, QStringLiteral("EditOrder on=1 base=") + on,
            QStringLiteral("ComboFields on=1 base=") + on, QStringLiteral("EditDBRows on=1 base=") + on}));
    EXPECT_TRUE(w->isSaved());
    EXPECT_EQ(data("Cats").table, QStringLiteral("categories"));
    EXPECT_EQ(data("Cats").idField, QStringLiteral("name"));
    auto *pages = Child<QTabWidget>(w, "Pagec");
    EXPECT_EQ(pages->indexOf(w->databaseTab()), 1);
    EXPECT_FALSE(pages->isTabVisible(1));
    EXPECT_TRUE(pages->isHidden());
}

// Whenever the tab is first made, in any order of the events around it,
// what it shows, what the records hold, what is saved and when the site
// counts as modified are as with the tab made at the start.
TEST_F(Database, TheTabMadeAtAnyStepGivesWhatTheTabMadeAtTheStartGives)
{
    struct Step
    {
        const char *what;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {"open a project naming the source", [&] { open(projectText("shop", kLooseSite)); }},
        {"show a node spelt otherwise", [&] { select("Upper"); }},
        {"show a node of a table not listed", [&] { select("Gone"); }},
        {"show a node below", [&] { select("Cats"); }},
        {"choose the source again", [&] { chooseDataSource(QStringLiteral("shop"), {}, {}, false); }},
        {"show the root", [&] { select("Shop"); }},
        {"show a node without a table", [&] { select("Plain"); }},
        {"choose none", [&] { chooseDataSource(QString(), {}, {}, false); }},
        {"show a bound node with no source", [&] { select("Upper"); }},
        {"open the project again",
            [&] {
                desk.answers = {QMessageBox::No}; // do not save the changes
                open(projectText("shop", kLooseSite), "again.wme");
            }},
        {"show a node spelt otherwise again", [&] { select("Upper"); }},
        // The shown source's name going is a change of the site.
        {"choose none, nothing changed before", [&] { chooseDataSource(QString(), {}, {}, false); }},
        {"a new site",
            [&] {
                desk.answers = {QMessageBox::No};
                Child<QAction>(w, "New1")->trigger();
            }},
        {"open a project whose source does not open",
            [&] {
                desk.answers = {QMessageBox::No};
                open(projectText("nosuch", kLooseSite), "other.wme");
            }},
        {"show a node spelt otherwise once more", [&] { select("Upper"); }},
        {"open the first project",
            [&] {
                desk.answers = {QMessageBox::No};
                open(projectText("shop", kLooseSite));
            }},
        {"show a node below once more", [&] { select("Cats"); }},
    };
    struct Run
    {
        std::vector<QStringList> records; // after each step
        std::vector<bool> saved;
        QStringList shown; // the dialog at the end
        QByteArray file; // saved at the end
    };
    const auto run = [&](std::size_t makeBefore) {
        Run result;
        end();
        desk.messages.clear();
        desk.dialogs.clear();
        start();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (i == makeBefore)
                w->databaseTab();
            EXPECT_EQ(tabMade(), i >= makeBefore) << steps[i].what;
            steps[i].act();
            result.records.push_back(bindings(Tree(w)));
            result.saved.push_back(w->isSaved());
        }
        runDatabaseCommand([&](QDialog *) { result.shown = shownBinding(); });
        result.file = save();
        return result;
    };

    const Run atStart = run(0);
    const auto after = [&](const char *what) {
        const auto at = std::find_if(steps.begin(), steps.end(), [&](const Step &s) { return s.what == what; });
        return std::size_t(at - steps.begin());
    };
    EXPECT_TRUE(atStart.saved[after("show a node spelt otherwise again")]);
    EXPECT_FALSE(atStart.saved[after("choose none, nothing changed before")]);
    EXPECT_EQ(atStart.shown.value(3), QStringLiteral("categories"));
    EXPECT_TRUE(atStart.file.contains("#2 Cats\r\nTABLE=categories/WHERE=/ORDER=/ID=name/DBROWS=/"))
        << atStart.file.constData();
    for (std::size_t makeBefore = 1; makeBefore <= steps.size(); ++makeBefore) {
        SCOPED_TRACE(makeBefore < steps.size() ? steps[makeBefore].what : "made by the dialog at the end");
        const Run later = run(makeBefore);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(later.records[i], atStart.records[i]) << "after: " << steps[i].what;
            EXPECT_EQ(later.saved[i], atStart.saved[i]) << "after: " << steps[i].what;
        }
        EXPECT_EQ(later.shown, atStart.shown);
        EXPECT_EQ(later.file, atStart.file);
    }
}

// ---- the WML of bound pages ------------------------------------------------------

TEST_F(Database, APageBoundInTheWindowListsItsRowsInTheWml)
{
    chooseDataSource(QStringLiteral("shop"), QStringLiteral("ann"), QStringLiteral("s3cret"));
    select("MainMenu");
    w->addPage();
    Part<QLineEdit>(w, "frPage1", "Edit1")->selectAll();
    QTest::keyClicks(Part<QLineEdit>(w, "frPage1", "Edit1"), QStringLiteral("Cheap"));
    chooseTable(QStringLiteral("prod"));
    QTest::keyClicks(tab("EditWhere"), QStringLiteral("price < 4"));
    QTest::keyClicks(tab("EditOrder"), QStringLiteral("price"));
    auto *memo = Part<QTextEdit>(w, "frPage1", "Memo1");
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("Only "));
    const QListWidget *list = fieldList();
    ASSERT_EQ(list->count(), 4);
    doubleClickAt(list->viewport(), list->visualItemRect(list->item(2)).center()); // #name#

    const auto decks = createWmlFiles("shop");
    ASSERT_EQ(decks.count(QStringLiteral("Cheap.wml")), 1u);
    EXPECT_EQ(decks.at(QStringLiteral("Cheap.wml")).paragraphs,
        (QStringList {QStringLiteral("Only \nApple"), QStringLiteral("Only \nPear")}));
    EXPECT_EQ(decks.at(QStringLiteral("shop.wml")).links,
        (std::vector<std::pair<QString, QString>> {{QStringLiteral("Cheap.wml"), QStringLiteral("Cheap")}}));
    for (const auto &[name, deck] : decks)
        EXPECT_FALSE(deck.bytes.contains("s3cret")) << name.toStdString();
    EXPECT_TRUE(desk.messages.empty());
}

namespace {

// The sample project on its own data source "VarneloSample", named in the
// temporary ODBC settings beside the test database and made from the
// sample's SQL, as the README tells the user to name it.
class SampleLibrary : public Database
{
protected:
    static void SetUpTestSuite()
    {
        Database::SetUpTestSuite();
        sampleFolder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(sampleFolder->isValid());
        QFile ini(qEnvironmentVariable("ODBCINI"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("\n[VarneloSample]\nDriver=SQLite3\nDatabase=" + QFile::encodeName(sampleDatabase()) + "\n");
    }
    static void TearDownTestSuite()
    {
        sampleFolder.reset();
        Database::TearDownTestSuite();
    }
    static QString sampleDatabase() { return sampleFolder->filePath(QStringLiteral("library.db")); }

    void SetUp() override
    {
        QFile::remove(sampleDatabase());
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
            {sampleDatabase(), QStringLiteral(".read " VARNELO_SAMPLE_SOURCE "library.sql")});
        ASSERT_TRUE(sqlite.waitForFinished(30000));
        ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        Database::SetUp();
    }

    static inline std::unique_ptr<QTemporaryDir> sampleFolder;
};

} // namespace

TEST_F(SampleLibrary, TheSampleProjectListsTheBooksOfEachGenre)
{
    QFile sample(QStringLiteral(VARNELO_SAMPLE_SOURCE "library.wme"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    open(sample.readAll(), "library.wme");
    EXPECT_TRUE(desk.messages.empty());
    EXPECT_EQ(w->dbName(), QStringLiteral("VarneloSample"));
    ASSERT_TRUE(w->databaseOpen());
    select("#genres.name#");
    EXPECT_EQ(tables()->currentText(), QStringLiteral("books"));
    QStringList fields;
    for (int i = 0; i < fieldList()->count(); ++i)
        fields << fieldList()->item(i)->text();
    EXPECT_EQ(fields.join(u' '), QStringLiteral("#id# #genre_id# #title# #author# #year# #genres.id# #genres.name#"));

    const auto decks = createWmlFiles("library");
    const Deck &genres = decks.at(QStringLiteral("Genres.wml"));
    QStringList shelves;
    for (const auto &[href, text] : genres.links) {
        ASSERT_EQ(decks.count(href), 1u) << href.toStdString();
        shelves << text + QLatin1String(": ") + decks.at(href).paragraphs.join(QLatin1String("; "));
    }
    EXPECT_EQ(shelves,
        (QStringList {
            QStringLiteral("Poetry: Nine Winter Songs by Tomas Verhal, 2004; Salt and Lanterns by Mira Okonska, 1998"),
            QStringLiteral(
                "Science: Counting the Stars by Hand by Rena Adler, 2002; Small Machines by Jon Ekberg, 2019"),
            QStringLiteral("Travel: A Week in the Salt Hills by Ilse Moravec, 2016; Rivers Without Bridges by Dario "
                           "Penn, 1987; The Long Road to Kessa by Ilse Moravec, 2011"),
        }));
}
