/*
 * Turns bet lines into the millimetre corners of the boxes to mark on lottery coupons, and those
 * corners into printer-pixel rectangles. kuponyDoDruku groups bets three to a coupon, fills one
 * block per bet through kratkiZakladu, then adds each coupon's fixed marks. ulozPodglad scales a
 * printer page into a preview panel and places the coupon and its direction triangle on it.
 */
#include "kupon.h"

#include "liczby_tekstu.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int Liczby = 80;
constexpr int KolumnNumerow = 30;

void dodajKratke(std::vector<Kratka> &kratki, int kolumna, int wiersz)
{
    kratki.push_back(kratkaWiersza(kolumna, wiersz));
}

// The marks that stand on every coupon after its bets.
void znakiStale(std::vector<Kratka> &kratki, int rozmiar, int losowania, int krotnosc)
{
    // Columns count from 0. Example: bet size 10 marks column 9 of row 0, and 2 draws mark column
    // 1 of row 10.
    dodajKratke(kratki, rozmiar - 1, 0);
    dodajKratke(kratki, 31, 4);
    dodajKratke(kratki, losowania - 1, 10);
    dodajKratke(kratki, krotnosc - 1, 11);
}

} // namespace

Kratka kratkaWiersza(int kolumna, int wiersz)
{
    // Example: column 2, row 3 gives (7.52, 19.23) mm.
    return {kolumna * KrokKolumnyMm, wiersz * KrokWierszaMm};
}

int zaokraglijDoParzystej(double x)
{
    // nearbyint rounds in the current rounding mode; in the default mode halves go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(x));
}

int mmNaPiksele(double mm, double dpi)
{
    // The test is written negated, so a NaN resolution also gives 0.
    if (!(dpi > 0))
        return 0;
    // Example: 25.4 mm at 300 dpi gives 300 pixels.
    return zaokraglijDoParzystej(dpi * mm / 25.4);
}

double pikseleNaMm(double piksele, double dpi)
{
    if (!(dpi > 0))
        return 0;
    return piksele / dpi * 25.4;
}

QRect prostokatZnaku(
    const Kratka &k, double przesuniecieX, double przesuniecieY, bool poziomo, double dpiX, double dpiY)
{
    double x1, y1, x2, y2;
    // Example: box (0, 0), no offsets, horizontal, 254 dpi (10 pixels per mm). The corners are 0.2
    // and 1.8 mm across, 0.2 and 2.8 mm down, which gives QRect(2, 2, 16, 26).
    if (poziomo) {
        x1 = przesuniecieX + k.a + 0.2;
        y1 = przesuniecieY + k.b + 0.2;
        x2 = przesuniecieX + k.a + 1.8;
        y2 = przesuniecieY + k.b + 2.8;
    } else {
        // Vertical: a becomes the y axis, and b is measured leftwards from the coupon's 82 mm
        // right edge.
        x1 = przesuniecieX + SzerokoscKuponuMm - k.b - 2.8;
        y1 = przesuniecieY + k.a + 0.2;
        x2 = przesuniecieX + SzerokoscKuponuMm - k.b - 0.2;
        y2 = przesuniecieY + k.a + 1.8;
    }
    const QPoint lewyGorny(mmNaPiksele(x1, dpiX), mmNaPiksele(y1, dpiY));
    const QPoint prawyDolny(mmNaPiksele(x2, dpiX), mmNaPiksele(y2, dpiY));
    // Width and height come from the corners after each was rounded on its own, so neighbouring
    // marks share consistent pixel edges.
    return QRect(lewyGorny, QSize(prawyDolny.x() - lewyGorny.x(), prawyDolny.y() - lewyGorny.y()));
}

void wyborZLinii(const QString &linia, quint8 *wybor)
{
    wyborZeZbioru(liczbyTekstu(linia), wybor);
}

void kratkiZakladu(const quint8 *wybor, double przesuniecieBloku, std::vector<Kratka> &kratki)
{
    // Row i+1 of the block holds the numbers 30i+1..30i+30, in columns 0..29. Example: 45 is block
    // row 1, column 14, at a = 52.64 mm. In the last row, columns 20..29 would be past 80 and are
    // skipped.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < KolumnNumerow; ++j) {
            const int n = KolumnNumerow * i + j + 1;
            if (n <= Liczby && wybor[n] != 0)
                kratki.push_back({j * KrokKolumnyMm, (i + 1) * KrokWierszaMm + przesuniecieBloku});
        }
}

int ileKuponow(qsizetype liczbaZakladow)
{
    if (liczbaZakladow <= 0)
        return 0;
    // Ceiling division: 7 bets give (7 + 2) / 3 = 3 coupons.
    return static_cast<int>((liczbaZakladow + ZakladowNaKuponie - 1) / ZakladowNaKuponie);
}

