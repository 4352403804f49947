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

const QString kNone = QStringLiteral("None");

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
    QPalette palette = control->palette();
    const QPalette system = QApplication::palette(control);
    palette.setColor(QPalette::Base, on ? system.color(QPalette::Base) : system.color(QPalette::Button));
    control->setPalette(palette);
}

} // namespace

DatabaseTab::DatabaseTab(QWidget *parent) : QWidget(parent)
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
    m_rowsEdit = namedChild(new QLineEdit(QStringLiteral("10"), this), "EditDBRows");

    auto *groupLayout = new QGridLayout(m_dataGroup);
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

    for (QWidget *control : {static_cast<QWidget *>(m_tableCombo), static_cast<QWidget *>(m_whereEdit),
             static_cast<QWidget *>(m_orderEdit), static_cast<QWidget *>(m_idFieldCombo)})
        switchControl(control, false);

    connect(m_selectButton, &QPushButton::clicked, this, &DatabaseTab::selectClicked);
    connect(m_tableCombo, &QComboBox::activated, this, [this] {
        m_tableChosen = true;
        emit tableChosen();
    });
    // The data source text counts as changed whoever changes it; the rows
    // text only when the user does (a node shown with other rows is no
    // change).
    connect(m_dataSourceEdit, &QLineEdit::textChanged, this, &DatabaseTab::siteModified);
    connect(m_rowsEdit, &QLineEdit::textEdited, this, &DatabaseTab::siteModified);
    holdSiteText(m_whereEdit);
    holdSiteText(m_orderEdit);
    m_whereEdit->installEventFilter(this);
    m_orderEdit->installEventFilter(this);
}

bool DatabaseTab::eventFilter(QObject *watched, QEvent *event)
{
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
    m_tableCombo->clear();
    m_tableCombo->addItem(kNone);
    m_tableCombo->addItems(tables);
}

bool DatabaseTab::hasTables() const
{
    return m_tableCombo->count() > 0;
}

void DatabaseTab::showBinding(const NodeRecord &record)
{
    m_tableChosen = false;
    QStringList tables;
    for (int i = 0; i < m_tableCombo->count(); ++i)
        tables << m_tableCombo->itemText(i);
    const int found = indexOfText(tables, record.table);
    m_tableCombo->setCurrentIndex(found >= 1 ? found : (tables.isEmpty() ? -1 : 0));
    m_whereEdit->setText(record.where);
    m_orderEdit->setText(record.order);
    m_rowsEdit->setText(record.dbRows);
}

QString DatabaseTab::shownTable() const
{
    return m_tableCombo->currentText();
}

void DatabaseTab::showFields(const QString &fieldsText, const QString &idField)
{
    m_idFieldCombo->clear();
    const QStringList fields = listLines(fieldsText);
    m_idFieldCombo->addItems(fields);
    const int found = indexOfText(fields, idField);
    m_idFieldCombo->setCurrentIndex(fields.isEmpty() ? -1 : (found >= 0 ? found : 0));
}

void DatabaseTab::storeBinding(NodeRecord &record) const
{
    if (m_tableCombo->currentIndex() <= 0) {
        if (m_tableChosen)
            record.table.clear();
        return;
    }
    record.table = m_tableCombo->currentText();
    record.where = m_whereEdit->text();
    record.order = m_orderEdit->text();
    record.dbRows = m_rowsEdit->text();
    if (m_idFieldCombo->count() > 0)
        record.idField = m_idFieldCombo->currentText();
}

void DatabaseTab::enableBinding(bool bindable)
{
    const bool details = bindable && !(m_tableCombo->currentText() == kNone && m_tableCombo->currentIndex() <= 0);
    switchControl(m_tableCombo, bindable);
    for (QWidget *control : {static_cast<QWidget *>(m_whereEdit), static_cast<QWidget *>(m_orderEdit),
             static_cast<QWidget *>(m_rowsEdit), static_cast<QWidget *>(m_idFieldCombo)})
        switchControl(control, details);
}
