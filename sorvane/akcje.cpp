/*
 * Builds a window's commands. akcjaOkna creates a named action owned by lista and adds it to the
 * window. pozycjaMenu adds a menu item with its own caption that mirrors such an action and runs
 * it. przyciskPaska puts a flat tool button showing the action on a bar.
 */
#include "akcje.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

QAction *akcjaOkna(QWidget *okno, QObject *lista, const char *nazwa, const QString &tytul, const QString &podpowiedz,
    const QIcon &ikona)
{
    auto *a = new QAction(tytul, lista);
    a->setObjectName(QLatin1String(nazwa));
    a->setIcon(ikona);
    if (!podpowiedz.isEmpty()) {
        a->setToolTip(podpowiedz);
        a->setStatusTip(podpowiedz);
    }
    okno->addAction(a);
    return a;
}

QAction *pozycjaMenu(QMenu *menu, const char *nazwa, const QString &tytul, QAction *akcja)
{
    QAction *p = menu->addAction(tytul);
    p->setObjectName(QLatin1String(nazwa));
    if (akcja) {
        p->setEnabled(akcja->isEnabled());
        // The item also follows later enabled changes. Triggering it triggers the action, so
        // whatever is connected to the action runs from either place.
        QObject::connect(akcja, &QAction::enabledChanged, p, &QAction::setEnabled);
        QObject::connect(p, &QAction::triggered, akcja, &QAction::trigger);
    }
    return p;
}

QToolButton *przyciskPaska(QToolBar *pasek, const char *nazwa, QAction *akcja)
{
    auto *b = new QToolButton(pasek);
    b->setObjectName(QLatin1String(nazwa));
    b->setDefaultAction(akcja);
    b->setAutoRaise(true);
    pasek->addWidget(b);
    return b;
}
