// The four display styles of the number panels of the field dialog, kept in
// the settings store under "Software\Sorva\Styl<i>\PKolor", "\FKolor" and
// "\FStyl" (colours as decimal 0x00BBGGRR values, "1" for a bold font).
#pragma once

#include <QString>
#include <QtGlobal>

struct StylPola
{
    qint32 PKolor = 0; // panel colour
    qint32 FKolor = 0; // font colour of the number
    bool FStyl = false; // bold

    friend bool operator==(const StylPola &, const StylPola &) = default;
};

// The defaults of the four styles.
extern const StylPola DomyslneStylePol[4];

// The four styles the panels are drawn with, part of the program's state
// (StanProgramu::stylePol): start-up loads them, the field dialog shows them,
// the legend dialog edits, stores and re-reads them. Index = style: 0 free
// not selected, 1 free selected, 2 locked not selected, 3 locked selected.
// All zero until loaded.
class StylePolLiczb
{
public:
    StylPola &operator[](int styl) { return m_style[styl]; }
    const StylPola &operator[](int styl) const { return m_style[styl]; }
    StylPola *begin() { return m_style; }
    StylPola *end() { return m_style + 4; }

    // Loading at start-up: every empty value gets its
    // default written, then all four styles are read; a colour value that is
    // not a signed 32-bit whole number, or a failing read, writes all twelve
    // defaults and takes them. A number outside 0 to 0xFFFFFF, which no panel
    // can show, and a value still empty (its default could not be written)
    // read as their own default; the other values stay as stored. Returns the
    // text of the first failed write (empty when every write succeeded); the
    // styles are usable either way.
    QString wczytaj();

    // Re-reading at the legend dialog's close: the four styles read again,
    // each value falling back as in the loading.
    // Returns the text of the first failed write (empty when none).
    QString odczytaj();

    // Stores all four styles; throws BladRejestru when a value cannot be stored.
    void zapisz() const;

private:
    StylPola m_style[4] = {};
};

// "Software\Sorva\Styl<i>\<nazwa>".
QString kluczStylu(int styl, const char *nazwa);
