/*
 * Each getter makes its window on the first request and returns the same object afterwards, so a
 * window keeps what it holds between uses. The constructor loads the field styles and then makes
 * the main window. A window that needs another window or the printer asks for it through these
 * getters, which makes it first. The windows get references to the state or its fields, and member
 * order keeps the state alive longer than any window.
 */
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
#include "style_pol.h"

#include <QPrinter>

void wczytajStylePol(StylePolLiczb &style)
{
    // A non-empty text is the error. It is shown with no parent, so it can appear before the main
    // window exists.
    const QString blad = style.wczytaj();
    if (!blad.isEmpty())
        oknaModalne().komunikat(nullptr, QStringLiteral("BŁĄD"), blad, QMessageBox::Critical);
}

OknaProgramu::OknaProgramu()
{
    // The styles are loaded (a first start writes their defaults) before
    // any window, though the field dialog that paints them is made only
    // when first needed.
    wczytajStylePol(m_stan.stylePol);
    m_glowne = std::make_unique<OknoGlowne>(m_stan, *this);
}

OknaProgramu::~OknaProgramu() = default;

DialogPostepu *OknaProgramu::dialogOblicz()
{
    // The progress dialog gets the address of the state's abort flag.
    if (!m_oblicz)
        m_oblicz = std::make_unique<DialogPostepu>(&m_stan.przerwij);
    return m_oblicz.get();
}

DialogPolaLiczb *OknaProgramu::dialogPola()
{
    if (!m_pola) {
        m_pola = std::make_unique<DialogPolaLiczb>(m_stan.wagi, m_stan.stylePol);
        // Help context 2 marks the field dialog; the main window uses 1.
        m_pola->setProperty(WlasnoscKontekstuPomocy, 2);
        // The legend is made on the first "Kolory pól".
        QObject::connect(m_pola.get(), &DialogPolaLiczb::edycjaKolorow, m_pola.get(),
            [this] { oknaModalne().wykonaj(dialogLegendy()); });
    }
    return m_pola.get();
}

DialogOznaczen *OknaProgramu::dialogLegendy()
{
    if (!m_legenda)
        m_legenda = std::make_unique<DialogOznaczen>(m_stan.stylePol);
    return m_legenda.get();
}

OknoWynikow *OknaProgramu::oknoWynikow()
{
    if (!m_wyniki)
        m_wyniki = std::make_unique<OknoWynikow>(m_stan, *m_glowne, *this);
    return m_wyniki.get();
}

DialogWystapien *OknaProgramu::dialogWystap()
{
    if (!m_wystap)
        m_wystap = std::make_unique<DialogWystapien>(*m_glowne, *this, oknoWynikow()->tablica());
    return m_wystap.get();
}

DialogCen *OknaProgramu::dialogCeny()
{
    if (!m_ceny)
        m_ceny = std::make_unique<DialogCen>(m_stan.cena, m_stan.nagroda);
    return m_ceny.get();
}

DialogWydrukuKuponow *OknaProgramu::dialogDruk()
{
    // drukarka() makes the printer if it does not exist yet, so this dialog's set-up and the
    // printouts share one QPrinter.
    if (!m_druk)
        m_druk = std::make_unique<DialogWydrukuKuponow>(*drukarka(), *m_glowne);
    return m_druk.get();
}

DialogAutora *OknaProgramu::dialogInfo()
{
    if (!m_info)
        m_info = std::make_unique<DialogAutora>();
    return m_info.get();
}

DialogSymulacji *OknaProgramu::dialogSymul()
{
    if (!m_symul)
        m_symul = std::make_unique<DialogSymulacji>(m_stan, *m_glowne, *this);
    return m_symul.get();
}

DialogLicznosci *OknaProgramu::dialogStat()
{
    if (!m_stat)
        m_stat = std::make_unique<DialogLicznosci>(*this);
    return m_stat.get();
}

QPrinter *OknaProgramu::drukarka()
{
    if (!m_drukarka)
        m_drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_drukarka.get();
}

void polaczPoleZLegenda(DialogPolaLiczb &pole, DialogOznaczen &legenda)
{
    // The legend is the connection's context object, so Qt drops the connection when either dialog
    // is destroyed, before the captured reference could dangle.
    QObject::connect(&pole, &DialogPolaLiczb::edycjaKolorow, &legenda, [&legenda] { oknaModalne().wykonaj(&legenda); });
}
