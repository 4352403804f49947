// Publishing and retrieving as the user does it, from the main window's
// commands through the dialogs to a fake Pindrel service on 127.0.0.1: the
// requests byte for byte (directly and through a proxy), the replies, the
// files written, the messages, Cancel, Esc and Enter, and the announcement.
#include "announcementwindow.h"
#include "desktop.h"
#include "env_scope.h"
#include "mainwindow.h"
#include "publishdialog.h"
#include "retrievedialog.h"
#include "service_support.h"
#include "serviceaddress.h"
#include "serviceframe.h"
#include "startup.h"
#include "window_support.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace service_test;
using namespace window_test;

namespace {

const QString kCaption = QStringLiteral("Varnelo 2.0");
const QByteArray Accept = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n";
const QByteArray Agent = "User-Agent: Mozilla/3.0 (compatible)\r\n";
const QByteArray Form = "Content-Type: application/x-www-form-urlencoded\r\n";
const QByteArray formDelimiter = QByteArray(29, '-') + "7cf29e12c04";
const QByteArray Header = "DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n";
const QByteArray Root = "#0 MainMenu\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n1\r\nHello\r\n";
// The password holds every character that must be encoded: & # + % and a blank.
const QString Password = QStringLiteral("p&s#+% w");
const QByteArray loginQuery = "domain=shop&username=ann&password=p%26s%23%2B%25+w";

// A component of a service dialog's login frame.
template<class T>
T *InFrame(const QObject *dialog, const char *name)
{
    return Part<T>(dialog, "frPindrel1", name);
}

class ServiceDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        appDir = dir.path() + QStringLiteral("/app/");
        ASSERT_TRUE(QDir().mkpath(appDir));
        ASSERT_TRUE(WriteAll(appDir + QStringLiteral("varnelo.cfg"), QByteArray()));
        savedAppDir = qgetenv("VARNELO_APPDIR");
        qputenv("VARNELO_APPDIR", QFile::encodeName(appDir));
        setDesktop(&desk);
        setServiceAddresses(service.base(), QStringLiteral("http://home.pindrel.example/"));
        desk.onDialog = [this](QDialog *d) { return playUser(d); };
        start();
    }
    void TearDown() override
    {
        windows.reset();
        setServiceAddresses(QString(), QString());
        setDesktop(nullptr);
        qputenv("VARNELO_APPDIR", savedAppDir);
    }

    void start()
    {
        windows.reset();
        windows = std::make_unique<ApplicationWindows>();
        w = &windows->mainWindow();
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString temp() const { return appDir + QStringLiteral("Temp/"); }
    QDialog *publishDialog() const { return Child<QDialog>(w, "Form2"); }
    QDialog *retrieveDialog() const { return Child<QDialog>(w, "Form6"); }
    AnnouncementWindow *announcement() const { return Child<AnnouncementWindow>(w, "Form7"); }

    // Opens a project of the root page and image nodes of the given pictures.
    void openSite(const QStringList &pictures)
    {
        QByteArray text = Header + Root;
        for (const QString &picture : pictures)
            text += "#1 " + picture.toUtf8() + "\r\nTABLE=/HID=0/TYPE=3/FST=0/ALG=0/FSI=0\r\n1\r\nalt\r\n";
        const QString project = path(QStringLiteral("shop.wme"));
        ASSERT_TRUE(WriteAll(project, text));
        desk.openAnswers.push_back(project);
        Child<QAction>(w, "Open1")->trigger();
        ASSERT_EQ(w->projectFile(), project);
    }
    QString picture(const QString &relative, const QByteArray &bytes)
    {
        const QString file = path(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        EXPECT_TRUE(WriteAll(file, bytes));
        return file;
    }

    // The user's part in a service dialog: type the login, press the start
    // button. A dialog still open after it is closed with Cancel.
    int playUser(QDialog *d)
    {
        d->setResult(-1);
        d->show();
        if (user)
            user(d);
        else
            logInAndStart(d);
        stayedOpen = d->isVisible();
        statusAfter = Child<QLabel>(d, "Panel1")->text();
        if (stayedOpen)
            Click(InFrame<QPushButton>(d, "Button3"));
        EXPECT_FALSE(d->isVisible());
        return d->result();
    }
    void logInAndStart(QDialog *d, const QString &site = QStringLiteral("shop"))
    {
        Type(InFrame<QLineEdit>(d, "Edit2"), QStringLiteral("ann"));
        Type(InFrame<QLineEdit>(d, "Edit3"), Password);
        Type(InFrame<QLineEdit>(d, "Edit1"), site);
        Click(InFrame<QPushButton>(d, "Button1"));
    }
    // Points the program at a proxy (the fake service) and the service at
    // an address only the proxy knows.
    void useProxy(const QString &username)
    {
        setServiceAddresses(QStringLiteral("http://pindrel.example"), QString());
        w->setProxySettings({QStringLiteral("127.0.0.1"), service.port(), username, QStringLiteral("secret")});
    }
    void publish() { Child<QAction>(w, "PublishtoPindrelcom1")->trigger(); }
    void retrieve() { Child<QAction>(w, "ImportfromPindrelcom1")->trigger(); }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : desk.messages)
            texts << m.text;
        return texts;
    }

    QTemporaryDir dir;
    QString appDir;
    QByteArray savedAppDir;
    ScriptedDesktop desk;
    FakeService service;
    std::unique_ptr<ApplicationWindows> windows;
    ::MainWindow *w = nullptr;
    std::function<void(QDialog *)> user;
    bool stayedOpen = false;
    QString statusAfter;
};

