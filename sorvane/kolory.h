// Colours as the stored settings hold them and the colour box of the legend
// dialog: a colour is a 32-bit value 0x00BBGGRR (red in the lowest byte),
// and the box offers the 16 standard colours by their Polish names.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QString>
#include <QtGlobal>

// Stored colour value -> QColor (the top byte is ignored).
QColor kolorZWartosci(qint32 wartosc);
// QColor -> stored colour value (top byte 0).
qint32 wartoscZKoloru(const QColor &kolor);

struct KolorStandardowy
{
    const char16_t *nazwa;
    qint32 wartosc;
};
// The 16 standard colours in the order of the box.
inline constexpr KolorStandardowy KoloryStandardowe[16] = {
    {u"czarny", 0x000000},
    {u"bordowy", 0x000080},
    {u"zielony", 0x008000},
    {u"oliwkowy", 0x008080},
    {u"granatowy", 0x800000},
    {u"purpurowy", 0x800080},
    {u"turkusowy", 0x808000},
    {u"szary", 0x808080},
    {u"srebrny", 0xC0C0C0},
    {u"czerwony", 0x0000FF},
    {u"seledynowy", 0x00FF00},
    {u"żółty", 0x00FFFF},
    {u"niebieski", 0xFF0000},
    {u"różowy", 0xFF00FF},
    {u"morski", 0xFFFF00},
    {u"biały", 0xFFFFFF},
};
// Index of the value among the standard colours, -1 when it is none of them.
int indeksKoloru(qint32 wartosc);

// Drop-down list of the 16 standard colours, each shown as a swatch and its
// name. kolor() is the colour of the current item. ustawKolor() with one of
// the 16 colours selects it and emits zmiana(); any other colour changes
// nothing. The user's choice of an item emits zmiana() too.
class KolorCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit KolorCombo(QWidget *parent = nullptr);
    qint32 kolor() const;
    void ustawKolor(qint32 wartosc);

signals:
    void zmiana();
};
