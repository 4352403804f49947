// From a site to its decks: one deck per page (more where a page is split by
// size or lists the rows of a table), each a list of blocks with the
// navigation between the parts. The WML and the HTML preview are both
// written from these decks.
#pragma once

#include "sitetext.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace trevalin {

struct Format
{
    int style = 0; // bits: 1 bold, 2 italic, 4 underline
    int size = 0; // 0 normal, 1 big, 2 small
    int align = 0; // 0 none, 1 left, 2 center, 3 right
};

struct Block
{
    enum Kind { Text, Link, Image };
    Kind kind = Text;
    Format format;
    QString text; // Text: the text (lines end "\n"); Link: its title; Image: its alternative text
    int target = -1; // Link: the deck of an internal target
    QString url; // Link: an external address; with no target and no address the title is plain text
    QString image; // Image: the converted file's name; empty: the alternative text stands in
};

struct Deck
{
    QString name; // file name without extension
    QString title;
    std::vector<Block> blocks;
    // Each block as written into the WML deck (the layout measured them so).
    std::vector<QByteArray> written;
    // "Links" between the parts of a split page.
    int back = -1;
    int next = -1;
    // "Select menu": the parts listed, as (deck, part number), and this
    // deck's part number.
    std::vector<std::pair<int, int>> menu;
    int part = 1;
    // The rows of a page bound to a table, a number of rows to a deck.
    int rowsBack = -1;
    int rowsNext = -1;
};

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
    virtual std::optional<Rows> rows(const TNData &node, const PlaceholderLookup &placeholder) = 0;
};

struct DeckOptions
{
    QString mainName; // the root page's deck name, already a safe file name
    bool imagesToWbmp = true; // image names as the conversion writes them: WBMP or GIF mode
    qsizetype maxSize = 1397; // bytes of a written deck
    int navigation = 0; // 0 "Links", 1 "Select menu", 2 "Only first page"
    int encoding = 0; // the WML settings' encoding index
};

// The maximum deck size for the settings' text and encoding index: the
// default for a text that is not a positive number, and not below the
// smallest size the encoding allows (pagesize.h).
qsizetype MaxDeckSize(const QString &text, int encoding);
// The rows per deck a bound node's text asks for; 10 for a text that is not
// a positive number.
int RowsPerDeck(const QString &text);

// All decks of a site; the first is the root page's. rows may be null (no
// data source): bound pages are then written without rows.
std::vector<Deck> BuildDecks(const LoadedSite &site, const DeckOptions &options, RowSource *rows);

// The same, each deck handed to sink as soon as it is complete (the root
// page's first), with the list of all decks so far for the names of those
// it leads to; its content is let go afterwards. A sink that returns false
// stops the build. Returns the number of decks, -1 when stopped or empty.
using DeckSink = std::function<bool(const Deck &deck, const std::vector<Deck> &all)>;
int BuildDecks(const LoadedSite &site, const DeckOptions &options, RowSource *rows, const DeckSink &sink);

} // namespace trevalin
