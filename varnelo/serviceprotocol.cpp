/*
 * Builds the requests of the Pindrel service and reads its replies. Texts go on the wire in the
 * ANSI code page through wireBytes and are then form-encoded by urlEncodeBytes. The address
 * builders append loginQuery to the service's script paths, while publishBody and uploadBody build
 * the POST bodies. Replies are decoded with decodeText and split into lines, and siteReplyLines
 * separates a site text from the key lines after it.
 */
#include "serviceprotocol.h"

#include "codepage.h"
#include "sitetext.h"
#include "textfile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

bool isAlphaNumeric(unsigned char b)
{
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

void appendPercent(QByteArray &out, unsigned char b)
{
    out += '%';
    out += HexDigits[b >> 4];
    out += HexDigits[b & 15];
}

// A path segment: the unreserved characters stay, every other byte is
// percent-encoded, so a name can never add a segment, a query or a blank to
// the request line.
QString pathSegment(const QByteArray &bytes)
{
    QByteArray out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // These are the unreserved characters of RFC 3986, so a '/' in a site or image name
        // becomes %2F and stays inside its segment.
        if (isAlphaNumeric(b) || b == '-' || b == '.' || b == '_' || b == '~')
            out += char(b);
        else
            appendPercent(out, b);
    }
    return QString::fromLatin1(out);
}

QString loginQuery(const ServiceLogin &login)
{
    // Each value is encoded on its own, so an '&' or '=' in a password becomes %26 or %3D and
    // cannot start another parameter.
    return QStringLiteral("domain=") + urlEncode(login.site) + QStringLiteral("&username=") + urlEncode(login.username)
        + QStringLiteral("&password=") + urlEncode(login.password);
}

// The form-data delimiter: 29 hyphens and 7cf29e12c04.
const QByteArray &formDelimiter()
{
    static const QByteArray delimiter = QByteArray(29, '-') + "7cf29e12c04";
    return delimiter;
}

} // namespace

QByteArray urlEncodeBytes(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // This is form encoding, unlike pathSegment: a space becomes '+', and '-', '.', '_' and
        // '~' are percent-encoded, so "a b.c" gives a+b%2Ec.
        if (b == ' ')
            out += '+';
        else if (isAlphaNumeric(b))
            out += char(b);
        else
            appendPercent(out, b);
    }
    return out;
}

QByteArray wireBytes(const QString &text)
{
    return toWindowsCodePage(text, ansiCodePage());
}

QString urlEncode(const QString &text)
{
    return QString::fromLatin1(urlEncodeBytes(wireBytes(text)));
}

QString unsendableCharacterMessage(const QString &character, const QString &holder, int codePage)
{
    const QString what = character.isEmpty() ? QStringLiteral("A character of %1").arg(holder)
                                             : QStringLiteral("The character \"%1\" of %2").arg(character, holder);
    return what
        + QStringLiteral(" cannot be sent to Pindrel: the service takes texts in %1, which has no such character. "
                         "Nothing was sent.")
              .arg(codePageName(codePage));
}

QString unsendableLogin(const ServiceLogin &login, int codePage)
{
    // The fields are checked in the order site, user name, password, and only the first offending
    // one is reported.
    if (const QString c = characterOutsideCodePage(login.site, codePage); !c.isEmpty())
        return unsendableCharacterMessage(c, QStringLiteral("the WAP site name"), codePage);
    if (const QString c = characterOutsideCodePage(login.username, codePage); !c.isEmpty())
        return unsendableCharacterMessage(c, QStringLiteral("the user name"), codePage);
    // A password is never shown, not even one character of it.
    if (!characterOutsideCodePage(login.password, codePage).isEmpty())
        return unsendableCharacterMessage(QString(), QStringLiteral("the password"), codePage);
    return {};
}

