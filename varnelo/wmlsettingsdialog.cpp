/*
 * Builds the three group boxes and the OK button, then keeps the controls and WmlSettings in step
 * both ways. showSettings copies the settings into the controls, once when the dialog is built and
 * again on every changed. controlChanged copies all four controls out through setWmlSettings.
 * m_settingControls, held true by a rollback during either copy, stops each copy from setting off
 * the other. Escape, Return and Enter are handled in previewKey.
 */
#include "wmlsettingsdialog.h"

#include "sitetext.h"
#include "wmlsettings.h"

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

namespace {

// Makes a group box with the given object name as a child of parent, which deletes it with itself.
QGroupBox *groupBox(const char *name, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel *label(const char *name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
}

} // namespace

WmlSettingsDialog::WmlSettingsDialog(WmlSettings &settings, QWidget *parent)
    : KeyPreviewDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("WML Settings"));

    m_longPageBox = groupBox("GroupBox2", QStringLiteral(" Long  WML page settings "), this);
    m_maxPageSizeEdit = new QLineEdit(m_longPageBox);
    m_maxPageSizeEdit->setObjectName(QStringLiteral("Edit2"));
    m_navigationCombo = new QComboBox(m_longPageBox);
    m_navigationCombo->setObjectName(QStringLiteral("ComboBox1"));
    // An item's position is the navigation index stored in the settings, from 0 for "Links" to 2
    // for "Only first page". With three items, matching NavigationChoices, every index the combo
    // gives is kept by assign.
    m_navigationCombo->addItems(
        {QStringLiteral("Links"), QStringLiteral("Select menu"), QStringLiteral("Only first page")});
    m_maxPageSizeLabel = label("Label1", QStringLiteral("Max page size"), m_maxPageSizeEdit, m_longPageBox);
    m_navigationLabel = label("Label2", QStringLiteral("Navigation"), m_navigationCombo, m_longPageBox);
    auto *form2 = new QFormLayout(m_longPageBox);
    form2->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form2->addRow(m_maxPageSizeLabel, m_maxPageSizeEdit);
    form2->addRow(m_navigationLabel, m_navigationCombo);

    m_codepageBox = groupBox("GroupBox3", QStringLiteral(" Codepage settings "), this);
    m_encodingCombo = new QComboBox(m_codepageBox);
    m_encodingCombo->setObjectName(QStringLiteral("ComboBox2"));
    // Positions 0 to 5 are the encoding index, the six items matching EncodingChoices;
    // raisedPageSize looks up its limit by this same index.
    m_encodingCombo->addItems({QStringLiteral("None"), QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-8"),
        QStringLiteral("ISO-10646-UCS-2"), QStringLiteral("ISO-8859-2"), QStringLiteral("CSZ")});
    m_encodingLabel = label("Label3", QStringLiteral("Encoding"), m_encodingCombo, m_codepageBox);
    auto *form3 = new QFormLayout(m_codepageBox);
    form3->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form3->addRow(m_encodingLabel, m_encodingCombo);

    m_imageBox = groupBox("GroupBox4", QStringLiteral(" Image settings "), this);
    m_convertToWbmpCheck = new QCheckBox(QStringLiteral("Convert images to WBMP"), m_imageBox);
    m_convertToWbmpCheck->setObjectName(QStringLiteral("CheckBox3"));
    auto *box4 = new QVBoxLayout(m_imageBox);
    box4->addWidget(m_convertToWbmpCheck);

    m_okButton = new QPushButton(QStringLiteral("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_okButton->setDefault(true);
    // OK writes nothing, since every control change is already in the settings; it only closes the
    // dialog as accepted.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addStretch();

    // The label columns of both boxes equally wide, so the fields line up.
    const int labelWidth = qMax(qMax(m_maxPageSizeLabel->sizeHint().width(), m_navigationLabel->sizeHint().width()),
        m_encodingLabel->sizeHint().width());
    for (QLabel *l : {m_maxPageSizeLabel, m_navigationLabel, m_encodingLabel})
        l->setMinimumWidth(labelWidth);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_longPageBox);
    layout->addWidget(m_codepageBox);
    layout->addWidget(m_imageBox);
    layout->addStretch();
    layout->addLayout(buttons);
    // The designed size, or more where the desktop's font needs it.
    setFixedSize(layout->sizeHint().expandedTo(QSize(288, 262)));

    // The dialog sees every key before its controls do.
    previewChildKeys();

    // The controls are filled before their signals are connected, so this first filling calls no
    // controlChanged and never marks the site modified.
    showSettings();
    connect(&m_settings, &WmlSettings::changed, this, &WmlSettingsDialog::showSettings);
    // textChanged fires on every keystroke, so each edit of the size is stored at once. It also
    // fires on setText, which m_settingControls stops from being stored.
    connect(m_maxPageSizeEdit, &QLineEdit::textChanged, this, &WmlSettingsDialog::controlChanged);
    connect(m_navigationCombo, &QComboBox::currentIndexChanged, this, &WmlSettingsDialog::controlChanged);
    connect(m_encodingCombo, &QComboBox::currentIndexChanged, this, &WmlSettingsDialog::controlChanged);
    connect(m_convertToWbmpCheck, &QCheckBox::toggled, this, &WmlSettingsDialog::controlChanged);
}

void WmlSettingsDialog::showSettings()
{
    // The settings told of the user's own change: the controls hold it
    // already (setting the edit's text again would move its cursor).
    if (m_settingControls)
        return;
    // The flag stays true until return. setText, setCurrentIndex and setChecked each emit their
    // control's signal, and without the flag controlChanged would write the half-refilled controls
    // back into the settings.
    const QScopedValueRollback<bool> quiet(m_settingControls, true);
    m_maxPageSizeEdit->setText(m_settings.maxPageSize());
    // QComboBox selects nothing for -1.
    m_navigationCombo->setCurrentIndex(m_settings.navigationIndex());
    m_encodingCombo->setCurrentIndex(m_settings.encodingIndex());
    m_convertToWbmpCheck->setChecked(m_settings.convertToWbmp());
}

void WmlSettingsDialog::controlChanged()
{
    // Returns during showSettings' own filling, and when changed arrives back during this method's
    // own writing.
    if (m_settingControls)
        return;
    const QScopedValueRollback<bool> quiet(m_settingControls, true);
    // A fresh header is filled only in the four WML fields, the only ones setWmlSettings reads.
    // For example, when the user picks "UTF-8", encodingIndex is 2, assign stores it and emits
    // changed, and showSettings returns at once because the flag is still set.
    SiteHeader header;
    header.maxPageSize = m_maxPageSizeEdit->text();
    header.navigationIndex = m_navigationCombo->currentIndex();
    header.encodingIndex = m_encodingCombo->currentIndex();
    header.convertToWbmp = m_convertToWbmpCheck->isChecked();
    m_settings.setWmlSettings(header);
    // Emitted after every user change that gets this far, whether or not assign found a
    // difference.
    emit settingsChanged();
}

void WmlSettingsDialog::previewKey(QKeyEvent *event)
{
    // Escape rejects and Return or Enter accepts, and each of these keys is marked accepted. Every
    // other key is ignored here. Either way, the settings keep what the controls last held.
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
        event->ignore();
    }
}
