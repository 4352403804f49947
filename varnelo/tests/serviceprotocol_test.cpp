// The service protocol without windows: the encoding, the request addresses
// and bodies, the reading of replies, the announcement, and the checks of a
// retrieved site and of its image names.
#include "serviceprotocol.h"

#include "env_scope.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Turns a QString into a std::string so that gtest prints the compared texts readably when an
// expectation fails.
std::string S(const QString &s)
{
    return s.toStdString();
}

// urlEncode leaves only ASCII letters and digits as they are, turns a blank into "+" and writes
// every other byte as "%" plus two uppercase hex digits. Even "_-.*~" is escaped, so "a&b" becomes
// "a%26b" and "." becomes "%2E".
TEST(urlEncode, EveryByteButLettersDigitsAndBlank)
{
    const struct
    {
        QString in;
        const char *out;
    } cases[] = {
        {QString(), ""}, {QStringLiteral("A z"), "A+z"}, {QStringLiteral("_-.*~"), "%5F%2D%2E%2A%7E"},
        {QStringLiteral("a&b#c+d%e f"), "a%26b%23c%2Bd%25e+f"}, {QStringLiteral("\r\n"), "%0D%0A"},
        {QStringLiteral("Zz09"), "Zz09"},
        {QString(QChar(0xE9)), "%E9"}, // a text's bytes are its code page's (the tests' Windows-1252)
    };
    for (const auto &c : cases)
        EXPECT_EQ(S(urlEncode(c.in)), c.out) << S(c.in);
    // The byte array is built with an explicit size of 2 because of its embedded zero byte;
    // urlEncodeBytes encodes that zero too rather than stopping at it.
    EXPECT_EQ(urlEncodeBytes(QByteArray("\xE9\x00", 2)), QByteArray("%E9%00"));
}

TEST(SiteNames, TrimmedAddressAndDefaultFromTheProjectFile)
{
    EXPECT_EQ(trimSiteName(QStringLiteral("mysite")), QStringLiteral("mysite"));
    // Everything up to and including the first ".com/" is dropped, so in "a.com/b.com/c" only the
    // first prefix goes, and the match is case-sensitive.
    EXPECT_EQ(trimSiteName(QStringLiteral("http://wap.pindrel.com/mysite")), QStringLiteral("mysite"));
    EXPECT_EQ(trimSiteName(QStringLiteral("a.com/b.com/c")), QStringLiteral("b.com/c"));
    EXPECT_EQ(trimSiteName(QStringLiteral("x.COM/y")), QStringLiteral("x.COM/y")); // exact case
    // What remains is cut to 100 characters: 150 letters after "x.com/" leave 100.
    EXPECT_EQ(trimSiteName(QStringLiteral("x.com/") + QString(150, u'n')), QString(100, u'n'));

    // An empty project path gives an empty name. A lowercase ".wme" is removed case-sensitively,
    // and for "a.wme.wme" both go, leaving "a".
    EXPECT_EQ(defaultSiteName(QString()), QString());
    EXPECT_EQ(defaultSiteName(QStringLiteral("/home/ann/shop.wme")), QStringLiteral("shop"));
    EXPECT_EQ(defaultSiteName(QStringLiteral("/home/ann/shop.WME")), QStringLiteral("shop.WME"));
    EXPECT_EQ(defaultSiteName(QStringLiteral("/home/ann/a.wme.wme")), QStringLiteral("a"));
}

