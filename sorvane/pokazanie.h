// Show handlers that fill a window anew (empty its lists, load its values)
// run on a showing by the program (show(), exec()) only. Restoring a
// minimised window makes the window system send the show event again, as a
// spontaneous one: the window was never closed, and what the user has typed,
// picked or computed in it stays.
#pragma once

#include <QShowEvent>

inline bool PokazanieOkna(const QShowEvent *zdarzenie)
{
    return !zdarzenie->spontaneous();
}
