// Coupon geometry: where the marks of a lottery coupon stand, in millimetres
// and in printer pixels. A point of the coupon is (a, b) in millimetres, a
// along its long side (185 mm) and b along its short side (82 mm), counted
// from the corner that lies at the print offsets. Box (column j, row r) has
// its corner at a = j x 3.76, b = r x 6.41; row 0 holds the bet size, rows
// 1..3 of each of the three bet blocks (19 mm apart) the numbers 1-30, 31-60
// and 61-80, row 4 column 31 the fixed mark, row 10 the draws and row 11 the
// stake factor.
#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>
#include <QtGlobal>

#include <vector>

inline constexpr double KrokKolumnyMm = 3.76;
inline constexpr double KrokWierszaMm = 6.41;
inline constexpr double DlugoscKuponuMm = 185;
inline constexpr double SzerokoscKuponuMm = 82;
inline constexpr double OdstepBlokowMm = 19;
inline constexpr int ZakladowNaKuponie = 3;

// The corner of a box on the coupon, in millimetres.
struct Kratka
{
    double a = 0;
    double b = 0;
    bool operator==(const Kratka &) const = default;
};

// The box of column j in row r.
Kratka kratkaWiersza(int kolumna, int wiersz);

// Rounding to the nearest whole number, halves to the even neighbour.
int zaokraglijDoParzystej(double x);
// Millimetres to pixels at `dpi` pixels per inch, and back; a resolution
// that is not positive gives 0 (a printer that reports none).
int mmNaPiksele(double mm, double dpi);
double pikseleNaMm(double piksele, double dpi);

// The mark of a box as a rectangle of printer pixels (right and bottom
// edges excluded), offsets in millimetres. Horizontal: 1.6 mm wide and
// 2.6 mm high, 0.2 mm inside the box's corner; vertical: the coupon turned
// a quarter turn clockwise, 82 mm wide, b running from its right edge.
// Every corner coordinate is turned into pixels on its own.
QRect prostokatZnaku(
    const Kratka &k, double przesuniecieX, double przesuniecieY, bool poziomo, double dpiX, double dpiY);

// The numbers of a bet line: n is in the bet when the line holds a blank,
// n in decimal and a blank. wybor[1..80] becomes 1 or 0.
void wyborZLinii(const QString &linia, quint8 *wybor);

// The boxes of one bet in the block whose rows begin `przesuniecieBloku` mm
// lower (0, 19 or 38), for wybor[1..80] non-zero.
void kratkiZakladu(const quint8 *wybor, double przesuniecieBloku, std::vector<Kratka> &kratki);

// Coupons for a list of bets: three bets to a coupon, rounded up.
int ileKuponow(qsizetype liczbaZakladow);

// What the main window tells the printing: its bet lines and the bet size,
// draws and stake factor at printing time.
struct ZakladyKuponow
{
    QStringList linie;
    int rozmiarZakladu = 0;
    int losowania = 0;
    int krotnosc = 0;
};

// The boxes of each coupon, one print job each: its up to three bets in
// blocks 0, 1, 2, then the bet size, the fixed mark, the draws and the stake
// factor marks.
std::vector<std::vector<Kratka>> kuponyDoDruku(const ZakladyKuponow &zaklady);

// The test coupon: every number in all three blocks, every bet size, draws
// and stake box and the fixed mark (273 marks, one job).
std::vector<Kratka> kratkiKuponuTestowego();

// The preview of the page with the coupon on it: a page of `strona` printer
// pixels drawn in a panel of `panel` screen pixels, 10 pixels from its edge
// along the tighter side and centred along the other, the coupon at the
// offsets from the page's corner, and the triangle that shows which edge of
// the coupon goes first (left when horizontal, top when vertical). When the
// page or the panel has no size, `skala` is 0 and the rectangles are empty.
struct UkladPodgladu
{
    double skala = 0; // printer pixels per preview pixel
    QRect strona;
    QRect kupon;
    QRect strzalka;
};
UkladPodgladu ulozPodglad(
    QSize strona, QSize panel, double dpiX, double dpiY, double przesuniecieX, double przesuniecieY, bool poziomo);

// Where the coupon printing, the simulation and the searches take the bets
// and the bet size from (the main window).
class ZrodloKuponow
{
public:
    virtual ~ZrodloKuponow() = default;
    virtual qsizetype liczbaZakladow() const = 0;
    virtual ZakladyKuponow zakladyKuponow() const = 0;
    // The bet size alone, without copying the list.
    virtual int rozmiarZakladu() const { return zakladyKuponow().rozmiarZakladu; }
};
