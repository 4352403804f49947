// What the tests of the service client share: a fake Pindrel service on
// 127.0.0.1 (a free port) that records every raw request and answers as a
// test scripts it (a reply of any status, a garbled one, a stall, a
// connection closed early or kept open; plain, over TLS, or as a proxy that
// opens TLS tunnels), and
// input helpers that go through Qt's event delivery.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace service_test {

// Test-only certificates: an authority, and a certificate it signed for
// 127.0.0.1 and localhost. The key protects nothing.
inline const char TestAuthority[] = R"(-----BEGIN CERTIFICATE-----
MIIBmDCCAT+gAwIBAgIUfo/fVtRSQpzXpH/mXFoo13zntsEwCgYIKoZIzj0EAwIw
ITEfMB0GA1UEAwwWVmFybmVsbyB0ZXN0IGF1dGhvcml0eTAgFw0yNjEyMTcwNzUz
MDZaGA8yMTI2MTEyMzA3NTMwNlowITEfMB0GA1UEAwwWVmFybmVsbyB0ZXN0IGF1
dGhvcml0eTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABNkoINMAP3f45zKUr1qH
ShZL6NInob9/AXKHJmBJNmzsz82WPnOEbblWfUz+upb5CYHvccVVpkg/I4okLy9F
qgujUzBRMB0GA1UdDgQWBBR/va/0v1Wi8UpuzJemdRLOGts/NzAfBgNVHSMEGDAW
gBR/va/0v1Wi8UpuzJemdRLOGts/NzAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49
BAMCA0cAMEQCIFWLUI1c4rZIQX50OEtmO94494YrMuZbxLGah+ccDkyUAiAb1uTK
patfX4PyNUEDYgywc2sPIt0wTtAJOjUILn80uw==
-----END CERTIFICATE-----
)";

inline const char TestServerCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBxjCCAWygAwIBAgIULQxo0/FAWK5y/9po1bANSz9J3PYwCgYIKoZIzj0EAwIw
ITEfMB0GA1UEAwwWVmFybmVsbyB0ZXN0IGF1dGhvcml0eTAgFw0yNjEyMTcwNzUz
MDZaGA8yMTI2MTEyMzA3NTMwNlowFDESMBAGA1UEAwwJMTI3LjAuMC4xMFkwEwYH
KoZIzj0CAQYIKoZIzj0DAQcDQgAEeTwKcL67hb8vVRDqudArcLsNBupSznIbw2Rp
q3ocKEQZUiVprI2Eg4pV3lxLcon8+68ENEhd+/MakBZPthOEn6OBjDCBiTAaBgNV
HREEEzARhwR/AAABgglsb2NhbGhvc3QwCQYDVR0TBAIwADALBgNVHQ8EBAMCB4Aw
EwYDVR0lBAwwCgYIKwYBBQUHAwEwHQYDVR0OBBYEFJ3QklBTUfor2TF/vaRanRHr
LyTAMB8GA1UdIwQYMBaAFH+9r/S/VaLxSm7Ml6Z1Es4a2z83MAoGCCqGSM49BAMC
A0gAMEUCIHLxtpnsXt/9pkQVSlAbpDFIzfbj6ZlL/i8VaVLRTI4FAiEAiV6Dr4pT
pnRWSG2Ybjrke0doxh5mf/uMQZwUZnGqB80=
-----END CERTIFICATE-----
)";

inline const char TestServerKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgYbKQ8rVPWt4E1b/W
PysBzFD6A1TjP2ox8RwiVa8mwXOhRANCAAR5PApwvruFvy9VEOq50Ctwuw0G6lLO
chvDZGmrehwoRBlSJWmsjYSDilXeXEtyifz7rwQ0SF378xqQFk+2E4Sf
-----END PRIVATE KEY-----
)";

