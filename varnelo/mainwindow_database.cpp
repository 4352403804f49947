// The main window's database binding of pages: the data source, the
// "Database" tab of the current node and the field list.
#include "mainwindow.h"

#include "centreddialog.h"
#include "databasesource.h"
#include "databasetab.h"
#include "datasourcedialog.h"
#include "desktop.h"
#include "errorbox.h"
#include "fieldlist.h"
#include "imageeditor.h"
#include "linkeditor.h"
#include "pageeditor.h"
#include "paragrapheditor.h"
#include "programdialogs.h"
#include "sitetree.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Where the "Database" tab stands on the page control, after "Data".
constexpr int kDatabaseTabIndex = 1;

// The tab's controls once they are made, else what stands in for them.
template<class Action>
void withBindingControls(DatabaseTab *tab, BindingControls &kept, Action action)
{
    if (tab)
        action(*tab);
    else
        action(kept);
}

} // namespace

void MainWindow::connectDatabaseControls()
{
    // A change of the exclusion box by the user counts; showing a node with
    // another flag changes nothing.
    connect(m_excludeCheck, &QCheckBox::clicked, this, [this] { m_saved = false; });
    connect(m_fieldList, &FieldList::entryDoubleClicked, this,
        [this](const QString &entry) { guarded([&] { insertField(entry); }); });
}

DatabaseTab *MainWindow::databaseTab()
{
    if (!m_databaseTab) {
        m_databaseTab = new DatabaseTab(m_bindingControls);
        m_pageControl->insertTab(kDatabaseTabIndex, m_databaseTab, QStringLiteral("Database"));
        m_pageControl->setTabVisible(kDatabaseTabIndex, false);
        connectDatabaseTab();
        // From now on the controls hold it.
        m_bindingControls = BindingControls();
    }
    return m_databaseTab;
}

void MainWindow::connectDatabaseTab()
{
    connect(m_databaseTab, &DatabaseTab::siteModified, this, [this] { m_saved = false; });
    connect(m_databaseTab, &DatabaseTab::selectClicked, this, [this] { m_openFormDBSelectAction->trigger(); });
    connect(m_databaseTab, &DatabaseTab::tableChosen, this, [this] { guarded([this] { bindTable(); }); });
}

void MainWindow::showDataSourceName(const QString &name)
{
    if (m_databaseTab) {
        m_databaseTab->setDataSourceName(name);
        return;
    }
    // The shown name counts as changed whoever changes it, as on the tab.
    if (name != m_bindingControls.dataSourceName)
        m_saved = false;
    m_bindingControls.dataSourceName = name;
}

void MainWindow::editDatabaseBinding()
{
    // The window keeps its layout, the page control hidden: the tab's
    // controls are lent to a dialog while it is open. They work there as on
    // the tab, the data source dialog behind "Select" included.
    if (!m_databaseDialog) {
        m_databaseDialog = new CentredDialog(this);
        m_databaseDialog->setObjectName(QStringLiteral("DatabaseDialog"));
        m_databaseDialog->setWindowTitle(QStringLiteral("Database"));
        auto *layout = new QVBoxLayout(m_databaseDialog);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, m_databaseDialog);
        buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("DatabaseClose"));
        connect(buttons, &QDialogButtonBox::rejected, m_databaseDialog, &QDialog::reject);
        layout->addWidget(buttons);
    }
    QDialog &dialog = *m_databaseDialog;
    auto *layout = static_cast<QVBoxLayout *>(dialog.layout());
    DatabaseTab *tab = databaseTab();
    const int index = m_pageControl->indexOf(tab);
    m_pageControl->removeTab(index);
    layout->insertWidget(0, tab, 1);
    tab->show();
    dialog.resize(qMax(dialog.sizeHint().width(), 380), dialog.sizeHint().height());
    // The controls go back onto their hidden tab when the dialog closes.
    const auto giveBack = qScopeGuard([&] {
        layout->removeWidget(tab);
        m_pageControl->insertTab(index, tab, QStringLiteral("Database"));
        m_pageControl->setTabVisible(index, false);
    });
    desktop().execDialog(&dialog);
    // What was typed reaches the node now, as when the node is left.
    storeNodeBinding();
}

void MainWindow::selectDataSource()
{
    DataSourceDialog *dialog = m_dialogs ? m_dialogs->dataSourceDialog() : nullptr;
    if (!dialog)
        return;
    QString name = m_dbName;
    QString user = m_dbUser;
    QString password = m_dbPassword;
    if (dialog->selectDataSource(name, user, password)) {
        if (!name.isEmpty()) {
            // The tab is filled again from the node: what it shows goes
            // there first.
            storeNodeBinding();
            setDataSource(name, user, password);
            openDatabase();
            m_saved = false;
        } else {
            m_dbName.clear();
            m_databaseOpen = false;
            showDataSourceName(QString());
        }
    }
    updateDBControls();
}

