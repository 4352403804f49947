#include "proxydialog.h"

#include "Desktop.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ProxyDialog::ProxyDialog(QWidget *parent) : KeyPreviewDialog(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Proxy Settings"));
    // A fixed-size dialog window with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout;
    const auto row = [&](int r, const char *labelName, const QString &text, const char *editName, QLabel *&label,
                         QLineEdit *&edit) {
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        label = new QLabel(text, this);
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
    };
    row(0, "Label1", QStringLiteral("Address"), "Edit1", m_addressLabel, m_addressEdit);
    row(1, "Label2", QStringLiteral("Port"), "Edit2", m_portLabel, m_portEdit);
    row(2, "Label3", QStringLiteral("Username"), "Edit3", m_usernameLabel, m_usernameEdit);
    row(3, "Label4", QStringLiteral("Password"), "Edit4", m_passwordLabel, m_passwordEdit);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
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
    setFixedSize(layout->sizeHint().expandedTo(QSize(263, 150)));

    // The dialog sees every key before its controls do.
    previewChildKeys();
}

void ProxyDialog::FormKeyDown(QKeyEvent *event)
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

bool ProxyDialog::EditProxySettings(QString &address, QString &port, QString &username, QString &password)
{
    m_addressEdit->setText(address);
    m_portEdit->setText(port);
    m_usernameEdit->setText(username);
    m_passwordEdit->setText(password);
    if (desktop().execDialog(this) != QDialog::Accepted)
        return false;
    address = m_addressEdit->text();
    port = m_portEdit->text();
    username = m_usernameEdit->text();
    password = m_passwordEdit->text();
    return true;
}