// What a request through the proxy or straight to the fake service starts with.
struct Route
{
    const char *what;
    QString proxyUser; // "-": no proxy
    QByteArray prefix; // before the path on the request line
    QByteArray host;
    QByteArray authorization;
};

const Route Routes[] = {
    {"direct", QStringLiteral("-"), "", "127.0.0.1", ""},
    {"proxy", QString(), "http://pindrel.example", "pindrel.example", ""},
    {"proxy with a user", QStringLiteral("ann"), "http://pindrel.example", "pindrel.example",
        "Proxy-Authorization: Basic YW5uOnNlY3JldA==\r\n"},
};

QByteArray Get(const Route &r, const QByteArray &path)
{
    return "GET " + r.prefix + path + " HTTP/1.0\r\n" + Accept + Agent + "Host: " + r.host + "\r\n" + r.authorization
        + "\r\n";
}

QByteArray Post(const Route &r, const QByteArray &path, const QByteArray &type, const QByteArray &body)
{
    return "POST " + r.prefix + path + " HTTP/1.0\r\n" + Accept + type + Agent + "Host: " + r.host
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + r.authorization + "\r\n" + body;
}

// ---- publishing --------------------------------------------------------------

TEST_F(ServiceDialogs, PublishSendsTheLoginCheckTheUploadAndThePostByteForByte)
{
    for (const Route &route : Routes) {
        SCOPED_TRACE(route.what);
        start();
        service.requests.clear();
        if (route.proxyUser != u"-")
            useProxy(route.proxyUser);
        const QByteArray logo("\x00\x01wbmp\r\n--\xff", 11);
        openSite({picture(QStringLiteral("pics/Logo.wbmp"), logo)});
        publish();

        ASSERT_EQ(service.requests.size(), 3u);
        EXPECT_EQ(service.requests[0], Get(route, "/site/checkpasswordVarnelo.php3?" + loginQuery));
        const QByteArray upload = formDelimiter
            + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"Logo.wbmp\"\r\nContent-Type: "
              "image/pjpeg\r\n\r\n"
            + logo + "\r\n" + formDelimiter + "\r\nContent-Disposition: form-data; name=\"variable\"\r\n\r\naaa\r\n\r\n"
            + formDelimiter + "--";
        EXPECT_EQ(service.requests[1],
            Post(route, "/site/saveimageVarnelo.php3?filename=Logo%2Ewbmp&" + loginQuery,
                "Content-Type: multipart/form-data; boundary=" + formDelimiter.mid(2) + "\r\n", upload));
        const QByteArray post = "file=DATABASE%3D%2CUSERNAME%3D%2CPASSWORD%3D%2CMAXPAGESIZE%3D1397%2CCUTTYPE%3D2%2C"
                                "ENCODING%3D0%2CFLAGS%3D1%0D%0A%230+MainMenu%0D%0ATABLE%3D%2FHID%3D0%2FTYPE%3D0%2F"
                                "FST%3D0%2FALG%3D0%2FFSI%3D0%0D%0A1%0D%0AHello%0D%0A%231+Logo%2Ewbmp%0D%0ATABLE%3D"
                                "%2FHID%3D0%2FTYPE%3D3%2FFST%3D0%2FALG%3D0%2FFSI%3D0%0D%0A1%0D%0Aalt%0D%0A&"
            + loginQuery;
        EXPECT_EQ(service.requests[2], Post(route, "/site/savedataVarnelo.php3", Form, post));

        EXPECT_FALSE(stayedOpen);
        ASSERT_EQ(desk.messages.size(), 1u);
        EXPECT_EQ(desk.messages[0].text, QStringLiteral("WAP site was successfully published!"));
        EXPECT_EQ(desk.messages[0].caption, kCaption);
        EXPECT_EQ(desk.messages[0].icon, QMessageBox::NoIcon);
        desk.messages.clear();
        EXPECT_TRUE(QDir(temp()).isEmpty()); // the uploaded file is gone
        EXPECT_TRUE(w->isSaved()); // publishing changes nothing of the site
        EXPECT_TRUE(InFrame<QLineEdit>(publishDialog(), "Edit1")->isEnabled());
    }
}

TEST_F(ServiceDialogs, ASiteWithoutImagesMakesTheLoginCheckAndThePostOnly)
{
    openSite({});
    // The site name offered is the project's file name without ".wme".
    user = [this](QDialog *d) {
        EXPECT_EQ(InFrame<QLineEdit>(d, "Edit1")->text(), QStringLiteral("shop"));
        EXPECT_EQ(Child<QLabel>(d, "Panel1")->text(), QString());
        EXPECT_EQ(InFrame<QPushButton>(d, "Button1")->text(), QStringLiteral("Publish"));
        logInAndStart(d, QStringLiteral("shop"));
    };
    publish();
    ASSERT_EQ(service.requests.size(), 2u);
    EXPECT_TRUE(service.requests[0].startsWith("GET /site/checkpasswordVarnelo.php3?"));
    EXPECT_TRUE(service.requests[1].startsWith("POST /site/savedataVarnelo.php3 "));
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("WAP site was successfully published!")});

    // A site name the user typed is kept for the next publish; the login
    // that worked is offered by both dialogs.
    EXPECT_EQ(w->serviceSession().savedLogin.password, Password);
    user = [this](QDialog *d) {
        EXPECT_EQ(InFrame<QLineEdit>(d, "Edit1")->text(), QStringLiteral("shop"));
        EXPECT_EQ(InFrame<QLineEdit>(d, "Edit3")->text(), Password);
    };
    retrieve();
    EXPECT_EQ(desk.dialogs.size(), 2u);
}

