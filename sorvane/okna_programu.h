// Start-up's windows: the windows that live for the whole run, owned here.
// Start loads the field styles and makes the main window; every other
// window (the number field dialog with the legend dialog, the
// simulation dialog, the progress dialog, the results table window, the
// counts dialog, the prices dialog, the coupon print dialog, the author
// dialog and the last-occurrence dialog) and the program's printer, which
// the printouts and the coupon print dialog share, is made when it is first
// asked for and then kept for the rest of the run, with what it holds (the
// prices, the print offsets, the legend's choice, the results table's file).
// The windows reach one another through this owner, and share the program
// state (StanProgramu) owned here before them; the field dialog hands its
// "Kolory pól" to the legend dialog through a signal.
#pragma once

#include "okna_pomocnicze.h"
#include "stan_programu.h"

#include <memory>

class OknoGlowne;
class QPrinter;
class DialogCen;
class DialogWydrukuKuponow;
class DialogAutora;
class DialogOznaczen;
class DialogPostepu;
class DialogPolaLiczb;
class DialogLicznosci;
class DialogSymulacji;
class DialogWystapien;
class OknoWynikow;

class OknaProgramu : public OknaPomocnicze
{
public:
    OknaProgramu();
    ~OknaProgramu() override;
    OknaProgramu(const OknaProgramu &) = delete;
    OknaProgramu &operator=(const OknaProgramu &) = delete;

    StanProgramu &stan() { return m_stan; }
    OknoGlowne &glowne() { return *m_glowne; }
    DialogPostepu *dialogOblicz() override;
    DialogPolaLiczb *dialogPola() override;
    OknoWynikow *oknoWynikow() override;
    DialogCen *dialogCeny() override;
    DialogWydrukuKuponow *dialogDruk() override;
    DialogAutora *dialogInfo() override;
    DialogWystapien *dialogWystap() override;
    QPrinter *drukarka() override;
    DialogSymulacji *dialogSymul() override;
    DialogLicznosci *dialogStat() override;

private:
    DialogOznaczen *dialogLegendy();

    // Destroyed in the reverse order: the state, which the windows hold,
    // and the printer outlive every window.
    StanProgramu m_stan;
    std::unique_ptr<QPrinter> m_drukarka;
    std::unique_ptr<OknoGlowne> m_glowne;
    std::unique_ptr<DialogPolaLiczb> m_pola;
    std::unique_ptr<DialogOznaczen> m_legenda;
    std::unique_ptr<DialogSymulacji> m_symul;
    std::unique_ptr<DialogPostepu> m_oblicz;
    std::unique_ptr<OknoWynikow> m_wyniki;
    std::unique_ptr<DialogLicznosci> m_stat;
    std::unique_ptr<DialogCen> m_ceny;
    std::unique_ptr<DialogWydrukuKuponow> m_druk;
    std::unique_ptr<DialogAutora> m_info;
    std::unique_ptr<DialogWystapien> m_wystap;
};

// Loads the field styles as start does (StylePolLiczb::wczytaj); a value
// that could not be stored is reported in the "BŁĄD" box.
void wczytajStylePol(StylePolLiczb &style);

// "Kolory pól" of the field dialog runs the legend dialog modally.
void polaczPoleZLegenda(DialogPolaLiczb &pole, DialogOznaczen &legenda);
