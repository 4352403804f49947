// The application's error box: what no handler catches is shown here, with
// the application title as caption, and the command ends; the program goes on.
// Every handler runs guarded, so no exception crosses the event loop.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <stdexcept>
#include <utility>

// The application title, the caption of the error box.
inline const char kApplicationTitle[] = "Varnelo";

// A failure whose text the user sees ("Cannot open file ...").
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The text the error box shows for an error message: a full stop is added
// when the last character has a code above that of ".".
QString errorBoxText(const QString &message);

// Shows the error box for a message.
void showApplicationError(const QString &message);

// The message of the exception being handled (call inside a catch block).
QString currentExceptionMessage();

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
