/*
 * Builds the proxy dialog as four labelled line edits on the OkCancelDialog base. It runs the
 * dialog modally to edit the caller's four strings in place.
 */
#include "proxydialog.h"

#include "desktop.h"

#include <QLabel>
#include <QLineEdit>

ProxyDialog::ProxyDialog(QWidget *parent) : OkCancelDialog(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Proxy Settings"));
    const auto row
        = [this](const char *labelName, const QString &text, const char *editName, QLabel *&label, QLineEdit *&edit) {
              edit = new QLineEdit(this);
              edit->setObjectName(QLatin1String(editName));
              label = addField(labelName, text, edit);
          };
    row("Label1", QStringLiteral("Address"), "Edit1", m_addressLabel, m_addressEdit);
    row("Label2", QStringLiteral("Port"), "Edit2", m_portLabel, m_portEdit);
    row("Label3", QStringLiteral("Username"), "Edit3", m_usernameLabel, m_usernameEdit);
    row("Label4", QStringLiteral("Password"), "Edit4", m_passwordLabel, m_passwordEdit);
    maskAsPassword(m_passwordEdit);
    // 263 by 150 is the smallest size, grown only when the layout needs more.
    finishLayout(QSize(263, 150));
}

bool ProxyDialog::editProxySettings(QString &address, QString &port, QString &username, QString &password)
{
    // The dialog is filled from the given values on every run, so it never shows text from an
    // earlier, cancelled run.
    m_addressEdit->setText(address);
    m_portEdit->setText(port);
    m_usernameEdit->setText(username);
    m_passwordEdit->setText(password);
    // On Cancel or close the four references keep their values.
    if (desktop().execDialog(this) != QDialog::Accepted)
        return false;
    address = m_addressEdit->text();
    port = m_portEdit->text();
    username = m_usernameEdit->text();
    password = m_passwordEdit->text();
    return true;
}
