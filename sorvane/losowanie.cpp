/*
 * Holds the program's one generator, made on first use, and seeds it from UTC time.
 */
#include "losowanie.h"

#include <QDateTime>

Losowanie &generatorProgramu()
{
    static Losowanie generator;
    return generator;
}

void losujZiarno()
{
    generatorProgramu().ustawZiarnoZZegara(QDateTime::currentDateTimeUtc().time());
}
