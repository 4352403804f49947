/*
 * Draws the program's tool-bar, button and window icons with QPainter shapes and paths. Each
 * public function passes a drawing routine to narysujIkone, which hands it to ikonaNaZadanie so
 * that each of the sizes 16, 24, 32, 48 and 64 is painted only when first asked for. Every routine
 * works in 32 × 32 canvas units scaled to the pixmap. The shared helpers (die, ball, arrow, tick,
 * cross, magnifier) set their own pen and brush and do not restore them, so that state carries on
 * into whatever the caller draws next.
 */
#include "ikony.h"

#include "ikona_na_zadanie.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <functional>
#include <utility>

namespace {

// Draws on a 32 × 32 canvas, scaled to each size of the icon, when that size
// is first shown.
QIcon narysujIkone(std::function<void(QPainter &)> rysuj)
{
    // The routine is moved into the lambda, which ikonaNaZadanie keeps and calls once for each
    // size when that size is first needed.
    return ikonaNaZadanie({16, 24, 32, 48, 64}, [rysuj = std::move(rysuj)](int rozmiar) {
        QPixmap obraz(rozmiar, rozmiar);
        // A transparent fill keeps everything outside the drawn shapes see-through.
        obraz.fill(Qt::transparent);
        QPainter p(&obraz);
        p.setRenderHint(QPainter::Antialiasing);
        // Example: size 16 scales by 0.5 and size 48 by 1.5, so canvas point (32, 32) always lands
        // on the pixmap's far corner.
        p.scale(rozmiar / 32.0, rozmiar / 32.0);
        rysuj(p);
        // Painting is ended before the pixmap is returned, so it is not handed back while a
        // painter is still open on it.
        p.end();
        return obraz;
    });
}

void kostka(QPainter &p, const QRectF &r, const QList<QPointF> &oczka, const QColor &kolor)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(kolor);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    for (const QPointF &o : oczka)
        p.drawEllipse(QPointF(r.left() + o.x() * r.width(), r.top() + o.y() * r.height()), 1.6, 1.6);
}

// A lottery ball lit from `swiatlo`: its colour runs from the first of
// `barwy` there to the second at `zasieg`.
void rysujKule(QPainter &p, const QRectF &r, const QPointF &swiatlo, double zasieg,
    const std::pair<QColor, QColor> &barwy, const QColor &obrys)
{
    // Centred on `swiatlo` with radius `zasieg`. Outside that radius the default pad spread keeps
    // the second colour up to the edge.
    QRadialGradient kula(swiatlo, zasieg);
    kula.setColorAt(0, barwy.first);
    kula.setColorAt(1, barwy.second);
    p.setPen(QPen(obrys, 1));
    p.setBrush(kula);
    p.drawEllipse(r);
}

// A green arrow pointing right, filling the rectangle.
void rysujStrzalke(QPainter &p, const QRectF &r)
{
    // The head starts at half the width and the shaft is a third of the height. Example:
    // QRectF(17, 9, 14, 15) gives a centre at 16.5, the head from x 24 and a shaft from y 14 to
    // 19.
    const double srodek = r.center().y(), grot = r.left() + r.width() / 2, trzon = r.height() / 6;
    QPainterPath strzalka;
    strzalka.moveTo(r.left(), srodek - trzon);
    strzalka.lineTo(grot, srodek - trzon);
    strzalka.lineTo(grot, r.top());
    strzalka.lineTo(r.right(), srodek);
    strzalka.lineTo(grot, r.bottom());
    strzalka.lineTo(grot, srodek + trzon);
    strzalka.lineTo(r.left(), srodek + trzon);
    strzalka.closeSubpath();
    p.setPen(QPen(QColor(20, 100, 20), 1));
    p.setBrush(QColor(60, 180, 60));
    p.drawPath(strzalka);
}

void ptaszek(QPainter &p, const QColor &kolor, double grubosc)
{
    p.setPen(QPen(kolor, grubosc, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Fixed canvas points, independent of any rectangle; only the colour and thickness vary
    // between callers.
    p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 24), QPointF(27, 8)}));
}