// Trusts the test authority (besides the system's) while it lives.
class TrustTestAuthority
{
public:
    TrustTestAuthority() : m_saved(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = m_saved;
        trusting.addCaCertificates(QSslCertificate::fromData(TestAuthority));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustTestAuthority() { QSslConfiguration::setDefaultConfiguration(m_saved); }

private:
    QSslConfiguration m_saved;
};

class FakeService : public QTcpServer
{
public:
    enum class Mode {
        Plain, // http
        Tls, // https
        TunnelProxy, // a proxy that answers CONNECT and then speaks TLS
    };
    struct Answer
    {
        enum Kind {
            Reply,
            Stall,
            CloseEarly,
            Raw, // the body is the whole reply, head and all, as a server might garble it
        } kind
            = Reply;
        QByteArray body;
        QByteArray status = "200 OK";
        bool contentLength = false; // name the body's length in the head
        bool keepOpen = false; // the connection stays open after the reply
    };

    explicit FakeService(Mode mode = Mode::Plain, const QHostAddress &address = QHostAddress::LocalHost) : m_mode(mode)
    {
        EXPECT_TRUE(listen(address, 0)) << errorString().toStdString();
    }

    QString base() const
    {
        return QStringLiteral("http%1://127.0.0.1:%2").arg(m_mode == Mode::Tls ? "s" : "").arg(serverPort());
    }
    QString port() const { return QString::number(serverPort()); }

    // Every request as it arrived, head and body.
    std::vector<QByteArray> requests;
    // The answers, one per request in order; none left: 200 with an empty
    // body.
    std::deque<Answer> answers;
    // Called with each request once it is complete, before it is answered.
    std::function<void(const QByteArray &request)> onRequest;
    // Every answer names its length and leaves the connection open, as a
    // server that keeps connections does.
    bool keepConnectionsOpen = false;
    // How long a connection kept open stays so (in milliseconds).
    static constexpr int KeptOpenFor = 30000;

    void reply(const QByteArray &body, const QByteArray &status = "200 OK")
    {
        answers.push_back({Answer::Reply, body, status});
    }
    void stall() { answers.push_back({Answer::Stall, {}}); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(QSslCertificate(QByteArray(TestServerCertificate)));
        socket->setPrivateKey(QSslKey(QByteArray(TestServerKey), QSsl::Ec));
        if (m_mode == Mode::Tls)
            socket->startServerEncryption();
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QIODevice::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            qint64 length = 0;
            for (const QByteArray &line : buffer->left(headEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (buffer->size() < headEnd + 4 + length)
                return;
            const QByteArray request = *buffer;
            buffer->clear();
            requests.push_back(request);
            if (request.startsWith("CONNECT ") && m_mode == Mode::TunnelProxy) {
                socket->write("HTTP/1.0 200 Connection established\r\n\r\n");
                socket->startServerEncryption();
                return;
            }
            if (onRequest)
                onRequest(request);
            answer(socket);
        });
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void answer(QSslSocket *socket)
    {
        Answer a;
        if (!answers.empty()) {
            a = answers.front();
            answers.pop_front();
        }
        if (a.kind == Answer::Stall)
            return;
        if (keepConnectionsOpen) {
            a.contentLength = true;
            a.keepOpen = true;
        }
        QByteArray head = "HTTP/1.0 " + a.status + "\r\nContent-Type: text/plain\r\n";
        if (a.kind == Answer::CloseEarly)
            head += "Content-Length: " + QByteArray::number(a.body.size() + 100) + "\r\n";
        else if (a.contentLength)
            head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        socket->write(a.kind == Answer::Raw ? a.body : head + "\r\n" + a.body);
        if (!a.keepOpen)
            socket->disconnectFromHost();
        else // at the latest: a client waiting for the close fails a test instead of hanging it
            QTimer::singleShot(KeptOpenFor, socket, [socket] { socket->disconnectFromHost(); });
    }

    Mode m_mode;
};

// ---- input as the user gives it --------------------------------------------

inline void Click(QWidget *w)
{
    const QPointF pos = QRectF(w->rect()).center();
    QMouseEvent down(
        QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

inline void Key(QWidget *w, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Types a text into an edit, replacing what it held: one key a character,
// a character beyond U+FFFF (an emoji) one key as well.
inline void Type(QLineEdit *edit, const QString &text)
{
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QApplication::sendEvent(edit, &selectAll);
    Key(edit, Qt::Key_Delete);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        Key(edit, Qt::Key_unknown, text.mid(i, length));
        i += length - 1;
    }
}

} // namespace service_test
