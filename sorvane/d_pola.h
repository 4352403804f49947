// The number field dialog: 80 number boxes on which every number set of the
// program is picked.
#pragma once

#include <QString>
#include <QtGlobal>

// EdytujPola: edits the selection (index 1..80, 0 = not selected) on the
// field, with the locks (index 1..80: 1 free, 2 locked; the caller's array is
// not changed), the limit, the mode (1 exactly limit numbers, 2 up to limit,
// 3 favourites with weights) and the caption. The selection is written back
// on every way out. Arrays have 81 elements; element 0 is unused.
void EdytujPola(quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb, const QString &tytul);
