// An icon made the first time something asks for its pixmaps or sizes (a
// tool bar paints it, a menu opens, the platform wants the window icon), so
// that the main window is shown without first reading pictures nobody has
// looked at yet. Once made it is the icon `make` returned, shared by every
// copy, and every question is answered as that icon answers it.
#pragma once

#include <QIcon>

#include <functional>

QIcon lazyIcon(std::function<QIcon()> make);
