// Every modal run and message box of the field and legend dialogs goes
// through this interface. The default runs the dialog with exec() and shows
// a plain-text message box; start-up routes it to the Pulpit, and tests
// install their own (ustawOknaModalne), which shows the dialog without
// blocking, drives it and closes it, and records the messages.
#pragma once

#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

class OknaModalne
{
public:
    virtual ~OknaModalne() = default;
    // Runs the dialog modally; returns when it has closed.
    virtual void wykonaj(QDialog *dialog);
    // A message box with an OK button.
    virtual void komunikat(QWidget *rodzic, const QString &tytul, const QString &tekst, QMessageBox::Icon ikona);
};
OknaModalne &oknaModalne();
// Replaces the interface (nullptr restores the default); the caller keeps ownership.
void ustawOknaModalne(OknaModalne *okna);
