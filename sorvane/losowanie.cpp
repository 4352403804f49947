#include "losowanie.h"

#include <QDateTime>

Losowanie &GeneratorProgramu()
{
    static Losowanie generator;
    return generator;
}

void LosujZiarno()
{
    GeneratorProgramu().ustawZiarnoZZegara(QDateTime::currentDateTimeUtc().time());
}