std::vector<std::vector<Kratka>> kuponyDoDruku(const ZakladyKuponow &zaklady)
{
    std::vector<std::vector<Kratka>> kupony;
    const int ile = ileKuponow(zaklady.linie.size());
    kupony.reserve(ile);
    // One array serves every bet. wyborZLinii rewrites all of entries 1..80 each time, so no bet
    // inherits numbers from the one before. Entry 0 is never read.
    quint8 wybor[Liczby + 1] = {};
    for (int c = 0; c < ile; ++c) {
        std::vector<Kratka> kratki;
        for (int s = 0; s < ZakladowNaKuponie && ZakladowNaKuponie * c + s < zaklady.linie.size(); ++s) {
            wyborZLinii(zaklady.linie[ZakladowNaKuponie * c + s], wybor);
            kratkiZakladu(wybor, OdstepBlokowMm * s, kratki);
        }
        // Every coupon, full or not, gets the same four fixed marks after its bets.
        znakiStale(kratki, zaklady.rozmiarZakladu, zaklady.losowania, zaklady.krotnosc);
        kupony.push_back(std::move(kratki));
    }
    return kupony;
}

std::vector<Kratka> kratkiKuponuTestowego()
{
    std::vector<Kratka> kratki;
    // 3 blocks of 80 numbers, plus 10 + 12 + 10 row marks and the fixed mark, make 273 boxes.
    quint8 wszystkie[Liczby + 1];
    std::fill(std::begin(wszystkie), std::end(wszystkie), quint8(1));
    for (int s = 0; s < ZakladowNaKuponie; ++s)
        kratkiZakladu(wszystkie, OdstepBlokowMm * s, kratki);
    for (int j = 0; j < 10; ++j)
        dodajKratke(kratki, j, 0);
    for (int j = 0; j < 12; ++j)
        dodajKratke(kratki, j, 10);
    for (int j = 0; j < 10; ++j)
        dodajKratke(kratki, j, 11);
    dodajKratke(kratki, 31, 4);
    return kratki;
}

UkladPodgladu ulozPodglad(
    QSize strona, QSize panel, double dpiX, double dpiY, double przesuniecieX, double przesuniecieY, bool poziomo)
{
    UkladPodgladu u;
    const int w = strona.width(), h = strona.height();
    const int pw = panel.width(), ph = panel.height();
    // The panel keeps 10 pixels free on each side, so 20 or fewer leaves no room, and the default
    // layout (skala 0) is returned.
    if (w <= 0 || h <= 0 || pw <= 20 || ph <= 20)
        return u;
    // Each ratio is printer pixels per preview pixel along one side. The larger ratio is the
    // tighter side and sets the scale. Example: page 2480x3508, panel 420x620: 6.2 against about
    // 5.85, so skala 6.2. The page gets x 10, y 27 and size 400x566.
    const double sw = double(w) / (pw - 20);
    const double sh = double(h) / (ph - 20);
    u.skala = sw > sh ? sw : sh;
    const auto r = [&u](double x) { return zaokraglijDoParzystej(x / u.skala); };
    if (sw > sh)
        u.strona = QRect(10, zaokraglijDoParzystej((ph - h / u.skala) / 2), r(w), r(h));
    else
        u.strona = QRect(zaokraglijDoParzystej((pw - w / u.skala) / 2), 10, r(w), r(h));
    const QPoint rog
        = u.strona.topLeft() + QPoint(r(mmNaPiksele(przesuniecieX, dpiX)), r(mmNaPiksele(przesuniecieY, dpiY)));
    if (poziomo) {
        u.kupon = QRect(rog, QSize(r(mmNaPiksele(DlugoscKuponuMm, dpiX)), r(mmNaPiksele(SzerokoscKuponuMm, dpiY))));
        const int wys = u.kupon.height() - 2;
        // The triangle sits inside the coupon's border, one pixel in from each edge, with a width
        // of 70/250 of its height. Example: height 100 gives width 28. In the vertical case the
        // same band runs across the top.
        u.strzalka = QRect(u.kupon.left() + 1, u.kupon.top() + 1, zaokraglijDoParzystej(wys * 70.0 / 250), wys);
    } else {
        u.kupon = QRect(rog, QSize(r(mmNaPiksele(SzerokoscKuponuMm, dpiX)), r(mmNaPiksele(DlugoscKuponuMm, dpiY))));
        const int szer = u.kupon.width() - 2;
        u.strzalka = QRect(u.kupon.left() + 1, u.kupon.top() + 1, szer, zaokraglijDoParzystej(szer * 70.0 / 250));
    }
    return u;
}
