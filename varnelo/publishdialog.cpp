/*
 * Publishes the open site to the service. startRequest first checks that the login and the site
 * fit the ANSI code page, then checks the password. It builds the site text, uploading each
 * picture through uploadImage as it goes, and posts the result. Status lines report each step. A
 * failed or cancelled step ends the run without posting the site.
 */
#include "publishdialog.h"

#include "apperror.h"
#include "codepage.h"
#include "httpclient.h"
#include "serviceaddress.h"
#include "serviceframe.h"
#include "sitedocument.h"

#include <QFile>
#include <QFileInfo>

PublishDialog::PublishDialog(SiteDocument &site, ServiceSession &session, QWidget *parent)
    : ServiceDialog(session, parent), m_site(site)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Publish to Pindrel"));
    frame().setStartCaption(QStringLiteral("Publish"));
    finishLayout(QSize(271, 214), 23);
}

void PublishDialog::startRequest()
{
    ServiceFrame &service = frame();
    // A text the service's code page cannot carry stops the command before
    // the first request: nothing of the site goes out garbled or in part.
    const int codePage = ansiCodePage();
    // The login is checked first, and the site only when the login passes, so only the first
    // problem is shown.
    QString unsendable = unsendableLogin(service.login(), codePage);
    if (unsendable.isEmpty())
        unsendable = m_site.unsendableSiteProblem(codePage);
    if (!unsendable.isEmpty()) {
        showError(unsendable);
        return;
    }
    // Kept in a local so the operation lasts until startRequest returns.
    const auto operation = beginOperation(QStringLiteral("Connecting to Pindrel..."));
    // A failed check ends the run before anything is uploaded.
    if (!service.checkPassword())
        return;
    const QString siteText = m_site.buildSiteText(true, [this](const QString &path) { return uploadImage(path); });
    if (siteText.isEmpty() || service.aborted())
        return; // an upload failed or was cancelled: nothing is posted

    // The same client serves the uploads, so its content type and reply limit are set again for
    // each request.
    HttpClient &client = service.httpClient();
    service.applyProxy();
    client.setContentType(HttpClient::FormContentType);
    client.setReplyLimit(HttpClient::DefaultReplyLimit);
    setStatus(QStringLiteral("Publishing..."));
    QByteArray reply;
    const HttpResult sent
        = client.post(publishAddress(serviceBaseAddress()), publishBody(siteText, service.login()), reply);
    if (!sent.ok) {
        // After a cancel no error status is set.
        if (!service.aborted()) {
            setStatus(QStringLiteral("Error publishing WAP site"));
            keepStatus();
        }
        return;
    }
    // A true result ends the run without succeeded.
    if (service.checkResponse(reply))
        return;
    setStatus(QStringLiteral("Publishing Pindrel site..."));
    succeeded();
}

bool PublishDialog::uploadImage(const QString &path)
{
    ServiceFrame &service = frame();
    // Once the run is cancelled, the remaining pictures send no request.
    if (service.aborted())
        return false;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // Open and read failures throw AppError rather than returning false.
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file %1").arg(path));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Cannot read file %1").arg(path));

    HttpClient &client = service.httpClient();
    service.applyProxy();
    client.setContentType(uploadContentType());
    client.setReplyLimit(HttpClient::DefaultReplyLimit);
    setStatus(QStringLiteral("Uploading image: ") + name);
    QByteArray reply;
    // The picture's name goes into both the address and the body, and the login only into the
    // address.
    const HttpResult sent
        = client.post(uploadAddress(serviceBaseAddress(), name, service.login()), uploadBody(name, content), reply);
    if (!sent.ok) {
        setStatus(QStringLiteral("Error uploading ") + name);
        keepStatus();
        return false;
    }
    // A reply that checkResponse rejects counts as a failed upload.
    if (service.checkResponse(reply))
        return false;
    setStatus(QStringLiteral("Image uploaded..."));
    return true;
}
