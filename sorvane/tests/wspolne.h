// What the Sorvane tests share: a settings store in memory that fails on
// demand, a Pulpit that records every request and never blocks, finding a
// window's component by its given name, and the reference form of bet
// generation.
#pragma once

#include "losowanie.h"
#include "pulpit.h"
#include "rejestr.h"

#include <QLatin1String>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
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
};

struct WywolaniePola
{
    QVector<int> wybrane; // selected numbers handed in
    QVector<qint32> blokady; // [1..80]
    qint32 limit;
    qint32 tryb;
    QString tytul;
};

class PulpitTestowy : public Pulpit
{
public:
    std::vector<Komunikat> komunikaty;
    std::vector<QUrl> adresy;
    std::vector<WywolaniePola> pola;
    // What the "user" does on the field: changes the selection in place.
    std::function<void(quint8 *wybor)> naPolu;

    QMessageBox::StandardButton komunikat(QWidget *, const QString &tytul, const QString &tekst, QMessageBox::Icon,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        komunikaty.push_back({tytul, tekst});
        return QMessageBox::Ok;
    }
    QString plikDoOtwarcia(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString plikDoZapisu(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    int uruchomModalnie(QDialog *) override { return 0; }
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
