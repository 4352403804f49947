// Helpers of the toolkit's tests: site texts written as the program writes
// them, calls through the shared library, and the written decks read back
// and checked with the outside tools (xmllint against the WML 1.1 document
// type, libwbxml's xml2wbxml).
#pragma once

#include "../../sitecore/tests/qstring_print.h"
#include "trevalin.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace test {

// One node group of a site text.
struct Node
{
    int level = 0;
    int type = 0; // 0 page, 1 paragraph, 2 link, 3 image
    QString title;
    QString text; // lines end "\n"
    QString table, where, order, id, dbrows;
    bool hidden = false;
    int fst = 0, alg = 0, fsi = 0;

    Node &bind(const QString &t, const QString &w = {}, const QString &o = {}, const QString &key = {},
        const QString &rows = QStringLiteral("10"))
    {
        table = t;
        where = w;
        order = o;
        id = key;
        dbrows = rows;
        return *this;
    }
    Node &hide()
    {
        hidden = true;
        return *this;
    }
    Node &format(int style, int align, int size)
    {
        fst = style;
        alg = align;
        fsi = size;
        return *this;
    }
};

inline Node makeNode(int level, int type, const QString &title, const QString &text)
{
    Node n;
    n.level = level;
    n.type = type;
    n.title = title;
    n.text = text;
    return n;
}
inline Node Page(int level, const QString &title, const QString &text = {})
{
    return makeNode(level, 0, title, text);
}
inline Node Para(int level, const QString &text)
{
    return makeNode(level, 1, {}, text);
}
inline Node Link(int level, const QString &title, const QString &address)
{
    return makeNode(level, 2, title, address);
}
inline Node internalLink(int level, const QString &title, int target)
{
    return makeNode(level, 2, title, QStringLiteral("NODE:%1").arg(target));
}
inline Node Image(int level, const QString &path, const QString &alt)
{
    return makeNode(level, 3, path, alt);
}

struct Header
{
    QString database, user, password;
    QString maxPageSize = QStringLiteral("1397");
    int cutType = 2; // 2 "Links", 1 "Select menu", 0 "Only first page"
    int encoding = 0;
    int flags = 1; // "Convert images to WBMP"
};

inline QString SiteText(const Header &h, const std::vector<Node> &nodes)
{
    QString s = QStringLiteral("DATABASE=%1,USERNAME=%2,PASSWORD=%3,MAXPAGESIZE=%4,CUTTYPE=%5,ENCODING=%6,FLAGS=%7\r\n")
                    .arg(h.database, h.user, h.password, h.maxPageSize)
                    .arg(h.cutType)
                    .arg(h.encoding)
                    .arg(h.flags);
    for (const Node &n : nodes) {
        s += QStringLiteral("#%1 %2\r\n").arg(n.level).arg(n.title);
        if (n.table.isEmpty())
            s += QStringLiteral("TABLE=");
        else
            s += QStringLiteral("TABLE=%1/WHERE=%2/ORDER=%3/ID=%4/DBROWS=%5")
                     .arg(n.table, n.where, n.order, n.id, n.dbrows);
        s += QStringLiteral("/HID=%1/TYPE=%2/FST=%3/ALG=%4/FSI=%5\r\n")
                 .arg(n.hidden ? 1 : 0)
                 .arg(n.type)
                 .arg(n.fst)
                 .arg(n.alg)
                 .arg(n.fsi);
        if (n.text.isEmpty()) {
            s += QStringLiteral("0\r\n");
        } else {
            const QStringList lines = n.text.split(u'\n');
            s += QString::number(lines.size()) + QStringLiteral("\r\n");
            for (const QString &l : lines)
                s += l + QStringLiteral("\r\n");
        }
    }
    return s;
}

// A toolkit handle for one test.
class Toolkit
{
public:
    Toolkit() : h(WapInit()) { }
    ~Toolkit() { WapFree(h); }
    Toolkit(const Toolkit &) = delete;
    Toolkit &operator=(const Toolkit &) = delete;

    QString buildWml(const QString &site, const QString &folder, const QString &mainPage) const
    {
        return QString::fromUtf8(WapBuildWml(h, site.toUtf8().constData(), withSlash(folder).constData(),
            mainPage.toUtf8().constData(), "/nonexistent/Templates/"));
    }
    QString preview(const QString &site, const QString &folder, const QString &pageName, const QString &templates) const
    {
        return QString::fromUtf8(WapEmulator(h, site.toUtf8().constData(), withSlash(folder).constData(),
            pageName.toUtf8().constData(), templates.toUtf8().constData()));
    }
    int32_t handle() const { return h; }

private:
    // Folders are handed over as the program hands them: with a trailing "/".
    static QByteArray withSlash(const QString &folder) { return (folder.isEmpty() ? folder : folder + u'/').toUtf8(); }
    int32_t h;
};

struct ToolRun
{
    int code = -1;
    QByteArray out, err;
};

