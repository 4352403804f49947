#include "okna_programu.h"

#include "dialog_autora.h"
#include "dialog_cen.h"
#include "dialog_licznosci.h"
#include "dialog_oznaczen.h"
#include "dialog_pola_liczb.h"
#include "dialog_postepu.h"
#include "dialog_symulacji.h"
#include "dialog_wydruku_kuponow.h"
#include "dialog_wystapien.h"
#include "okna_modalne.h"
#include "okno_glowne.h"
#include "okno_wynikow.h"
#include "pulpit.h"

#include <QPrinter>

OknaProgramu::OknaProgramu()
{
    m_drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_glowne = std::make_unique<OknoGlowne>(m_stan, *this);
    m_pola = std::make_unique<DialogPolaLiczb>(m_stan.Wagi);
    m_pola->setProperty(WlasnoscKontekstuPomocy, 2);
    m_legenda = std::make_unique<DialogOznaczen>();
    PolaczPoleZLegenda(*m_pola, *m_legenda);
    m_symul = std::make_unique<DialogSymulacji>(m_stan, *m_glowne, *this);
    m_symul->setProperty(WlasnoscKontekstuPomocy, 9);
    m_oblicz = std::make_unique<DialogPostepu>(&m_stan.Przerwij);
    m_wyniki = std::make_unique<OknoWynikow>(m_stan, *m_glowne, *this);
    m_stat = std::make_unique<DialogLicznosci>(*this);
    m_ceny = std::make_unique<DialogCen>(m_stan.Cena, m_stan.Nagroda);
    m_druk = std::make_unique<DialogWydrukuKuponow>(*m_drukarka, *m_glowne);
    m_info = std::make_unique<DialogAutora>();
    m_wystap = std::make_unique<DialogWystapien>(*m_glowne, *this, m_wyniki->Tablica());
}

OknaProgramu::~OknaProgramu() = default;

DialogPostepu *OknaProgramu::dialogOblicz()
{
    return m_oblicz.get();
}

DialogPolaLiczb *OknaProgramu::dialogPola()
{
    return m_pola.get();
}

OknoWynikow *OknaProgramu::oknoWynikow()
{
    return m_wyniki.get();
}

DialogWystapien *OknaProgramu::dialogWystap()
{
    return m_wystap.get();
}

DialogCen *OknaProgramu::dialogCeny()
{
    return m_ceny.get();
}

DialogWydrukuKuponow *OknaProgramu::dialogDruk()
{
    return m_druk.get();
}

DialogAutora *OknaProgramu::dialogInfo()
{
    return m_info.get();
}

DialogSymulacji *OknaProgramu::dialogSymul()
{
    return m_symul.get();
}

DialogLicznosci *OknaProgramu::dialogStat()
{
    return m_stat.get();
}

QPrinter *OknaProgramu::drukarka()
{
    return m_drukarka.get();
}

void PolaczPoleZLegenda(DialogPolaLiczb &pole, DialogOznaczen &legenda)
{
    QObject::connect(&pole, &DialogPolaLiczb::edycjaKolorow, &legenda, [&legenda] { oknaModalne().wykonaj(&legenda); });
}