QString trimSiteName(const QString &siteName)
{
    const qsizetype at = siteName.indexOf(QLatin1String(".com/"));
    // Everything up to and including the first ".com/" is dropped, and at most 100 characters
    // after it are kept: "host.com/mysite" gives "mysite". A name without ".com/" is returned
    // unchanged.
    return at < 0 ? siteName : siteName.mid(at + 5, 100);
}

QString defaultSiteName(const QString &projectFile)
{
    QString name = QFileInfo(projectFile).fileName();
    // The name is cut at the first ".wme", not only at the end, so "a.wme.bak" gives "a".
    const qsizetype at = name.indexOf(QLatin1String(".wme"));
    if (at >= 0)
        name.truncate(at);
    return name;
}

QString loginCheckAddress(const QString &base, const ServiceLogin &login)
{
    return base + QStringLiteral("/site/checkpasswordVarnelo.php3?") + loginQuery(login);
}

QString publishAddress(const QString &base)
{
    return base + QStringLiteral("/site/savedataVarnelo.php3");
}

QString uploadAddress(const QString &base, const QString &imageName, const ServiceLogin &login)
{
    return base + QStringLiteral("/site/saveimageVarnelo.php3?filename=") + urlEncode(imageName) + u'&'
        + loginQuery(login);
}

QString siteDownloadAddress(const QString &base, const ServiceLogin &login)
{
    return base + QStringLiteral("/site/getdataVarnelo.php3?") + loginQuery(login);
}

QString imageDownloadAddress(const QString &base, const QString &site, const QString &imageName)
{
    // The service files a site's pictures under the first three bytes of its
    // name, as its code page writes them.
    qsizetype missing = -1;
    const QByteArray siteBytes = toWindowsCodePage(site, ansiCodePage(), &missing);
    // A site name shorter than three bytes, or any name with a character the code page lacks,
    // gives an empty address.
    if (siteBytes.size() < 3 || missing >= 0)
        return {};
    const QByteArray name = toWindowsCodePage(imageName, ansiCodePage(), &missing);
    if (missing >= 0)
        return {};
    QString address = base + QStringLiteral("/sites/");
    // Each of the first three bytes becomes a directory: site "abcd" with image "p.gif" gives
    // base/sites/a/b/c/abcd/p.gif.
    for (int i = 0; i < 3; ++i)
        address += pathSegment(siteBytes.mid(i, 1)) + u'/';
    return address + pathSegment(siteBytes) + u'/' + pathSegment(name);
}

QString signUpAddress(const QString &base)
{
    return base + QStringLiteral("/site/signup.php3");
}

QByteArray publishBody(const QString &siteText, const ServiceLogin &login)
{
    // The login parameters are already encoded by loginQuery into ASCII, so toLatin1 loses
    // nothing.
    return "file=" + urlEncodeBytes(wireBytes(siteText)) + '&' + loginQuery(login).toLatin1();
}

QByteArray uploadContentType()
{
    // The boundary parameter omits the delimiter's first two hyphens; in the body, each boundary
    // line is two hyphens plus the boundary.
    return "multipart/form-data; boundary=" + formDelimiter().mid(2);
}

QByteArray formFieldPart(const QByteArray &name, const QByteArray &value)
{
    return "\r\n" + formDelimiter() + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n"
        + value.toLower() + "\r\n\r\n";
}

QByteArray uploadBody(const QString &imageName, const QByteArray &file)
{
    QByteArray body = formDelimiter() + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\""
        + wireBytes(imageName) + "\"\r\nContent-Type: image/pjpeg\r\n\r\n";
    body += file;
    body += formFieldPart("variable", "aaa");
    body += formDelimiter() + "--";
    return body;
}

ServiceReply::ServiceReply(const QByteArray &body)
{
    m_lines = splitLines(decodeText(body));
}