TEST_F(ServiceDialogs, TwoPicturesOfOneNameInTwoFoldersAreBothUploaded)
{
    openSite({picture(QStringLiteral("a/logo.wbmp"), "first"), picture(QStringLiteral("b/LOGO.wbmp"), "second")});
    publish();
    ASSERT_EQ(service.requests.size(), 4u);
    EXPECT_TRUE(service.requests[1].contains("?filename=logo%2Ewbmp&"));
    EXPECT_TRUE(service.requests[1].contains("filename=\"logo.wbmp\"\r\nContent-Type: image/pjpeg\r\n\r\nfirst\r\n"));
    EXPECT_TRUE(service.requests[2].contains("?filename=LOGO%5F2%2Ewbmp&"));
    EXPECT_TRUE(
        service.requests[2].contains("filename=\"LOGO_2.wbmp\"\r\nContent-Type: image/pjpeg\r\n\r\nsecond\r\n"));
    // The site text names each image by its own upload name.
    EXPECT_TRUE(service.requests[3].contains("%231+logo%2Ewbmp%0D%0A"));
    EXPECT_TRUE(service.requests[3].contains("%231+LOGO%5F2%2Ewbmp%0D%0A"));
}

TEST_F(ServiceDialogs, ARefusedSecondUploadStopsBeforeThePost)
{
    openSite({picture(QStringLiteral("one.wbmp"), "1"), picture(QStringLiteral("two.wbmp"), "2")});
    service.reply("");
    service.reply("");
    service.reply("Error=Your space is full");
    publish();
    ASSERT_EQ(service.requests.size(), 3u);
    EXPECT_TRUE(service.requests[2].contains("filename=two%2Ewbmp"));
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].text, QStringLiteral("Your space is full"));
    EXPECT_EQ(desk.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(desk.messages[0].caption, kCaption);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(statusAfter, QString());
    // The first one is at the service and gone from "Temp"; the second stays.
    EXPECT_EQ(QDir(temp()).entryList(QDir::Files), QStringList {QStringLiteral("two.wbmp")});
}

TEST_F(ServiceDialogs, AFailedUploadOrPostLeavesItsMessageInTheStatusLine)
{
    const struct
    {
        const char *what;
        int failing; // request that fails
        const char *status;
    } cases[] = {
        {"upload", 1, "Error uploading logo.wbmp"},
        {"post", 2, "Error publishing WAP site"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        start();
        service.requests.clear();
        openSite({picture(QStringLiteral("logo.wbmp"), "x")});
        for (int i = 0; i < c.failing; ++i)
            service.reply("");
        service.reply("Error=not read", "500 Internal Server Error");
        publish();
        EXPECT_EQ(service.requests.size(), size_t(c.failing + 1));
        EXPECT_TRUE(desk.messages.empty()) << messageTexts().join(u'|').toStdString();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(statusAfter, QString::fromLatin1(c.status));
        // The frame is ready for another try.
        EXPECT_TRUE(InFrame<QPushButton>(publishDialog(), "Button1")->isEnabled());
        EXPECT_TRUE(InFrame<QLineEdit>(publishDialog(), "Edit2")->isEnabled());
    }
}

// A reply of another status than 2xx is a failed request, whatever its body
// says: nothing is taken from it and no success is reported.
TEST_F(ServiceDialogs, ARedirectIsAFailedRequestOfEachKind)
{
    const struct
    {
        const char *what;
        bool publishing;
        int failing; // the request answered with the redirect
        const char *message; // "%1": the service's address
        const char *status; // left in the status line
    } cases[] = {
        {"publish: login check", true, 0, "Connection to %1 can't be established!", ""},
        {"publish: upload", true, 1, "", "Error uploading logo.wbmp"},
        {"publish: post", true, 2, "", "Error publishing WAP site"},
        {"retrieve: login check", false, 0, "Connection to %1 can't be established!", ""},
        {"retrieve: site download", false, 1, "", ""},
        {"retrieve: image download", false, 2, "WAP site was successfully retrieved!", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        start();
        service.requests.clear();
        service.answers.clear();
        desk.messages.clear();
        const QString folder = path(QString::fromLatin1(c.what).replace(u':', u'-'));
        ASSERT_TRUE(QDir().mkpath(folder));
        desk.saveAnswers.clear();
        desk.saveAnswers.push_back(folder + QStringLiteral("/got.wme"));
        const QByteArray site = Header + Root + "IMAGESLIST=logo.gif\r\n";
        for (int i = 0; i < c.failing; ++i)
            service.reply(c.publishing ? QByteArray() : (i == 1 ? site : QByteArray()));
        // A moved service: its body is not the service's answer.
        service.reply(c.publishing || c.failing != 1 ? "Error=Moved\r\nVersion=9.0\r\n" : site, "302 Found");
        service.reply(site); // whatever comes after, if asked
        if (c.publishing) {
            openSite({picture(QStringLiteral("logo.wbmp"), "x")});
            publish();
        } else {
            retrieve();
        }
        EXPECT_EQ(service.requests.size(), size_t(c.failing + 1));
        // Only a message that names the address takes it (arg() on a text
        // without "%1" would warn and add nothing).
        QString message = QString::fromLatin1(c.message);
        if (message.contains(u"%1"))
            message = message.arg(service.base());
        EXPECT_EQ(messageTexts(), message.isEmpty() ? QStringList() : QStringList {message});
        EXPECT_EQ(stayedOpen, message != u"WAP site was successfully retrieved!");
        EXPECT_EQ(statusAfter, QString::fromLatin1(c.status));
        EXPECT_EQ(w->serviceSession().announceState, 0); // no key of the redirect was read
        if (!c.publishing && c.failing == 2) {
            EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/logo.gif")));
        }
    }
}

// A service that answers a huge Error or announcement text: the box and the
// announcement show its beginning, at once.
TEST_F(ServiceDialogs, AHugeErrorTextIsShownShortenedAtOnce)
{
    openSite({});
    const QByteArray huge(1 << 20, 'E');
    service.reply("Error=" + huge + "\r\nVersion=3.0\r\nVerInfo=" + QByteArray(1 << 20, 'N') + "\r\n");
    QElapsedTimer clock;
    clock.start();
    publish();
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(QString(desk.messages[0].text).remove(QChar(0x200B)), QString(299, u'E') + QChar(0x2026));
    EXPECT_EQ(desk.messages[0].icon, QMessageBox::Critical);
    ASSERT_TRUE(announcement()->isVisible());
    EXPECT_EQ(Child<QPlainTextEdit>(announcement(), "Memo1")->toPlainText().remove(QChar(0x200B)),
        QString(299, u'N') + QChar(0x2026));
}

// A service that keeps its connections open: each reply ends with the length
// it names, and publishing and retrieving go through without waiting.
TEST_F(ServiceDialogs, RepliesOnConnectionsKeptOpenEndAtTheirLength)
{
    service.keepConnectionsOpen = true;
    openSite({picture(QStringLiteral("logo.wbmp"), "x")});
    QElapsedTimer clock;
    clock.start();
    publish();
    EXPECT_EQ(service.requests.size(), 3u);
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("WAP site was successfully published!")});

    desk.messages.clear();
    const QString project = path(QStringLiteral("kept/got.wme"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("kept"))));
    desk.saveAnswers.push_back(project);
    service.reply("");
    service.reply(Header + Root + "IMAGESLIST=a.gif\r\n");
    service.reply("GIF89a");
    retrieve();
    EXPECT_EQ(service.requests.size(), 6u);
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("WAP site was successfully retrieved!")});
    EXPECT_EQ(ReadAll(path(QStringLiteral("kept/a.gif"))), QByteArray("GIF89a"));
    EXPECT_LT(clock.elapsed(), FakeService::KeptOpenFor / 3);
}

