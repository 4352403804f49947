/*
 * Measures the caption in the bold default font and adds the title bar's remaining room.
 */
#include "tytul_okna.h"

#include <QApplication>
#include <QFontMetrics>

int szerokoscDlaTytulu(const QString &tytul)
{
    QFont czcionka = QApplication::font();
    czcionka.setBold(true);
    return QFontMetrics(czcionka).horizontalAdvance(tytul) + ObramowanieTytulu;
}
