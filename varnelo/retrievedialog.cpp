#include "retrievedialog.h"

#include "apperror.h"
#include "codepage.h"
#include "httpclient.h"
#include "outputfile.h"
#include "serviceaddress.h"
#include "serviceframe.h"
#include "sitedocument.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>

RetrieveDialog::RetrieveDialog(SiteDocument &site, ServiceSession &session, QWidget *parent)
    : ServiceDialog(session, parent), m_site(site)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Retrieve from Pindrel"));
    frame().setStartCaption(QStringLiteral("Retrieve"));
    finishLayout(QSize(271, 216), 24);
}

void RetrieveDialog::startRequest()
{
    ServiceFrame &service = frame();
    service.trimSiteName();
    if (const QString unsendable = unsendableLogin(service.login(), ansiCodePage()); !unsendable.isEmpty()) {
        showError(unsendable);
        return;
    }
    const auto operation = beginOperation(QStringLiteral("Connecting to Pindrel..."));
    if (!service.checkPassword())
        return;

    HttpClient &client = service.httpClient();
    client.setContentType(HttpClient::FormContentType);
    client.setReplyLimit(SiteReplyLimit);
    QByteArray reply;
    const HttpResult sent = client.get(siteDownloadAddress(serviceBaseAddress(), service.login()), reply);
    if (service.aborted())
        return;
    if (!sent.ok) {
        if (sent.tooLarge)
            showError(QStringLiteral("The reply of Pindrel is too large for a WAP site. Nothing was retrieved."));
        return;
    }
    // The service's keys follow the site; the site's own lines are never
    // read as keys.
    bool isSite = false;
    const QStringList replyLines = siteReplyLines(reply, &isSite);
    if (service.checkResponse(ServiceReply(replyLines)))
        return;
    // Whatever came instead of a site (an error page, nothing) is refused
    // before a file is chosen or written, and the open site stays.
    if (!isSite) {
        showError(QStringLiteral("The reply of Pindrel is not a WAP site. Nothing was retrieved."));
        return;
    }
    setStatus(QStringLiteral("Retrieving WAP site..."));

    // The save dialog chooses the project file; the open site is saved there
    // first, then replaced by the downloaded text.
    const QString projectFile = m_site.saveToChosenFile();
    if (projectFile.isEmpty())
        return;
    setStatus(QStringLiteral("Retrieving images..."));
    if (!writeFileReplacing(projectFile, reply))
        throw AppError(QStringLiteral("Cannot create file %1").arg(projectFile));
    retrieveImages(projectFile);
    m_site.openProjectFile(projectFile);
    succeeded();
}

void RetrieveDialog::retrieveImages(const QString &projectPath)
{
    QString text;
    if (!readTextFile(projectPath, text))
        return;
    const QFileInfo project(projectPath);
    const QString folder = project.absolutePath();
    for (const QString &name : imagesListNames(siteReplyLines(text))) {
        if (!isSafeImageName(name, project.fileName()))
            continue;
        const QString address = imageDownloadAddress(serviceBaseAddress(), frame().siteName(), name);
        if (address.isEmpty())
            continue; // a site name too short to have image addresses, or a name no request can carry
        setStatus(QStringLiteral("Retrieving image: ") + name);
        downloadFile(address, QDir(folder).filePath(name));
        if (frame().aborted())
            return;
    }
}

void RetrieveDialog::downloadFile(const QString &address, const QString &localPath)
{
    ServiceFrame &service = frame();
    HttpClient &client = service.httpClient();
    service.applyProxy();
    client.setContentType(HttpClient::FormContentType);
    client.setReplyLimit(ImageReplyLimit);
    // The file is made beside its name before the download and renamed over
    // the name once complete: a link in the folder, there now or made
    // meanwhile, is replaced and never written through; only a file is
    // replaced.
    OutputFile file(localPath);
    const bool writable = file.open(nullptr);
    QByteArray reply;
    if (!client.get(address, reply).ok || !writable)
        return;
    if (file.write(reply.constData(), reply.size()))
        file.commit(nullptr);
}