TEST_F(ServiceDialogs, TheLoginCheckReportsNoConnectionOrTheServicesError)
{
    openSite({});
    service.reply("Error=Wrong <b>password</b>\r\nVersion=2.0");
    publish();
    EXPECT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("Wrong <b>password</b>")});
    EXPECT_TRUE(stayedOpen);

    desk.messages.clear();
    const quint16 port = service.serverPort();
    service.close();
    publish();
    EXPECT_EQ(messageTexts(),
        QStringList {QStringLiteral("Connection to http://127.0.0.1:%1 can't be established!").arg(port)});
    EXPECT_EQ(desk.messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(statusAfter, QString());
}

// A login check whose reply is larger than any reply may be was answered:
// the user learns that, not that there was no connection.
TEST_F(ServiceDialogs, ATooLargeLoginReplyIsSaidToBeSo)
{
    using A = FakeService::Answer;
    openSite({});
    service.answers.push_back(
        {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: 52428800\r\n\r\nError=" + QByteArray(100, 'E')});
    publish();
    EXPECT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("The reply of Pindrel to the login is too large.")});
    EXPECT_TRUE(stayedOpen);
}

// Every text goes to the service in the user's Windows code page, and comes
// back from it so: the login in each query, the published site, the upload's
// name, the picture's folders and name; a character the code page lacks
// stops the command before anything is sent.
TEST_F(ServiceDialogs, TextTravelsInTheUsersCodePageOrNotAtAll)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct
    {
        const char *name;
        QByteArray codePage;
        QString text; // site name, a paragraph's text and a picture's name
        QByteArray encoded; // in a query or the published body; empty: refused
        QByteArray bytes; // as the code page writes it
        QByteArray folders; // of the picture's address: its first three bytes
    } cases[] = {
        {"ASCII", "1250", QStringLiteral("turtle"), "turtle", "turtle", "t/u/r"},
        {"Polish letters under Windows-1250", "1250", QString::fromUtf8("\xC5\xBC\xC3\xB3\xC5\x82w"), "%BF%F3%B3w",
            "\xBF\xF3\xB3w", "%BF/%F3/%B3"},
        {"Western letters under Windows-1252", "1252", QString::fromUtf8("caf\xC3\xA9"), "caf%E9", "caf\xE9", "c/a/f"},
        {"an emoji", "1250", QStringLiteral("abc") + emoji, {}, {}, {}},
        {"a Cyrillic letter under Windows-1250", "1250", QString::fromUtf8("abc\xD0\x9F"), {}, {}, {}},
    };
    EnvScope env;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        env.set("VARNELO_CODEPAGE", c.codePage);
        start();
        service.requests.clear();
        desk.messages.clear();
        const QString folder = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString pictureName = c.text + QStringLiteral(".wbmp");
        const QString pictureFile = picture(QString::fromLatin1(c.name) + QStringLiteral("/pics/") + pictureName, "W");
        const QString project = folder + QStringLiteral("/site.wme");
        ASSERT_TRUE(WriteAll(project,
            Header + Root + "#1 " + pictureFile.toUtf8() + "\r\nTABLE=/HID=0/TYPE=3/FST=0/ALG=0/FSI=0\r\n0\r\n#1 P\r\n"
                + "TABLE=/HID=0/TYPE=1/FST=0/ALG=0/FSI=0\r\n1\r\n" + c.text.toUtf8() + "\r\n"));
        desk.openAnswers.push_back(project);
        Child<QAction>(w, "Open1")->trigger();
        user = [&](QDialog *d) { logInAndStart(d, c.text); };
        publish();

        if (c.encoded.isEmpty()) {
            EXPECT_TRUE(service.requests.empty()) << "nothing is sent";
            ASSERT_EQ(desk.messages.size(), 1u);
            // The site name is checked first; then the site.
            EXPECT_TRUE(desk.messages[0].text.contains(c.text.mid(3))) << desk.messages[0].text.toStdString();
            EXPECT_TRUE(desk.messages[0].text.contains(QLatin1String("the WAP site name")));
            EXPECT_TRUE(stayedOpen);
            desk.messages.clear();
            user = [&](QDialog *d) { logInAndStart(d, QStringLiteral("shop")); };
            publish();
            EXPECT_TRUE(service.requests.empty()) << "nothing is sent";
            ASSERT_EQ(desk.messages.size(), 1u);
            EXPECT_TRUE(desk.messages[0].text.contains(c.text.mid(3))) << desk.messages[0].text.toStdString();
            EXPECT_TRUE(desk.messages[0].text.contains(QStringLiteral("the node \"") + pictureName + u'"'))
                << desk.messages[0].text.toStdString();
            desk.messages.clear();
            user = [&](QDialog *d) { logInAndStart(d, c.text); };
            retrieve();
            EXPECT_TRUE(service.requests.empty()) << "nothing is sent";
            ASSERT_EQ(desk.messages.size(), 1u);
            EXPECT_TRUE(desk.messages[0].text.contains(c.text.mid(3)));
            continue;
        }

        const QByteArray query = "domain=" + c.encoded + "&username=ann&password=p%26s%23%2B%25+w";
        ASSERT_EQ(service.requests.size(), 3u);
        EXPECT_TRUE(service.requests[0].startsWith("GET /site/checkpasswordVarnelo.php3?" + query + " "));
        EXPECT_TRUE(service.requests[1].startsWith(
            "POST /site/saveimageVarnelo.php3?filename=" + c.encoded + "%2Ewbmp&" + query + " "));
        EXPECT_TRUE(service.requests[1].contains("filename=\"" + c.bytes + ".wbmp\"\r\n"));
        EXPECT_TRUE(service.requests[2].contains("%231+" + c.encoded + "%2Ewbmp%0D%0A"));
        EXPECT_TRUE(service.requests[2].contains("%0D%0A1%0D%0A" + c.encoded + "%0D%0A&domain=" + c.encoded + "&"));
        EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("WAP site was successfully published!")});

        // The site comes back in the code page, its pictures listed so.
        service.requests.clear();
        desk.messages.clear();
        const QString got = folder + QStringLiteral("/got.wme");
        desk.saveAnswers.push_back(got);
        const QByteArray site = Header + Root + "#1 " + c.bytes
            + ".wbmp\r\nTABLE=/HID=0/TYPE=3/FST=0/ALG=0/FSI=0\r\n0\r\n" + "IMAGESLIST=" + c.bytes + ".wbmp\r\n";
        service.reply("");
        service.reply(site);
        service.reply("WBMP");
        retrieve();
        ASSERT_EQ(service.requests.size(), 3u);
        EXPECT_TRUE(service.requests[0].startsWith("GET /site/checkpasswordVarnelo.php3?" + query + " "));
        EXPECT_TRUE(service.requests[1].startsWith("GET /site/getdataVarnelo.php3?" + query + " "));
        EXPECT_TRUE(service.requests[2].startsWith(
            "GET /sites/" + c.folders + "/" + c.encoded + "/" + c.encoded + ".wbmp HTTP/1.0\r\n"))
            << service.requests[2].toStdString();
        EXPECT_EQ(ReadAll(folder + u'/' + pictureName), QByteArray("WBMP"));
        auto *tree = Child<QTreeWidget>(w, "Tree1");
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), pictureName);
        EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("WAP site was successfully retrieved!")});
    }
}

