// The program's windows, owned in this one place until the program ends: the
// main window, made at start-up, and the dialogs it opens, each made when it
// is first asked for and then kept for the rest of the run.
#pragma once

#include "programdialogs.h"

#include <memory>

class MainWindow;

class ApplicationWindows : public ProgramDialogs
{
public:
    // Makes the main window, which takes the toolkit handle, prepares the
    // folders, starts the new site with the default WML settings and reads
    // the settings file. No dialog is made here: start-up needs none of
    // them, and each costs its widgets.
    ApplicationWindows();
    // Ends the windows: the main window is given no dialog any more, the
    // dialogs go in the reverse order of the members below, then the main
    // window, whose ending frees the toolkit handle. (The settings file is
    // written earlier, when the run ends.)
    ~ApplicationWindows() override;

    ApplicationWindows(const ApplicationWindows &) = delete;
    ApplicationWindows &operator=(const ApplicationWindows &) = delete;

    MainWindow &mainWindow() const { return *m_main; }

    // The dialogs, each made on the first call. They sit on the main window
    // (it is their Qt parent, for their place on the screen and their
    // modality) and use its state (the site, the service session, the WML
    // settings).
    AboutDialog *aboutDialog() override;
    WmlSettingsDialog *wmlSettingsDialog() override;
    ProxyDialog *proxyDialog() override;
    PublishDialog *publishDialog() override;
    RetrieveDialog *retrieveDialog() override;
    AnnouncementWindow *announcementWindow() override;
    DataSourceDialog *dataSourceDialog() override;

private:
    // Each window has one owner, its member here. The members go in the
    // reverse order of their declaration: every dialog before the main
    // window, whose state the dialogs use, so the main window never has a
    // dialog left for Qt to delete.
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<DataSourceDialog> m_dataSource;
    std::unique_ptr<AboutDialog> m_about;
    std::unique_ptr<WmlSettingsDialog> m_wmlSettings;
    std::unique_ptr<PublishDialog> m_publish;
    std::unique_ptr<RetrieveDialog> m_retrieve;
    std::unique_ptr<AnnouncementWindow> m_announcement;
    std::unique_ptr<ProxyDialog> m_proxy;
};