// Each login address appends the query domain, username, password in that order, each field passed
// through urlEncode. The upload address puts the encoded file name first.
TEST(RequestAddresses, LoginAndNamesEncodedEverywhere)
{
    const QString base = QStringLiteral("http://svc");
    // The user name and password hold "+", "&", "#", "%" and a blank, so any field left unescaped
    // would break the expected query.
    const ServiceLogin login {QStringLiteral("my site"), QStringLiteral("ann+bob"), QStringLiteral("p&w#1%x y")};
    const QString query = QStringLiteral("domain=my+site&username=ann%2Bbob&password=p%26w%231%25x+y");
    EXPECT_EQ(S(loginCheckAddress(base, login)), S(base + "/site/checkpasswordVarnelo.php3?" + query));
    EXPECT_EQ(S(siteDownloadAddress(base, login)), S(base + "/site/getdataVarnelo.php3?" + query));
    EXPECT_EQ(S(uploadAddress(base, QStringLiteral("my pic.wbmp"), login)),
        S(base + "/site/saveimageVarnelo.php3?filename=my+pic%2Ewbmp&" + query));
    // Publishing and signing up take no query; their data, if any, goes in the request body.
    EXPECT_EQ(S(publishAddress(base)), "http://svc/site/savedataVarnelo.php3");
    EXPECT_EQ(S(signUpAddress(base)), "http://svc/site/signup.php3");

    // The image download: the first three characters, the site, the name.
    EXPECT_EQ(S(imageDownloadAddress(base, QStringLiteral("abc"), QStringLiteral("logo.wbmp"))),
        "http://svc/sites/a/b/c/abc/logo.wbmp");
    // The image path escapes differently from the query: a blank is "%20" rather than "+", "?" is
    // "%3F", and the dot in "my pic.wbmp" stays. The three folders are the site's first three
    // characters, each encoded, so "a b?c" gives "a/%20/b".
    EXPECT_EQ(S(imageDownloadAddress(base, QStringLiteral("a b?c"), QStringLiteral("my pic.wbmp"))),
        "http://svc/sites/a/%20/b/a%20b%3Fc/my%20pic.wbmp");
    // A site name shorter than three characters has no folders to build, so the address is empty.
    EXPECT_EQ(imageDownloadAddress(base, QStringLiteral("ab"), QStringLiteral("x.gif")), QString());
}

