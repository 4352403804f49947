#include "centreddialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

namespace {

// The frame the window manager draws around a window: what its frame
// geometry has beyond its client area (none before it is first shown).
QMargins frameOf(const QWidget *window)
{
    const QRect client = window->geometry();
    const QRect frame = window->frameGeometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom());
}

} // namespace

CentredDialog::CentredDialog(QWidget *parent, CentreOn centreOn) : QDialog(parent), m_centreOn(centreOn) { }

QRect CentredDialog::centredGeometry() const
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const bool onOwner = owner && owner->isVisible();
    const QScreen *screen = onOwner ? owner->screen() : this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QMargins frame = onOwner ? frameOf(owner) : QMargins();
    const QRect area = m_centreOn == CentreOn::ParentWindow && onOwner ? owner->frameGeometry() : available;

    QRect outer = QRect(QPoint(0, 0), size()).marginsAdded(frame);
    outer.moveCenter(area.center());
    // Inside the screen where it fits, its title bar first.
    if (!available.isEmpty()) {
        outer.moveRight(qMin(outer.right(), available.right()));
        outer.moveBottom(qMin(outer.bottom(), available.bottom()));
        outer.moveLeft(qMax(outer.left(), available.left()));
        outer.moveTop(qMax(outer.top(), available.top()));
    }
    return outer.marginsRemoved(frame);
}

void CentredDialog::showEvent(QShowEvent *event)
{
    // A showing of the program's own (not the window manager's restoring
    // it) places the dialog; Qt's own placement then stays out, as the
    // dialog has a place.
    if (!event->spontaneous())
        setGeometry(centredGeometry());
    QDialog::showEvent(event);
}
