/*
 * The default Desktop hands each request straight to Qt's message box, file dialogs or desktop
 * services. Of its requests, only openPictureName runs its form through execDialog, so a replaced
 * Desktop decides that form's result too. A file-scope default instance backs desktop() until
 * setDesktop installs another.
 */
#include "desktop.h"

#include "picturedialog.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>

namespace {

// The file a file dialog's run chose; empty when it was cancelled.
QString chosenFile(int result, const QFileDialog &dialog)
{
    // A rejected run, or an accepted one with no file selected, gives the empty name that callers
    // read as cancelled.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QMessageBox::StandardButton Desktop::message(QWidget *parent, const QString &caption, const QString &text,
    QMessageBox::Icon icon, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    // Plain text, so a message holding '<' or '&' shows exactly as written instead of being
    // guessed to be rich text.
    box.setTextFormat(Qt::PlainText);
    // NoButton leaves Qt's own choice of default button.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // With standard buttons, exec returns the value of the button pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString Desktop::openFileName(
    QWidget *parent, const QString &caption, const QString &dir, const QString &filter, const QString &defaultSuffix)
{
    // Without a suffix the static dialog asks for an existing file; with one, AnyFile lets a name
    // that does not exist yet through, so the suffix can be appended.
    if (defaultSuffix.isEmpty())
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    QFileDialog dlg(parent, caption, dir, filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(defaultSuffix);
    return chosenFile(dlg.exec(), dlg);
}

QString Desktop::openPictureName(
    QWidget *parent, const QString &caption, const QString &fileName, const QString &filter)
{
    PictureDialog dlg(parent, caption, fileName, filter);
    // Through execDialog, not exec, so a replaced Desktop runs or skips the form.
    return chosenFile(execDialog(&dlg), dlg);
}

QString Desktop::saveFileName(
    QWidget *parent, const QString &caption, const QString &dir, const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dlg(parent, caption, dir, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(defaultSuffix);
    return chosenFile(dlg.exec(), dlg);
}

QString Desktop::outputFileName(QWidget *parent, const QString &caption, const QString &fileName, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, fileName, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString Desktop::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

int Desktop::execDialog(QDialog *dialog)
{
    return dialog->exec();
}

bool Desktop::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

namespace {
Desktop defaultDesktop;
// Never null: setDesktop maps nullptr back to the default.
Desktop *current = &defaultDesktop;
} // namespace

Desktop &desktop()
{
    return *current;
}

void setDesktop(Desktop *d)
{
    current = d ? d : &defaultDesktop;
}