TEST(RequestAddresses, TextGoesInTheUsersCodePage)
{
    const QString base = QStringLiteral("http://svc");
    // The emoji lies outside every single-byte code page used here, so it marks text that cannot
    // be sent.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct
    {
        const char *name;
        QByteArray codePage;
        QString text; // as site name, user name, password, site text and picture name
        QString encoded; // in a query or a form body; empty: cannot be sent
        QByteArray bytes; // in the upload's file name
        QString path; // the picture's folders: the first three bytes, then the name
    } cases[] = {
        {"ASCII", "1250", QStringLiteral("abcd"), QStringLiteral("abcd"), "abcd", QStringLiteral("a/b/c/abcd")},
        {"Polish letters under Windows-1250", "1250", QString::fromUtf8("\xC5\xBC\xC3\xB3\xC5\x82w"),
            QStringLiteral("%BF%F3%B3w"), "\xBF\xF3\xB3w", QStringLiteral("%BF/%F3/%B3/%BF%F3%B3w")},
        {"Western letters under Windows-1252", "1252", QString::fromUtf8("caf\xC3\xA9"), QStringLiteral("caf%E9"),
            "caf\xE9", QStringLiteral("c/a/f/caf%E9")},
        {"an emoji", "1250", QStringLiteral("ab") + emoji, QString(), {}, QString()},
        {"a Cyrillic letter under Windows-1250", "1250", QString::fromUtf8("ab\xD0\x9F"), QString(), {}, QString()},
    };
    // env.set changes VARNELO_CODEPAGE for each case. The address and body functions follow it,
    // while unsendableLogin is handed the number directly.
    EnvScope env;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        env.set("VARNELO_CODEPAGE", c.codePage);
        const int codePage = c.codePage.toInt();
        // The same text goes into all three login fields, so every field must encode it the same
        // way to match the one expected query.
        const ServiceLogin login {c.text, c.text, c.text};
        const QString picture = c.text + QStringLiteral(".wbmp");
        if (c.encoded.isEmpty()) {
            // Nothing can go: the message names the character and what holds
            // it (never a password's).
            const QString why = unsendableLogin(login, codePage);
            // mid(2) skips the leading "ab" and keeps the character that cannot be encoded, both
            // UTF-16 units in the emoji case. The message must quote it and name the site-name
            // field that holds it.
            EXPECT_TRUE(why.contains(c.text.mid(2)) && why.contains(QLatin1String("the WAP site name"))) << S(why);
            EXPECT_TRUE(why.contains(QStringLiteral("Windows-%1").arg(codePage))) << S(why);
            // When only the password cannot be encoded, the message names the field but must not
            // quote the character, so no part of a password is ever shown.
            const QString password = unsendableLogin({QStringLiteral("abc"), QStringLiteral("u"), c.text}, codePage);
            EXPECT_TRUE(password.contains(QLatin1String("the password")) && !password.contains(c.text.mid(2)))
                << S(password);
            // An image address is empty as soon as either the site or the picture name cannot be
            // written in the code page.
            EXPECT_EQ(imageDownloadAddress(base, c.text, QStringLiteral("x.wbmp")), QString());
            EXPECT_EQ(imageDownloadAddress(base, QStringLiteral("abc"), picture), QString());
            continue;
        }
        EXPECT_EQ(unsendableLogin(login, codePage), QString());
        // arg fills every "%1" with the same encoded text, giving all three fields at once.
        const QString query = QStringLiteral("domain=%1&username=%1&password=%1").arg(c.encoded);
        EXPECT_EQ(S(loginCheckAddress(base, login)), S(base + "/site/checkpasswordVarnelo.php3?" + query));
        EXPECT_EQ(S(siteDownloadAddress(base, login)), S(base + "/site/getdataVarnelo.php3?" + query));
        EXPECT_EQ(S(uploadAddress(base, picture, login)),
            S(base + "/site/saveimageVarnelo.php3?filename=" + c.encoded + "%2Ewbmp&" + query));
        // The expected body is built as text and compared as Latin-1 bytes, which works because
        // percent-encoded output is pure ASCII.
        EXPECT_EQ(publishBody(c.text, login), ("file=" + c.encoded + '&' + query).toLatin1());
        // The upload's filename header carries the raw code-page bytes, not percent escapes.
        EXPECT_TRUE(uploadBody(picture, "x").contains("filename=\"" + c.bytes + ".wbmp\""));
        // The folders come from the first three encoded bytes, so the Polish case gives
        // "%BF/%F3/%B3" followed by the full encoded name.
        EXPECT_EQ(
            S(imageDownloadAddress(base, c.text, picture)), S(base + "/sites/" + c.path + '/' + c.encoded + ".wbmp"));
    }
}

TEST(RequestBodies, PublishFieldsInOrder)
{
    const ServiceLogin login {QStringLiteral("s-1"), QStringLiteral("u"), QStringLiteral("a&b")};
    // The fields always come in the order file, domain, username, password. The "-" in "s-1"
    // becomes "%2D", and CRLF becomes "%0D%0A".
    EXPECT_EQ(publishBody(QStringLiteral("DATABASE=,X\r\n#0 A b\r\n"), login),
        QByteArray("file=DATABASE%3D%2CX%0D%0A%230+A+b%0D%0A&domain=s%2D1&username=u&password=a%26b"));
}

TEST(RequestBodies, UploadFormDataByteForByte)
{
    const QByteArray b = QByteArray(29, '-') + "7cf29e12c04";
    // The delimiter written in the body is 40 characters long. The boundary declared in the header
    // has two dashes fewer, because multipart bodies put "--" before the boundary.
    ASSERT_EQ(b.size(), 40);
    EXPECT_EQ(uploadContentType(), "multipart/form-data; boundary=" + QByteArray(27, '-') + "7cf29e12c04");
    // A text field part starts with CRLF and the delimiter and ends with two CRLFs, and for the
    // input "AAA" it carries "aaa".
    EXPECT_EQ(formFieldPart("variable", "AAA"),
        "\r\n" + b + "\r\nContent-Disposition: form-data; name=\"variable\"\r\n\r\naaa\r\n\r\n");

    // The file holds a zero byte, a CRLF and "--x", and the explicit length of 7 keeps the zero.
    // The body must copy these bytes unchanged and unescaped.
    const QByteArray file("\x00\x01\r\n--x", 7);
    // The first part has no leading CRLF. Its content type is "image/pjpeg" even for a ".wbmp"
    // name.
    const QByteArray head = b
        + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"Logo 1.wbmp\"\r\n"
          "Content-Type: image/pjpeg\r\n\r\n";
    // After the file comes the same "variable" field part, then the closing delimiter with "--"
    // and no final CRLF.
    const QByteArray tail
        = "\r\n" + b + "\r\nContent-Disposition: form-data; name=\"variable\"\r\n\r\naaa\r\n\r\n" + b + "--";
    EXPECT_EQ(uploadBody(QStringLiteral("Logo 1.wbmp"), file), head + file + tail);
    // An empty file: the file part's head is followed directly by the text field.
    EXPECT_EQ(uploadBody(QStringLiteral("Logo 1.wbmp"), QByteArray()), head + tail);
}

