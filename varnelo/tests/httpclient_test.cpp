// The service's HTTP client against a fake server on 127.0.0.1: the request
// bytes, directly, through a proxy and over TLS, the reading of replies, and
// the failures (status, broken connection, size, abort, busy).
#include "httpclient.h"
#include "service_support.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace service_test;

namespace {

const QByteArray Accept = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n";
const QByteArray Agent = "User-Agent: Mozilla/3.0 (compatible)\r\n";

TEST(HttpClient, GetAndPostBytesDirectly)
{
    FakeService service;
    service.reply("Version=2.0\r\n");
    service.reply("ok", "200 OK");
    HttpClient client;
    QByteArray reply;
    ASSERT_TRUE(client.get(service.base() + "/site/a.php3?x=1&y=%26", reply).ok);
    EXPECT_EQ(reply, QByteArray("Version=2.0\r\n"));
    client.setContentType("application/x-www-form-urlencoded");
    ASSERT_TRUE(client.post(service.base() + "/site/b.php3", "a=1&b=2", reply).ok);
    EXPECT_EQ(reply, QByteArray("ok"));

    ASSERT_EQ(service.requests.size(), 2u);
    EXPECT_EQ(
        service.requests[0], "GET /site/a.php3?x=1&y=%26 HTTP/1.0\r\n" + Accept + Agent + "Host: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(service.requests[1],
        "POST /site/b.php3 HTTP/1.0\r\n" + Accept + "Content-Type: application/x-www-form-urlencoded\r\n" + Agent
            + "Host: 127.0.0.1\r\nContent-Length: 7\r\n\r\na=1&b=2");
}

TEST(HttpClient, AnAddressWithoutPathAsksForTheRoot)
{
    FakeService service;
    HttpClient client;
    QByteArray reply;
    ASSERT_TRUE(client.get(service.base(), reply).ok);
    EXPECT_TRUE(service.requests.at(0).startsWith("GET / HTTP/1.0\r\n"));
}

TEST(HttpClient, ThroughAProxyWithAndWithoutItsUser)
{
    const struct
    {
        const char *what;
        QString username;
        QByteArray authorization;
    } cases[] = {
        {"no proxy user", QString(), QByteArray()},
        // Base64 of "ann:pa:ss w", with its "=" fill
        {"a proxy user", QStringLiteral("ann"), "Proxy-Authorization: Basic YW5uOnBhOnNzIHc=\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeService proxy;
        HttpClient client;
        // The proxy's port comes from the port setting when its address names none.
        client.setProxy({QStringLiteral("127.0.0.1"), proxy.port(), c.username, QStringLiteral("pa:ss w")});
        QByteArray reply;
        ASSERT_TRUE(client.get(QStringLiteral("http://pindrel.example/site/g.php3?a=b"), reply).ok);
        client.setContentType("text/x");
        ASSERT_TRUE(client.post(QStringLiteral("http://pindrel.example:8080/site/p.php3"), "xyz", reply).ok);
        ASSERT_EQ(proxy.requests.size(), 2u);
        EXPECT_EQ(proxy.requests[0],
            "GET http://pindrel.example/site/g.php3?a=b HTTP/1.0\r\n" + Accept + Agent + "Host: pindrel.example\r\n"
                + c.authorization + "\r\n");
        EXPECT_EQ(proxy.requests[1],
            "POST http://pindrel.example:8080/site/p.php3 HTTP/1.0\r\n" + Accept + "Content-Type: text/x\r\n" + Agent
                + "Host: pindrel.example\r\nContent-Length: 3\r\n" + c.authorization + "\r\nxyz");
    }
}

TEST(HttpClient, ProxyAddressForms)
{
    FakeService proxy;
    HttpClient client;
    QByteArray reply;
    // A port in the address wins over the port setting; "http://" and a path
    // around the host are allowed.
    client.setProxy({QStringLiteral(" http://127.0.0.1:") + proxy.port() + QStringLiteral("/x "), QStringLiteral("1"),
        QString(), QString()});
    EXPECT_TRUE(client.get(QStringLiteral("http://pindrel.example/"), reply).ok);
    EXPECT_EQ(proxy.requests.size(), 1u);

    client.setProxy({QStringLiteral("127.0.0.1"), QStringLiteral("http"), QString(), QString()});
    const HttpResult badPort = client.get(QStringLiteral("http://pindrel.example/"), reply);
    EXPECT_FALSE(badPort.ok);
    EXPECT_EQ(badPort.error, QStringLiteral("Invalid proxy port"));
    EXPECT_EQ(proxy.requests.size(), 1u);
}

TEST(HttpClient, RepliesThatFail)
{
    using A = FakeService::Answer;
    const QByteArray hugeLength = "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nVersion=2.0";
    const struct
    {
        const char *what;
        A answer;
        bool ok;
        QByteArray body;
        bool tooLarge = false;
    } cases[] = {
        {"404", {A::Reply, "Not here", "404 Not Found"}, false, {}},
        {"500", {A::Reply, "Error=x", "500 Internal Server Error"}, false, {}},
        {"exactly 400", {A::Reply, "Error=x", "400 Bad Request"}, false, {}},
        {"closed early", {A::CloseEarly, "Error=x"}, false, {}},
        // Only 2xx succeeds; a redirect is not followed.
        {"302", {A::Reply, "Version=2.0", "302 Found"}, false, {}},
        {"399", {A::Reply, "odd", "399 Odd"}, false, {}},
        {"204", {A::Reply, "", "204 No Content"}, true, ""},
        {"299", {A::Reply, "edge", "299 Edge"}, true, "edge"},
        {"length named", {A::Reply, "exact", "200 OK", true}, true, "exact"},
        // The status is three digits, the length a number that fits.
        {"status 2000", {A::Raw, "HTTP/1.0 2000 OK\r\n\r\nVersion=2.0"}, false, {}},
        {"status 20", {A::Raw, "HTTP/1.0 20 OK\r\n\r\nVersion=2.0"}, false, {}},
        {"status 2x0", {A::Raw, "HTTP/1.0 2x0 OK\r\n\r\nVersion=2.0"}, false, {}},
        {"status alone", {A::Raw, "HTTP/1.0 200\r\n\r\nalone"}, true, "alone"},
        {"a length of 20 digits", {A::Raw, hugeLength}, false, {}, true},
        {"a length that is no number", {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: 5x\r\n\r\n12345"}, false, {}},
        {"a signed length", {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: +5\r\n\r\n12345"}, false, {}},
        // An empty length is no length of 0 (an empty success), with or
        // without a blank after the colon.
        {"an empty length", {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length:\r\n\r\nabc"}, false, {}},
        {"a blank length", {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: \r\n\r\nabc"}, false, {}},
        // 2^64 + 1 wraps to 1 in 64 bits: it is too large, not one byte.
        {"a length of 2^64 + 1", {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: 18446744073709551617\r\n\r\nab"}, false,
            {}, true},
        // A named length beyond the limit is refused at once, before the
        // body, on a connection that stays open.
        {"a length beyond the limit", {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: 2001\r\n\r\nstart", {}, false, true},
            false, {}, true},
        // The reply ends with its length, while the server keeps the
        // connection open.
        {"kept open", {A::Reply, "whole", "200 OK", true, true}, true, "whole"},
        {"kept open, more than named", {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", {}, false, true},
            true, "abc"},
        // The status is the first line's.
        {"a status on a later line", {A::Raw, "HTTP/1.0\r\nX: 200 OK\r\n\r\nbody"}, false, {}},
        {"300", {A::Reply, "Version=2.0", "300 Multiple Choices"}, false, {}},
        {"a head ended by LF LF", {A::Raw, "HTTP/1.0 200 OK\nContent-Type: t\n\nbody"}, true, "body"},
        {"a length equal to the limit", {A::Reply, QByteArray(2000, 'L'), "200 OK", true}, true, QByteArray(2000, 'L')},
        {"a length of 0, kept open", {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", {}, false, true}, true,
            ""},
        // Two lengths leave the body's end unknown.
        {"two lengths that differ", {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 5\r\n\r\nabcde"},
            false, {}},
        {"two lengths that agree", {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: 3\r\ncontent-length:3\r\n\r\nabc"},
            true, "abc"},
        // Without a length, a body kept open fails once it passes the limit,
        // not when the connection ends.
        {"no length, one byte beyond the limit, kept open", {A::Reply, QByteArray(2001, 'x'), "200 OK", false, true},
            false, {}, true},
        {"no length, 70 KB, kept open", {A::Reply, QByteArray(70 * 1024, 'x'), "200 OK", false, true}, false, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeService service;
        service.answers.push_back(c.answer);
        HttpClient client;
        client.setReplyLimit(2000);
        // A request that waits for a close that never comes fails the row
        // instead of hanging the test.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &client, &HttpClient::abort);
        guard.start(FakeService::KeptOpenFor);
        QElapsedTimer clock;
        clock.start();
        QByteArray reply = "old";
        const HttpResult result = client.get(service.base() + "/x", reply);
        EXPECT_LT(clock.elapsed(), FakeService::KeptOpenFor / 3);
        EXPECT_EQ(result.ok, c.ok) << result.error.toStdString();
        EXPECT_EQ(result.tooLarge, c.tooLarge) << result.error.toStdString();
        EXPECT_EQ(reply, c.body);
    }
}

TEST(HttpClient, NoServerNoReplyOrATooLargeOne)
{
    HttpClient client;
    QByteArray reply;
    quint16 closedPort = 0;
    {
        FakeService gone;
        closedPort = gone.serverPort();
    }
    EXPECT_FALSE(client.get(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort), reply).ok);

    FakeService service;
    service.reply(QByteArray(2000, 'x'));
    service.reply(QByteArray(1000, 'y'));
    client.setReplyLimit(1000);
    const HttpResult large = client.get(service.base() + "/big", reply);
    EXPECT_FALSE(large.ok);
    EXPECT_TRUE(large.tooLarge);
    ASSERT_TRUE(client.get(service.base() + "/fits", reply).ok);
    EXPECT_EQ(reply.size(), 1000);

    // Not an address of the web, or one that would break the request line.
    EXPECT_FALSE(client.get(QStringLiteral("ftp://127.0.0.1/x"), reply).ok);
    EXPECT_FALSE(client.get(service.base() + "/a b", reply).ok);
    EXPECT_FALSE(client.get(service.base() + "/a\r\nX-Evil: 1", reply).ok);
    EXPECT_EQ(service.requests.size(), 2u);
}

TEST(HttpClient, AbortEndsAStalledRequestAndASecondRequestIsRefused)
{
    FakeService service;
    service.stall();
    HttpClient client;
    HttpResult second;
    service.onRequest = [&](const QByteArray &request) {
        if (!request.startsWith("GET /first "))
            return;
        QTimer::singleShot(0, &client, [&] {
            QByteArray other;
            second = client.get(service.base() + "/second", other);
            client.abort();
        });
    };
    QByteArray reply;
    const HttpResult first = client.get(service.base() + "/first", reply);
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.error, QStringLiteral("Connection aborted on request"));
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.error, QStringLiteral("HTTP component is busy"));
    EXPECT_EQ(service.requests.size(), 1u);
    EXPECT_FALSE(client.isBusy());

    // The client works again after an abort.
    ASSERT_TRUE(client.get(service.base() + "/again", reply).ok);
}

TEST(HttpClient, HttpsChecksTheCertificate)
{
    FakeService service(FakeService::Mode::Tls);
    HttpClient client;
    QByteArray reply;
    EXPECT_FALSE(client.get(service.base() + "/untrusted", reply).ok);
    EXPECT_TRUE(service.requests.empty());

    const TrustTestAuthority trust;
    service.reply("Version=2.0");
    ASSERT_TRUE(client.get(service.base() + "/site/c.php3?a=1", reply).ok);
    EXPECT_EQ(reply, QByteArray("Version=2.0"));
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0], "GET /site/c.php3?a=1 HTTP/1.0\r\n" + Accept + Agent + "Host: 127.0.0.1\r\n\r\n");
}

TEST(HttpClient, HttpsThroughAProxyTunnel)
{
    const TrustTestAuthority trust;
    // The tunnel's certificate is checked against the server's name, never
    // the proxy's: the test certificate names 127.0.0.1 and localhost, not
    // ::1.
    const QHostAddress v6 = QHostAddress::LocalHostIPv6;
    const bool v6Loopback = QTcpServer().listen(v6, 0);
    const struct
    {
        const char *what;
        QHostAddress proxyHost;
        QString proxyAddress; // "%1": the proxy's port
        QString server;
        bool ok;
    } cases[] = {
        {"proxy on 127.0.0.1", QHostAddress::LocalHost, QStringLiteral("127.0.0.1:%1"),
            QStringLiteral("127.0.0.1:4433"), true},
        {"proxy on ::1, another name than the server's", v6, QStringLiteral("[::1]:%1"),
            QStringLiteral("127.0.0.1:4433"), true},
        {"proxy on ::1 for localhost", v6, QStringLiteral("[::1]:%1"), QStringLiteral("localhost:4433"), true},
        {"a server the certificate does not name", v6, QStringLiteral("[::1]:%1"),
            QStringLiteral("pindrel.example:4433"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.proxyHost == v6 && !v6Loopback)
            continue;
        FakeService proxy(FakeService::Mode::TunnelProxy, c.proxyHost);
        proxy.reply("done");
        HttpClient client;
        client.setProxy({c.proxyAddress.arg(proxy.port()), QString(), QStringLiteral("ann"), QStringLiteral("pw")});
        QByteArray reply;
        // The fake proxy tunnels every server name back to itself.
        const HttpResult result = client.get(QStringLiteral("https://%1/site/d.php3").arg(c.server), reply);
        EXPECT_EQ(result.ok, c.ok) << result.error.toStdString();
        ASSERT_GE(proxy.requests.size(), 1u);
        // The proxy user goes to the proxy only; the request inside the tunnel
        // is the server's.
        EXPECT_EQ(proxy.requests[0],
            "CONNECT " + c.server.toUtf8() + " HTTP/1.0\r\nProxy-Authorization: Basic YW5uOnB3\r\n\r\n");
        if (!c.ok) {
            EXPECT_EQ(proxy.requests.size(), 1u); // nothing went to a server it could not trust
            continue;
        }
        EXPECT_EQ(reply, QByteArray("done"));
        ASSERT_EQ(proxy.requests.size(), 2u);
        const QByteArray host = c.server.left(c.server.indexOf(u':')).toUtf8();
        EXPECT_EQ(proxy.requests[1], "GET /site/d.php3 HTTP/1.0\r\n" + Accept + Agent + "Host: " + host + "\r\n\r\n");
    }
    if (!v6Loopback)
        GTEST_SKIP() << "no IPv6 loopback here: the rows of a proxy on ::1 were not run";
}

TEST(HttpRequestPlan, HostWithoutPortAndTheServersPorts)
{
    const HttpProxy none;
    HttpRequestPlan plan = planHttpRequest("GET", QStringLiteral("http://svc.example:8080/a?b"), {}, 0, none);
    EXPECT_EQ(plan.connectHost, QStringLiteral("svc.example"));
    EXPECT_EQ(plan.connectPort, 8080);
    EXPECT_TRUE(plan.head.contains("\r\nHost: svc.example\r\n"));
    plan = planHttpRequest("GET", QStringLiteral("HTTPS://svc.example"), {}, 0, none);
    EXPECT_TRUE(plan.tls);
    EXPECT_EQ(plan.connectPort, 443);
    plan = planHttpRequest("GET", QStringLiteral("http://[::1]:81/x"), {}, 0, none);
    EXPECT_EQ(plan.connectHost, QStringLiteral("::1"));
    EXPECT_TRUE(plan.head.contains("\r\nHost: [::1]\r\n"));
    plan = planHttpRequest("GET", QStringLiteral("http://svc.example:99999/"), {}, 0, none);
    EXPECT_FALSE(plan.error.isEmpty());
    // A proxy without a port anywhere is asked at 80.
    plan = planHttpRequest("GET", QStringLiteral("http://svc.example/"), {}, 0, {QStringLiteral("proxy"), {}, {}, {}});
    EXPECT_EQ(plan.connectHost, QStringLiteral("proxy"));
    EXPECT_EQ(plan.connectPort, 80);
}

} // namespace
