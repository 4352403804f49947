// The proxy settings dialog TForm8: address, port, user name and password of
// the proxy, edited on the main window's behalf by EditProxySettings.
#pragma once

#include "KeyPreviewDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForm8 : public KeyPreviewDialog
{
    Q_OBJECT

public:
    explicit TForm8(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Edit1 = nullptr; // "Address"
    QLineEdit *Edit2 = nullptr; // "Port"
    QLineEdit *Edit3 = nullptr; // "Username"
    QLineEdit *Edit4 = nullptr; // "Password", masked
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Cancel"

protected:
    void FormKeyDown(QKeyEvent *event) override;
};

// Tools > "Proxy Settings...": fills the form from the four fields, runs it
// through desktop().execDialog and, only when it closes with OK, copies the
// four texts back exactly as typed (empty ones too). True on OK.
bool EditProxySettings(TForm8 &form, QString &address, QString &port, QString &username, QString &password);

// The single instance, created at start-up.
extern TForm8 *Form8;
