#include "okna_programu.h"

#include "d_legen.h"
#include "d_oblicz.h"
#include "d_pola.h"
#include "d_wystap.h"
#include "o_wyniki.h"
#include "okna_modalne.h"
#include "pulpit.h"

OknaProgramu::OknaProgramu()
{
    m_glowne = std::make_unique<Tokno_glowne>(*this);
    m_pola = std::make_unique<Tdialog_pola>(m_glowne->Wagi);
    m_pola->setProperty(WlasnoscKontekstuPomocy, 2);
    m_legenda = std::make_unique<Tdialog_legen>();
    PolaczPoleZLegenda(*m_pola, *m_legenda);
    m_oblicz = std::make_unique<Tdialog_oblicz>(&m_glowne->Przerwij);
    m_wyniki = std::make_unique<Tokno_wyniki>(*m_glowne, *this);
    m_wystap = std::make_unique<Tdialog_wystap>(*m_glowne, *this, m_wyniki->Tablica());
}

OknaProgramu::~OknaProgramu() = default;

Tdialog_oblicz *OknaProgramu::dialogOblicz()
{
    return m_oblicz.get();
}

Tdialog_pola *OknaProgramu::dialogPola()
{
    return m_pola.get();
}

Tokno_wyniki *OknaProgramu::oknoWynikow()
{
    return m_wyniki.get();
}

Tdialog_wystap *OknaProgramu::dialogWystap()
{
    return m_wystap.get();
}

void PolaczPoleZLegenda(Tdialog_pola &pole, Tdialog_legen &legenda)
{
    QObject::connect(&pole, &Tdialog_pola::edycjaKolorow, &legenda, [&legenda] { oknaModalne().wykonaj(&legenda); });
}
