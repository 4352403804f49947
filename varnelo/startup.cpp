#include "startup.h"

#include "aboutdialog.h"
#include "announcementwindow.h"
#include "datasourcedialog.h"
#include "mainwindow.h"
#include "proxydialog.h"
#include "publishdialog.h"
#include "retrievedialog.h"
#include "wmlsettingsdialog.h"

ApplicationWindows::ApplicationWindows()
{
    // The database source dialog is given the toolkit handle (it asks for
    // the sources when first run), so the main window, which takes the
    // handle, comes first.
    m_main = std::make_unique<MainWindow>();
    MainWindow *main = m_main.get();
    m_dataSource = std::make_unique<DataSourceDialog>(main->toolkitHandle(), main);
    m_about = std::make_unique<AboutDialog>(main);
    m_wmlSettings = std::make_unique<WmlSettingsDialog>(main);
    m_publish = std::make_unique<PublishDialog>(*main, main->serviceSession(), main);
    m_retrieve = std::make_unique<RetrieveDialog>(*main, main->serviceSession(), main);
    m_announcement = std::make_unique<AnnouncementWindow>(main);
    m_proxy = std::make_unique<ProxyDialog>(main);
    main->setDialogs({m_about.get(), m_wmlSettings.get(), m_proxy.get(), m_publish.get(), m_retrieve.get(),
        m_announcement.get(), m_dataSource.get()});
}

// The members end the windows, the dialogs before the main window.
ApplicationWindows::~ApplicationWindows() = default;
