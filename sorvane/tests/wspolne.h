// What the Sorvane tests share: a settings store in memory that fails on
// demand, a Pulpit that records every request and never blocks, finding a
// window's component by its given name, and the reference form of bet
// generation.
#pragma once

#include "losowanie.h"
#include "pulpit.h"
#include "rejestr.h"

#include <QDialog>
#include <QLatin1String>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace testy {

// The component of the window with the given name (its objectName); a
// missing one fails the test that asks for it.
template<class T>
T *Skladnik(const QObject *okno, const char *nazwa)
{
    T *w = okno->findChild<T *>(QLatin1String(nazwa));
    if (!w)
        throw std::logic_error(std::string("brak składnika ") + nazwa);
    return w;
}

class MagazynPamieci : public MagazynUstawien
{
public:
    QMap<QString, QString> wartosci; // normalised keys
    bool bladOdczytu = false;
    bool bladZapisu = false;

    QString czytaj(const QString &klucz) override
    {
        if (bladOdczytu)
            throw BladRejestru("Nie można odczytać ustawienia " + klucz.toStdString());
        return wartosci.value(klucz);
    }
    void zapisz(const QString &klucz, const QString &tekst) override
    {
        if (bladZapisu)
            throw BladRejestru("Nie można zapisać ustawienia " + klucz.toStdString());
        wartosci[klucz] = tekst;
    }
};

struct Komunikat
{
    QString tytul;
    QString tekst;
    QMessageBox::StandardButtons przyciski = QMessageBox::Ok;
    QMessageBox::StandardButton domyslny = QMessageBox::NoButton;
};

struct WywolaniePola
{
    QVector<int> wybrane; // selected numbers handed in
    QVector<qint32> blokady; // [1..80]
    qint32 limit;
    qint32 tryb;
    QString tytul;
};

struct DialogPliku
{
    QString tytul;
    QString filtr;
    QString rozszerzenie; // save dialogs only
};

class PulpitTestowy : public Pulpit
{
public:
    std::vector<Komunikat> komunikaty;
    // Answers to questions (more buttons than OK), in order; with none left
    // the default button is pressed.
    std::deque<QMessageBox::StandardButton> odpowiedzi;
    std::vector<QUrl> adresy;
    std::vector<WywolaniePola> pola;
    // What the "user" does on the field: changes the selection in place.
    std::function<void(quint8 *wybor)> naPolu;
    // The files the "user" chooses in the open and save dialogs, in order;
    // with none left the dialog is cancelled.
    std::deque<QString> plikiDoOtwarcia;
    std::deque<QString> plikiDoZapisu;
    std::vector<DialogPliku> dialogiPlikow;
    // What the "user" does in a window run modally, by its object name: the
    // window is shown, the scenario runs and should close it. A window
    // without a scenario is cancelled at once.
    std::map<QString, std::function<void(QDialog *)>> scenariusze;
    std::vector<QString> modalne; // object names of the windows run modally
    // How the print dialog sets up the printer; unset = cancelled.
    std::function<void(QPrinter &)> naDrukarce;
    int drukarki = 0; // print dialogs shown

    QMessageBox::StandardButton komunikat(QWidget *, const QString &tytul, const QString &tekst, QMessageBox::Icon,
        QMessageBox::StandardButtons przyciski, QMessageBox::StandardButton domyslny) override
    {
        komunikaty.push_back({tytul, tekst, przyciski, domyslny});
        if (przyciski == QMessageBox::Ok)
            return QMessageBox::Ok;
        if (odpowiedzi.empty())
            return domyslny;
        const QMessageBox::StandardButton odpowiedz = odpowiedzi.front();
        odpowiedzi.pop_front();
        return odpowiedz;
    }
    QString plikDoOtwarcia(QWidget *, const QString &tytul, const QString &, const QString &filtr) override
    {
        dialogiPlikow.push_back({tytul, filtr, QString()});
        return wybierz(plikiDoOtwarcia);
    }
    QString plikDoZapisu(
        QWidget *, const QString &tytul, const QString &, const QString &filtr, const QString &rozszerzenie) override
    {
        dialogiPlikow.push_back({tytul, filtr, rozszerzenie});
        return wybierz(plikiDoZapisu);
    }
    int uruchomModalnie(QDialog *okno) override
    {
        modalne.push_back(okno->objectName());
        const auto s = scenariusze.find(okno->objectName());
        if (s == scenariusze.end())
            return QDialog::Rejected;
        // A copy: a scenario may change the scenarios of nested modal runs.
        const auto scenariusz = s->second;
        okno->setResult(QDialog::Rejected);
        okno->show();
        scenariusz(okno);
        if (okno->isVisible())
            okno->hide();
        return okno->result();
    }
    bool ustawDrukarke(QWidget *, QPrinter &drukarka) override
    {
        ++drukarki;
        if (!naDrukarce)
            return false;
        naDrukarce(drukarka);
        return true;
    }
    // The texts of the messages shown, in order.
    QStringList teksty() const
    {
        QStringList t;
        for (const Komunikat &k : komunikaty)
            t.append(k.tekst);
        return t;
    }

private:
    static QString wybierz(std::deque<QString> &pliki)
    {
        if (pliki.empty())
            return {};
        QString plik = pliki.front();
        pliki.pop_front();
        return plik;
    }

public:
    void edytujPola(
        Tdialog_pola *, quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb, const QString &tytul) override
    {
        WywolaniePola w {{}, QVector<qint32>(blokady, blokady + 81), limit, tryb, tytul};
        for (int n = 1; n <= 80; ++n)
            if (wybor[n])
                w.wybrane.append(n);
        pola.push_back(w);
        if (naPolu)
            naPolu(wybor);
    }
    bool otworzUrl(const QUrl &url) override
    {
        adresy.push_back(url);
        return true;
    }
};

// Generation as first written: the bet's set as flags, its numbers text
// built number by number, and each new bet compared as text with every
// earlier bet of the run. The hashed generator must match it draw for draw;
// the benchmark measures against it. Gives the numbers texts in order.
inline QStringList GenerujWzorcowo(Losowanie &los, int rozmiar, qint64 ile, const quint8 *ulubione, const qint32 *wagi,
    const qint32 *listaUdzialu, int liczbaUdzialu)
{
    int liczbaUlubionych = 0;
    for (int i = 1; i <= 80; ++i)
        liczbaUlubionych += ulubione[i] == 1 ? 1 : 0;
    QStringList zaklady;
    for (qint64 q = 1; q <= ile;) {
        bool w[81] = {};
        int licznik = 0;
        if (liczbaUlubionych > 0) {
            for (int i = 1; i <= 80; ++i) {
                if (ulubione[i] != 1)
                    continue;
                const int r = los.losuj(100);
                if ((wagi[i] == 25 && r <= 24) || (wagi[i] == 50 && r <= 49) || (wagi[i] == 75 && r <= 74)
                    || wagi[i] == 100) {
                    w[i] = true;
                    ++licznik;
                }
            }
        }
        while (licznik < rozmiar) {
            const int v = listaUdzialu[los.losuj(liczbaUdzialu) + 1];
            if (w[v])
                continue;
            w[v] = true;
            ++licznik;
        }
        QString tekst = QStringLiteral(" ");
        for (int n = 1; n <= 80; ++n)
            if (w[n])
                tekst += QString::number(n) + QStringLiteral(" ");
        bool byl = false;
        for (qint64 j = 0; j < zaklady.size() && !byl; ++j)
            byl = zaklady[j] == tekst;
        if (byl)
            continue;
        zaklady.append(tekst);
        ++q;
    }
    return zaklady;
}

} // namespace testy
