// The publish dialog: sends the open site, with its images, to the Pindrel
// service. A login check, then the site text in publish mode, which converts
// every image to WBMP and uploads it here (UploadImage), then the post of
// the site text.
#pragma once

#include "servicedialog.h"

class MainWindow;

class PublishDialog : public ServiceDialog
{
    Q_OBJECT
public:
    // The dialog builds the main window's site text; the main window is its
    // parent.
    PublishDialog(MainWindow &mainWindow, ServiceSession &session);

    // Uploads one converted image file; true when the service accepted it.
    bool UploadImage(const QString &path);

protected:
    void startRequest() override;

private:
    MainWindow &m_mainWindow;
};
