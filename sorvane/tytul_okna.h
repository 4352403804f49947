// Captions of the fixed-size dialogs shown whole. A window manager draws the
// caption in its title bar beside the window's icon and buttons, cutting it
// when the window is too narrow; these dialogs ask for the close button only
// (no minimise or maximise, which make no sense for a modal dialog) and are
// made wide enough for their caption at the default font.
#pragma once

#include <QString>
#include <Qt>

// Window flags of a fixed-size dialog that stays on top: caption and close
// button only.
inline constexpr Qt::WindowFlags FlagiDialogu = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
    | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Room a title bar takes besides the caption: the window's icon, its buttons
// and their margins. Some window managers draw minimise and maximise buttons
// whatever the window asks for (Openbox does), so room for three is kept.
inline constexpr int ObramowanieTytulu = 120;

// The width a dialog needs for its caption to show whole: the caption in the
// bold default font, and the rest of the title bar.
int szerokoscDlaTytulu(const QString &tytul);