void MainWindow::openDatabase()
{
    if (!m_dbName.isEmpty()) {
        const QStringList tables = openSourceTables(m_toolkitHandle, m_dbName, m_dbUser, m_dbPassword);
        m_databaseOpen = !tables.isEmpty();
        if (m_databaseOpen) {
            withBindingControls(m_databaseTab, m_bindingControls, [&](auto &controls) { controls.setTables(tables); });
        } else {
            // The project keeps naming its data source: it may open another
            // time, and saving must not drop it from the project.
            desktop().message(
                this, caption(), QStringLiteral("Can't open database"), QMessageBox::NoIcon, QMessageBox::Ok);
        }
    }
    showDataSourceName(m_dbName);
    m_fillDBTabAction->trigger();
}

void MainWindow::showNodeBinding()
{
    if (!m_currentNode)
        return;
    const NodeRecord &record = *getNodeData(m_currentNode);
    withBindingControls(m_databaseTab, m_bindingControls, [&](auto &controls) { controls.showBinding(record); });
    fillFieldsCombo();
    updateDBControls();
}

void MainWindow::fillFieldsCombo()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    const NodeRecord *record = getNodeData(m_currentNode);
    withBindingControls(m_databaseTab, m_bindingControls, [&](auto &controls) {
        controls.showFields(
            tableFieldsText(m_toolkitHandle, controls.shownTable()).value_or(QString()), record->idField);
    });
}

void MainWindow::storeNodeBinding()
{
    // While no source is open the tab shows no table of the project's: the
    // node keeps its binding as it is. Before the tab is made nothing was
    // typed, yet a node shown bound stores its table and key field as the
    // list spells them, as the controls would.
    if (!m_currentNode || !m_databaseOpen)
        return;
    NodeRecord &record = *getNodeData(m_currentNode);
    withBindingControls(m_databaseTab, m_bindingControls, [&](auto &controls) { controls.storeBinding(record); });
}

void MainWindow::updateDBControls()
{
    // The root page, the first node of the tree, is never bound.
    const bool bindable = m_currentNode && m_databaseOpen && m_currentNode != m_siteTree->topLevelItem(0);
    withBindingControls(m_databaseTab, m_bindingControls, [&](auto &controls) { controls.enableBinding(bindable); });
}

void MainWindow::fillFieldList(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const NodeRecord *record = getNodeData(node);
    m_fieldList->setEntries({});
    if (record->table.isEmpty()) {
        m_fieldList->hide();
        return;
    }
    m_fieldList->show();
    // Shown for the first time, the list takes its designed width; after
    // that it keeps the width the user gave it.
    if (m_editorSplitter->sizes().value(1) <= 0)
        openFieldList();
    const auto fields
        = [this](const QString &table) { return tableFieldsText(m_toolkitHandle, table).value_or(QString()); };
    QString entries = decorateLines(fields(record->table), QStringLiteral("#"), QStringLiteral("#"));
    if (QTreeWidgetItem *parent = node->parent()) {
        const QString &parentTable = getNodeData(parent)->table;
        if (!parentTable.isEmpty() && parentTable != record->table)
            entries += decorateLines(
                fields(parentTable), QStringLiteral("#") + parentTable + QLatin1Char('.'), QStringLiteral("#"));
    }
    m_fieldList->setEntries(listLines(entries));
}

void MainWindow::bindTable()
{
    m_saved = false;
    saveNodeEditors();
    storeNodeBinding();
    fillFieldsCombo();
    fillFieldList(m_currentNode);
    updateDBControls();
    // The node's icon tells whether it is bound.
    m_siteTree->viewport()->update();
}

void MainWindow::insertField(const QString &entry)
{
    if (!entry.isEmpty()) {
        if (!m_pageEditor->isHidden())
            m_pageEditor->addTextLine(entry);
        else if (m_paragraphEditor && !m_paragraphEditor->isHidden())
            m_paragraphEditor->addTextLine(entry);
        else if (m_linkEditor && !m_linkEditor->isHidden())
            m_linkEditor->appendToTitle(entry);
        else if (m_imageEditor && !m_imageEditor->isHidden())
            m_imageEditor->appendToFileName(entry);
    }
    m_saved = false;
}
