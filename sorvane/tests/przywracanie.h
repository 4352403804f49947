// A shown window minimised and restored as the user does it through the
// window system: Qt hides the window's contents on minimising and, on the
// restore, sends the window a spontaneous show event, the event that a show
// handler must tell from a showing by the program.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace testy {

// Returns the number of spontaneous show events the window received, so a
// test can check that the restore really went through the show event.
inline int minimalizujIPrzywroc(QWidget *okno)
{
    struct Licznik : QObject
    {
        int pokazania = 0;
        bool eventFilter(QObject *, QEvent *zdarzenie) override
        {
            if (zdarzenie->type() == QEvent::Show && zdarzenie->spontaneous())
                ++pokazania;
            return false;
        }
    } licznik;
    okno->installEventFilter(&licznik);
    okno->setWindowState(okno->windowState() | Qt::WindowMinimized);
    QCoreApplication::processEvents();
    okno->setWindowState(okno->windowState() & ~Qt::WindowMinimized);
    QCoreApplication::processEvents();
    okno->removeEventFilter(&licznik);
    return licznik.pokazania;
}

} // namespace testy
