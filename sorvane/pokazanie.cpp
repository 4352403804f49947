#include "pokazanie.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>

namespace {

QMargins ramka(const QWidget &okno)
{
    const QRect f = okno.frameGeometry();
    const QRect g = okno.geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// The window's own frame once it has been shown; before that the frame of
// a window on show that has one, or none.
QMargins ramkaOkna(const QWidget &okno)
{
    const QMargins wlasna = ramka(okno);
    if (!wlasna.isNull())
        return wlasna;
    for (const QWidget *inne : QApplication::topLevelWidgets()) {
        if (inne == &okno || !inne->isVisible() || inne->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        const Qt::WindowType rodzaj = inne->windowType();
        if (rodzaj != Qt::Window && rodzaj != Qt::Dialog)
            continue;
        const QMargins m = ramka(*inne);
        if (!m.isNull())
            return m;
    }
    return wlasna;
}

} // namespace

void wysrodkujNaEkranie(QWidget &okno)
{
    const QScreen *ekran = okno.screen() ? okno.screen() : QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    const QMargins m = ramkaOkna(okno);
    const QPoint srodek = ekran->availableGeometry().center();
    if (m.isNull()) {
        // No frame known: move() takes the position as the frame's, which
        // the window system puts there when it frames the window.
        QRect r = okno.geometry();
        r.moveCenter(srodek);
        okno.move(r.topLeft());
        return;
    }
    // The inside with the title bar above it centred; the side and bottom
    // borders, which differ between windows that can be resized and those
    // that cannot, are left out so that every window's inside lands alike.
    // Placed by its inside: move() takes the position as the frame's only
    // once this window has been framed.
    QRect r = okno.geometry().marginsAdded(QMargins(0, m.top(), 0, 0));
    r.moveCenter(srodek);
    okno.setGeometry(QRect(r.topLeft() + QPoint(0, m.top()), okno.size()));
}
