/*
 * EditorFrame keeps each placed control with its design rectangle and anchors. Every resize
 * recomputes all of them from the design rectangle and how far the frame differs from its design
 * size, so positions never drift. The frame then re-docks the format bar. attachToolBar takes the
 * bar over from whichever frame held it. The widthForToolBar overloads repeat placeToolBar's
 * arithmetic, so the main window can keep a frame wide enough for the whole bar.
 */
#include "editorframe.h"

#include <QLayout>
#include <QResizeEvent>
#include <QToolBar>
#include <algorithm>
#include <utility>

EditorFrame::EditorFrame(const QSize &designSize, QWidget *parent) : QFrame(parent), m_designSize(designSize)
{
    // Starting at the design size makes growth zero, so controls first stand exactly at their
    // design rectangles.
    resize(designSize);
}

void EditorFrame::place(QWidget *control, const QRect &designRect, Qt::Edges anchors)
{
    m_placed.push_back({control, designRect, anchors});
    // Placed at once for the current size, so a control added after a resize already matches.
    placeControl(m_placed.back());
}

void EditorFrame::placeControl(const Placed &placed)
{
    // QPointer: a deleted control reads null and is skipped.
    if (!placed.control)
        return;
    // One direction of an anchored rectangle: what the frame grew by moves a
    // control anchored to the far edge only, and stretches one anchored to
    // both edges.
    const auto span = [](int start, int length, int grown, bool nearEdge, bool farEdge) {
        // Example: design 400 wide, frame 500, grown 100; left 10, width 50. Right edge only gives
        // left 110, width 50. Both edges give left 10, width 150. At frame 300 (grown -100) both
        // edges give max(0, -50) = 0.
        if (farEdge && nearEdge)
            return std::pair(start, std::max(0, length + grown));
        if (farEdge)
            return std::pair(start + grown, length);
        return std::pair(start, length);
    };
    const QRect &r = placed.designRect;
    const auto [left, width] = span(r.left(), r.width(), this->width() - m_designSize.width(),
        placed.anchors.testFlag(Qt::LeftEdge), placed.anchors.testFlag(Qt::RightEdge));
    const auto [top, height] = span(r.top(), r.height(), this->height() - m_designSize.height(),
        placed.anchors.testFlag(Qt::TopEdge), placed.anchors.testFlag(Qt::BottomEdge));
    placed.control->setGeometry(left, top, width, height);
}

void EditorFrame::attachToolBar(QToolBar *bar)
{
    m_toolBar = bar;
    // Reparenting hides a widget, so it is shown again. A bar already here is left as it is.
    if (bar->parentWidget() != this) {
        bar->setParent(this);
        bar->show();
    }
    // Above the placed controls, which may overlap its line.
    bar->raise();
    placeToolBar();
    toolBarAttached();
}

void EditorFrame::placeToolBar()
{
    // The bar may have moved on to another frame since.
    if (!m_toolBar || m_toolBar->parentWidget() != this)
        return;
    // Sized to its visible buttons: what was hidden or shown since counts.
    if (QLayout *layout = m_toolBar->layout())
        layout->activate();
    // Example: frame 300 and caption ending at x 99 give a start of 104 and room of 192. With a
    // size hint of 250, the bar becomes 192 wide. It never goes below its minimum hint, even if
    // that overlaps the caption.
    const int room = std::max(width() - 4 - toolBarRoomStart(), m_toolBar->minimumSizeHint().width());
    m_toolBar->resize(std::min(m_toolBar->sizeHint().width(), room), m_toolBar->height());
    // With no anchor, the bar's top lands at y 0.
    const int anchorTop = m_toolBarAnchor ? m_toolBarAnchor->y() : m_toolBar->height() + 1;
    m_toolBar->move(width() - m_toolBar->width() - 4, anchorTop - m_toolBar->height() - 1);
}

int EditorFrame::toolBarRoomStart() const
{
    // right() + 1 is the first x past the caption.
    return roomStartAfter(m_toolBarCaption ? m_toolBarCaption->geometry().right() + 1 : 0);
}

int EditorFrame::roomStartAfter(int captionEnd)
{
    // With no caption the room starts at 0 and needs no gap.
    return captionEnd > 0 ? captionEnd + 4 : 0;
}

int EditorFrame::widthForToolBar(const QToolBar *bar) const
{
    return toolBarRoomStart() + bar->sizeHint().width() + 4;
}

int EditorFrame::widthForToolBar(int captionEnd, const QToolBar *bar)
{
    return roomStartAfter(captionEnd) + bar->sizeHint().width() + 4;
}

void EditorFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    for (const Placed &placed : m_placed)
        placeControl(placed);
    placeToolBar();
}
