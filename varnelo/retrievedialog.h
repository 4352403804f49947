// The retrieve dialog: fetches a published site from the Pindrel service. A
// login check, the download of the site text, which is checked to be a site
// before anything is written, the project file chosen by the user and
// written with the downloaded text, the site's images beside it, and the
// load of the project.
#pragma once

#include "servicedialog.h"

class SiteDocument;

class RetrieveDialog : public ServiceDialog
{
    Q_OBJECT
public:
    // The dialog saves the open site it is given and replaces it with the
    // one retrieved.
    RetrieveDialog(SiteDocument &site, ServiceSession &session, QWidget *parent);

    // Downloads the images that the IMAGESLIST line after the site of a
    // project file names into the file's folder; names that are not plain
    // image file names are passed over.
    void retrieveImages(const QString &projectPath);

protected:
    void startRequest() override;

private:
    // One GET whose reply becomes the local file (written beside it and
    // renamed over it, never through a link); a failure changes nothing and
    // is not reported.
    void downloadFile(const QString &address, const QString &localPath);

    SiteDocument &m_site;
};
