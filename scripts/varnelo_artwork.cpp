// Draws Varnelo's pictures into varnelo/resources: the tool bar and format bar
// buttons, the site tree icons, the program icon and the about box picture.
// Every picture is drawn on a 16-unit grid (the about box on its own pixel
// grid), so the 16 px pictures stay crisp and the @2x ones are the same
// drawing at twice the scale. Run scripts/varnelo_artwork.sh.
#include "aboutdialog.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter &)>;

// Palette shared by all pictures.
const QColor Ink(0x34, 0x44, 0x58);
// Colour of the ruled lines on sheets and in the paragraph icon; like the other colours here,
// shared so the pictures match.
const QColor PageLine(0x8f, 0xa3, 0xb8);
const QColor PaperTop(0xff, 0xff, 0xff);
const QColor PaperBottom(0xe4, 0xeb, 0xf3);
const QColor Blue(0x2f, 0x6d, 0xc0);
const QColor BlueDark(0x1d, 0x47, 0x82);
const QColor Green(0x3a, 0xa5, 0x3a);
const QColor GreenDark(0x1e, 0x6e, 0x1e);
const QColor Red(0xd8, 0x3a, 0x34);
const QColor RedDark(0x92, 0x1d, 0x19);
const QColor Yellow(0xf6, 0xc4, 0x45);
const QColor YellowDark(0xa9, 0x7b, 0x1c);
const QColor Orange(0xe5, 0x84, 0x1f);
const QColor OrangeDark(0x9a, 0x52, 0x0c);

