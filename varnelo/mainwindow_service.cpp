// The main window's commands of the Pindrel service: publish, retrieve,
// the service's home page and its announcement.
#include "mainwindow.h"

#include "announcementwindow.h"
#include "desktop.h"
#include "publishdialog.h"
#include "retrievedialog.h"
#include "serviceaddress.h"
#include "serviceframe.h"

#include <QUrl>

void MainWindow::publishSite()
{
    if (!m_publishDialog)
        return;
    ServiceFrame &frame = m_publishDialog->frame();
    frame.restoreLogin();
    if (frame.siteName().isEmpty())
        frame.setSiteName(defaultSiteName(m_projectFile));
    if (desktop().execDialog(m_publishDialog) == QDialog::Accepted) {
        desktop().message(this, caption(), QStringLiteral("WAP site was successfully published!"), QMessageBox::NoIcon,
            QMessageBox::Ok);
        frame.saveLogin();
    }
    showAnnouncement();
}

void MainWindow::retrieveSite()
{
    if (!m_retrieveDialog || !confirmSaveChanges())
        return;
    ServiceFrame &frame = m_retrieveDialog->frame();
    frame.restoreLogin();
    if (desktop().execDialog(m_retrieveDialog) == QDialog::Accepted) {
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
    if (m_serviceSession.announceState != 2 || !m_announcementWindow)
        return;
    m_announcementWindow->showAnnouncement(m_serviceSession.announceText, m_serviceSession.announceUrl);
    m_serviceSession.announceState = 1;
}
