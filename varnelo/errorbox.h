// The application's error box: what no handler catches is shown here, with
// the application title as caption, and the command ends; the program goes on.
// Every handler runs guarded, so no exception crosses the event loop.
#pragma once

#include "apperror.h"

#include <QApplication>
#include <QString>
#include <utility>

// Shows the error box for a message.
void showApplicationError(const QString &message);

// Runs a handler; an exception it lets out is shown in the error box.
// Returns false when the handler failed that way.
template<class F>
bool guarded(F &&handler)
{
    try {
        std::forward<F>(handler)();
        return true;
    } catch (...) {
        showApplicationError(currentExceptionMessage());
        return false;
    }
}

// The application object of the program: the last guard, for exceptions out
// of code that runs outside a guarded handler.
class VarneloApplication : public QApplication
{
public:
    VarneloApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
