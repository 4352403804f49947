// The proxy settings dialog: address, port, user name and password of the
// proxy, edited on the main window's behalf by EditProxySettings.
#pragma once

#include "KeyPreviewDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class ProxyDialog : public KeyPreviewDialog
{
    Q_OBJECT

public:
    explicit ProxyDialog(QWidget *parent = nullptr);

    // Tools > "Proxy Settings...": fills the dialog from the four values, runs
    // it through desktop().execDialog and, only when it closes with OK, copies
    // the four texts back exactly as typed (empty ones too). True on OK.
    bool EditProxySettings(QString &address, QString &port, QString &username, QString &password);

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    QLabel *m_addressLabel = nullptr;
    QLabel *m_portLabel = nullptr;
    QLabel *m_usernameLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QLineEdit *m_usernameEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr; // masked
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
