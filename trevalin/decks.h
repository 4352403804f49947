// From a site to its decks: one deck per page (more where a page is split by
// size or lists the rows of a table), each a list of blocks with the
// navigation between the parts. The WML and the HTML preview are both
// written from these decks.
#pragma once

#include "deck.h"
#include "sitetext.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace trevalin {

// The rows of one bound node's table: column names and one list of values
// per row.
struct Rows
{
    QStringList columns;
    std::vector<QStringList> values;
};

using PlaceholderLookup = std::function<std::optional<QString>(const QString &name)>;

// Where bound nodes get their rows.
class RowSource
{
public:
    virtual ~RowSource() = default;
    // The rows of node's table with its WHERE and ORDER, the placeholders in
    // them taken from the rows the node is shown in; nullopt when they cannot
    // be read.
    virtual std::optional<Rows> rows(const NodeRecord &node, const PlaceholderLookup &placeholder) = 0;
};

struct DeckOptions
{
    QString mainName; // the root page's deck name, already a safe file name
    bool imagesToWbmp = true; // image names as the conversion writes them: WBMP or GIF mode
    // The HTML preview: its pictures share the folder with its templates
    // and are named by previewImageNamer.
    bool preview = false;
    qsizetype maxSize = 1397; // bytes of a written deck
    int navigation = 0; // 0 "Links", 1 "Select menu", 2 "Only first page"
    int encoding = 0; // the WML settings' encoding index
};

// The maximum deck size for the settings' text and encoding index: the
// default for a text that is not a positive number, and not below the
// smallest size the encoding allows (pagesize.h).
qsizetype maxDeckSize(const QString &text, int encoding);
// The rows per deck a bound node's text asks for; 10 for a text that is not
// a positive number.
int rowsPerDeck(const QString &text);

// All decks of a site; the first is the root page's. rows may be null (no
// data source): bound pages are then written without rows.
std::vector<Deck> buildDecks(const LoadedSite &site, const DeckOptions &options, RowSource *rows);

// The same, each deck handed to sink as soon as it is complete (the root
// page's first), with the list of all decks so far for the names of those
// it leads to; its content is let go afterwards. A sink that returns false
// stops the build. Returns the number of decks, -1 when stopped or empty.
using DeckSink = std::function<bool(const Deck &deck, const std::vector<Deck> &all)>;
int buildDecks(const LoadedSite &site, const DeckOptions &options, RowSource *rows, const DeckSink &sink);

} // namespace trevalin
