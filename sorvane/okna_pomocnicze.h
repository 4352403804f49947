// The windows that live for the whole run, as the windows that open or use
// one another ask for them. Start-up makes and owns them (OknaProgramu);
// a test gives only those it needs.
#pragma once

class DialogAutora;
class DialogCen;
class DialogLicznosci;
class DialogPolaLiczb;
class DialogPostepu;
class DialogSymulacji;
class DialogWydrukuKuponow;
class DialogWystapien;
class OknoWynikow;
class QPrinter;

class OknaPomocnicze
{
public:
    virtual ~OknaPomocnicze() = default;
    // The progress dialog of long computations (nullptr: no progress shown).
    virtual DialogPostepu *dialogOblicz() = 0;
    // The number field dialog on which the number sets are picked.
    virtual DialogPolaLiczb *dialogPola() = 0;
    // The prices dialog, the coupon print dialog and the author dialog
    // (nullptr: their command does nothing).
    virtual DialogCen *dialogCeny() { return nullptr; }
    virtual DialogWydrukuKuponow *dialogDruk() { return nullptr; }
    virtual DialogAutora *dialogInfo() { return nullptr; }
    // The simulation dialog and the counts dialog (nullptr: none).
    virtual DialogSymulacji *dialogSymul() { return nullptr; }
    virtual DialogLicznosci *dialogStat() { return nullptr; }
    // The program's printer, which the printouts share with the coupon print
    // dialog's printer set-up (nullptr: nothing is printed).
    virtual QPrinter *drukarka() { return nullptr; }
    // The results table window (nullptr: none).
    virtual OknoWynikow *oknoWynikow() { return nullptr; }
    // The last-occurrence dialog of the results table (nullptr: none).
    virtual DialogWystapien *dialogWystap() { return nullptr; }
};
