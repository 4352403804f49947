// The proxy settings dialog: address, port, user name and password of the
// proxy, edited on the main window's behalf by editProxySettings.
#pragma once

#include "okcanceldialog.h"

class QLabel;
class QLineEdit;

class ProxyDialog : public OkCancelDialog
{
    Q_OBJECT

public:
    explicit ProxyDialog(QWidget *parent = nullptr);

    // Tools > "Proxy Settings...": fills the dialog from the four values, runs
    // it through desktop().execDialog and, only when it closes with OK, copies
    // the four texts back exactly as typed (empty ones too). True on OK.
    bool editProxySettings(QString &address, QString &port, QString &username, QString &password);

private:
    QLabel *m_addressLabel = nullptr;
    QLabel *m_portLabel = nullptr;
    QLabel *m_usernameLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QLineEdit *m_usernameEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr; // masked
};
