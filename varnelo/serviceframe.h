// The login frame of the publish and retrieve dialogs: user name, password
// and WAP site name, the start and cancel buttons, the link to the service's
// sign-up page, and the one HTTP client that sends the service's requests.
// The frame does the steps both dialogs share (proxy, login check, reading
// a reply, the remembered login); it tells its dialog of its buttons through
// signals.
#pragma once

#include "serviceprotocol.h"

#include <QFrame>

class HttpClient;
class QLabel;
class QLineEdit;
class QPushButton;

class ServiceFrame : public QFrame
{
    Q_OBJECT
public:
    ServiceFrame(ServiceSession &session, QWidget *parent = nullptr);

    // A site name typed as an address of the service becomes the bare name.
    void trimSiteName();
    // The proxy settings of the program go to the HTTP client.
    void applyProxy();
    // Busy: the start button and the three edits are disabled.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The login of the edits is remembered for the run; restoreLogin puts a
    // remembered one back (and leaves the edits alone when there is none).
    void saveLogin();
    void restoreLogin();
    // Reads a reply: shows its Error text, shortened when long (true: the
    // reply reported an error) and arms the announcement when it names
    // another version.
    bool checkResponse(const QByteArray &reply);
    bool checkResponse(const ServiceReply &reply);
    // The login check: true when the service accepted the login. A failed
    // connection is reported, unless the user cancelled.
    bool checkPassword();
    // Opens the service's sign-up page.
    void openSignUpPage();
    // Abort: the running request fails at once and the operation stops at
    // its next test of aborted().
    void abortRequest();
    bool aborted() const { return m_aborted; }
    void setAborted(bool aborted) { m_aborted = aborted; }

    ServiceLogin login() const;
    QString siteName() const;
    void setSiteName(const QString &name);
    HttpClient &httpClient() const { return *m_httpClient; }
    void setStartCaption(const QString &caption);
    void focusUserName();

signals:
    void startClicked();
    void cancelClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showError(const QString &text);

    ServiceSession &m_session;
    bool m_busy = false;
    bool m_aborted = false;

    QLabel *m_siteLabel = nullptr;
    QLabel *m_userLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_siteEdit = nullptr;
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr; // masked
    QPushButton *m_startButton = nullptr;
    QLabel *m_signUpLink = nullptr;
    HttpClient *m_httpClient = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
