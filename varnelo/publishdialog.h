// The publish dialog: sends the open site, with its images, to the Pindrel
// service. A login check, then the site text in publish mode, which converts
// every image to WBMP and uploads it here (uploadImage), then the post of
// the site text.
#pragma once

#include "servicedialog.h"

class SiteDocument;

class PublishDialog : public ServiceDialog
{
    Q_OBJECT
public:
    // The dialog builds the text of the open site it is given.
    PublishDialog(SiteDocument &site, ServiceSession &session, QWidget *parent);

    // Uploads one converted image file; true when the service accepted it.
    bool uploadImage(const QString &path);

protected:
    void startRequest() override;

private:
    SiteDocument &m_site;
};