inline ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A deck read back: what a phone would show and where it leads.
struct Deck
{
    QString file;
    QByteArray bytes; // as written
    QString utf8; // the document in UTF-8, as xmllint re-encodes it
    QString title;
    QStringList paragraphs; // text of each <p>, "<br/>" as "\n"
    std::vector<std::pair<QString, QString>> links; // (href, text)
    std::vector<std::pair<QString, QString>> images; // (src, alt)
    QStringList options; // onpick of each menu option
    QStringList elements; // every element name, in order
};

inline QString dataPath(const char *name)
{
    return QStringLiteral(TREVALIN_TEST_DATA) + QLatin1String(name);
}

// Checks one written deck with the outside tools and reads it back.
// Failures are reported to the running test.
inline Deck checkDeck(const QString &path)
{
    Deck d;
    d.file = QFileInfo(path).fileName();
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    d.bytes = f.readAll();

    const ToolRun valid = runTool(QStringLiteral("xmllint"),
        {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--dtdvalid"), dataPath("wml11.dtd"),
            path});
    EXPECT_EQ(valid.code, 0) << d.file.toStdString() << ": " << valid.err.toStdString();
    const ToolRun utf8 = runTool(QStringLiteral("xmllint"),
        {QStringLiteral("--nonet"), QStringLiteral("--encode"), QStringLiteral("UTF-8"), path});
    EXPECT_EQ(utf8.code, 0) << utf8.err.toStdString();
    d.utf8 = QString::fromUtf8(utf8.out);

    // libwbxml reads through expat, which knows UTF-8, UTF-16, ISO-8859-1 and
    // US-ASCII; decks in the other encodings are compiled from the same
    // document re-encoded to UTF-8. Without a string table ("-n"): building
    // one takes xml2wbxml time that grows with the square of a deck's size.
    QString compiled = path;
    QTemporaryDir scratch;
    if (d.bytes.startsWith("\xFE\xFF") || d.bytes.contains("encoding=\"ISO-8859-2\"")) {
        compiled = scratch.filePath(QStringLiteral("utf8.wml"));
        QFile u(compiled);
        EXPECT_TRUE(u.open(QIODevice::WriteOnly));
        u.write(utf8.out);
    }
    const ToolRun wbxml = runTool(QStringLiteral("xml2wbxml"),
        {QStringLiteral("-n"), QStringLiteral("-o"), scratch.filePath(QStringLiteral("deck.wbxml")), compiled});
    EXPECT_EQ(wbxml.code, 0) << d.file.toStdString() << ": " << wbxml.out.toStdString() << wbxml.err.toStdString();

    QXmlStreamReader x(utf8.out);
    QString *paragraph = nullptr;
    QString *linkText = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString name = x.name().toString();
            d.elements << name;
            const auto attr = [&](const char *a) { return x.attributes().value(QLatin1String(a)).toString(); };
            if (name == u"card") {
                d.title = attr("title");
            } else if (name == u"p") {
                d.paragraphs << QString();
                paragraph = &d.paragraphs.last();
            } else if (name == u"a") {
                d.links.emplace_back(attr("href"), QString());
                linkText = &d.links.back().second;
            } else if (name == u"img") {
                d.images.emplace_back(attr("src"), attr("alt"));
            } else if (name == u"option") {
                d.options << attr("onpick");
            } else if (name == u"br" && paragraph) {
                *paragraph += u'\n';
                if (linkText)
                    *linkText += u'\n';
            }
        } else if (x.isEndElement()) {
            if (x.name() == u"p")
                paragraph = nullptr;
            if (x.name() == u"a")
                linkText = nullptr;
        } else if (x.isCharacters()) {
            if (paragraph)
                *paragraph += x.text();
            if (linkText)
                *linkText += x.text();
        }
    }
    EXPECT_FALSE(x.hasError()) << d.file.toStdString() << ": " << x.errorString().toStdString();
    return d;
}

// Every file in a folder, by name.
inline QStringList Files(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Checks and reads every deck of a folder, by file name.
inline std::map<QString, Deck> checkDecks(const QString &folder)
{
    std::map<QString, Deck> decks;
    for (const QString &f : QDir(folder).entryList({QStringLiteral("*.wml")}, QDir::Files))
        decks.emplace(f, checkDeck(QDir(folder).filePath(f)));
    return decks;
}

// Text as the phone shows it: WML's "$$" is one "$".
inline QString Shown(QString text)
{
    return text.replace(QLatin1String("$$"), QLatin1String("$"));
}

// The decks of a chain in order: from first, following the link whose text is
// linkText ("Next" of a split page, "Next rows" of a listing).
inline std::vector<const Deck *> followChain(
    const std::map<QString, Deck> &decks, const QString &first, const QString &linkText)
{
    std::vector<const Deck *> chain;
    QString name = first;
    while (!name.isEmpty() && chain.size() <= decks.size()) {
        const Deck &d = decks.at(name);
        chain.push_back(&d);
        name.clear();
        for (const auto &[href, text] : d.links)
            if (text == linkText)
                name = href;
    }
    return chain;
}

} // namespace test
