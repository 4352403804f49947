// A dialog that opens centred, at the same place every time it is shown: on
// its parent's window (the main window) or, for the about box, on the
// screen.
//
// The window manager's frame is not known before a window's first showing,
// and Qt places a window by its frame once it knows it and by its client
// area before; so a dialog placed by Qt, or by its own frame geometry, opens
// a title bar's height away from where it opened the time before. Here the
// client area is placed, never the frame, and the frame is reckoned from the
// main window's, which is on the screen whenever a dialog opens: the same
// sizes give the same place every time.
#pragma once

#include <QDialog>

class CentredDialog : public QDialog
{
    Q_OBJECT

public:
    enum class CentreOn { ParentWindow, Screen };

    explicit CentredDialog(QWidget *parent = nullptr, CentreOn centreOn = CentreOn::ParentWindow);

    // Where the dialog's client area goes when it is shown at its present
    // size: its frame (as reckoned above) centred on the area it centres
    // on, inside the screen's available area.
    QRect centredGeometry() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    CentreOn m_centreOn;
};
