// A window's commands: actions in its action list, menu items that carry
// their own captions and run an action, and tool buttons that show one.
#pragma once

#include "pulpit.h"

#include <QAction>
#include <QIcon>
#include <QString>

class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

// An action of the window, in its action list `lista`, named `nazwa`; the
// hint (if any) is its tool tip and status tip.
QAction *akcjaOkna(QWidget *okno, QObject *lista, const char *nazwa, const QString &tytul, const QString &podpowiedz,
    const QIcon &ikona = QIcon());

// Runs the window's handler when the action is triggered; what escapes the
// handler is shown in the application's error box.
template<class Okno>
void wiazAkcje(Okno *okno, QAction *akcja, void (Okno::*obsluga)())
{
    QObject::connect(
        akcja, &QAction::triggered, okno, [okno, obsluga] { chronione(okno, [&] { (okno->*obsluga)(); }); });
}

// A menu item with its own caption that follows the action's enabled state
// and runs it; without an action, a plain item.
QAction *pozycjaMenu(QMenu *menu, const char *nazwa, const QString &tytul, QAction *akcja);

// A flat tool button on the bar that shows the action.
QToolButton *przyciskPaska(QToolBar *pasek, const char *nazwa, QAction *akcja);
