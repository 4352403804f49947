// The application's style: the platform's own (Fusion), with two changes
// that spare the start-up work and change nothing on the screen.
// - Its standard icons (the menu bar's and tool bar's extension arrows, the
//   dialogs' buttons...) are read the first time something paints them: the
//   widgets ask for them as they are made, and reading one by its file name
//   makes Qt load every image format plugin.
// - Tool bars and scroll bars are painted in strips. Qt's raster engine hands
//   every fill of more than about 96 pixel runs (a line or an edge that
//   long) to its global thread pool and waits for it; the main window's
//   first paint would start a thread for each such fill of the tool bar's
//   bevel and the page text's scroll bar and wait for them by turns, which
//   takes longer than drawing the few hundred pixels itself.
#pragma once

#include <QProxyStyle>

class ProgramStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    // Runs no longer than this (in the painter's pixels) are filled on the
    // painting thread.
    static constexpr int StripLength = 90;

    QIcon standardIcon(
        StandardPixmap icon, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
    void drawControl(
        ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget) const override;
};
