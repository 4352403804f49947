/*
 * Builds the Database tab's controls under fixed object names and lays them out. Every show or
 * store goes through BindingControls: shown() reads the widgets into one, the matching
 * BindingControls method applies its rule, and the result is written back. The constructor fills
 * the widgets from a kept BindingControls before any owner connects, so nothing signals a change
 * then. siteModified comes from any change of the data source text, from user edits of the rows,
 * and from key presses in the condition and order edits.
 */
#include "databasetab.h"

#include "databasesource.h"
#include "editortext.h"
#include "noderecord.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the same pointer, so creating and naming a child fit in one expression.
template<class T>
T *namedChild(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A control that is off is greyed in the colour of a button's face, as the
// system shows a control that takes no input.
void switchControl(QWidget *control, bool on)
{
    control->setEnabled(on);
    // Only the Base role changes, and it comes from the application palette for this widget, so
    // switching on restores the system colour and not a colour left by an earlier switch.
    QPalette palette = control->palette();
    const QPalette system = QApplication::palette(control);
    palette.setColor(QPalette::Base, on ? system.color(QPalette::Base) : system.color(QPalette::Button));
    control->setPalette(palette);
}

// Gives back the combo's entries, so shown() carries the same list the combo holds.
QStringList itemTexts(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

DatabaseTab::DatabaseTab(const BindingControls &shown, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    m_dataSourceLabel = namedChild(new QLabel(QStringLiteral("ODBC data source"), this), "Label1");
    m_dataSourceEdit = namedChild(new QLineEdit(this), "DBEdit");
    m_dataSourceLabel->setBuddy(m_dataSourceEdit);
    m_selectButton = namedChild(new QPushButton(QStringLiteral("Select"), this), "Button3");

    m_dataGroup = namedChild(new QGroupBox(QStringLiteral("Data"), this), "GroupBox1");
    m_tableLabel = namedChild(new QLabel(QStringLiteral("Table"), m_dataGroup), "Label2");
    m_tableCombo = namedChild(new QComboBox(m_dataGroup), "ComboTables");
    m_whereLabel = namedChild(new QLabel(QStringLiteral("Where"), m_dataGroup), "Label3");
    m_whereEdit = namedChild(new QLineEdit(m_dataGroup), "EditWhere");
    m_orderLabel = namedChild(new QLabel(QStringLiteral("Order by"), m_dataGroup), "Label4");
    m_orderEdit = namedChild(new QLineEdit(m_dataGroup), "EditOrder");
    m_idFieldLabel = namedChild(new QLabel(QStringLiteral("ID Field"), m_dataGroup), "Label5");
    m_idFieldCombo = namedChild(new QComboBox(m_dataGroup), "ComboFields");
    m_rowsLabel = namedChild(new QLabel(QStringLiteral("Max. number of rows"), this), "Label7");
    m_rowsEdit = namedChild(new QLineEdit(this), "EditDBRows");

    auto *groupLayout = new QGridLayout(m_dataGroup);
    // The label becomes the control's buddy, so its mnemonic focuses the control. Labels sit in
    // column 0 and controls in column 1, which takes the extra width.
    const auto row = [groupLayout](int r, QLabel *label, QWidget *control) {
        label->setBuddy(control);
        groupLayout->addWidget(label, r, 0);
        groupLayout->addWidget(control, r, 1);
    };
    row(0, m_tableLabel, m_tableCombo);
    row(1, m_whereLabel, m_whereEdit);
    row(2, m_orderLabel, m_orderEdit);
    row(3, m_idFieldLabel, m_idFieldCombo);
    groupLayout->setColumnStretch(1, 1);

    auto *sourceRow = new QHBoxLayout;
    sourceRow->addWidget(m_dataSourceEdit, 1);
    sourceRow->addWidget(m_selectButton);
    auto *rowsRow = new QHBoxLayout;
    m_rowsLabel->setBuddy(m_rowsEdit);
    rowsRow->addWidget(m_rowsLabel);
    rowsRow->addWidget(m_rowsEdit);
    rowsRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_dataSourceLabel);
    layout->addLayout(sourceRow);
    layout->addWidget(m_dataGroup);
    layout->addLayout(rowsRow);
    layout->addStretch();

    connect(m_selectButton, &QPushButton::clicked, this, &DatabaseTab::selectClicked);
    // activated fires only on a user's pick, never on setCurrentIndex, so m_tableChosen marks the
    // user's choices only.
    connect(m_tableCombo, &QComboBox::activated, this, [this] {
        m_tableChosen = true;
        emit tableChosen();
    });
    // The data source text counts as changed whoever changes it; the rows
    // text only when the user does (a node shown with other rows is no
    // change).
    connect(m_dataSourceEdit, &QLineEdit::textChanged, this, &DatabaseTab::siteModified);
    // textEdited, unlike textChanged, ignores setText from showBinding.
    connect(m_rowsEdit, &QLineEdit::textEdited, this, &DatabaseTab::siteModified);
    holdSiteText(m_whereEdit);
    holdSiteText(m_orderEdit);
    // The filter on these two edits turns key presses into siteModified (see eventFilter).
    m_whereEdit->installEventFilter(this);
    m_orderEdit->installEventFilter(this);

    // Filled before the owner connects to the tab: showing what was kept is
    // no change of the site.
    m_dataSourceEdit->setText(shown.dataSourceName);
    // addItems on the empty combo selects entry 0 by itself. The next line sets the kept index
    // instead, and -1 leaves nothing chosen.
    m_tableCombo->addItems(shown.tableEntries);
    m_tableCombo->setCurrentIndex(shown.tableIndex);
    m_whereEdit->setText(shown.where);
    m_orderEdit->setText(shown.order);
    m_rowsEdit->setText(shown.rows);
    m_idFieldCombo->addItems(shown.fields);
    m_idFieldCombo->setCurrentIndex(shown.fieldIndex);
    // Kept as it was, so a user's pick made before the tab existed still lets storeBinding unbind
    // the node.
    m_tableChosen = shown.tableChosen;
    showEnabled(shown);
}

bool DatabaseTab::eventFilter(QObject *watched, QEvent *event)
{
    // Any key press that isModifierKey does not exclude counts as a change, even one that leaves
    // the text as it was. The event is not consumed, so the edit still gets the key.
    if (event->type() == QEvent::KeyPress && (watched == m_whereEdit || watched == m_orderEdit)
        && !isModifierKey(static_cast<QKeyEvent *>(event)->key()))
        emit siteModified();
    return QWidget::eventFilter(watched, event);
}

void DatabaseTab::setDataSourceName(const QString &name)
{
    m_dataSourceEdit->setText(name);
}

void DatabaseTab::setTables(const QStringList &tables)
{
    // A fresh BindingControls supplies only the list rule: "None" first, chosen.
    BindingControls controls;
    controls.setTables(tables);
    m_tableCombo->clear();
    m_tableCombo->addItems(controls.tableEntries);
    m_tableCombo->setCurrentIndex(controls.tableIndex);
}

bool DatabaseTab::hasTables() const
{
    return m_tableCombo->count() > 0;
}

BindingControls DatabaseTab::shown() const
{
    BindingControls controls;
    controls.dataSourceName = m_dataSourceEdit->text();
    controls.tableEntries = itemTexts(m_tableCombo);
    controls.tableIndex = m_tableCombo->currentIndex();
    controls.where = m_whereEdit->text();
    controls.order = m_orderEdit->text();
    controls.rows = m_rowsEdit->text();
    controls.fields = itemTexts(m_idFieldCombo);
    controls.fieldIndex = m_idFieldCombo->currentIndex();
    // isEnabledTo(this) reads each control's own state within the tab, whatever the tab's
    // ancestors are.
    controls.tableOn = m_tableCombo->isEnabledTo(this);
    controls.detailsOn = m_whereEdit->isEnabledTo(this);
    controls.rowsOn = m_rowsEdit->isEnabledTo(this);
    controls.tableChosen = m_tableChosen;
    return controls;
}

void DatabaseTab::showBinding(const NodeRecord &record)
{
    // Starts from the controls, so tableEntries is the combo's list. Only the table choice,
    // condition, order and rows are written back: fields and enabled states stay.
    BindingControls controls = shown();
    controls.showBinding(record);
    m_tableChosen = controls.tableChosen;
    m_tableCombo->setCurrentIndex(controls.tableIndex);
    m_whereEdit->setText(controls.where);
    m_orderEdit->setText(controls.order);
    m_rowsEdit->setText(controls.rows);
}

QString DatabaseTab::shownTable() const
{
    // "None", a table name, or empty while the combo holds no entry.
    return m_tableCombo->currentText();
}

void DatabaseTab::showFields(const QString &fieldsText, const QString &idField)
{
    BindingControls controls;
    controls.showFields(fieldsText, idField);
    // The old fields go first, or the new ones would be appended after them.
    m_idFieldCombo->clear();
    m_idFieldCombo->addItems(controls.fields);
    m_idFieldCombo->setCurrentIndex(controls.fieldIndex);
}

void DatabaseTab::storeBinding(NodeRecord &record) const
{
    // The widgets' state under storeBinding's rules: a node with "None" shown but not picked keeps
    // its binding.
    shown().storeBinding(record);
}

void DatabaseTab::enableBinding(bool bindable)
{
    BindingControls controls = shown();
    controls.enableBinding(bindable);
    // The flags follow the table chosen now, so this is called again after a pick changes it.
    showEnabled(controls);
}

void DatabaseTab::showEnabled(const BindingControls &shown)
{
    switchControl(m_tableCombo, shown.tableOn);
    for (QWidget *control : {static_cast<QWidget *>(m_whereEdit), static_cast<QWidget *>(m_orderEdit),
             static_cast<QWidget *>(m_idFieldCombo)})
        switchControl(control, shown.detailsOn);
    switchControl(m_rowsEdit, shown.rowsOn);
}
