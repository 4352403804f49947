#include "startup.h"

#include "aboutdialog.h"
#include "announcementwindow.h"
#include "datasourcedialog.h"
#include "mainwindow.h"
#include "proxydialog.h"
#include "publishdialog.h"
#include "retrievedialog.h"
#include "wmlsettingsdialog.h"

namespace {

template<class T>
void freeWindow(T *&window)
{
    delete window;
    window = nullptr;
}

} // namespace

ApplicationWindows::ApplicationWindows()
{
    // The database source dialog asks the toolkit for its sources, so the
    // main window, which takes the handle, comes first.
    m_main = new MainWindow;
    m_dataSource = new DataSourceDialog(m_main->toolkitHandle(), m_main);
    m_about = new AboutDialog(m_main);
    m_wmlSettings = new WmlSettingsDialog(m_main->settingsFormReadyFlag(), m_main);
    m_publish = new PublishDialog(*m_main, m_main->serviceSession(), m_main);
    m_retrieve = new RetrieveDialog(*m_main, m_main->serviceSession(), m_main);
    m_announcement = new AnnouncementWindow(m_main);
    m_proxy = new ProxyDialog(m_main);
    m_main->setDialogs({m_about, m_wmlSettings, m_proxy, m_publish, m_retrieve, m_announcement, m_dataSource});
}

ApplicationWindows::~ApplicationWindows()
{
    // None of the dialogs outlives the main window's state.
    freeWindow(m_proxy);
    freeWindow(m_announcement);
    freeWindow(m_retrieve);
    freeWindow(m_publish);
    freeWindow(m_wmlSettings);
    freeWindow(m_about);
    freeWindow(m_dataSource);
    freeWindow(m_main);
}
