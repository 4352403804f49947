#include "ikony.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <functional>

namespace {

// Draws on a 32 × 32 canvas, scaled to each size of the icon.
QIcon Narysuj(const std::function<void(QPainter &)> &rysuj)
{
    QIcon ikona;
    for (int rozmiar : {16, 24, 32, 48, 64}) {
        QPixmap obraz(rozmiar, rozmiar);
        obraz.fill(Qt::transparent);
        QPainter p(&obraz);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(rozmiar / 32.0, rozmiar / 32.0);
        rysuj(p);
        p.end();
        ikona.addPixmap(obraz);
    }
    return ikona;
}

void Kostka(QPainter &p, const QRectF &r, const QList<QPointF> &oczka, const QColor &kolor)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(kolor);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    for (const QPointF &o : oczka)
        p.drawEllipse(QPointF(r.left() + o.x() * r.width(), r.top() + o.y() * r.height()), 1.6, 1.6);
}

} // namespace

QIcon IkonaKoniec()
{
    return Narysuj([](QPainter &p) {
        // Door frame, the door opened inwards, and an arrow leaving.
        p.setPen(QPen(QColor(70, 45, 20), 1.5));
        p.setBrush(QColor(40, 40, 40));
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
        QPainterPath strzalka;
        strzalka.moveTo(17, 14);
        strzalka.lineTo(24, 14);
        strzalka.lineTo(24, 9);
        strzalka.lineTo(31, 16.5);
        strzalka.lineTo(24, 24);
        strzalka.lineTo(24, 19);
        strzalka.lineTo(17, 19);
        strzalka.closeSubpath();
        p.setPen(QPen(QColor(20, 100, 20), 1));
        p.setBrush(QColor(60, 180, 60));
        p.drawPath(strzalka);
    });
}

QIcon IkonaGeneruj()
{
    return Narysuj([](QPainter &p) {
        p.save();
        p.translate(12, 12);
        p.rotate(-12);
        Kostka(p, QRectF(-10, -10, 19, 19), {{0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}}, QColor(250, 250, 245));
        p.restore();
        p.save();
        p.translate(21, 21);
        p.rotate(10);
        Kostka(p, QRectF(-9.5, -9.5, 19, 19), {{0.27, 0.27}, {0.73, 0.27}, {0.27, 0.73}, {0.73, 0.73}, {0.5, 0.5}},
            QColor(220, 40, 40));
        p.restore();
    });
}

QIcon IkonaDrukuj()
{
    return Narysuj([](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 11)); // paper going in
        p.setBrush(QColor(170, 170, 175));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2); // body
        p.setBrush(QColor(120, 120, 125));
        p.drawRect(QRectF(6, 20, 20, 3));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 22, 16, 8)); // printout
        p.setPen(QPen(QColor(60, 60, 200), 1));
        p.drawLine(QPointF(10, 25), QPointF(22, 25));
        p.drawLine(QPointF(10, 27.5), QPointF(19, 27.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 200, 60));
        p.drawEllipse(QPointF(25, 15.5), 1.3, 1.3);
    });
}

QIcon IkonaDrukGen()
{
    return Narysuj([](QPainter &p) {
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
            p.drawLine(QPointF(9, y), QPointF(i % 2 ? 20 : 24, y));
        }
    });
}

QIcon IkonaProgramu()
{
    return Narysuj([](QPainter &p) {
        QRadialGradient kula(QPointF(12, 10), 20);
        kula.setColorAt(0, QColor(255, 150, 120));
        kula.setColorAt(1, QColor(180, 20, 20));
        p.setPen(QPen(QColor(120, 10, 10), 1));
        p.setBrush(kula);
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(8, 8, 16, 16));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(20, 20, 20));
        p.drawText(QRectF(8, 8, 16, 16), Qt::AlignCenter, QStringLiteral("80"));
    });
}
