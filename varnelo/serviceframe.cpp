/*
 * Builds the login frame and carries out the request steps the service dialogs share. The three
 * edits feed login(), which the address builders turn into query parameters. checkPassword sends
 * the login check through the frame's single HttpClient, and checkResponse reads any reply for an
 * Error text and a version note kept in the shared ServiceSession. The owning dialog sets m_busy
 * through setBusy, abortRequest sets m_aborted, and the dialog tests aborted() after its requests
 * to stop.
 */
#include "serviceframe.h"

#include "desktop.h"
#include "errorbox.h"
#include "httpclient.h"
#include "serviceaddress.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Varnelo 2.0");

} // namespace

ServiceFrame::ServiceFrame(ServiceSession &session, QWidget *parent) : QFrame(parent), m_session(session)
{
    setObjectName(QStringLiteral("frPindrel1"));

    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(185);
        return e;
    };
    m_siteLabel = label("Label1", QStringLiteral("WAP site"));
    m_userLabel = label("Label2", QStringLiteral("Username"));
    m_passwordLabel = label("Label3", QStringLiteral("Password"));
    m_siteEdit = edit("Edit1");
    m_userEdit = edit("Edit2");
    m_passwordEdit = edit("Edit3");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    m_siteLabel->setBuddy(m_siteEdit);
    m_userLabel->setBuddy(m_userEdit);
    m_passwordLabel->setBuddy(m_passwordEdit);

    // The dialogs read Enter and Esc themselves: no button is a default one.
    m_startButton = new QPushButton(QStringLiteral("Publish"), this);
    m_startButton->setObjectName(QStringLiteral("Button1"));
    m_startButton->setAutoDefault(false);
    m_signUpLink = label("Label4", QStringLiteral("Create Pindrel account"));
    m_signUpLink->setCursor(Qt::PointingHandCursor);
    QFont linkFont = m_signUpLink->font();
    linkFont.setUnderline(true);
    m_signUpLink->setFont(linkFont);
    QPalette linkPalette = m_signUpLink->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    m_signUpLink->setPalette(linkPalette);
    // The frame filters the link label's events so that a click on it can open the sign-up page.
    m_signUpLink->installEventFilter(this);
    m_httpClient = new HttpClient(this);
    m_httpClient->setObjectName(QStringLiteral("HttpCli1"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("Button3"));
    m_cancelButton->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(m_userLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(m_userEdit, 0, 1);
    grid->addWidget(m_passwordLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(m_passwordEdit, 1, 1);
    grid->addWidget(m_siteLabel, 2, 0, Qt::AlignRight);
    grid->addWidget(m_siteEdit, 2, 1);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_startButton);
    auto *link = new QHBoxLayout;
    link->addStretch();
    link->addWidget(m_signUpLink);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 6, 4);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addLayout(link);
    setMinimumSize(263, 162);

    setTabOrder(m_userEdit, m_passwordEdit);
    setTabOrder(m_passwordEdit, m_siteEdit);
    setTabOrder(m_siteEdit, m_startButton);
    setTabOrder(m_startButton, m_cancelButton);

    connect(m_startButton, &QPushButton::clicked, this, &ServiceFrame::startClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ServiceFrame::cancelClicked);
}

bool ServiceFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The page opens only on release of the left button while the pointer is still over the label,
    // so pressing and dragging off it opens nothing; a handled click is consumed.
    if (watched == m_signUpLink && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_signUpLink->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        guarded([this] { openSignUpPage(); });
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

ServiceLogin ServiceFrame::login() const
{
    return {m_siteEdit->text(), m_userEdit->text(), m_passwordEdit->text()};
}

QString ServiceFrame::siteName() const
{
    return m_siteEdit->text();
}

void ServiceFrame::setSiteName(const QString &name)
{
    m_siteEdit->setText(name);
}

void ServiceFrame::setStartCaption(const QString &caption)
{
    m_startButton->setText(caption);
}

void ServiceFrame::focusUserName()
{
    m_userEdit->setFocus();
}

void ServiceFrame::trimSiteName()
{
    // ::trimSiteName is the free function from serviceprotocol. The edit is rewritten only when
    // the name changed, since setText would otherwise reset the cursor and undo history for
    // nothing.
    const QString name = ::trimSiteName(m_siteEdit->text());
    if (name != m_siteEdit->text())
        m_siteEdit->setText(name);
}

void ServiceFrame::applyProxy()
{
    // A session without a proxySettings callback gives default-constructed settings.
    const ProxySettings proxy = m_session.proxySettings ? m_session.proxySettings() : ProxySettings();
    m_httpClient->setProxy({proxy.address, proxy.port, proxy.username, proxy.password});
}

void ServiceFrame::setBusy(bool busy)
{
    m_startButton->setEnabled(!busy);
    m_siteEdit->setEnabled(!busy);
    m_userEdit->setEnabled(!busy);
    m_passwordEdit->setEnabled(!busy);
    // The cancel button is left enabled, so Cancel can still reach the dialog and abort a running
    // request.
    m_busy = busy;
}

void ServiceFrame::saveLogin()
{
    // The password is kept with the rest, in the shared session.
    m_session.savedLogin = login();
}

void ServiceFrame::restoreLogin()
{
    const ServiceLogin &saved = m_session.savedLogin;
    // A remembered login without a site name counts as none, so the edits keep what they hold even
    // when a user name was saved.
    if (saved.site.isEmpty())
        return;
    m_siteEdit->setText(saved.site);
    m_userEdit->setText(saved.username);
    m_passwordEdit->setText(saved.password);
}

void ServiceFrame::showError(const QString &text)
{
    desktop().message(window(), kCaption, text, QMessageBox::Critical, QMessageBox::Ok);
}

bool ServiceFrame::checkResponse(const QByteArray &reply)
{
    return checkResponse(ServiceReply(reply));
}

bool ServiceFrame::checkResponse(const ServiceReply &reply)
{
    bool failed = false;
    // A reply without an Error key, or with an empty value, counts as no error.
    const QString error = reply.value(QStringLiteral("Error"));
    if (!error.isEmpty()) {
        showError(shownText(error));
        failed = true;
    }
    // The version note is taken from every reply, whether it failed or not.
    m_session.noteVersion(reply);
    return failed;
}

bool ServiceFrame::checkPassword()
{
    applyProxy();
    m_httpClient->setContentType(HttpClient::FormContentType);
    // The content type and reply limit are set again for each request, because other requests on
    // the same client change them.
    m_httpClient->setReplyLimit(HttpClient::DefaultReplyLimit);
    QByteArray reply;
    const HttpResult sent = m_httpClient->get(loginCheckAddress(serviceBaseAddress(), login()), reply);
    // On failure, an abort set by abortRequest returns without a message; otherwise a too-large
    // reply and a failed connection each get their own message.
    if (!sent.ok) {
        // The service answered, if at length: that is no failed connection.
        if (m_aborted)
            return false;
        if (sent.tooLarge)
            showError(QStringLiteral("The reply of Pindrel to the login is too large."));
        else
            showError(
                QStringLiteral("Connection to ") + serviceBaseAddress() + QStringLiteral(" can't be established!"));
        return false;
    }
    // A reply that arrived counts as an accepted login unless checkResponse found an Error text in
    // it.
    return !checkResponse(reply);
}

void ServiceFrame::openSignUpPage()
{
    desktop().openUrl(QUrl(signUpAddress(serviceBaseAddress())));
}

void ServiceFrame::abortRequest()
{
    // The flag is set before the client aborts, so code that resumes after the failed request
    // already sees aborted().
    m_aborted = true;
    m_httpClient->abort();
}