// Round joins and caps keep the ends of short strokes soft at 16 px; the width is in grid units,
// so 1.0 is one pixel at 1x and two at 2x.
QPen pen(const QColor &c, qreal w = 1.0)
{
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// The colour runs along y only, from top at y0 to bottom at y1; x plays no part.
QLinearGradient vertical(qreal y0, qreal y1, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// A sheet of paper with a folded corner inside (x, y, w, h), pixel-aligned.
void sheet(QPainter &p, qreal x, qreal y, qreal w, qreal h, bool lines = true, const QColor &paper = PaperBottom)
{
    // Side of the folded-corner triangle in grid units.
    const qreal fold = 4;
    QPainterPath path;
    // The outline runs half a unit inside the box so the 1-unit pen covers whole pixels: for
    // sheet(p, 2, 0, 12, 16) the left edge lies at 2.5, filling exactly the pixel column from 2 to
    // 3 at 1x.
    path.moveTo(x + 0.5, y + 0.5);
    path.lineTo(x + w - fold - 0.5, y + 0.5);
    path.lineTo(x + w - 0.5, y + fold + 0.5);
    path.lineTo(x + w - 0.5, y + h - 0.5);
    path.lineTo(x + 0.5, y + h - 0.5);
    path.closeSubpath();
    p.setPen(pen(Ink));
    p.setBrush(vertical(y, y + h, PaperTop, paper));
    p.drawPath(path);
    // The fold triangle is left open: the fill closes it, while only its two inner edges are
    // stroked, the third being part of the outline already drawn.
    QPainterPath corner;
    corner.moveTo(x + w - fold - 0.5, y + 0.5);
    corner.lineTo(x + w - fold - 0.5, y + fold + 0.5);
    corner.lineTo(x + w - 0.5, y + fold + 0.5);
    p.setBrush(QColor(0xc9, 0xd5, 0xe2));
    p.drawPath(corner);
    if (lines) {
        p.setPen(pen(PageLine));
        // A line every 2 units from 6.5 below the top while it stays more than 2 units above the
        // bottom; for the 16-high page that is 6.5, 8.5, 10.5 and 12.5, four lines ending 3 units
        // short of the right edge.
        for (qreal ly = y + 6.5; ly < y + h - 2; ly += 2)
            p.drawLine(QPointF(x + 2.5, ly), QPointF(x + w - 3, ly));
    }
}

// Green round badge with a white plus, lower right.
void plusBadge(QPainter &p)
{
    p.setPen(pen(GreenDark));
    // The light centre sits up and left of the circle's centre (12, 12), giving the badge a
    // highlight.
    QRadialGradient g(QPointF(11.5, 10.5), 5);
    g.setColorAt(0, QColor(0x7c, 0xd6, 0x6a));
    g.setColorAt(1, Green);
    p.setBrush(g);
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    // A 1.6-unit white plus, 4 units across, centred on the circle.
    p.setPen(pen(Qt::white, 1.6));
    p.drawLine(QPointF(12, 10), QPointF(12, 14));
    p.drawLine(QPointF(10, 12), QPointF(14, 12));
}

// Small database cylinder, lower right (nodes bound to a table).
void tableBadge(QPainter &p)
{
    // The cylinder stands in the lower right corner, 6 by 7 units.
    const QRectF body(9.5, 8.5, 6, 7);
    QPainterPath cyl;
    // The outline runs down the left side, around the bottom ellipse, up the right side and back
    // along the top ellipse; the lid ellipse drawn after it covers the top.
    cyl.moveTo(body.left(), body.top() + 1);
    cyl.lineTo(body.left(), body.bottom() - 1);
    cyl.arcTo(QRectF(body.left(), body.bottom() - 2, body.width(), 2), 180, 180);
    cyl.lineTo(body.right(), body.top() + 1);
    cyl.arcTo(QRectF(body.left(), body.top(), body.width(), 2), 0, -180);
    p.setPen(pen(QColor(0x6a, 0x35, 0x0e)));
    // The gradient runs across the body, lightest a little left of centre, so the cylinder looks
    // round.
    QLinearGradient g(body.left(), 0, body.right(), 0);
    g.setColorAt(0, QColor(0xe0, 0x8a, 0x3a));
    g.setColorAt(0.45, QColor(0xff, 0xc6, 0x80));
    g.setColorAt(1, QColor(0xc0, 0x62, 0x18));
    p.setBrush(g);
    p.drawPath(cyl);
    p.setBrush(QColor(0xff, 0xdb, 0xa8));
    p.drawEllipse(QRectF(body.left(), body.top(), body.width(), 2));
    p.setPen(pen(QColor(0x9a, 0x4f, 0x14), 0.7));
    // drawArc takes angles in sixteenths of a degree; start 180 and sweep 180 degrees draw the
    // lower half, the two bands under the lid.
    p.drawArc(QRectF(body.left(), body.top() + 2.3, body.width(), 2), 180 * 16, 180 * 16);
    p.drawArc(QRectF(body.left(), body.top() + 4.3, body.width(), 2), 180 * 16, 180 * 16);
}

// Draws s in r with the given font settings; the pixel size is in grid units, rounded to a whole
// number, then enlarged by whatever scale the painter has.
void text(QPainter &p, const QRectF &r, const QString &s, qreal px, bool bold, bool italic, const QColor &c,
    int align = Qt::AlignCenter, bool underline = false, const QString &family = QStringLiteral("DejaVu Sans"))
{
    QFont f(family);
    f.setPixelSize(qRound(px));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Full hinting snaps the glyphs to the pixel grid, which keeps small text sharp.
    f.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, align, s);
}

// ---- node kinds ---------------------------------------------------------

void page(QPainter &p)
{
    // A full-height 12-wide sheet centred across the 16-unit box.
    sheet(p, 2, 0, 12, 16);
}

void paragraph(QPainter &p)
{
    // A block of text lines under a pilcrow.
    p.setPen(pen(Ink));
    p.setBrush(vertical(1, 15, PaperTop, PaperBottom));
    // The rounded paper block, inset half a unit to land on whole pixels.
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    // The filled bowl and the two stems make the pilcrow; three short ruled lines to its right
    // stand for text.
    p.drawEllipse(QRectF(3, 3, 4, 4));
    p.setPen(pen(Blue, 1));
    p.drawLine(QPointF(6.5, 3.5), QPointF(6.5, 12.5));
    p.drawLine(QPointF(8.5, 3.5), QPointF(8.5, 12.5));
    p.drawLine(QPointF(5, 3.5), QPointF(10, 3.5));
    p.setPen(pen(PageLine));
    p.drawLine(QPointF(10.5, 7.5), QPointF(12.5, 7.5));
    p.drawLine(QPointF(10.5, 9.5), QPointF(12.5, 9.5));
    p.drawLine(QPointF(10.5, 11.5), QPointF(12.5, 11.5));
}

// Two chain links.
void chain(QPainter &p, const QColor &fill, const QColor &edge)
{
    // save and restore keep the turn from reaching later drawing; the links are laid along the
    // diagonal by turning 45 degrees about the centre (8, 8).
    p.save();
    p.translate(8, 8);
    p.rotate(-45);
    for (int i = 0; i < 2; ++i) {
        // The two 9-by-5 links overlap by 3 units, one from -7.5 to 1.5 and the other from -1.5 to
        // 7.5.
        const QRectF r(i == 0 ? -7.5 : -1.5, -2.5, 9, 5);
        // Each link is stroked twice, a wide dark ring and then a narrow light one on top, so it
        // reads as a coloured ring with a dark edge.
        p.setPen(pen(edge, 3.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 2.5, 2.5);
        p.setPen(pen(fill, 1.6));
        p.drawRoundedRect(r, 2.5, 2.5);
    }
    p.restore();
}

void internalLink(QPainter &p)
{
    chain(p, QColor(0xff, 0xb5, 0x5a), OrangeDark);
}

void globe(QPainter &p, const QRectF &r)
{
    // The highlight centre is shifted up and left by a fifth of the size; a radius of three
    // quarters of the width reaches past the far edge.
    QRadialGradient g(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() * 0.75);
    g.setColorAt(0, QColor(0x9c, 0xd2, 0xff));
    g.setColorAt(1, QColor(0x2b, 0x72, 0xc8));
    p.setPen(pen(BlueDark));
    p.setBrush(g);
    p.drawEllipse(r);
    // Land.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4c, 0xae, 0x4c));
    // Land shapes are placed in thirteenths of the width so they scale with r; for the 13-wide
    // globe of externalLink s is 1.
    const qreal s = r.width() / 13.0;
    QPainterPath land;
    land.moveTo(r.left() + 3 * s, r.top() + 3 * s);
    land.cubicTo(
        r.left() + 6 * s, r.top() + 1.5 * s, r.left() + 7.5 * s, r.top() + 4 * s, r.left() + 6 * s, r.top() + 6 * s);
    land.cubicTo(
        r.left() + 5 * s, r.top() + 8 * s, r.left() + 3 * s, r.top() + 7 * s, r.left() + 2 * s, r.top() + 5.5 * s);
    land.closeSubpath();
    land.moveTo(r.left() + 8 * s, r.top() + 7.5 * s);
    land.cubicTo(r.left() + 11 * s, r.top() + 7 * s, r.left() + 11.5 * s, r.top() + 10 * s, r.left() + 9 * s,
        r.top() + 11.5 * s);
    land.cubicTo(r.left() + 7.5 * s, r.top() + 10.5 * s, r.left() + 7 * s, r.top() + 8.5 * s, r.left() + 8 * s,
        r.top() + 7.5 * s);
    p.drawPath(land);
    // A faint meridian ellipse, 30 percent of the width in from each side, and an equator line
    // make the globe read as a sphere.
    p.setPen(pen(QColor(255, 255, 255, 110), 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(r.width() * 0.3, 0.3, -r.width() * 0.3, -0.3));
    p.drawLine(QPointF(r.left() + 0.5, r.center().y()), QPointF(r.right() - 0.5, r.center().y()));
}

void externalLink(QPainter &p)
{
    globe(p, QRectF(1.5, 1.5, 13, 13));
}

void picture(QPainter &p, const QRectF &r)
{
    p.setPen(pen(Ink));
    p.setBrush(vertical(r.top(), r.bottom(), QColor(0xbf, 0xe3, 0xff), QColor(0xea, 0xf6, 0xff)));
    p.drawRect(r);
    // Sun.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xc8, 0x2e));
    // The same thirteenths as in globe; for the 13-wide picture of image u is 1.
    const qreal u = r.width() / 13.0;
    p.drawEllipse(QRectF(r.right() - 5 * u, r.top() + 1.5 * u, 3 * u, 3 * u));
    // Hills.
    QPainterPath hills;
    hills.moveTo(r.left() + 0.5, r.bottom() - 0.5);
    hills.lineTo(r.left() + 0.5, r.bottom() - 3 * u);
    hills.lineTo(r.left() + 4.5 * u, r.top() + 4.5 * u);
    hills.lineTo(r.left() + 7.5 * u, r.bottom() - 4 * u);
    hills.lineTo(r.left() + 9.5 * u, r.bottom() - 6 * u);
    hills.lineTo(r.right() - 0.5, r.bottom() - 2.5 * u);
    hills.lineTo(r.right() - 0.5, r.bottom() - 0.5);
    hills.closeSubpath();
    p.setBrush(vertical(r.top() + 4 * u, r.bottom(), QColor(0x64, 0xbf, 0x4a), QColor(0x2f, 0x86, 0x2a)));
    p.drawPath(hills);
    p.setPen(pen(Ink));
    p.setBrush(Qt::NoBrush);
    // The frame is stroked again because the hills are painted over the lower part of the first
    // one.
    p.drawRect(r);
}

void image(QPainter &p)
{
    picture(p, QRectF(1.5, 2.5, 13, 11));
}

void otherNode(QPainter &p)
{
    sheet(p, 2, 0, 12, 16, false, QColor(0xd6, 0xd9, 0xde));
    // The question mark fills the sheet, purple on the greyer paper.
    text(p, QRectF(2, 2, 12, 14), QStringLiteral("?"), 11, true, false, QColor(0x6a, 0x48, 0xa8));
}

// Wraps a node drawing: the node is drawn at 14/16 of its size in the upper left, and the table
// badge goes into the freed lower right corner; the lambda keeps only the function pointer.
Draw withTable(void (*f)(QPainter &))
{
    return [f](QPainter &p) {
        // Leave room for the badge: draw the node a little smaller.
        p.save();
        p.scale(0.875, 0.875);
        f(p);
        p.restore();
        tableBadge(p);
    };
}

// ---- tool bar ------------------------------------------------------------

void newFile(QPainter &p)
{
    sheet(p, 2, 0, 12, 16, false);
    // Sparkle.
    QPainterPath star;
    const QPointF c(11, 11);
    for (int i = 0; i < 8; ++i) {
        // Eight points every 45 degrees alternate between radius 4 (even i) and 1.3 (odd i), so
        // the long points lie on the axes and the star has four rays with short dents between
        // them.
        const qreal a = i * M_PI / 4;
        const qreal rr = i % 2 ? 1.3 : 4;
        const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(pen(YellowDark, 0.8));
    p.setBrush(QColor(0xff, 0xdd, 0x40));
    p.drawPath(star);
}

void openFolder(QPainter &p)
{
    // Back of the folder with its tab.
    QPainterPath back;
    // The back starts at the tab's top left, steps down one unit after the tab and runs to the
    // right edge at 12.5.
    back.moveTo(0.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(6.5, 4.5);
    back.lineTo(12.5, 4.5);
    back.lineTo(12.5, 13.5);
    back.lineTo(0.5, 13.5);
    back.closeSubpath();
    p.setPen(pen(YellowDark));
    p.setBrush(vertical(3, 14, QColor(0xe8, 0xb0, 0x30), QColor(0xc8, 0x8e, 0x20)));
    p.drawPath(back);
    // Paper inside.
    p.setPen(pen(PageLine));
    p.setBrush(Qt::white);
    // Paper sticking up from the folder; the flap drawn next covers its lower part.
    p.drawRect(QRectF(2.5, 2.5, 8, 6));
    // Front flap, opened.
    QPainterPath front;
    // The flap is a parallelogram leaning right and reaching to 15.5, so the folder looks opened
    // toward the viewer.
    front.moveTo(0.5, 13.5);
    front.lineTo(3.5, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(12.5, 13.5);
    front.closeSubpath();
    p.setPen(pen(YellowDark));
    p.setBrush(vertical(7, 14, QColor(0xff, 0xe0, 0x7a), Yellow));
    p.drawPath(front);
}

void floppy(QPainter &p)
{
    QPainterPath body;
    body.moveTo(1.5, 1.5);
    body.lineTo(12.5, 1.5);
    body.lineTo(14.5, 3.5);
    body.lineTo(14.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.closeSubpath();
    p.setPen(pen(BlueDark));
    p.setBrush(vertical(1, 15, QColor(0x5a, 0x93, 0xdd), Blue));
    p.drawPath(body);
    // Shutter.
    p.setBrush(QColor(0xd6, 0xde, 0xe8));
    p.setPen(pen(QColor(0x55, 0x66, 0x7a)));
    // The shutter at the top, with its dark slot drawn inside it.
    p.drawRect(QRectF(4.5, 1.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x66, 0x7a));
    p.drawRect(QRectF(9, 2, 1.5, 3));
    // Label.
    p.setPen(pen(QColor(0x9a, 0xaa, 0xbc)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
    p.setPen(pen(PageLine));
    p.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
    p.drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
}

void cloud(QPainter &p)
{
    // Each circle is made a path so it can be united with the others.
    const auto ellipse = [](const QRectF &r) {
        QPainterPath e;
        e.addEllipse(r);
        return e;
    };
    QPainterPath base;
    base.addRoundedRect(QRectF(1.5, 6.5, 13, 4.5), 2.25, 2.25);
    // United into one outline, the rounded base and three circles are stroked once around the
    // outside, with no seams where they overlap.
    const QPainterPath c = base.united(ellipse(QRectF(2.5, 3.5, 6, 6)))
                               .united(ellipse(QRectF(5.5, 1.5, 7, 7)))
                               .united(ellipse(QRectF(9.5, 4.5, 5, 5)));
    p.setPen(pen(QColor(0x4f, 0x7d, 0xb0)));
    p.setBrush(vertical(1, 11, Qt::white, QColor(0xc4, 0xda, 0xf2)));
    p.drawPath(c);
}

// Arrow with its point at tip, pointing up (up) or down.
void arrow(QPainter &p, const QPointF &tip, bool up, const QColor &fill, const QColor &edge)
{
    // With d = 1 the head and shaft lie below the tip, so the arrow points up; with -1 they lie
    // above it. The head is 7 wide and 3.5 deep, the shaft 3 wide and reaching 7 units from the
    // tip.
    const qreal d = up ? 1 : -1;
    QPainterPath a;
    a.moveTo(tip);
    a.lineTo(tip + QPointF(3.5, d * 3.5));
    a.lineTo(tip + QPointF(1.5, d * 3.5));
    a.lineTo(tip + QPointF(1.5, d * 7));
    a.lineTo(tip + QPointF(-1.5, d * 7));
    a.lineTo(tip + QPointF(-1.5, d * 3.5));
    a.lineTo(tip + QPointF(-3.5, d * 3.5));
    a.closeSubpath();
    p.setPen(pen(edge));
    p.setBrush(fill);
    p.drawPath(a);
}

void retrieve(QPainter &p)
{
    cloud(p);
    // A downward arrow with its tip at the bottom edge and its shaft reaching up to 8.5, into the
    // cloud.
    arrow(p, QPointF(8, 15.5), false, Green, GreenDark);
}

void publish(QPainter &p)
{
    cloud(p);
    // An upward arrow with its tip inside the cloud and its shaft down to 14.5.
    arrow(p, QPointF(8, 7.5), true, QColor(0x3f, 0x8c, 0xe0), BlueDark);
}

void preview(QPainter &p)
{
    // A mobile phone showing a page.
    p.setPen(pen(QColor(0x26, 0x2e, 0x38)));
    p.setBrush(vertical(0, 16, QColor(0x5d, 0x6b, 0x7c), QColor(0x2e, 0x37, 0x42)));
    p.drawRoundedRect(QRectF(3.5, 0.5, 9, 15), 2, 2);
    p.setPen(Qt::NoPen);
    // The green screen with three text lines; the keys go below it.
    p.setBrush(vertical(2, 10, QColor(0xc8, 0xf0, 0xb8), QColor(0x8f, 0xd0, 0x7a)));
    p.drawRect(QRectF(5, 2.5, 6, 7));
    p.setPen(pen(QColor(0x2d, 0x5e, 0x22), 0.8));
    p.drawLine(QPointF(6, 4.5), QPointF(10, 4.5));
    p.drawLine(QPointF(6, 6.5), QPointF(9, 6.5));
    p.drawLine(QPointF(6, 8.3), QPointF(10, 8.3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb8, 0xc4, 0xd0));
    // Two rows of three keys, 2.2 units apart across and 2 down.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(5 + c * 2.2, 11 + r * 2, 1.4, 1.2));
}

void addPage(QPainter &p)
{
    // A smaller sheet in the upper left, so the badge in the lower right covers little of it.
    sheet(p, 1, 0, 11, 14);
    plusBadge(p);
}

void addParagraph(QPainter &p)
{
    p.save();
    // Drawn at 85 percent to clear the lower right corner for the badge.
    p.scale(0.85, 0.85);
    paragraph(p);
    p.restore();
    plusBadge(p);
}

void addLink(QPainter &p)
{
    p.save();
    // Moved up and left one unit to make room for the badge.
    p.translate(-1, -1);
    chain(p, QColor(0xff, 0xb5, 0x5a), OrangeDark);
    p.restore();
    plusBadge(p);
}

void addImage(QPainter &p)
{
    picture(p, QRectF(0.5, 1.5, 12, 10));
    plusBadge(p);
}

void deleteNode(QPainter &p)
{
    QPainterPath x;
    // The cross is one filled outline of 12 corners; its inner corners lie 2 units from the centre
    // (8, 8) along each axis.
    x.moveTo(2, 4);
    x.lineTo(4, 2);
    x.lineTo(8, 6);
    x.lineTo(12, 2);
    x.lineTo(14, 4);
    x.lineTo(10, 8);
    x.lineTo(14, 12);
    x.lineTo(12, 14);
    x.lineTo(8, 10);
    x.lineTo(4, 14);
    x.lineTo(2, 12);
    x.lineTo(6, 8);
    x.closeSubpath();
    p.setPen(pen(RedDark));
    p.setBrush(vertical(2, 14, QColor(0xf2, 0x6b, 0x62), Red));
    p.drawPath(x);
}

// ---- format bar ----------------------------------------------------------

Draw letter(const QString &s, qreal px, bool bold, bool italic, bool underline, qreal baseline = 13)
{
    // The letter is drawn in device pixels: m11 is the painter's scale, 1 at 16 px and 2 at 32 px.
    // The font gets the scaled pixel size, rounded, and the scale is undone, so the font is hinted
    // at its real size rather than enlarged.
    return [=](QPainter &p) {
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(qRound(px * p.transform().m11()));
        f.setBold(bold);
        f.setItalic(italic);
        // Scale the font by hand so the 2x picture keeps the same shape.
        p.save();
        const qreal k = p.transform().m11();
        p.scale(1 / k, 1 / k);
        p.setFont(f);
        const QFontMetricsF fm(f);
        const qreal w = fm.horizontalAdvance(s);
        p.setPen(Ink);
        // Centred by its advance width across 16·k pixels: with k = 2 and a letter 12 px wide, x
        // is (32 − 12) / 2 = 10; the baseline is scaled too.
        p.drawText(QPointF((16 * k - w) / 2, baseline * k), s);
        p.restore();
        if (underline) {
            p.setPen(Qt::NoPen);
            p.setBrush(Blue);
            // The underline bar is drawn after restore, back in grid units.
            p.drawRect(QRectF(3, 14, 10, 1.5));
        }
    };
}

Draw align(int how)
{
    return [how](QPainter &p) {
        // Bar widths from top to bottom.
        static const qreal widths[] = {12, 8, 12, 6, 10};
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        for (int i = 0; i < 5; ++i) {
            const qreal w = widths[i];
            // how 0 puts the bars against x = 2, 1 centres them and any other value puts their
            // right ends at 14; a width of 8, centred, gives x = 4.
            const qreal x = how == 0 ? 2 : how == 1 ? (16 - w) / 2 : 14 - w;
            // Five 1.25-high bars, 2.75 units apart from y = 2, the last at 13.
            p.drawRect(QRectF(x, 2 + i * 2.75, w, 1.25));
        }
    };
}

// ---- program icon and about picture ---------------------------------------

// The logo: a blue rounded square with a white phone whose screen shows a
// small site tree. Drawn in a 16-unit box but meant for any size.
void logo(QPainter &p)
{
    // The gradient runs from the top left to the bottom right corner.
    QLinearGradient bg(0, 0, 16, 16);
    bg.setColorAt(0, QColor(0x3f, 0x9b, 0xe8));
    bg.setColorAt(1, QColor(0x16, 0x4a, 0x9a));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0.25, 0.25, 15.5, 15.5), 3.2, 3.2);
    // Phone.
    p.setBrush(QColor(0xf8, 0xfb, 0xff));
    p.drawRoundedRect(QRectF(4.4, 1.6, 7.2, 12.8), 1.4, 1.4);
    p.setBrush(QColor(0x1f, 0x5f, 0xb0));
    p.drawRoundedRect(QRectF(5.3, 3.0, 5.4, 7.2), 0.4, 0.4);
    // m11 × 16 is the logo's width in pixels, so the 16 and 24 px icons and the 28 px logo in the
    // about picture take the simple screen; 32 px and up get the tree.
    if (p.transform().m11() * 16 < 30) {
        // Small sizes: the phone and two lines of green text, crisp.
        p.setBrush(QColor(0x9b, 0xe3, 0x7c));
        p.drawRect(QRectF(6.0, 4.5, 4, 1.3));
        p.drawRect(QRectF(6.0, 7.0, 4, 1.3));
        return;
    }
    // Tree on the screen: a root and three children.
    const QColor leaf(0x9b, 0xe3, 0x7c);
    // A thin pale trunk from the root down, with three short branches to the children.
    p.setPen(QPen(QColor(0xd6, 0xe8, 0xff), 0.35));
    p.drawLine(QPointF(6.3, 4.6), QPointF(6.3, 8.8));
    for (qreal y : {6.1, 7.45, 8.8})
        p.drawLine(QPointF(6.3, y), QPointF(7.4, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd2, 0x4a));
    p.drawRect(QRectF(5.8, 3.9, 1.3, 1.1));
    p.setBrush(leaf);
    for (qreal y : {5.6, 6.95, 8.3})
        p.drawRect(QRectF(7.4, y, 2.6, 0.9));
    // Key pad.
    p.setBrush(QColor(0x8a, 0xa6, 0xc8));
    p.drawEllipse(QRectF(7.25, 11.2, 1.5, 1.5));
}

void aboutPicture(QPainter &p)
{
    // The picture's size in pixels, the same as the image main makes, and the width of the left
    // band.
    const int W = 169, H = 215, band = 38;
    // Paper background.
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(0, H, QColor(0xfb, 0xfc, 0xfe), QColor(0xe6, 0xec, 0xf4)));
    p.drawRect(0, 0, W, H);
    // Left band with the logo.
    QLinearGradient bandGrad(0, 0, band, 0);
    bandGrad.setColorAt(0, QColor(0x15, 0x45, 0x8f));
    bandGrad.setColorAt(1, QColor(0x2d, 0x7c, 0xd0));
    p.setBrush(bandGrad);
    p.drawRect(0, 0, band, H);
    p.setBrush(QColor(0xf2, 0xa0, 0x2c));
    // A 2-pixel orange rule along the band's right edge.
    p.drawRect(band, 0, 2, H);
    p.save();
    p.translate(5, 8);
    // The 16-unit logo scaled to 28 px, set 5 px in from the band's left and 8 down from the top.
    p.scale(28.0 / 16, 28.0 / 16);
    logo(p);
    p.restore();
    // Vertical name along the band.
    p.save();
    p.translate(25, 205);
    // Turned -90 degrees about (25, 205), so the text runs upward from near the bottom of the
    // band.
    p.rotate(-90);
    text(p, QRectF(0, 0, 150, 20), QStringLiteral("WAP SITE BUILDER"), 10, true, false, QColor(255, 255, 255, 170),
        Qt::AlignLeft | Qt::AlignVCenter);
    p.restore();

    // Left edge of the text column, right of the band and its rule.
    const int x = 46;
    // Title and version.
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x16, 0x3f, 0x7a));
        p.drawText(QPointF(x - 1, 30), QStringLiteral("Varnelo"));
        // The bold title and a space are measured so the version, in the regular weight, starts
        // after that gap on the same baseline.
        const qreal w = QFontMetricsF(f).horizontalAdvance(QStringLiteral("Varnelo "));
        f.setBold(false);
        p.setFont(f);
        p.setPen(QColor(0xe0, 0x7a, 0x10));
        p.drawText(QPointF(x - 1 + w, 30), QStringLiteral("2.0"));
    }
    text(p, QRectF(x, 35, W - x - 4, 12), QStringLiteral("WAP site builder"), 10, false, true, QColor(0x4a, 0x5a, 0x6e),
        Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(QPen(QColor(0xb8, 0xc6, 0xd6), 1));
    p.drawLine(QPointF(x, 54.5), QPointF(W - 8, 54.5));

    // The maker.
    text(p, QRectF(x, 62, W - x - 4, 12), QString::fromLatin1(Maker::Name), 10, true, false, QColor(0x26, 0x30, 0x3c),
        Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(x, 76, W - x - 4, 11), QString::fromLatin1(Maker::Street), 9, false, false, QColor(0x3a, 0x46, 0x54),
        Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(x, 88, W - x - 4, 11), QString::fromLatin1(Maker::Town), 9, false, false, QColor(0x3a, 0x46, 0x54),
        Qt::AlignLeft | Qt::AlignVCenter);

    // Web and e-mail addresses, each inside its active area (x 43..115).
    text(p, QRectF(x, 118, W - x - 4, 11), QStringLiteral("On the web and by mail:"), 8, false, true,
        QColor(0x5a, 0x68, 0x78), Qt::AlignLeft | Qt::AlignVCenter);
    // Draws an address in its area, 1 px in, with its baseline 6 px below the top and an underline
    // along the area's bottom row as wide as the text; when the text is wider than the area less 1
    // px it warns on standard error but draws it all the same.
    const auto link = [&](const QRectF &area, const QString &s) {
        QFont f(QStringLiteral("DejaVu Sans Condensed"));
        f.setPixelSize(8);
        f.setHintingPreference(QFont::PreferFullHinting);
        const qreal w = QFontMetricsF(f).horizontalAdvance(s);
        if (w > area.width() - 1)
            std::fprintf(stderr, "address %s is %.1f px wide, more than its area\n", qPrintable(s), w);
        p.setFont(f);
        p.setPen(QColor(0x11, 0x55, 0xcc));
        p.drawText(QPointF(area.left() + 1, area.top() + 6), s);
        p.drawLine(QPointF(area.left() + 1, area.bottom() - 0.5), QPointF(area.left() + 1 + w, area.bottom() - 0.5));
    };
    link(QRectF(43, 132, 72, 8), QString::fromLatin1(Maker::WebAddress));
    link(QRectF(43, 142, 72, 8), QString::fromLatin1(Maker::MailAddress));

    // The drawn OK button, exactly on its area 45,176 - 99,193.
    const QRect ok(45, 176, 54, 17);
    // The button is filled with no pen, then stroked with no brush; both use the rectangle inset
    // half a pixel so the 1 px outline falls on whole pixels.
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(ok.top(), ok.bottom(), QColor(0xfd, 0xfe, 0xff), QColor(0xd4, 0xdd, 0xe8)));
    p.drawRoundedRect(QRectF(ok).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(QColor(0x6b, 0x7d, 0x93), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(ok).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawLine(QPointF(ok.left() + 3, ok.top() + 1.5), QPointF(ok.right() - 3, ok.top() + 1.5));
    text(p, QRectF(ok), QStringLiteral("OK"), 10, true, false, QColor(0x1d, 0x2a, 0x3a));

    text(p, QRectF(x, 200, W - x - 4, 10), QStringLiteral("\u00a9 ") + QString::fromLatin1(Maker::Name), 8, false,
        false, QColor(0x7a, 0x86, 0x94), Qt::AlignLeft | Qt::AlignVCenter);
}

// ---- output ---------------------------------------------------------------

// quality 100: stored without compression, as the pictures painted at every
// start are, so reading them skips the inflating.
bool save(const QImage &img, const QString &path, int quality = -1)
{
    // On failure the path is named on standard error and false is returned, so main can end with
    // status 1.
    if (!img.save(path, "PNG", quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QImage render(const Draw &draw, int pixels, qreal units = 16)
{
    // The transparent fill keeps every pixel the drawing leaves unpainted see-through.
    QImage img(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Grid units to pixels: 16 px gives scale 1, 32 px gives 2 and 256 px gives 16.
    p.scale(pixels / units, pixels / units);
    draw(p);
    p.end();
    return img;
}

// A 16-unit picture at 1x and 2x.
bool icon16(const QString &dir, const QString &name, const Draw &draw)
{
    // Only the 1x picture is stored uncompressed; && skips the 2x one when the 1x save fails, and
    // the pair's result is the call's result.
    return save(render(draw, 16), dir + QLatin1Char('/') + name + QStringLiteral(".png"), 100)
        && save(render(draw, 32), dir + QLatin1Char('/') + name + QStringLiteral("@2x.png"));
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QGuiApplication is built so no display is needed; the application object itself
    // is needed for fonts and text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString icons = out + QStringLiteral("/icons");
    const QString tree = icons + QStringLiteral("/tree");
    const QString images = out + QStringLiteral("/images");
    // mkpath makes any missing parent folders too.
    for (const QString &d : {icons, tree, images})
        QDir().mkpath(d);

    bool ok = true;
    // Each pair is a file name, without .png, and its drawing; the plain functions convert to
    // Draw.
    const std::pair<const char *, Draw> toolbar[] = {
        {"New1", newFile},
        {"Load", openFolder},
        {"Save", floppy},
        {"ImportfromPindrelcom1", retrieve},
        {"PublishtoPindrelcom1", publish},
        {"Rebuild", preview},
        {"AddSubNode", addPage},
        {"AddParagraph1", addParagraph},
        {"AddLink3", addLink},
        {"AddImage2", addImage},
        {"DeleteNode", deleteNode},
        // Format bar.
        {"ToolButton8", letter(QStringLiteral("B"), 13, true, false, false)},
        {"ToolButton9", letter(QStringLiteral("I"), 13, true, true, false)},
        {"ToolButton10", letter(QStringLiteral("U"), 12, true, false, true, 12)},
        {"ToolButton16", letter(QStringLiteral("A"), 16, true, false, false, 14.5)},
        {"ToolButton17", letter(QStringLiteral("A"), 11, true, false, false, 12)},
        {"ToolButton18", letter(QStringLiteral("A"), 8, true, false, false, 11)},
        {"ToolButton12", align(0)},
        {"ToolButton13", align(1)},
        {"ToolButton14", align(2)},
    };
    // The call comes first in icon16(...) && ok, so every icon is still drawn after a failure; the
    // other order would skip the rest once ok is false.
    for (const auto &[name, draw] : toolbar)
        ok = icon16(icons, QString::fromLatin1(name), draw) && ok;

    const std::pair<const char *, Draw> treeIcons[] = {
        {"link_internal", internalLink},
        {"page", page},
        {"paragraph", paragraph},
        {"link_external", externalLink},
        {"image", image},
        {"page_table", withTable(page)},
        {"paragraph_table", withTable(paragraph)},
        {"link_external_table", withTable(externalLink)},
        {"image_table", withTable(image)},
        {"other", otherNode},
    };
    for (const auto &[name, draw] : treeIcons)
        ok = icon16(tree, QString::fromLatin1(name), draw) && ok;

    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // The 256 px logo gets the plain name; the others carry their size, e.g. the 48 px one
        // ends in -48.png.
        const QString name = size == 256 ? QStringLiteral("varnelo.png") : QStringLiteral("varnelo-%1.png").arg(size);
        ok = save(render(logo, size), icons + QLatin1Char('/') + name) && ok;
    }

    // RGB32 has no alpha; the picture paints every pixel with its background, so no fill is
    // needed, and it is drawn on its own pixel grid with no scale.
    QImage about(169, 215, QImage::Format_RGB32);
    {
        QPainter p(&about);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        aboutPicture(p);
    }
    ok = save(about, images + QStringLiteral("/about.png")) && ok;
    // 0 when every picture was saved, 1 when any save failed; 2 is kept for a wrong argument
    // count.
    return ok ? 0 : 1;
}
