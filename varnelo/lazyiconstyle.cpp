#include "lazyiconstyle.h"

#include "lazyicon.h"

#include <QPointer>
#include <QWidget>

QIcon LazyIconStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // The option does not outlive the call; what Qt's styles take from it
    // for these icons is the layout direction, which the program's windows
    // take from the application, so the icon is asked for without it.
    Q_UNUSED(option);
    QPointer<QStyle> base = baseStyle();
    QPointer<const QWidget> asker = widget;
    return lazyIcon([base, asker, icon] { return base ? base->standardIcon(icon, nullptr, asker.data()) : QIcon(); });
}
