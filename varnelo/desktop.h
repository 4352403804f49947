// Everything modal or outside the process goes through Desktop: message boxes,
// file and folder dialogs, modal forms, and opening a file, web page or mail
// address in the desktop's default program. Tests install their own Desktop,
// so nothing blocks and every request can be seen.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

class Desktop
{
public:
    virtual ~Desktop() = default;

    // Plain-text message box; returns the button pressed.
    virtual QMessageBox::StandardButton message(QWidget *parent, const QString &caption, const QString &text,
        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // Empty result = cancelled. With a default suffix the chosen file need
    // not exist, and a name typed without extension gets the suffix ("site"
    // opens "site.wme").
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
        const QString &defaultSuffix = {});
    // The open-picture dialog, opening at fileName: an existing file chosen
    // with a preview of the picture under the cursor (run through
    // execDialog). Empty result = cancelled.
    virtual QString openPictureName(
        QWidget *parent, const QString &caption, const QString &fileName, const QString &filter);
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
        const QString &defaultSuffix);
    // A save dialog that picks where output goes: no default extension, and
    // no question when an existing file is chosen. Empty result = cancelled.
    virtual QString outputFileName(
        QWidget *parent, const QString &caption, const QString &fileName, const QString &filter);
    virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir);
    // Runs a form modally; returns QDialog::Accepted or Rejected.
    virtual int execDialog(QDialog *dialog);
    // The shell's "open": files, web pages, mailto: addresses.
    virtual bool openUrl(const QUrl &url);
};

// The Desktop in use (a default one until a test replaces it).
Desktop &desktop();
// Replaces the Desktop (nullptr restores the default); the caller keeps ownership.
void setDesktop(Desktop *d);
