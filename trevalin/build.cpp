/*
 * Turns site text into written output. It parses the text, derives deck options from the header,
 * and opens the header's data source when a node is bound to a table; buildDecks then lays out the
 * decks and passes each one to a callback. The WML build writes each deck to the folder as it
 * arrives. The preview build gathers the decks into cards, writes one HTML page, then copies
 * template files beside it. Each build returns an empty string on any failure, and a build's files
 * count only once FolderWriter::finish succeeds.
 */
#include "build.h"

#include "imagename.h"
#include "odbcsource.h"
#include "outfiles.h"
#include "preview.h"
#include "sqlselect.h"
#include "wml.h"

#include <QFile>
#include <QFileInfo>

namespace trevalin {

namespace {

std::optional<LoadedSite> parse(const QString &siteText)
{
    // Text that fails to parse, or has no nodes, counts as no site; mainName relies on this when
    // it reads the root node's title.
    try {
        LoadedSite site = parseSiteText(siteText);
        if (site.nodes.empty())
            return std::nullopt;
        return site;
    } catch (...) {
        return std::nullopt;
    }
}

DeckOptions optionsFor(const LoadedSite &site, bool imagesToWbmp)
{
    DeckOptions o;
    o.imagesToWbmp = imagesToWbmp;
    // An unknown navigation value loses nothing: "Links".
    o.navigation
        = site.header.navigationIndex >= 0 && site.header.navigationIndex <= 2 ? site.header.navigationIndex : 0;
    o.encoding = site.header.encodingIndex >= 0 && site.header.encodingIndex <= 5 ? site.header.encodingIndex : 0;
    // The page-size text and the clamped encoding together give the byte limit of a deck.
    o.maxSize = maxDeckSize(site.header.maxPageSize, o.encoding);
    return o;
}

// A name without its extension (the last "." and what follows), as a safe
// file name; the root's title, then "index", when nothing is left.
QString mainName(const QString &given, const LoadedSite &site, bool dropExtension)
{
    QString name = given.trimmed();
    // Only the name part counts: folders in it are not ours to follow.
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    if (dropExtension) {
        const qsizetype dot = name.lastIndexOf(u'.');
        // The check is dot > 0, so a leading dot is kept: ".wml" stays ".wml", while "page.x.html"
        // becomes "page.x".
        if (dot > 0)
            name.truncate(dot);
    }
    QString safe = safeFileName(name, true, 64);
    if (safe.isEmpty())
        safe = safeFileName(site.nodes.front().data->title, false, 40);
    return safe.isEmpty() ? QStringLiteral("index") : safe;
}

} // namespace

OdbcRows::OdbcRows(std::unique_ptr<DataSource> s) : source(std::move(s)) { }

OdbcRows::~OdbcRows() = default;

std::optional<Rows> OdbcRows::rows(const NodeRecord &node, const PlaceholderLookup &placeholder)
{
    if (!source)
        return std::nullopt;
    // The node's typed table name is matched against the source's tables; an unknown table gives
    // no rows, and the page is then laid out without them.
    const std::optional<std::string> table = source->findTable(node.table.trimmed().toStdString());
    if (!table)
        return std::nullopt;
    const std::vector<std::string> *fields = source->fields(*table);
    SelectRequest r;
    r.table = QString::fromStdString(*table);
    if (fields)
        for (const std::string &f : *fields)
            r.fields.push_back(QString::fromStdString(f));
    r.where = node.where;
    r.order = node.order;
    r.idField = node.idField;
    r.placeholder = placeholder;
    // The quoting function captures this, so it is only valid while this OdbcRows lives; here it
    // is used within prepareSelect.
    r.quote = [this](const QString &name) { return source->quoteIdentifier(name.toStdString()); };
    const std::optional<PreparedSelect> s = prepareSelect(r);
    if (!s)
        return std::nullopt;
    // The SQL text and its parameters are passed separately to the source.
    const std::optional<RowSet> set = source->select(s->sql, s->parameters);
    if (!set)
        return std::nullopt;
    Rows rows;
    for (const std::string &c : set->columns)
        rows.columns << QString::fromStdString(c);
    rows.values.reserve(set->rows.size());
    for (const std::vector<std::string> &row : set->rows) {
        QStringList values;
        values.reserve(qsizetype(row.size()));
        for (const std::string &v : row)
            values << QString::fromStdString(v);
        rows.values.push_back(std::move(values));
    }
    return rows;
}

std::unique_ptr<RowSource> siteRows(const LoadedSite &site)
{
    bool bound = false;
    for (const LoadedSite::Node &n : site.nodes)
        bound = bound || !n.data->table.trimmed().isEmpty();
    if (!bound || site.header.dbName.isEmpty())
        return nullptr;
    std::unique_ptr<DataSource> source = DataSource::openSource(
        site.header.dbName.toStdString(), site.header.dbUser.toStdString(), site.header.dbPassword.toStdString());
    if (!source)
        return nullptr;
    return std::make_unique<OdbcRows>(std::move(source));
}

QString buildWmlSite(const QString &siteText, const QString &folderGiven, const QString &mainPage)
{
    const QString folder = outputFolder(folderGiven);
    if (folder.isEmpty())
        return {};
    const std::optional<LoadedSite> site = parse(siteText);
    if (!site)
        return {};
    // The WML build keeps the header's WBMP choice, while the preview passes false.
    DeckOptions options = optionsFor(*site, site->header.convertToWbmp);
    options.mainName = mainName(mainPage, *site, false);
    const std::unique_ptr<RowSource> rows = siteRows(*site);
    // Each deck is written as soon as it is complete.
    const WmlWriter wml(options.encoding);
    FolderWriter out(folder);
    if (!out.isOpen())
        return {};
    QString main;
    // The root is the first instance processed, so the first deck handed over is its first deck;
    // main therefore gets the root's claimed name. buildDecks returns -1 when any write is
    // refused.
    const int count = buildDecks(*site, options, rows.get(), [&](const Deck &d, const std::vector<Deck> &all) {
        if (main.isEmpty())
            main = d.name;
        const QString file = WmlWriter::fileName(d.name);
        return out.write(file, wml.deck(d, all));
    });
    // finish is called only when at least one deck was built.
    return count > 0 && out.finish() ? main : QString();
}

QString buildPreviewSite(
    const QString &siteText, const QString &folderGiven, const QString &pageName, const QString &templatesFolder)
{
    const QString folder = outputFolder(folderGiven);
    if (folder.isEmpty())
        return {};
    const std::optional<LoadedSite> site = parse(siteText);
    if (!site)
        return {};
    // The preview shows the images the program converts for it: GIF mode.
    DeckOptions options = optionsFor(*site, false);
    options.preview = true;
    options.mainName = mainName(pageName, *site, true);
    const std::unique_ptr<RowSource> rows = siteRows(*site);
    QString cards, title;
    const int count = buildDecks(*site, options, rows.get(), [&](const Deck &d, const std::vector<Deck> &all) {
        // The title is taken from the root's deck, the first to arrive.
        if (cards.isEmpty())
            title = d.title;
        appendCard(cards, d, all);
        // Returning true means the preview never refuses a deck.
        return true;
    });
    if (count <= 0)
        return {};
    // mainName dropped the extension, so a page name such as "Home.htm" gives "Home.html".
    const QString file = options.mainName + QStringLiteral(".html");
    FolderWriter out(folder);
    if (!out.write(file, previewPageHtml(title, cards)))
        return {};

    // The templates beside the page, unless they are there already.
    const QString templates = outputFolder(templatesFolder);
    if (!templates.isEmpty() && QFileInfo(templates).canonicalFilePath() != QFileInfo(folder).canonicalFilePath()) {
        for (const char *t : PreviewTemplateFiles) {
            const QString name = QLatin1String(t);
            QFile source(templates + u'/' + name);
            // A template that is missing or cannot be read is skipped, but a failed write aborts
            // the whole preview.
            if (!QFileInfo(source.fileName()).isFile() || !source.open(QIODevice::ReadOnly))
                continue;
            if (!out.write(name, source.readAll()))
                return {};
        }
    }
    // On success, the returned value is the file name with ".html", not a full path.
    return out.finish() ? file : QString();
}

} // namespace trevalin