// The data source password goes into the project file and the published site
// as typed, as the format has it.
TEST_F(ServiceDialogs, TheDataSourcePasswordIsSavedAndPublishedAsTyped)
{
    const QString project = path(QStringLiteral("db.wme"));
    ASSERT_TRUE(WriteAll(project,
        "DATABASE=books,USERNAME=ann,PASSWORD=secret,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n" + Root));
    desk.openAnswers.push_back(project);
    Child<QAction>(w, "Open1")->trigger();
    publish();
    ASSERT_EQ(service.requests.size(), 2u);
    EXPECT_TRUE(service.requests[1].contains("file=DATABASE%3Dbooks%2CUSERNAME%3Dann%2CPASSWORD%3Dsecret%2C"));

    const QString copy = path(QStringLiteral("copy.wme"));
    desk.saveAnswers.push_back(copy);
    Child<QAction>(w, "SaveAs1")->trigger();
    EXPECT_TRUE(ReadAll(copy).startsWith("DATABASE=books,USERNAME=ann,PASSWORD=secret,MAXPAGESIZE=1397,"))
        << ReadAll(copy).toStdString();
}

TEST_F(ServiceDialogs, CancelEndsAStalledRequestWithoutAMessage)
{
    openSite({picture(QStringLiteral("logo.wbmp"), "x")});
    service.reply("");
    service.stall(); // the upload
    QDialog *dialog = nullptr; // made when the command first runs it
    service.onRequest = [&](const QByteArray &request) {
        dialog = publishDialog();
        if (!request.startsWith("POST /site/saveimage"))
            return;
        QTimer::singleShot(0, dialog, [dialog] {
            EXPECT_EQ(Child<QLabel>(dialog, "Panel1")->text(), QStringLiteral("Uploading image: logo.wbmp"));
            EXPECT_FALSE(InFrame<QLineEdit>(dialog, "Edit1")->isEnabled());
            Click(InFrame<QPushButton>(dialog, "Button3"));
        });
    };
    publish();
    EXPECT_EQ(service.requests.size(), 2u);
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(desk.messages.empty()) << messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(InFrame<QLineEdit>(dialog, "Edit1")->isEnabled());
}

