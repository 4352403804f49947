// Show handlers that fill a window anew (empty its lists, load its values)
// run on a showing by the program (show(), exec()) only. Restoring a
// minimised window makes the window system send the show event again, as a
// spontaneous one: the window was never closed, and what the user has typed,
// picked or computed in it stays.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

inline bool pokazanieOkna(const QShowEvent *zdarzenie)
{
    return !zdarzenie->spontaneous();
}

// Places a window, frame and all, in the middle of its screen's free area.
inline void wysrodkujNaEkranie(QWidget &okno)
{
    const QScreen *ekran = okno.screen() ? okno.screen() : QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    QRect r = okno.frameGeometry();
    r.moveCenter(ekran->availableGeometry().center());
    okno.move(r.topLeft());
}
