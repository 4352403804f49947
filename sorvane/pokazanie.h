// Show handlers that fill a window anew (empty its lists, load its values)
// run on a showing by the program (show(), exec()) only. Restoring a
// minimised window makes the window system send the show event again, as a
// spontaneous one: the window was never closed, and what the user has typed,
// picked or computed in it stays.
#pragma once

#include <QShowEvent>
#include <QWidget>

inline bool pokazanieOkna(const QShowEvent *zdarzenie)
{
    return !zdarzenie->spontaneous();
}

// Places a window, frame and all, in the middle of its screen's free area.
// Before its first showing a window has no frame yet: the frame of another
// window on show (the window system draws the same around each) stands in
// for it, so that the window opens in the same place the first time as
// later.
void wysrodkujNaEkranie(QWidget &okno);