QString shownText(const QString &text)
{
    QString shown = text;
    if (shown.size() > ShownTextLimit) {
        qsizetype cut = ShownTextLimit - 1;
        // When the first dropped unit is a low surrogate, its high half would otherwise end the
        // kept text alone, so the cut moves back one.
        if (text.at(cut).isLowSurrogate())
            --cut; // never half a character
        shown = text.left(cut) + QChar(0x2026);
    }
    // A word longer than a line gets places to wrap, so that the box keeps
    // to the screen and its end shows.
    QString out;
    out.reserve(shown.size() + shown.size() / ShownWordLimit + 1);
    qsizetype run = 0;
    for (const QChar c : shown) {
        if (c.isSpace()) {
            run = 0;
        } else {
            // run counts the units since the last space; after ShownWordLimit units, a zero-width
            // space goes before the next unit, but never between the halves of a surrogate pair.
            if (run >= ShownWordLimit && !c.isLowSurrogate()) {
                out += QChar(0x200B); // zero-width space
                run = 0;
            }
            ++run;
        }
        out += c;
    }
    return out;
}

bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Strict parsing refuses malformed addresses, and only http or https with a host passes, so a
    // mailto or file address is refused.
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

void ServiceSession::noteVersion(const ServiceReply &reply)
{
    const QString version = reply.value(QStringLiteral("Version"));
    // Only the first reply naming a version other than this program's arms the announcement: a
    // nonzero announceState ignores later replies, and an empty Version is ignored.
    if (version.isEmpty() || version == QLatin1String(kProgramVersion) || announceState != 0)
        return;
    announceState = 2;
    announceText = shownText(reply.value(QStringLiteral("VerInfo")));
    announceUrl = reply.value(QStringLiteral("VerURL"));
}

QStringList imagesListNames(const QStringList &lines)
{
    static const QString key = QStringLiteral("IMAGESLIST=");
    // The search runs from the last line back, so when IMAGESLIST appears more than once, the last
    // one wins.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString &line = lines[i];
        if (!line.startsWith(key))
            continue;
        QStringList names = line.mid(key.size()).split(u'/');
        if (names.constLast().isEmpty())
            names.removeLast(); // a "/" at the end (or no value) gives no name
        return names;
    }
    return {};
}

bool isSafeImageName(const QString &name, const QString &projectFileName)
{
    // The leading-dot test refuses ".", ".." and hidden names.
    if (name.isEmpty() || name.startsWith(u'.') || name.toUtf8().size() > 255)
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Control characters and path or drive separators are refused so that a name stays a plain
        // name in the project's folder; the project file's own name is refused last, so a download
        // cannot replace it.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || c == u'/' || c == u'\\' || c == u':')
            return false;
    }
    static const QRegularExpression imageExtension(
        QStringLiteral("\\.(wbmp|gif|jpe?g|bmp|png)$"), QRegularExpression::CaseInsensitiveOption);
    if (!imageExtension.match(name).hasMatch())
        return false;
    return name.compare(projectFileName, Qt::CaseInsensitive) != 0;
}

QStringList siteReplyLines(const QString &text, bool *isSite)
{
    if (isSite)
        *isSite = false;
    // Only text beginning with DATABASE= is parsed; any other text, a site without nodes or text
    // that fails to parse gives all its lines, with isSite false.
    if (!text.startsWith(QLatin1String("DATABASE=")))
        return splitLines(text);
    try {
        LoadedSite site = parseSiteText(text);
        if (site.nodes.empty())
            return splitLines(text);
        if (isSite)
            *isSite = true;
        // For a site, only the lines after it are returned, so no line of the site itself is read
        // as a reply key.
        return std::move(site.extraLines);
    } catch (const SiteTextError &) {
        return splitLines(text);
    }
}

QStringList siteReplyLines(const QByteArray &body, bool *isSite)
{
    return siteReplyLines(decodeText(body), isSite);
}

bool isSiteText(const QByteArray &body)
{
    bool isSite = false;
    siteReplyLines(body, &isSite);
    return isSite;
}
