// Start-up's windows: the windows that live for the whole run, made in this
// order and owned here: the main window, the number field dialog (which loads
// the field styles) with the legend dialog, the simulation dialog, the
// progress dialog, the results table window, the counts dialog, the prices
// dialog, the coupon print dialog, the author dialog and the last-occurrence
// dialog. The main window reaches the others through this owner; the field
// dialog hands its "Kolory pól" to the legend dialog through a signal. The
// program's printer, which the printouts and the coupon print dialog share,
// is owned here too.
#pragma once

#include "o_glowne.h"

#include <memory>

class QPrinter;
class Tdialog_ceny;
class Tdialog_druk;
class Tdialog_info;
class Tdialog_legen;
class Tdialog_oblicz;
class Tdialog_pola;
class Tdialog_stat;
class Tdialog_symul;
class Tdialog_wystap;
class Tokno_wyniki;

class OknaProgramu : public OknaPomocnicze
{
public:
    OknaProgramu();
    ~OknaProgramu() override;
    OknaProgramu(const OknaProgramu &) = delete;
    OknaProgramu &operator=(const OknaProgramu &) = delete;

    Tokno_glowne &glowne() { return *m_glowne; }
    Tdialog_oblicz *dialogOblicz() override;
    Tdialog_pola *dialogPola() override;
    Tokno_wyniki *oknoWynikow() override;
    Tdialog_ceny *dialogCeny() override;
    Tdialog_druk *dialogDruk() override;
    Tdialog_info *dialogInfo() override;
    Tdialog_wystap *dialogWystap() override;
    QPrinter *drukarka() override;
    Tdialog_symul *dialogSymul() override;
    Tdialog_stat *dialogStat() override;

private:
    // Destroyed in the reverse order: the field dialog, which changes the main
    // window's weights, goes before the main window; the printer outlives
    // every window.
    std::unique_ptr<QPrinter> m_drukarka;
    std::unique_ptr<Tokno_glowne> m_glowne;
    std::unique_ptr<Tdialog_pola> m_pola;
    std::unique_ptr<Tdialog_legen> m_legenda;
    std::unique_ptr<Tdialog_symul> m_symul;
    std::unique_ptr<Tdialog_oblicz> m_oblicz;
    std::unique_ptr<Tokno_wyniki> m_wyniki;
    std::unique_ptr<Tdialog_stat> m_stat;
    std::unique_ptr<Tdialog_ceny> m_ceny;
    std::unique_ptr<Tdialog_druk> m_druk;
    std::unique_ptr<Tdialog_info> m_info;
    std::unique_ptr<Tdialog_wystap> m_wystap;
};

// "Kolory pól" of the field dialog runs the legend dialog modally.
void PolaczPoleZLegenda(Tdialog_pola &pole, Tdialog_legen &legenda);