TEST_F(ServiceDialogs, EnterIsIgnoredAndEscWaitsWhileARequestRuns)
{
    openSite({});
    QDialog *dialog = nullptr; // made when the command first runs it
    service.onRequest = [&](const QByteArray &request) {
        dialog = publishDialog();
        if (request.startsWith("GET /site/checkpassword")) {
            Key(dialog, Qt::Key_Return);
            Key(dialog, Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible());
        }
    };
    publish();
    // Enter started nothing; the publish went on to its end, and its OK wins
    // over the Esc pressed meanwhile.
    EXPECT_EQ(service.requests.size(), 2u);
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("WAP site was successfully published!")});

    // Enter in an idle dialog starts the command, Esc closes it.
    desk.messages.clear();
    service.requests.clear();
    service.onRequest = nullptr;
    user = [&](QDialog *d) {
        Key(InFrame<QLineEdit>(d, "Edit3"), Qt::Key_Return);
        EXPECT_EQ(service.requests.size(), 2u);
    };
    publish();
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("WAP site was successfully published!")});
    user = [](QDialog *d) { Key(d, Qt::Key_Escape); };
    publish();
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(service.requests.size(), 2u);
}

// ---- the announcement --------------------------------------------------------

TEST_F(ServiceDialogs, TheAnnouncementIsShownOnceARunAsPlainText)
{
    openSite({});
    service.reply("Error=Wrong password\r\nVersion=3.0\r\nVerInfo=<b>New</b> Varnelo & more\r\n"
                  "VerURL=http://pindrel.example/get\r\n");
    publish();
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("Wrong password")});
    AnnouncementWindow *window = announcement();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Announcement"));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(Child<QPlainTextEdit>(window, "Memo1")->toPlainText(), QStringLiteral("<b>New</b> Varnelo & more"));
    auto *go = Child<QPushButton>(window, "Button1");
    ASSERT_TRUE(go->isEnabled());
    Click(go);
    ASSERT_EQ(desk.urls.size(), 1u);
    EXPECT_EQ(desk.urls[0], QUrl(QStringLiteral("http://pindrel.example/get")));
    EXPECT_TRUE(window->isVisible());
    Click(Child<QPushButton>(window, "Button2"));
    EXPECT_FALSE(window->isVisible());

    // Later replies of another version announce nothing more in this run.
    service.reply("Version=3.1\r\nVerInfo=again\r\n");
    publish();
    EXPECT_FALSE(window->isVisible());

    // In a new run, an address that is not of the web cannot be opened.
    start();
    openSite({});
    service.reply("Version=4.0\r\nVerInfo=see\r\nVerURL=file:///etc/passwd\r\n");
    publish();
    ASSERT_TRUE(announcement()->isVisible());
    EXPECT_FALSE(Child<QPushButton>(announcement(), "Button1")->isEnabled());
    Key(announcement(), Qt::Key_Escape);
    EXPECT_FALSE(announcement()->isVisible());
    EXPECT_EQ(desk.urls.size(), 1u);
}

TEST_F(ServiceDialogs, HomeAndSignUpPagesOpenInTheBrowser)
{
    Child<QAction>(w, "VisitPindrelcom1")->trigger();
    user = [](QDialog *d) { Click(InFrame<QLabel>(d, "Label4")); };
    publish();
    ASSERT_EQ(desk.urls.size(), 2u);
    EXPECT_EQ(desk.urls[0], QUrl(QStringLiteral("http://home.pindrel.example/")));
    EXPECT_EQ(desk.urls[1], QUrl(service.base() + QStringLiteral("/site/signup.php3")));
    EXPECT_TRUE(service.requests.empty());
}

// ---- retrieving --------------------------------------------------------------

