// What the field and legend dialog tests share: a settings store in memory
// that can fail on demand, a modal interface that runs the dialogs without
// blocking (a scenario drives each modal run) and records the message boxes,
// and a fixture that installs both and makes the dialogs as start-up does.
#pragma once

#include "dialog_oznaczen.h"
#include "dialog_pola_liczb.h"
#include "okna_modalne.h"
#include "okna_programu.h"
#include "rejestr.h"
#include "style_pol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace testy_pola {

class MagazynTestowy : public MagazynUstawien
{
public:
    QMap<QString, QString> wartosci;
    bool bladZapisu = false;
    bool bladOdczytu = false;
    int zapisy = 0;

    QString czytaj(const QString &klucz) override
    {
        if (bladOdczytu)
            throw BladRejestru("odczyt niemożliwy");
        return wartosci.value(klucz);
    }
    void zapisz(const QString &klucz, const QString &tekst) override
    {
        if (bladZapisu)
            throw BladRejestru("Nie można zapisać ustawienia " + klucz.toStdString());
        ++zapisy;
        wartosci[klucz] = tekst;
    }
    QString wartosc(int styl, const char *nazwa) const
    {
        return wartosci.value(normalizujKlucz(kluczStylu(styl, nazwa)));
    }
    void ustaw(int styl, const char *nazwa, const QString &tekst)
    {
        wartosci[normalizujKlucz(kluczStylu(styl, nazwa))] = tekst;
    }
};

struct Komunikat
{
    QString tytul;
    QString tekst;
};

class OknaTestowe : public OknaModalne
{
public:
    // Runs for each modal run with the shown dialog; it should close it.
    std::function<void(QDialog *)> scenariusz;
    std::vector<Komunikat> komunikaty;
    int niezamkniete = 0; // modal runs whose scenario left the dialog open

    void wykonaj(QDialog *dialog) override
    {
        dialog->show();
        // A copy: a scenario may set the scenario of a nested modal run.
        if (const auto s = scenariusz)
            s(dialog);
        if (dialog->isVisible()) {
            ++niezamkniete;
            dialog->hide();
        }
    }
    void komunikat(QWidget *, const QString &tytul, const QString &tekst, QMessageBox::Icon) override
    {
        komunikaty.push_back({tytul, tekst});
    }
};

class PolaFixture : public ::testing::Test
{
protected:
    MagazynTestowy magazyn;
    OknaTestowe okna;
    qint32 wagi[81];
    StylePolLiczb stylePol; // the field styles of the program state
    std::unique_ptr<DialogPolaLiczb> pole;
    std::unique_ptr<DialogOznaczen> legenda;

    void SetUp() override
    {
        ustawMagazyn(&magazyn);
        ustawOknaModalne(&okna);
        for (qint32 &w : wagi)
            w = 100;
        for (StylPola &s : stylePol)
            s = StylPola {};
    }
    void TearDown() override
    {
        pole.reset();
        legenda.reset();
        ustawOknaModalne(nullptr);
        ustawMagazyn(nullptr);
    }
    // The field styles loaded as start-up loads them, the field dialog on
    // these weights, then the legend dialog that its "Kolory pól" runs.
    DialogPolaLiczb *utworzPole()
    {
        wczytajStylePol(stylePol);
        pole = std::make_unique<DialogPolaLiczb>(wagi, stylePol);
        legenda = std::make_unique<DialogOznaczen>(stylePol);
        polaczPoleZLegenda(*pole, *legenda);
        return pole.get();
    }
};

// The ways a user tries to leave a dialog.
enum class Wyjscie { Przycisk, Zamkniecie, Esc };

inline const char *nazwaWyjscia(Wyjscie w)
{
    switch (w) {
    case Wyjscie::Przycisk:
        return "przycisk";
    case Wyjscie::Zamkniecie:
        return "zamkniecie";
    case Wyjscie::Esc:
        return "Esc";
    }
    return "";
}

// Tries to leave the dialog; the picture (or "Koniec") button is SpeedButton1.
inline void probujZamknac(QDialog *d, Wyjscie w)
{
    switch (w) {
    case Wyjscie::Przycisk:
        d->findChild<QAbstractButton *>(QStringLiteral("SpeedButton1"))->click();
        break;
    case Wyjscie::Zamkniecie:
        d->close();
        break;
    case Wyjscie::Esc: {
        QKeyEvent nacisk(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &nacisk);
        break;
    }
    }
}

inline void Kliknij(QWidget *w, Qt::MouseButton przycisk = Qt::LeftButton, QEvent::Type typ = QEvent::MouseButtonPress)
{
    const QPointF p(5, 5);
    QMouseEvent e(typ, p, w->mapToGlobal(p), przycisk, przycisk, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QMouseEvent puszczenie(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), przycisk, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &puszczenie);
}

inline void menuKontekstowe(QWidget *w)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &e);
}

} // namespace testy_pola
