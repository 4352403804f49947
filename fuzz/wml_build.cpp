// The WML build: every deck written for a site the reader takes is a
// well-formed WML 1.1 document in the encoding it declares: the XML
// declaration and the WML 1.1 document type, then one <wml> element of
// cards, holding only WML 1.1 elements where WML allows them, with every
// "$" of its text doubled.
#include "build.h"
#include "fuzz_support.h"
#include "sitetext.h"

#include <QDirIterator>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

// Problem requires this exact line in the decoded text, so any difference in spacing or quoting
// fails the check.
const QString DocType = QStringLiteral(
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">");

// The parents each WML 1.1 element may have (the document type's content
// models, as far as the decks use them; "" is the document itself).
const QHash<QString, QSet<QString>> &Parents()
{
    // The elements that take inline content; most text-level elements may appear inside any of
    // these.
    static const QSet<QString> inline_ {QStringLiteral("p"), QStringLiteral("b"), QStringLiteral("i"),
        QStringLiteral("u"), QStringLiteral("big"), QStringLiteral("small"), QStringLiteral("em"),
        QStringLiteral("strong"), QStringLiteral("td"), QStringLiteral("fieldset")};
    // `br` and `img` may also sit inside `a` and `anchor`, which the other inline elements may
    // not.
    static const QSet<QString> inAnchor = inline_ + QSet<QString> {QStringLiteral("a"), QStringLiteral("anchor")};
    // The empty QString stands for the document level, so `wml` is the only element allowed as the
    // root. Any name that is not a key here is refused by Problem.
    static const QHash<QString, QSet<QString>> parents {
        {QStringLiteral("wml"), {QString()}},
        {QStringLiteral("head"), {QStringLiteral("wml")}},
        {QStringLiteral("meta"), {QStringLiteral("head")}},
        {QStringLiteral("access"), {QStringLiteral("head")}},
        {QStringLiteral("template"), {QStringLiteral("wml")}},
        {QStringLiteral("card"), {QStringLiteral("wml")}},
        {QStringLiteral("onevent"), {QStringLiteral("card"), QStringLiteral("template"), QStringLiteral("option")}},
        {QStringLiteral("timer"), {QStringLiteral("card")}},
        {QStringLiteral("do"), inline_ + QSet<QString> {QStringLiteral("card"), QStringLiteral("template")}},
        {QStringLiteral("p"), {QStringLiteral("card")}},
        {QStringLiteral("br"), inAnchor},
        {QStringLiteral("img"), inAnchor},
        {QStringLiteral("a"), inline_},
        {QStringLiteral("anchor"), inline_},
        {QStringLiteral("b"), inline_},
        {QStringLiteral("i"), inline_},
        {QStringLiteral("u"), inline_},
        {QStringLiteral("big"), inline_},
        {QStringLiteral("small"), inline_},
        {QStringLiteral("em"), inline_},
        {QStringLiteral("strong"), inline_},
        {QStringLiteral("table"), inline_},
        {QStringLiteral("tr"), {QStringLiteral("table")}},
        {QStringLiteral("td"), {QStringLiteral("tr")}},
        {QStringLiteral("select"), inline_},
        {QStringLiteral("optgroup"), {QStringLiteral("select"), QStringLiteral("optgroup")}},
        {QStringLiteral("option"), {QStringLiteral("select"), QStringLiteral("optgroup")}},
        {QStringLiteral("input"), inline_},
        {QStringLiteral("fieldset"), inline_},
        {QStringLiteral("go"), {QStringLiteral("do"), QStringLiteral("onevent"), QStringLiteral("anchor")}},
        {QStringLiteral("prev"), {QStringLiteral("do"), QStringLiteral("onevent"), QStringLiteral("anchor")}},
        {QStringLiteral("refresh"), {QStringLiteral("do"), QStringLiteral("onevent"), QStringLiteral("anchor")}},
        {QStringLiteral("noop"), {QStringLiteral("do"), QStringLiteral("onevent")}},
        {QStringLiteral("postfield"), {QStringLiteral("go")}},
        {QStringLiteral("setvar"), {QStringLiteral("go"), QStringLiteral("prev"), QStringLiteral("refresh")}},
    };
    // The function-local statics are built once, on the first call, and are returned by reference,
    // so each lookup reuses the same table.
    return parents;
}

// Every run of "$" doubled: a single one would start a WML variable.
bool dollarsDoubled(QStringView text)
{
    // `run` counts consecutive "$" and is tested at each other character and at the end. For
    // example, "a$$b" has a run of 2 at "b" and passes, "$$$" ends with a run of 3 and fails, and
    // "" passes.
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c == u'$') {
            ++run;
            continue;
        }
        if (run % 2)
            return false;
        run = 0;
    }
    return run % 2 == 0;
}

