#include "okna_programu.h"

#include "d_ceny.h"
#include "d_druk.h"
#include "d_info.h"
#include "d_legen.h"
#include "d_oblicz.h"
#include "d_pola.h"
#include "d_stat.h"
#include "d_symul.h"
#include "d_wystap.h"
#include "o_wyniki.h"
#include "okna_modalne.h"
#include "pulpit.h"

#include <QPrinter>

OknaProgramu::OknaProgramu()
{
    m_drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_glowne = std::make_unique<Tokno_glowne>(*this);
    m_pola = std::make_unique<Tdialog_pola>(m_glowne->Wagi);
    m_pola->setProperty(WlasnoscKontekstuPomocy, 2);
    m_legenda = std::make_unique<Tdialog_legen>();
    PolaczPoleZLegenda(*m_pola, *m_legenda);
    m_symul = std::make_unique<Tdialog_symul>(*m_glowne, *this);
    m_symul->setProperty(WlasnoscKontekstuPomocy, 9);
    m_oblicz = std::make_unique<Tdialog_oblicz>(&m_glowne->Przerwij);
    m_wyniki = std::make_unique<Tokno_wyniki>(*m_glowne, *this);
    m_stat = std::make_unique<Tdialog_stat>(*this);
    m_ceny = std::make_unique<Tdialog_ceny>(m_glowne->Cena, m_glowne->Nagroda);
    m_druk = std::make_unique<Tdialog_druk>(*m_drukarka, *m_glowne);
    m_info = std::make_unique<Tdialog_info>();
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

Tdialog_ceny *OknaProgramu::dialogCeny()
{
    return m_ceny.get();
}

Tdialog_druk *OknaProgramu::dialogDruk()
{
    return m_druk.get();
}

Tdialog_info *OknaProgramu::dialogInfo()
{
    return m_info.get();
}

Tdialog_symul *OknaProgramu::dialogSymul()
{
    return m_symul.get();
}

Tdialog_stat *OknaProgramu::dialogStat()
{
    return m_stat.get();
}

QPrinter *OknaProgramu::drukarka()
{
    return m_drukarka.get();
}

void PolaczPoleZLegenda(Tdialog_pola &pole, Tdialog_legen &legenda)
{
    QObject::connect(&pole, &Tdialog_pola::edycjaKolorow, &legenda, [&legenda] { oknaModalne().wykonaj(&legenda); });
}
