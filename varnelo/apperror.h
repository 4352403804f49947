// The program's failures and their text: what the user sees of an error,
// whichever way it ends up (the error box of errorbox.h, a status line).
// Needs no window.
#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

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

// The message of the exception being handled (call inside a catch block).
QString currentExceptionMessage();