TEST_F(ServiceDialogs, RetrieveWritesTheReplyAndTheImagesAndLoadsTheSite)
{
    for (const Route &route : Routes) {
        SCOPED_TRACE(route.what);
        start();
        service.requests.clear();
        desk.messages.clear();
        if (route.proxyUser != u"-")
            useProxy(route.proxyUser);
        const QString folder = path(QString::fromLatin1(route.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString project = folder + QStringLiteral("/got.wme");
        desk.saveAnswers.push_back(project);
        const QByteArray site = Header + Root + "#1 logo.wbmp\r\nTABLE=/HID=0/TYPE=3/FST=0/ALG=0/FSI=0\r\n0\r\n"
            + "IMAGESLIST=logo.wbmp/My photo.gif\r\n";
        const QByteArray logo("\x00\x01\r\nlogo", 8);
        service.reply("Version=2.0\r\n");
        service.reply(site);
        service.reply(logo);
        service.reply("GIF89a");
        // A site name typed as the service's address keeps the bare name.
        user = [this](QDialog *d) {
            EXPECT_EQ(InFrame<QPushButton>(d, "Button1")->text(), QStringLiteral("Retrieve"));
            logInAndStart(d, QStringLiteral("http://wap.pindrel.com/shop"));
        };
        retrieve();

        ASSERT_EQ(service.requests.size(), 4u);
        EXPECT_EQ(service.requests[0], Get(route, "/site/checkpasswordVarnelo.php3?" + loginQuery));
        EXPECT_EQ(service.requests[1], Get(route, "/site/getdataVarnelo.php3?" + loginQuery));
        EXPECT_EQ(service.requests[2], Get(route, "/sites/s/h/o/shop/logo.wbmp"));
        EXPECT_EQ(service.requests[3], Get(route, "/sites/s/h/o/shop/My%20photo.gif"));

        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(ReadAll(project), site);
        EXPECT_EQ(ReadAll(folder + QStringLiteral("/logo.wbmp")), logo);
        EXPECT_EQ(ReadAll(folder + QStringLiteral("/My photo.gif")), QByteArray("GIF89a"));
        EXPECT_EQ(w->projectFile(), project);
        auto *tree = Child<QTreeWidget>(w, "Tree1");
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
        EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("WAP site was successfully retrieved!")});
        EXPECT_FALSE(w->isSaved());
        EXPECT_EQ(w->serviceSession().savedLogin.site, QStringLiteral("shop"));
        ASSERT_EQ(desk.saves.size(), 1u);
        EXPECT_EQ(desk.saves[0].filter, QStringLiteral("Varnelo project file (*.wme)"));
        desk.saves.clear();
    }
}

TEST_F(ServiceDialogs, ARetrieveReplyThatIsNoSiteIsRefused)
{
    openSite({});
    const QString open = w->projectFile();
    const QByteArray openText = ReadAll(open);
    const struct
    {
        const char *what;
        QByteArray body;
    } cases[] = {
        {"an HTML error page", "<html><body><h1>Bad gateway</h1></body></html>"},
        {"an empty body", ""},
        {"a header line only", Header},
        {"no header line", Root},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        desk.messages.clear();
        service.reply("");
        service.reply(c.body);
        retrieve();
        EXPECT_EQ(messageTexts(),
            QStringList {QStringLiteral("The reply of Pindrel is not a WAP site. Nothing was retrieved.")});
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(desk.saves.empty()); // no file was asked for, none written
        EXPECT_EQ(w->projectFile(), open);
        EXPECT_EQ(ReadAll(open), openText);
        EXPECT_EQ(Child<QTreeWidget>(w, "Tree1")->topLevelItem(0)->text(0), QStringLiteral("MainMenu"));
    }
    EXPECT_EQ(service.requests.size(), 8u);
}

// A reply that is, or says it is, larger than a site may be is refused with
// the same message, at once: a length that does not fit a number is no
// "unknown length", and a length above the limit is not waited for.
TEST_F(ServiceDialogs, ARetrieveReplyLargerThanASiteMayBeIsRefused)
{
    using A = FakeService::Answer;
    const QByteArray site = Header + Root;
    const struct
    {
        const char *what;
        A answer;
    } cases[] = {
        {"a body above 32 MB", {A::Reply, site + QByteArray(33 * 1024 * 1024, '#')}},
        {"a length of 20 digits", {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n" + site}},
        {"a length above 32 MB, the connection kept open",
            {A::Raw, "HTTP/1.0 200 OK\r\nContent-Length: 40000000\r\n\r\n" + site, {}, false, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        start();
        service.requests.clear();
        service.answers.clear();
        desk.messages.clear();
        desk.saves.clear();
        service.reply("");
        service.answers.push_back(c.answer);
        QElapsedTimer clock;
        clock.start();
        retrieve();
        EXPECT_LT(clock.elapsed(), FakeService::KeptOpenFor / 3);
        EXPECT_EQ(service.requests.size(), 2u);
        EXPECT_EQ(messageTexts(),
            QStringList {QStringLiteral("The reply of Pindrel is too large for a WAP site. Nothing was retrieved.")});
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(desk.saves.empty());
    }
}

TEST_F(ServiceDialogs, OnlyPlainImageNamesOfTheListBecomeFilesInTheProjectFolder)
{
    const QString folder = path(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    const QString outside = path(QStringLiteral("outside.gif"));
    ASSERT_TRUE(WriteAll(outside, "mine"));
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/link.gif")));
    desk.saveAnswers.push_back(folder + QStringLiteral("/got.wme"));
    const QByteArray names = "..\\up.gif/sub\\in.gif/.hidden.gif/c:x.gif/got.wme/run.sh/bad\tname.gif/ok.gif/"
                             "link.gif/big.gif/../..";
    service.reply("");
    service.reply(Header + Root + "IMAGESLIST=" + names + "\r\n");
    service.reply("ok");
    service.reply("through the link");
    service.reply(QByteArray(9 * 1024 * 1024, 'x'));
    retrieve();

    // Only the three plain image names are asked for.
    ASSERT_EQ(service.requests.size(), 5u);
    EXPECT_TRUE(service.requests[2].startsWith("GET /sites/s/h/o/shop/ok.gif "));
    EXPECT_TRUE(service.requests[3].startsWith("GET /sites/s/h/o/shop/link.gif "));
    EXPECT_TRUE(service.requests[4].startsWith("GET /sites/s/h/o/shop/big.gif "));
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/ok.gif")), QByteArray("ok"));
    EXPECT_EQ(ReadAll(outside), QByteArray("mine")); // the link was not followed
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/link.gif")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/big.gif"))); // larger than an image may be
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    EXPECT_EQ(files.join(u' '), QStringLiteral("got.wme link.gif ok.gif"));
    EXPECT_TRUE(QDir(folder + QStringLiteral("/sub")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("up.gif"))));
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("WAP site was successfully retrieved!")});
}