void krzyzyk(QPainter &p, const QRectF &r, double grubosc)
{
    p.setPen(QPen(QColor(200, 30, 30), grubosc, Qt::SolidLine, Qt::RoundCap));
    // The two diagonals of `r` form the cross. This function leaves the brush as it found it.
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void lupa(QPainter &p, const QPointF &srodek, double promien)
{
    p.setPen(QPen(QColor(90, 60, 30), 4, Qt::SolidLine, Qt::RoundCap));
    // 0.72·r along the diagonal is about 1.02·r from the centre, so the handle starts just outside
    // the rim and runs to about twice that. The lens is drawn afterwards, with a see-through fill
    // over the handle's inner end.
    const QPointF kierunek(promien * 0.72, promien * 0.72);
    p.drawLine(srodek + kierunek, srodek + kierunek * 2.0);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(190, 225, 250, 200));
    p.drawEllipse(srodek, promien, promien);
}

} // namespace

QIcon ikonaKoniec()
{
    return narysujIkone([](QPainter &p) {
        // Door frame, the door opened inwards, and an arrow leaving.
        p.setPen(QPen(QColor(70, 45, 20), 1.5));
        p.setBrush(QColor(40, 40, 40));
        // The dark frame is the open doorway; the door path drawn next covers its left part.
        p.drawRect(QRectF(4, 3, 15, 26));
        QPainterPath drzwi;
        drzwi.moveTo(4, 3);
        drzwi.lineTo(13, 6);
        drzwi.lineTo(13, 31);
        drzwi.lineTo(4, 29);
        drzwi.closeSubpath();
        p.setBrush(QColor(176, 112, 52));
        p.drawPath(drzwi);
        p.setBrush(QColor(240, 200, 80));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(11, 18), 1.2, 1.2);
        rysujStrzalke(p, QRectF(17, 9, 14, 15));
    });
}

QIcon ikonaGeneruj()
{
    return narysujIkone([](QPainter &p) {
        // save and restore keep each die's translate and rotate from adding up. The second die is
        // placed and turned on its own.
        p.save();
        p.translate(12, 12);
        p.rotate(-12);
        kostka(p, QRectF(-10, -10, 19, 19), {{0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}}, QColor(250, 250, 245));
        p.restore();
        p.save();
        p.translate(21, 21);
        p.rotate(10);
        kostka(p, QRectF(-9.5, -9.5, 19, 19), {{0.27, 0.27}, {0.73, 0.27}, {0.27, 0.73}, {0.73, 0.73}, {0.5, 0.5}},
            QColor(220, 40, 40));
        p.restore();
    });
}

QIcon ikonaDrukuj()
{
    return narysujIkone([](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 11)); // paper going in
        p.setBrush(QColor(170, 170, 175));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2); // body
        p.setBrush(QColor(120, 120, 125));
        // A darker slot across the body; the printout drawn next covers its middle.
        p.drawRect(QRectF(6, 20, 20, 3));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 22, 16, 8)); // printout
        p.setPen(QPen(QColor(60, 60, 200), 1));
        p.drawLine(QPointF(10, 25), QPointF(22, 25));
        p.drawLine(QPointF(10, 27.5), QPointF(19, 27.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 200, 60));
        // A small green lamp on the body.
        p.drawEllipse(QPointF(25, 15.5), 1.3, 1.3);
    });
}

QIcon ikonaDrukGen()
{
    return narysujIkone([](QPainter &p) {
        // The top-right corner is cut off the page, and the grey triangle drawn next fills it as a
        // folded corner.
        QPainterPath kartka;
        kartka.moveTo(6, 2);
        kartka.lineTo(20, 2);
        kartka.lineTo(27, 9);
        kartka.lineTo(27, 30);
        kartka.lineTo(6, 30);
        kartka.closeSubpath();
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawPath(kartka);
        p.setBrush(QColor(220, 220, 220));
        p.drawPolygon(QPolygonF({QPointF(20, 2), QPointF(20, 9), QPointF(27, 9)}));
        p.setPen(QPen(QColor(30, 30, 140), 1.4));
        for (int i = 0; i < 6; ++i) {
            const double y = 12 + i * 3;
            // Odd lines stop at 20 and even ones at 24, so the text lines look uneven.
            p.drawLine(QPointF(9, y), QPointF(i % 2 ? 20 : 24, y));
        }
    });
}

