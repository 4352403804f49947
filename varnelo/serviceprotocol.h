// The protocol of the Pindrel publishing service, without windows: the
// addresses and bodies of its requests, the reading of its replies, the
// remembered login and the announcement of a newer program version, and the
// checks that a retrieved site and its image names must pass.
#pragma once

#include "settingsfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The program version the service is told about; a reply naming another one
// arms the announcement.
inline const char kProgramVersion[] = "2.0";

// Site name (the request key "domain"), user name and password.
struct ServiceLogin
{
    QString site;
    QString username;
    QString password;
};

// Text goes to the service as bytes of the user's Windows code page
// (ansiCodePage()), as every client before this one sent it and as the
// service keeps accounts and sites. A character that code page lacks cannot
// arrive whole: each command checks its texts before it sends anything
// (unsendableLogin, the site's own check), so "?" never goes out in its
// place.
QByteArray wireBytes(const QString &text);

// The form-URL encoding of the wire bytes of a text: a blank becomes "+",
// digits and the letters A-Z, a-z stay, every other byte becomes "%" and two
// upper-case hexadecimal digits ("ż" in Windows-1250: %BF).
QString urlEncode(const QString &text);
QByteArray urlEncodeBytes(const QByteArray &bytes);

// The message for a character that codePage lacks, held by holder ("the
// user name", "the node \"News\""); an empty character is not shown (a
// password's).
QString unsendableCharacterMessage(const QString &character, const QString &holder, int codePage);
// The message for the first character of the site name, user name or
// password that codePage lacks; empty when the whole login can be sent.
QString unsendableLogin(const ServiceLogin &login, int codePage);

// A site name typed as an address of the service keeps what follows its
// first ".com/" (at most 100 characters); any other name stays as typed.
QString trimSiteName(const QString &siteName);

// The site name offered for publishing a project: the file name without
// folder, cut before its first ".wme" (exact case); empty without a file.
QString defaultSiteName(const QString &projectFile);

// The request addresses; base is the service's base address. The login,
// site and names are encoded in every query; the image download carries the
// first three bytes of the site name, the site name and the image name (all
// in the wire's code page) as path segments, percent-encoded.
QString loginCheckAddress(const QString &base, const ServiceLogin &login);
QString publishAddress(const QString &base);
QString uploadAddress(const QString &base, const QString &imageName, const ServiceLogin &login);
QString siteDownloadAddress(const QString &base, const ServiceLogin &login);
// Empty for a site name of fewer than three characters, or a site or image
// name the code page cannot write: its images have no address.
QString imageDownloadAddress(const QString &base, const QString &site, const QString &imageName);
QString signUpAddress(const QString &base);

// The body of the publish post: the four fields file, domain, username and
// password, encoded.
QByteArray publishBody(const QString &siteText, const ServiceLogin &login);

// The image upload: a form-data body with the file and a text field.
QByteArray uploadContentType();
QByteArray formFieldPart(const QByteArray &name, const QByteArray &value);
QByteArray uploadBody(const QString &imageName, const QByteArray &file);

// A reply of the service as lines of "key=value": a key is looked up without
// regard to letter case, the first line bearing it counts, a missing key
// reads as the empty text. The body is read as a project file is: UTF-8, or
// the user's Windows code page when it is not valid UTF-8; lines end at CR,
// LF or CR LF.
class ServiceReply
{
public:
    explicit ServiceReply(const QByteArray &body);
    // A reply already cut into lines (those after a site text).
    explicit ServiceReply(const QStringList &lines) : m_lines(lines) { }
    QString value(const QString &key) const { return settingsValue(m_lines, key); }
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// A text of the service as the program shows it: at most ShownTextLimit
// characters; a longer one is cut there and ends with "…", so no reply can
// make a message box or the announcement too large to draw. A run of more
// than ShownWordLimit characters without a blank gets a zero-width space
// (U+200B) after every ShownWordLimit of them, where the line may wrap.
inline constexpr qsizetype ShownTextLimit = 300;
inline constexpr qsizetype ShownWordLimit = 60;
QString shownText(const QString &text);

// An address that may be opened in the browser: http or https (any letter
// case) with a host.
bool isWebAddress(const QString &address);

// What the program keeps of the service for the run: the proxy settings
// every request applies (read when a request starts), the login that last
// succeeded (in memory only, never written anywhere) and the announcement.
struct ServiceSession
{
    std::function<ProxySettings()> proxySettings;
    ServiceLogin savedLogin;
    // 0 nothing to announce, 2 an announcement is pending, 1 it was shown;
    // it never goes back to 0, so a run shows at most one announcement.
    int announceState = 0;
    QString announceText;
    QString announceUrl;

    // Arms the announcement from a reply whose Version is not empty and not
    // exactly the program's version, unless one was armed before in this run.
    // Its text is kept as shown (shownText).
    void noteVersion(const ServiceReply &reply);
};

// The names of the IMAGESLIST line of a downloaded site: the last line whose
// key is exactly "IMAGESLIST", its value cut at every "/" (two "/" in a row
// give an empty name, a "/" at the end none).
QStringList imagesListNames(const QStringList &lines);

// A name of the IMAGESLIST that may become a file in the project's folder: a
// plain file name (no folder part, no leading ".", no control characters)
// with an image extension, and not the name of the project file itself.
bool isSafeImageName(const QString &name, const QString &projectFileName);

// A downloaded reply that holds a site: its first line is a header line and
// at least one node group follows, and the whole text reads without error.
bool isSiteText(const QByteArray &body);

// The reply lines of a downloaded site: the lines after its last node group,
// where the service puts its keys (IMAGESLIST, Error, Version...). A line of
// a page's text that reads "Error=..." is the site's, not the service's.
// Without a site text, every line of the reply; *isSite tells which.
QStringList siteReplyLines(const QString &text, bool *isSite = nullptr);
QStringList siteReplyLines(const QByteArray &body, bool *isSite = nullptr);

// Limits of what the service may send: the site text and one image.
inline constexpr qint64 SiteReplyLimit = 32 * 1024 * 1024;
inline constexpr qint64 ImageReplyLimit = 8 * 1024 * 1024;
