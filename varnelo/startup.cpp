#include "startup.h"

#include "aboutdialog.h"
#include "announcementwindow.h"
#include "datasourcedialog.h"
#include "mainwindow.h"
#include "proxydialog.h"
#include "publishdialog.h"
#include "retrievedialog.h"
#include "wmlsettingsdialog.h"

#include <utility>

namespace {

// The window in owner, made with args the first time.
template<class Window, class... Args>
Window *madeOnce(std::unique_ptr<Window> &owner, Args &&...args)
{
    if (!owner)
        owner = std::make_unique<Window>(std::forward<Args>(args)...);
    return owner.get();
}

} // namespace

ApplicationWindows::ApplicationWindows()
{
    m_main = std::make_unique<MainWindow>();
    m_main->setDialogs(this);
}

ApplicationWindows::~ApplicationWindows()
{
    // Nothing that runs while the windows end may make a dialog anew.
    m_main->setDialogs(nullptr);
    // The members end the windows, the dialogs before the main window.
}

AboutDialog *ApplicationWindows::aboutDialog()
{
    return madeOnce(m_about, m_main.get());
}

WmlSettingsDialog *ApplicationWindows::wmlSettingsDialog()
{
    if (!m_wmlSettings) {
        madeOnce(m_wmlSettings, m_main->wmlSettings(), m_main.get());
        // A change of the WML settings is a change of the site: it is saved
        // with it, so closing must ask before it is lost.
        MainWindow *main = m_main.get();
        QObject::connect(
            m_wmlSettings.get(), &WmlSettingsDialog::settingsChanged, main, [main] { main->setSaved(false); });
    }
    return m_wmlSettings.get();
}

ProxyDialog *ApplicationWindows::proxyDialog()
{
    return madeOnce(m_proxy, m_main.get());
}

PublishDialog *ApplicationWindows::publishDialog()
{
    return madeOnce(m_publish, *m_main, m_main->serviceSession(), m_main.get());
}

RetrieveDialog *ApplicationWindows::retrieveDialog()
{
    return madeOnce(m_retrieve, *m_main, m_main->serviceSession(), m_main.get());
}

AnnouncementWindow *ApplicationWindows::announcementWindow()
{
    return madeOnce(m_announcement, m_main.get());
}

DataSourceDialog *ApplicationWindows::dataSourceDialog()
{
    // The dialog lists the toolkit's data sources when it is first run.
    return madeOnce(m_dataSource, m_main->toolkitHandle(), m_main.get());
}
