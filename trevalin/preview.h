// The HTML preview: every deck as one card of a single page inside a drawn
// phone; "preview_code.js" shows one card at a time and follows the links
// between them. Everything the page loads is in its own folder: the three
// template files and the converted images. The page is written in the XML
// form of HTML (void elements closed, attributes with values), so XML tools
// can check it.
#pragma once

#include "decks.h"

namespace trevalin {

// One deck as a card of the page; all gives the names of the decks it leads to.
void appendCard(QString &out, const Deck &deck, const std::vector<Deck> &all);
// The page around its cards, UTF-8. title names the site in the browser's
// title bar.
QByteArray previewPageHtml(const QString &title, const QString &cards);

// The element id of a deck's card.
inline QString cardId(const QString &deckName)
{
    return QStringLiteral("d-") + deckName;
}

} // namespace trevalin
