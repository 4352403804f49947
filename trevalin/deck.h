// The deck a page becomes: its blocks of text, links and images with their
// format, and the navigation between the parts of a split page. The layout
// fills it; the WML and preview writers read it.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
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

} // namespace trevalin
