#include "programstyle.h"

#include "lazyicon.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <QtMath>

namespace {

// The strip length in the painter's own pixels: on a high-density screen a
// logical pixel is several.
int stripLength(const QPainter *painter)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    return qMax(1, qFloor(ProgramStyle::StripLength / qMax(ratio, 1.0)));
}

// Paints with draw strip by strip across rect's long side, each clipped to
// the part of rect it covers: the same pixels as one call, as the style
// draws each part by where it lies, never by what the clip leaves.
template<class Draw>
void paintInStrips(QPainter *painter, const QRect &rect, Qt::Orientation longSide, const Draw &draw)
{
    const int length = longSide == Qt::Horizontal ? rect.width() : rect.height();
    const int step = stripLength(painter);
    if (length <= step) {
        draw();
        return;
    }
    for (int at = 0; at < length; at += step) {
        const QRect strip = longSide == Qt::Horizontal ? QRect(rect.left() + at, rect.top(), step, rect.height())
                                                       : QRect(rect.left(), rect.top() + at, rect.width(), step);
        painter->save();
        painter->setClipRect(strip, Qt::IntersectClip);
        draw();
        painter->restore();
    }
}

} // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // The option does not outlive the call; what Qt's styles take from it
    // for these icons is the layout direction, which the program's windows
    // take from the application, so the icon is asked for without it.
    Q_UNUSED(option);
    QPointer<QStyle> base = baseStyle();
    QPointer<const QWidget> asker = widget;
    return lazyIcon([base, asker, icon] { return base ? base->standardIcon(icon, nullptr, asker.data()) : QIcon(); });
}

void ProgramStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (element != CE_ToolBar || !option || !painter) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The bevel's lines run along the bar.
    const Qt::Orientation along = option->state & State_Horizontal ? Qt::Horizontal : Qt::Vertical;
    paintInStrips(painter, option->rect, along, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
}

void ProgramStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const int step = painter ? stripLength(painter) : 0;
    if (control != CC_ScrollBar || !option || !painter || option->state & State_Horizontal
        || option->rect.height() <= step) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // An upright bar, strip by strip down its length, each strip painted on
    // a picture and laid on the painter: the style sets clips of its own
    // while it paints a scroll bar, which would undo a strip's clip, but not
    // a picture's edges. The bar covers its rectangle with opaque paint, and
    // the pictures are cut between pixel rows, which the raster engine fills
    // one by one: they hold the very pixels the bar would leave on the
    // painter. (Cut between columns, the edges of the handle's rounded
    // corners come out a shade apart, so a lying bar is painted at once.)
    const QRect rect = option->rect;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QImage picture(QSize(rect.width(), step) * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    for (int at = 0; at < rect.height(); at += step) {
        const QRect strip(rect.left(), rect.top() + at, rect.width(), qMin(step, rect.height() - at));
        picture.fill(Qt::transparent);
        {
            QPainter stripPainter(&picture);
            stripPainter.translate(-strip.topLeft());
            QProxyStyle::drawComplexControl(control, option, &stripPainter, widget);
        }
        painter->drawImage(strip, picture, QRectF(QPointF(0, 0), QSizeF(strip.size()) * ratio));
    }
}
