// An icon drawn in each of `rozmiary` (square, in pixels) the first time
// something asks for that size: a tool bar paints it, a menu opens, the
// platform wants the window icon. Until then the first window is shown
// without waiting for pictures nobody has looked at yet. A question that no
// single size answers exactly (another size, the list of sizes) draws them
// all; from then on the icon is the one holding every size, shared by every
// copy, and answers as it would.
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

#include <functional>

QIcon ikonaNaZadanie(QList<int> rozmiary, std::function<QPixmap(int rozmiar)> rysuj);