TEST(ServiceReply, KeysWithoutCaseFirstLineWins)
{
    // Lines end in CRLF, LF or a lone CR. Keys match without regard to case, and the first line
    // with a key wins. A value is everything after the first "=", and a line with no "=" gives an
    // empty value.
    const ServiceReply reply("error=Wrong password\r\nVersion=2.1\nError=second\rEMPTY=\nnoequals\n=x\n"
                             "VerInfo=a=b\n");
    const struct
    {
        const char *key;
        const char *value;
    } cases[] = {
        {"Error", "Wrong password"}, {"ERROR", "Wrong password"}, {"version", "2.1"}, {"Empty", ""}, {"Missing", ""},
        {"noequals", ""}, {"VerInfo", "a=b"}, // everything after the first "="
    };
    for (const auto &c : cases)
        EXPECT_EQ(S(reply.value(QString::fromLatin1(c.key))), c.value) << c.key;
    // A body that is not UTF-8 reads as Windows-1252.
    EXPECT_EQ(ServiceReply("Error=Caf\xE9 \x80").value(QStringLiteral("Error")), QStringLiteral("Café €"));
    EXPECT_EQ(ServiceReply(QByteArray()).value(QStringLiteral("Error")), QString());
}

// Without the wrap places of long words.
QString unbroken(QString text)
{
    return text.remove(QChar(0x200B));
}

