// The main window's commands of the Pindrel service: publish, retrieve,
// the service's home page and its announcement.
#include "mainwindow.h"

#include "announcementwindow.h"
#include "desktop.h"
#include "programdialogs.h"
#include "publishdialog.h"
#include "retrievedialog.h"
#include "serviceaddress.h"
#include "serviceframe.h"

#include <QUrl>

// Nothing happens when there is no publish dialog. The saved login is restored before the dialog
// opens and is saved again only when the dialog is accepted. A frame with no site name gets one
// derived from the project file. A pending announcement is shown whether or not the publish
// succeeded.
void MainWindow::publishSite()
{
    PublishDialog *dialog = m_dialogs ? m_dialogs->publishDialog() : nullptr;
    if (!dialog)
        return;
    ServiceFrame &frame = dialog->frame();
    frame.restoreLogin();
    if (frame.siteName().isEmpty())
        frame.setSiteName(defaultSiteName(m_projectFile));
    if (desktop().execDialog(dialog) == QDialog::Accepted) {
        desktop().message(this, caption(), QStringLiteral("WAP site was successfully published!"), QMessageBox::NoIcon,
            QMessageBox::Ok);
        frame.saveLogin();
    }
    showAnnouncement();
}

void MainWindow::retrieveSite()
{
    // Unsaved changes are dealt with first, and a Cancel there leaves before the dialog opens.
    // After an accepted retrieve, m_saved is cleared, so the next New, Open or retrieve asks
    // whether to save.
    RetrieveDialog *dialog = m_dialogs ? m_dialogs->retrieveDialog() : nullptr;
    if (!dialog || !confirmSaveChanges())
        return;
    ServiceFrame &frame = dialog->frame();
    frame.restoreLogin();
    if (desktop().execDialog(dialog) == QDialog::Accepted) {
        desktop().message(this, caption(), QStringLiteral("WAP site was successfully retrieved!"), QMessageBox::NoIcon,
            QMessageBox::Ok);
        frame.saveLogin();
        m_saved = false;
    }
    showAnnouncement();
}

void MainWindow::visitServiceHomePage()
{
    desktop().openUrl(QUrl(serviceHomePage()));
}

void MainWindow::showAnnouncement()
{
    // Only a state of 2 shows the announcement. Showing it sets the state to 1, so later calls
    // show nothing until the state is 2 again.
    if (m_serviceSession.announceState != 2)
        return;
    AnnouncementWindow *window = m_dialogs ? m_dialogs->announcementWindow() : nullptr;
    if (!window)
        return;
    window->showAnnouncement(m_serviceSession.announceText, m_serviceSession.announceUrl);
    m_serviceSession.announceState = 1;
}
