// The dialogs the main window opens, as it asks for them. Start-up owns them
// (ApplicationWindows) and makes each when it is first asked for, then keeps
// it, with what it holds, until the program ends; the main window only
// borrows them. nullptr: there is no such dialog, and its command does
// nothing.
#pragma once

class AboutDialog;
class AnnouncementWindow;
class DataSourceDialog;
class ProxyDialog;
class PublishDialog;
class RetrieveDialog;
class WmlSettingsDialog;

class ProgramDialogs
{
public:
    virtual ~ProgramDialogs() = default;
    virtual AboutDialog *aboutDialog() = 0;
    virtual WmlSettingsDialog *wmlSettingsDialog() = 0;
    virtual ProxyDialog *proxyDialog() = 0;
    virtual PublishDialog *publishDialog() = 0;
    virtual RetrieveDialog *retrieveDialog() = 0;
    virtual AnnouncementWindow *announcementWindow() = 0;
    virtual DataSourceDialog *dataSourceDialog() = 0;
};
