// The program's windows: made once at start-up in their order and kept, in
// this one place, until the program ends.
#pragma once

#include <memory>

class AboutDialog;
class AnnouncementWindow;
class DataSourceDialog;
class MainWindow;
class ProxyDialog;
class PublishDialog;
class RetrieveDialog;
class WmlSettingsDialog;

class ApplicationWindows
{
public:
    // Makes the eight windows in their order: the main window (which takes
    // the toolkit handle, prepares the folders and reads the settings file),
    // the database source dialog, the about box, the WML settings dialog, the
    // publish and retrieve dialogs, the announcement window and the proxy
    // dialog. The dialogs sit on the main window (it is their Qt parent, for
    // their place on the screen and their modality); it is handed the ones
    // it opens.
    ApplicationWindows();
    // Ends the windows: the dialogs first, in the reverse order of their
    // making, then the main window, whose ending frees the toolkit handle.
    // (The settings file is written earlier, when the run ends.)
    ~ApplicationWindows();

    ApplicationWindows(const ApplicationWindows &) = delete;
    ApplicationWindows &operator=(const ApplicationWindows &) = delete;

    MainWindow &mainWindow() const { return *m_main; }

private:
    // Each window has one owner, its member here. The members go in the
    // reverse order of their declaration: every dialog before the main
    // window, whose state the dialogs use (the site, the service session),
    // so the main window never has a dialog left for Qt to delete.
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<DataSourceDialog> m_dataSource;
    std::unique_ptr<AboutDialog> m_about;
    std::unique_ptr<WmlSettingsDialog> m_wmlSettings;
    std::unique_ptr<PublishDialog> m_publish;
    std::unique_ptr<RetrieveDialog> m_retrieve;
    std::unique_ptr<AnnouncementWindow> m_announcement;
    std::unique_ptr<ProxyDialog> m_proxy;
};