// The deck's text by the encoding it declares; a problem, or empty.
QString Decode(const QByteArray &bytes, QString &text)
{
    // A deck that starts with the big-endian byte-order mark is read as two bytes per unit, high
    // byte first, from index 2. An odd size is refused first, so `bytes[i + 1]` stays in range.
    if (bytes.startsWith("\xFE\xFF")) {
        if (bytes.size() % 2)
            return QStringLiteral("odd number of bytes in UCS-2");
        text.clear();
        for (qsizetype i = 2; i < bytes.size(); i += 2) {
            const char16_t unit = char16_t(uchar(bytes[i]) << 8 | uchar(bytes[i + 1]));
            // UCS-2 has no surrogate pairs, so a surrogate unit alone makes the deck wrong.
            if (QChar::isSurrogate(unit))
                return QStringLiteral("a UTF-16 surrogate in UCS-2");
            text += QChar(unit);
        }
    } else {
        // Any other deck is first read as Latin-1. Each byte becomes one character, so the
        // declaration can be found before its encoding is known.
        text = QString::fromLatin1(bytes);
    }
    // `end` is the first "?>" in the text, taken as the end of the declaration; the declaration is
    // everything before it.
    const qsizetype end = text.indexOf(QLatin1String("?>"));
    if (!text.startsWith(QLatin1String("<?xml version=\"1.0\"")) || end < 0)
        return QStringLiteral("no XML declaration");
    const QString declaration = text.left(end);
    if (bytes.startsWith("\xFE\xFF")) {
        if (!declaration.contains(QLatin1String("encoding=\"ISO-10646-UCS-2\"")))
            return QStringLiteral("UCS-2 not declared");
    } else if (declaration.contains(QLatin1String("encoding=\"US-ASCII\""))) {
        // A deck declared US-ASCII must have every byte below 0x80.
        for (const char c : bytes)
            if (uchar(c) >= 0x80)
                return QStringLiteral("a byte beyond ASCII");
    } else if (declaration.contains(QLatin1String("encoding=\"ISO-8859-"))) {
        // One byte a character: the markup reads the same as Latin-1.
    } else if (!declaration.contains(QLatin1String("encoding=")) || declaration.contains(QLatin1String("\"UTF-8\""))) {
        // When no encoding is declared, or UTF-8 is, the bytes are decoded again as UTF-8,
        // replacing the Latin-1 reading.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError())
            return QStringLiteral("not UTF-8");
    } else {
        // Any other declared encoding is reported together with the declaration.
        return QStringLiteral("an unknown encoding: ") + declaration;
    }
    // The text is decoded now: the reader is not to decode it again.
    text.replace(0, end, QStringLiteral("<?xml version=\"1.0\""));
    // On success `text` holds the decoded deck.
    return {};
}

QString Problem(const QByteArray &bytes)
{
    QString text;
    const QString decoding = Decode(bytes, text);
    if (!decoding.isEmpty())
        return decoding;
    if (!text.contains(DocType))
        return QStringLiteral("no WML 1.1 document type");
    QXmlStreamReader xml(text);
    // `open` is the stack of elements now open. Its last name is the parent of the next element,
    // and an empty stack means the document level.
    QStringList open;
    int roots = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = xml.name().toString();
            const auto parents = Parents().constFind(name);
            if (parents == Parents().constEnd())
                return QStringLiteral("no WML 1.1 element: ") + name;
            const QString parent = open.isEmpty() ? QString() : open.last();
            if (!parents->contains(parent))
                return QStringLiteral("<%1> inside <%2>").arg(name, parent);
            // The parent check already limits document-level elements to `wml`, so counting them
            // finds a deck with several `wml` roots.
            roots += open.isEmpty();
            // Attribute values are checked as the reader delivers them, after character references
            // are resolved.
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (!dollarsDoubled(a.value()))
                    return QStringLiteral("a single $ in an attribute");
            open << name;
            break;
        }
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Text that is only whitespace may appear anywhere. Any other text must be inside an
            // element and have every "$" doubled.
            if (!xml.isWhitespace() && (open.isEmpty() || !dollarsDoubled(xml.text())))
                return QStringLiteral("text outside the cards or a single $");
            break;
        // The document type's root name must be `wml`; the full line was already matched before
        // the walk.
        case QXmlStreamReader::DTD:
            if (xml.dtdName() != QLatin1String("wml"))
                return QStringLiteral("document type of another root");
            break;
        default:
            break;
        }
    }
    // The loop also stops at an XML error. A WML problem found earlier is therefore reported
    // first, and well-formedness is tested only after the walk.
    if (xml.hasError())
        return QStringLiteral("not well-formed: ") + xml.errorString();
    if (roots != 1)
        return QStringLiteral("not one root element");
    return {};
}

} // namespace

// A site text the reader refuses, or the writer cannot write, is skipped. The build is given the
// rewritten text, not the raw input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LoadedSite site;
    QString text;
    try {
        site = parseSiteText(QString::fromUtf8(fuzz::Bytes(data, size)));
        // No data source is opened: the rows of a bound page are none.
        site.header.dbName.clear();
        // The text is written from the site after the database name is cleared, so the build sees
        // a site without a data source.
        text = composeSiteText(site.header, site.order());
    } catch (const SiteTextError &) {
        return 0;
    }
    const QString folder = fuzz::scratchPath(QStringLiteral("decks"));
    // The folder is emptied and recreated for each input, so decks from earlier inputs are neither
    // checked nor counted.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // `main` names the main deck without its extension; an empty name skips the two checks after
    // the loop.
    const QString main = trevalin::buildWmlSite(text, folder, QStringLiteral("index"));
    // Only files named "*.wml" directly in the folder are taken; subfolders are not searched.
    QDirIterator decks(folder, {QStringLiteral("*.wml")}, QDir::Files);
    int count = 0;
    while (decks.hasNext()) {
        const QString path = decks.next();
        ++count;
        const QByteArray bytes = fuzz::readFile(path);
        const QString problem = Problem(bytes);
        // The failure message carries the problem, the file name and the first 4000 bytes read as
        // Latin-1.
        fuzz::Check(problem.isEmpty(), "a deck is no well-formed WML 1.1",
            problem + u'\n' + QFileInfo(path).fileName() + u'\n' + QString::fromLatin1(bytes.left(4000)));
    }
    // A named main deck must exist as `folder/main.wml`.
    fuzz::Check(main.isEmpty() || QFileInfo::exists(folder + u'/' + main + QStringLiteral(".wml")),
        "the main deck named is not written", main);
    fuzz::Check(main.isEmpty() || count > 0, "a build said done wrote no deck");
    return 0;
}
