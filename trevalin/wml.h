// WML 1.1 text of decks and of their pieces, so that the layout can measure
// each piece in bytes of the written deck.
#pragma once

#include "deck.h"
#include "wmltext.h"

#include <functional>

namespace trevalin {

class WmlWriter
{
public:
    explicit WmlWriter(int encoding);
    const Encoder &encoder() const { return enc; }

    // Size in bytes of a piece once written.
    qsizetype bytes(QStringView text) const { return enc.encode(text).size(); }

    // The declaration and document type, encoded (with the byte order mark
    // where the encoding has one).
    const QByteArray &prolog() const { return prologBytes; }
    static QString cardStart(const QString &title);
    static QString cardEnd();

    // One block: a paragraph with its format. deckName gives the file name
    // (without extension) of a deck index.
    static QString block(const Block &b, const std::function<QString(int)> &deckName);
    static void appendBlock(QString &out, const Block &b, const std::function<QString(int)> &deckName);
    // The text of a block's content alone (what the layout may split).
    static QString content(QStringView text);
    static void appendContent(QString &out, QStringView text);
    // bytes(content(text)), with scratch as room for the text before it is
    // encoded; counted straight from the text where the output is UTF-8.
    qsizetype contentBytes(QStringView text, QString &scratch) const;

    static QString partLinks(const QString &back, const QString &next);
    static QString menu(const std::vector<std::pair<QString, int>> &entries, int current);
    static QString rowLinks(const QString &back, const QString &next);

    // The navigation paragraphs of a deck.
    static QString navigation(const Deck &d, const std::vector<Deck> &all);
    // The whole deck as written.
    QByteArray deck(const Deck &d, const std::vector<Deck> &all) const;

    static QString fileName(const QString &deckName) { return deckName + QLatin1String(".wml"); }

private:
    Encoder enc;
    QByteArray prologBytes;
};

} // namespace trevalin
