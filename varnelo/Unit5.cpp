/*
 * Builds the WML settings dialog from three group boxes and an OK button, and ties its four
 * controls to the WML fields of a site header. The constructor lays out the controls and connects
 * each control's change signal to controlChanged. It then calls FormCreate, which marks the shared
 * ready byte and loads the defaults. SetDefaults and setWmlSettings fill the controls with
 * settingControls raised, so settingsChanged fires only for the user's own edits. FormKeyDown, the
 * KeyPreviewDialog key hook, turns Esc into reject and Return or Enter into accept.
 */
#include "Unit5.h"

#include "sitetext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

TForm5 *Form5 = nullptr;

namespace {

// Makes a group box owned by parent, so Qt deletes it with the dialog, and gives it the form
// field's name as object name.
QGroupBox *groupBox(const char *name, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Makes a label owned by parent with buddy as its buddy widget, so the label belongs to the field
// it names.
QLabel *label(const char *name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
}

} // namespace

TForm5::TForm5(quint8 &settingsFormReady, QWidget *parent)
    : KeyPreviewDialog(parent), SettingsFormReady(settingsFormReady)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("WML Settings"));

    GroupBox2 = groupBox("GroupBox2", QStringLiteral(" Long  WML page settings "), this);
    Edit2 = new QLineEdit(GroupBox2);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    ComboBox1 = new QComboBox(GroupBox2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The list order is what NavigationIndex holds: 0 Links, 1 Select menu, 2 Only first page.
    ComboBox1->addItems({QStringLiteral("Links"), QStringLiteral("Select menu"), QStringLiteral("Only first page")});
    Label1 = label("Label1", QStringLiteral("Max page size"), Edit2, GroupBox2);
    Label2 = label("Label2", QStringLiteral("Navigation"), ComboBox1, GroupBox2);
    auto *form2 = new QFormLayout(GroupBox2);
    form2->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form2->addRow(Label1, Edit2);
    form2->addRow(Label2, ComboBox1);

    GroupBox3 = groupBox("GroupBox3", QStringLiteral(" Codepage settings "), this);
    ComboBox2 = new QComboBox(GroupBox3);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The list order is what EncodingIndex holds, from 0 for None to 5 for CSZ; inserting or
    // reordering entries changes what an index already held in a header means.
    ComboBox2->addItems({QStringLiteral("None"), QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-8"),
        QStringLiteral("ISO-10646-UCS-2"), QStringLiteral("ISO-8859-2"), QStringLiteral("CSZ")});
    Label3 = label("Label3", QStringLiteral("Encoding"), ComboBox2, GroupBox3);
    auto *form3 = new QFormLayout(GroupBox3);
    form3->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form3->addRow(Label3, ComboBox2);

    GroupBox4 = groupBox("GroupBox4", QStringLiteral(" Image settings "), this);
    CheckBox3 = new QCheckBox(QStringLiteral("Convert images to WBMP"), GroupBox4);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    auto *box4 = new QVBoxLayout(GroupBox4);
    box4->addWidget(CheckBox3);

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    // OK only accepts the dialog; Return and Enter do the same through FormKeyDown.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addStretch();

    // The label columns of both boxes equally wide, so the fields line up.
    const int labelWidth
        = qMax(qMax(Label1->sizeHint().width(), Label2->sizeHint().width()), Label3->sizeHint().width());
    // Example: hint widths of 70, 58 and 52 give all three labels a minimum width of 70.
    for (QLabel *l : {Label1, Label2, Label3})
        l->setMinimumWidth(labelWidth);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox2);
    layout->addWidget(GroupBox3);
    layout->addWidget(GroupBox4);
    layout->addStretch();
    layout->addLayout(buttons);
    // The designed size, or more where the desktop's font needs it.
    setFixedSize(layout->sizeHint().expandedTo(QSize(288, 262)));

    // The dialog sees every key before its controls do.
    previewChildKeys();

    // Every change of any of the four controls goes through controlChanged, which drops those made
    // while settingControls is true.
    connect(Edit2, &QLineEdit::textChanged, this, &TForm5::controlChanged);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm5::controlChanged);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TForm5::controlChanged);
    connect(CheckBox3, &QCheckBox::toggled, this, &TForm5::controlChanged);

    // FormCreate runs after the connections, so the default values it sets pass through
    // controlChanged and are silenced there.
    FormCreate();
}

void TForm5::FormCreate()
{
    // Set before SetDefaults, which returns at once while the byte is 0; the write goes through
    // the reference to the main window's byte.
    SettingsFormReady = 1;
    SetDefaults();
}

void TForm5::SetDefaults()
{
    if (SettingsFormReady == 0)
        return;
    // Raises settingControls for this scope and restores its previous value on return, so a nested
    // call cannot lower it early.
    const QScopedValueRollback<bool> quiet(settingControls, true);
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    // Max page size is free text; the default is set as a string and read back exactly as it
    // stands.
    Edit2->setText(QStringLiteral("1397"));
    CheckBox3->setChecked(true);
}

void TForm5::getWmlSettings(SiteHeader &header) const
{
    // Copied unchecked, so an empty or non-numeric entry reaches the header as typed.
    header.MaxPageSize = Edit2->text();
    // Reads -1 when nothing is selected.
    header.NavigationIndex = ComboBox1->currentIndex();
    header.EncodingIndex = ComboBox2->currentIndex();
    header.ConvertToWbmp = CheckBox3->isChecked();
}

void TForm5::setWmlSettings(const SiteHeader &header)
{
    // Same scoped guard as SetDefaults, so loading a header does not mark the site changed.
    const QScopedValueRollback<bool> quiet(settingControls, true);
    Edit2->setText(header.MaxPageSize);
    // QComboBox selects nothing for an index outside its list.
    ComboBox1->setCurrentIndex(header.NavigationIndex);
    ComboBox2->setCurrentIndex(header.EncodingIndex);
    CheckBox3->setChecked(header.ConvertToWbmp);
}

void TForm5::controlChanged()
{
    // Only the user's own edits reach the main window.
    if (!settingControls)
        emit settingsChanged();
}

void TForm5::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        accept();
        return;
    default:
        // Ignored keys go on to the dialog's normal key handling.
        event->ignore();
    }
}