QIcon ikonaProgramu()
{
    return narysujIkone([](QPainter &p) {
        rysujKule(p, QRectF(1.5, 1.5, 29, 29), QPointF(12, 10), 20, {QColor(255, 150, 120), QColor(180, 20, 20)},
            QColor(120, 10, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(8, 8, 16, 16));
        // The font's pixel size is in canvas units, so the text scales with the icon. If the
        // family is absent, Qt substitutes another font.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(20, 20, 20));
        // The text is centred in the white disc drawn just above.
        p.drawText(QRectF(8, 8, 16, 16), Qt::AlignCenter, QStringLiteral("80"));
    });
}

QIcon ikonaOtworz()
{
    return narysujIkone([](QPainter &p) {
        p.setPen(QPen(QColor(140, 100, 20), 1));
        p.setBrush(QColor(230, 180, 60));
        p.drawPolygon(QPolygonF(
            {QPointF(2, 7), QPointF(11, 7), QPointF(14, 10), QPointF(26, 10), QPointF(26, 27), QPointF(2, 27)}));
        p.setBrush(QColor(250, 215, 110));
        // A lighter front flap, drawn over the folder's back so that the back's tab shows above
        // it.
        p.drawPolygon(QPolygonF({QPointF(7, 14), QPointF(31, 14), QPointF(26, 27), QPointF(2, 27)}));
    });
}

QIcon ikonaWybor()
{
    return narysujIkone([](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 22, 26));
        p.setPen(QPen(QColor(30, 30, 140), 1.5));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(7, 8 + i * 4.5), QPointF(21, 8 + i * 4.5));
        // The tick is drawn last, across the lines of the sheet.
        ptaszek(p, QColor(30, 150, 30), 3.5);
    });
}

QIcon ikonaNowyWynik()
{
    return narysujIkone([](QPainter &p) {
        rysujKule(p, QRectF(2, 2, 24, 24), QPointF(10, 10), 18, {QColor(255, 240, 150), QColor(210, 150, 20)},
            QColor(150, 100, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 160, 40));
        // The two bars form a plus centred at (24, 23), overlapping the ball's lower right.
        p.drawRect(QRectF(22, 16, 4, 14));
        p.drawRect(QRectF(17, 21, 14, 4));
    });
}

QIcon ikonaUsunWynik()
{
    // A thicker, larger cross than the one in ikonaAnuluj.
    return narysujIkone([](QPainter &p) { krzyzyk(p, QRectF(7, 7, 18, 18), 5); });
}

QIcon ikonaSzukaj()
{
    return narysujIkone([](QPainter &p) { lupa(p, QPointF(13, 13), 9); });
}

QIcon ikonaSzukajNext()
{
    return narysujIkone([](QPainter &p) {
        // A smaller magnifier than ikonaSzukaj's, leaving the lower right free for the arrow.
        lupa(p, QPointF(11, 11), 8);
        rysujStrzalke(p, QRectF(19, 20, 12, 12));
    });
}

QIcon ikonaFiltr()
{
    return narysujIkone([](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 24));
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(3, 5, 26, 6));
        p.setPen(Qt::NoPen);
        for (int w = 0; w < 3; ++w)
            for (int k = 0; k < 5; ++k) {
                // A grid of 3 rows by 5 cells in which only the middle row's three inner cells are
                // blue.
                p.setBrush(w == 1 && k >= 1 && k <= 3 ? QColor(40, 120, 200) : QColor(170, 170, 170));
                p.drawRect(QRectF(5.5 + k * 4.6, 14 + w * 4.8, 3.2, 3.2));
            }
    });
}

QIcon ikonaZatwierdz()
{
    // The same tick as ikonaWybor's, drawn thicker (5 units instead of 3.5).
    return narysujIkone([](QPainter &p) { ptaszek(p, QColor(30, 150, 30), 5); });
}

QIcon ikonaAnuluj()
{
    return narysujIkone([](QPainter &p) { krzyzyk(p, QRectF(8, 8, 16, 16), 4.5); });
}