// The limit is 300 UTF-16 units. Longer text keeps 299 units plus an ellipsis: 301 "a" become 299
// "a" and "…". A surrogate pair that would straddle unit 299 is dropped whole, so 298 "c" plus the
// grin give 298 "c" and "…".
TEST(ServiceReply, LongTextsAreShownShortened)
{
    const QString grin = QStringLiteral("\U0001F600"); // two UTF-16 units
    const QString words = QStringLiteral("The service is broken. ").repeated(20);
    const struct
    {
        const char *what;
        QString text;
        QString shown; // without wrap places
    } cases[] = {
        {"empty", QString(), QString()},
        {"short", QStringLiteral("Wrong password"), QStringLiteral("Wrong password")},
        {"at the limit", QString(300, u'a'), QString(300, u'a')},
        {"one more", QString(301, u'a'), QString(299, u'a') + QChar(0x2026)},
        {"a megabyte", QString(1 << 20, u'b'), QString(299, u'b') + QChar(0x2026)},
        {"words", words, words.left(299) + QChar(0x2026)},
        {"a character cut in two", QString(298, u'c') + grin + QStringLiteral("dd"),
            QString(298, u'c') + QChar(0x2026)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = shownText(c.text);
        EXPECT_EQ(S(unbroken(shown)), S(c.shown));
        // No run of more than 60 characters without a place to wrap.
        qsizetype run = 0;
        for (const QChar ch : shown) {
            // The run restarts at any blank or inserted wrap place, so the assertion holds only if
            // marks are spread through long words.
            run = ch.isSpace() || ch == QChar(0x200B) ? 0 : run + 1;
            ASSERT_LE(run, 60);
        }
    }
    // Where a long word may wrap; a character is never split, words of
    // blanks get nothing.
    EXPECT_EQ(shownText(QString(130, u'w')),
        QString(60, u'w') + QChar(0x200B) + QString(60, u'w') + QChar(0x200B) + QString(10, u'w'));
    // 59 letters plus the two-unit grin reach the limit inside the pair, so the mark goes after
    // the whole pair and never between its halves.
    EXPECT_EQ(shownText(QString(59, u'g') + grin + u'g'), QString(59, u'g') + grin + QChar(0x200B) + u'g');
    // Text whose words are shorter than 60 characters gets no marks at all.
    EXPECT_EQ(shownText(words.left(100)), words.left(100));

    // The announcement keeps its text as shown.
    ServiceSession session;
    // A megabyte of VerInfo is shortened by the same rule before it is kept as the announcement
    // text.
    session.noteVersion(ServiceReply("Version=3.0\nVerInfo=" + QByteArray(1 << 20, 'v')));
    EXPECT_EQ(unbroken(session.announceText), QString(299, u'v') + QChar(0x2026));
}

TEST(Announcement, ArmedOnceByTheFirstOtherVersion)
{
    ServiceSession session;
    // Neither "2.0" nor an empty version changes the state. "2.0 " with a trailing blank does
    // count as different, and an Error line in the same reply does not stop it.
    session.noteVersion(ServiceReply("Version=2.0\nVerInfo=same"));
    session.noteVersion(ServiceReply("Version=\nVerInfo=none"));
    EXPECT_EQ(session.announceState, 0);
    session.noteVersion(ServiceReply("Error=x\nVersion=2.0 \nVerInfo=first\nVerURL=http://a/"));
    EXPECT_EQ(session.announceState, 2);
    // While the state is 2, later versions leave the stored text and address untouched.
    session.noteVersion(ServiceReply("Version=3.1\nVerInfo=second\nVerURL=http://b/"));
    EXPECT_EQ(session.announceText, QStringLiteral("first"));
    EXPECT_EQ(session.announceUrl, QStringLiteral("http://a/"));
    // The test sets state 1 by hand to mean "shown"; after that no reply arms it again.
    session.announceState = 1; // shown
    session.noteVersion(ServiceReply("Version=4.0\nVerInfo=third"));
    EXPECT_EQ(session.announceState, 1);
    EXPECT_EQ(session.announceText, QStringLiteral("first"));
}

TEST(Announcement, OnlyHttpAndHttpsAddressesOpen)
{
    const struct
    {
        const char *address;
        bool web;
    } cases[] = {
        {"http://pindrel.example/new", true},
        {"HTTPS://pindrel.example/", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"pindrel.example", false},
        {"http://", false},
        {"ftp://pindrel.example/", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isWebAddress(QString::fromLatin1(c.address)), c.web) << c.address;
}

TEST(ImagesList, LastExactKeyCutAtSlashes)
{
    // Only lines whose key is exactly "IMAGESLIST" in uppercase count, and the last one wins. Its
    // value is split at "/".
    const auto names = [](const QStringList &lines) { return imagesListNames(lines).join(u'|'); };
    EXPECT_EQ(names({QStringLiteral("#0 A")}), QString());
    EXPECT_EQ(names({QStringLiteral("IMAGESLIST=a.wbmp/b.wbmp")}), QStringLiteral("a.wbmp|b.wbmp"));
    EXPECT_EQ(names({QStringLiteral("IMAGESLIST=one.gif"), QStringLiteral("x"), QStringLiteral("IMAGESLIST=two.gif")}),
        QStringLiteral("two.gif"));
    EXPECT_EQ(
        names({QStringLiteral("IMAGESLIST=one.gif"), QStringLiteral("imageslist=two.gif")}), QStringLiteral("one.gif"));
    EXPECT_EQ(names({QStringLiteral("IMAGESLIST=")}), QString());
    // An empty name between two slashes is kept, but nothing is added after the final slash:
    // "a.gif//b.gif/" gives "a.gif", "", "b.gif".
    EXPECT_EQ(imagesListNames({QStringLiteral("IMAGESLIST=a.gif//b.gif/")}),
        (QStringList {QStringLiteral("a.gif"), QString(), QStringLiteral("b.gif")}));
}

// A name passes only as a plain file name: no separators, drive colon, control characters or
// leading dot; one of the image extensions in any case; and at most some length below 304.
TEST(ImagesList, OnlyPlainImageFileNamesBecomeFiles)
{
    const QString project = QStringLiteral("shop.wme");
    const struct
    {
        QString name;
        bool safe;
    } cases[] = {
        {QStringLiteral("logo.wbmp"), true},
        {QStringLiteral("My Pic.JPG"), true},
        {QStringLiteral("a.gif"), true},
        {QStringLiteral("b.jpeg"), true},
        {QStringLiteral("c.bmp"), true},
        {QStringLiteral("d.png"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral(".hidden.gif"), false},
        {QStringLiteral("../up.gif"), false},
        {QStringLiteral("sub/in.gif"), false},
        {QStringLiteral("..\\win.gif"), false},
        {QStringLiteral("c:evil.gif"), false},
        {QStringLiteral("/etc/x.gif"), false},
        {QStringLiteral("line\nbreak.gif"), false},
        {QStringLiteral("tab\t.gif"), false},
        {QStringLiteral("del\x7f.gif"), false},
        {QStringLiteral("script.sh"), false},
        {QStringLiteral("shop.wme"), false},
        {QStringLiteral("noextension"), false},
        {QStringLiteral("gif"), false},
        {QString(300, u'a') + QStringLiteral(".gif"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSafeImageName(c.name, project), c.safe) << S(c.name);
    // A name equal to the project file, compared without case, is refused.
    EXPECT_FALSE(isSafeImageName(QStringLiteral("SITE.GIF"), QStringLiteral("site.gif"))); // the project itself
}

TEST(RetrievedSite, OnlyASiteTextIsAccepted)
{
    const QByteArray header = "DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n";
    // A node group is "#n name", a TABLE line, a count, and then that many page lines.
    const QByteArray root = "#0 MainMenu\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n1\r\nHi\r\n";
    const struct
    {
        const char *what;
        QByteArray body;
        bool site;
        const char *replyLines = ""; // of a site: the lines after its nodes, joined by "|"
    } cases[] = {
        {"a site", header + root, true},
        {"a site with its images", header + root + "IMAGESLIST=a.gif\r\n", true, "IMAGESLIST=a.gif"},
        // The page's own text lines are never the service's keys.
        {"a page text of reply keys",
            header
                + "#0 M\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n3\r\nError=none found\r\nVersion=9.9\r\n"
                  "IMAGESLIST=x.gif\r\nIMAGESLIST=a.gif\r\nError=real\r\n",
            true, "IMAGESLIST=a.gif|Error=real"},
        {"LF line ends", QByteArray(header + root).replace("\r\n", "\n"), true},
        {"empty", QByteArray(), false},
        {"header only", header, false},
        {"no header line", root, false},
        {"an HTML error page", "<html><body>502 Bad Gateway</body></html>", false},
        {"a node group cut short", header + "#0 MainMenu\r\nTABLE=/HID=0/TYPE=0\r\n3\r\nx\r\n", false},
        {"a link to no node", header + "#0 A\r\nTABLE=/HID=0/TYPE=2/FST=0/ALG=0/FSI=0\r\n1\r\nNODE:7\r\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isSiteText(c.body), c.site);
        // isSite starts opposite to the expected answer, so the check passes only if
        // siteReplyLines writes it.
        bool isSite = !c.site;
        const QStringList lines = siteReplyLines(c.body, &isSite);
        EXPECT_EQ(isSite, c.site);
        // Without a site, every line of the reply is the service's.
        if (c.site) {
            EXPECT_EQ(S(lines.join(u'|')), c.replyLines);
        } else {
            // When the body is not a site, the returned lines are exactly what ServiceReply reads
            // from it.
            EXPECT_EQ(lines, ServiceReply(c.body).lines());
        }
    }
}

} // namespace
