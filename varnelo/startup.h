// The program's windows: made once at start-up in their order and kept, in
// this one place, until the program ends.
#pragma once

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
    // dialog. The dialogs are the main window's children; it is handed the
    // ones it opens.
    ApplicationWindows();
    // Ends the windows: the dialogs first, in the reverse order of their
    // making, then the main window, whose ending frees the toolkit handle and
    // writes the settings file.
    ~ApplicationWindows();

    ApplicationWindows(const ApplicationWindows &) = delete;
    ApplicationWindows &operator=(const ApplicationWindows &) = delete;

    MainWindow &mainWindow() const { return *m_main; }

private:
    MainWindow *m_main = nullptr;
    DataSourceDialog *m_dataSource = nullptr;
    AboutDialog *m_about = nullptr;
    WmlSettingsDialog *m_wmlSettings = nullptr;
    PublishDialog *m_publish = nullptr;
    RetrieveDialog *m_retrieve = nullptr;
    AnnouncementWindow *m_announcement = nullptr;
    ProxyDialog *m_proxy = nullptr;
};