// The lines of a page's text are the site's: "Error=" or "Version=" there
// is text to keep, not an answer of the service.
TEST_F(ServiceDialogs, ASiteWhoseTextReadsLikeReplyKeysIsRetrievedWhole)
{
    const QString project = path(QStringLiteral("got.wme"));
    desk.saveAnswers.push_back(project);
    const QByteArray site = Header
        + "#0 Keys\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n3\r\nError=none found\r\nVersion=9.9\r\n"
          "IMAGESLIST=secret.gif\r\n"
        + "IMAGESLIST=pic.gif\r\n";
    service.reply("");
    service.reply(site);
    service.reply("GIF89a");
    retrieve();
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("WAP site was successfully retrieved!")});
    EXPECT_EQ(ReadAll(project), site);
    EXPECT_EQ(w->serviceSession().announceState, 0);
    ASSERT_EQ(service.requests.size(), 3u);
    EXPECT_TRUE(service.requests[2].startsWith("GET /sites/s/h/o/shop/pic.gif "));
    EXPECT_EQ(Child<QTreeWidget>(w, "Tree1")->topLevelItem(0)->text(0), QStringLiteral("Keys"));

    // The service's own keys after the site still count.
    desk.messages.clear();
    w->setSaved(true); // no question about the retrieved site's changes
    service.reply("");
    service.reply(site + "Error=Site locked\r\n");
    retrieve();
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("Site locked")});
    EXPECT_TRUE(stayedOpen);
}

// A link made under a picture's name after the name was checked and before
// the picture is written is replaced, not written through.
TEST_F(ServiceDialogs, ALinkMadeDuringTheDownloadIsNotWrittenThrough)
{
    const QString folder = path(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString outside = path(QStringLiteral("outside.gif"));
    ASSERT_TRUE(WriteAll(outside, "mine"));
    desk.saveAnswers.push_back(folder + QStringLiteral("/got.wme"));
    service.reply("");
    service.reply(Header + Root + "IMAGESLIST=pic.gif\r\n");
    service.reply("from the service");
    const QString name = folder + QStringLiteral("/pic.gif");
    service.onRequest = [&](const QByteArray &request) {
        if (request.startsWith("GET /sites/s/h/o/shop/pic.gif ")) {
            EXPECT_TRUE(QFile::link(outside, name));
        }
    };
    retrieve();
    ASSERT_EQ(service.requests.size(), 3u);
    EXPECT_EQ(ReadAll(outside), QByteArray("mine"));
    EXPECT_FALSE(QFileInfo(name).isSymLink());
    EXPECT_EQ(ReadAll(name), QByteArray("from the service"));
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    EXPECT_EQ(files.join(u' '), QStringLiteral("got.wme pic.gif")); // no temporary file left
}

TEST_F(ServiceDialogs, RetrieveAsksToSaveFirstAndStopsOnCancel)
{
    w->setSaved(false);
    desk.answers.push_back(QMessageBox::Cancel);
    service.reply("Version=5.0\r\nVerInfo=never shown\r\n");
    retrieve();
    EXPECT_EQ(messageTexts(), QStringList {QStringLiteral("Do you want to save changes?")});
    EXPECT_TRUE(desk.dialogs.empty());
    EXPECT_TRUE(service.requests.empty());
    const auto *window = w->findChild<AnnouncementWindow *>(QStringLiteral("Form7"));
    EXPECT_TRUE(!window || !window->isVisible());
}

TEST_F(ServiceDialogs, RetrieveWithTheFileDialogCancelled)
{
    openSite({});
    service.reply("");
    service.reply(Header + Root);
    retrieve(); // no save answer: the file dialog is cancelled
    EXPECT_EQ(service.requests.size(), 2u);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(desk.messages.empty());
    EXPECT_TRUE(w->projectFile().isEmpty()); // the open site has no file any more
}

TEST_F(ServiceDialogs, CancelDuringTheImageDownloadsKeepsWhatCameAndTheLoadedSite)
{
    const QString project = path(QStringLiteral("got.wme"));
    desk.saveAnswers.push_back(project);
    service.reply("");
    service.reply(
        Header + "#0 Fetched\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n0\r\n" + "IMAGESLIST=a.gif/b.gif/c.gif\r\n");
    service.reply("A");
    service.stall();
    QDialog *dialog = nullptr; // made when the command first runs it
    service.onRequest = [&](const QByteArray &request) {
        dialog = retrieveDialog();
        if (request.startsWith("GET /sites/s/h/o/shop/b.gif "))
            QTimer::singleShot(0, dialog, [dialog] { Click(InFrame<QPushButton>(dialog, "Button3")); });
    };
    retrieve();
    EXPECT_EQ(service.requests.size(), 4u);
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(ReadAll(path(QStringLiteral("a.gif"))), QByteArray("A"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("b.gif"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("c.gif"))));
    EXPECT_EQ(Child<QTreeWidget>(w, "Tree1")->topLevelItem(0)->text(0), QStringLiteral("Fetched"));
    EXPECT_TRUE(desk.messages.empty()) << messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(w->isSaved());
}

} // namespace
