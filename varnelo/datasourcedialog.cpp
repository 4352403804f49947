#include "datasourcedialog.h"

#include "Desktop.h"
#include "databasesource.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DataSourceDialog::DataSourceDialog(qint32 toolkitHandle, QWidget *parent) : KeyPreviewDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    // A fixed-size dialog window with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_databaseCombo = new QComboBox(this);
    m_databaseCombo->setObjectName(QStringLiteral("ComboDB"));
    m_databaseCombo->setEditable(true);
    m_databaseCombo->setInsertPolicy(QComboBox::NoInsert);
    m_userEdit = new QLineEdit(this);
    m_userEdit->setObjectName(QStringLiteral("Edit1"));
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("Edit2"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"

    auto *grid = new QGridLayout;
    const auto row = [&](int r, const char *labelName, const QString &text, QWidget *control, QLabel *&label) {
        label = new QLabel(text, this);
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(control);
        grid->addWidget(label, r, 0);
        grid->addWidget(control, r, 1);
    };
    row(0, "Label1", QStringLiteral("Database"), m_databaseCombo, m_databaseLabel);
    row(1, "Label2", QStringLiteral("Username"), m_userEdit, m_userLabel);
    row(2, "Label3", QStringLiteral("Password"), m_passwordEdit, m_passwordLabel);
    grid->setColumnStretch(1, 1);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("Button2"));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    // The designed client area, or more where the desktop's font needs it.
    setFixedSize(layout->sizeHint().expandedTo(QSize(246, 143)));

    // The dialog sees every key before its controls do.
    previewChildKeys();
    FormCreate(toolkitHandle);
}

void DataSourceDialog::FormCreate(qint32 toolkitHandle)
{
    setWindowTitle(QStringLiteral("Varnelo 2.0"));
    m_databaseCombo->addItems(DataSourceNames(toolkitHandle));
    m_databaseCombo->insertItem(0, QStringLiteral("None"));
    m_databaseCombo->setCurrentIndex(0);
}

void DataSourceDialog::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        reject();
        return;
    default:
        event->ignore();
    }
}

bool DataSourceDialog::SelectDataSource(QString &name, QString &user, QString &password)
{
    m_userEdit->setText(user);
    m_passwordEdit->setText(password);
    m_databaseCombo->setEditText(name);
    if (desktop().execDialog(this) != QDialog::Accepted)
        return false;
    name = m_databaseCombo->currentText();
    user = m_userEdit->text();
    password = m_passwordEdit->text();
    return true;
}
