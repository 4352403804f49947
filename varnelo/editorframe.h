// What the four node editors share: their controls stand where the frame's
// design puts them and follow the frame's edges they are anchored to when it
// is resized, and the format bar, which the main window docks onto whichever
// editor is visible, sits at the right end of the line above the editor's
// reference control.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QRect>
#include <vector>

class QToolBar;
struct NodeRecord;

class EditorFrame : public QFrame
{
    Q_OBJECT
public:
    // Docks the bar onto this frame: its right edge 4 pixels from the
    // frame's, its bottom just above the reference control; it then follows
    // the frame's right edge. Where the frame is too narrow for every button
    // beside the caption (the main window keeps its editors at least
    // widthForToolBar wide), the bar keeps clear of the caption and offers
    // the buttons that do not fit behind its extension button.
    void attachToolBar(QToolBar *bar);
    // The narrowest frame on which bar, with the buttons it shows now,
    // stands whole beside the caption of its line.
    int widthForToolBar(const QToolBar *bar) const;
    // The same for a frame whose caption on the bar's line ends at
    // `captionEnd` (0: none), worked out before the frame is made.
    static int widthForToolBar(int captionEnd, const QToolBar *bar);

signals:
    // The record's caption may have changed with what was typed.
    void captionChanged(NodeRecord *record);
    // The user changed something: a key, or a text changed by pasting,
    // cutting, undoing or dropping.
    void siteModified();

protected:
    EditorFrame(const QSize &designSize, QWidget *parent);

    // Puts a control at its place in the design; on resizing, an edge of the
    // control follows the frame's edge of the same side when anchored to it
    // (anchored to both sides of a direction, it stretches).
    void place(QWidget *control, const QRect &designRect, Qt::Edges anchors);
    // The control the format bar sits just above, and the caption on the
    // bar's line, which the bar leaves uncovered.
    void setToolBarAnchor(QWidget *control, QWidget *caption = nullptr)
    {
        m_toolBarAnchor = control;
        m_toolBarCaption = caption;
    }
    // Runs after the bar was docked here.
    virtual void toolBarAttached() { }

    void resizeEvent(QResizeEvent *event) override;

private:
    struct Placed
    {
        QPointer<QWidget> control;
        QRect designRect;
        Qt::Edges anchors;
    };
    void placeControl(const Placed &placed);
    void placeToolBar();
    // Where the bar's room begins: past the caption of its line and a gap.
    int toolBarRoomStart() const;
    static int roomStartAfter(int captionEnd);

    QSize m_designSize;
    std::vector<Placed> m_placed;
    QWidget *m_toolBarAnchor = nullptr;
    QWidget *m_toolBarCaption = nullptr;
    QPointer<QToolBar> m_toolBar;
};
