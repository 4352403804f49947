// The program's random generator: a 32-bit linear congruential generator
// (seed := seed * 134775813 + 1 modulo 2^32; a draw below N is the upper 32
// bits of seed * N). Bet generation and the simulation both draw from the one
// generator of the program, seeded once from the clock.
#pragma once

#include <QTime>
#include <QtGlobal>

class Losowanie
{
public:
    explicit Losowanie(quint32 ziarno = 0) : m_ziarno(ziarno) { }

    quint32 ziarno() const { return m_ziarno; }
    void ustawZiarno(quint32 ziarno) { m_ziarno = ziarno; }

    // A draw below n: 0..n-1 (0 when n <= 0, as the generator gives it).
    qint32 losuj(qint32 n)
    {
        m_ziarno = m_ziarno * 134775813u + 1u;
        if (n <= 0)
            return 0;
        return static_cast<qint32>(
            (static_cast<quint64>(m_ziarno) * static_cast<quint64>(static_cast<quint32>(n))) >> 32);
    }

    // Seeds from the time of day: milliseconds since midnight.
    void ustawZiarnoZZegara(const QTime &czasUtc) { m_ziarno = static_cast<quint32>(czasUtc.msecsSinceStartOfDay()); }

private:
    quint32 m_ziarno;
};

// The generator of the program.
Losowanie &generatorProgramu();
// Seeds it from the system clock (UTC time of day in milliseconds).
void losujZiarno();
