// What the Sorvane tests share: a settings store in memory that fails on
// demand, a Pulpit that records every request and never blocks, keys and
// clicks delivered as the user's input, finding a window's component by its
// given name, and the reference form of bet generation.
#pragma once

#include "losowanie.h"
#include "pulpit.h"
#include "rejestr.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLatin1String>
#include <QMap>
#include <QMouseEvent>
#include <QObject>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QUrl>

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace testy {

// Input as the user gives it, delivered through Qt's event dispatch: keys to
// the widget (a text typed one character at a time), a mouse click on it.
inline void Klawisz(
    QWidget *w, int klawisz, Qt::KeyboardModifiers modyfikatory = Qt::NoModifier, const QString &tekst = QString())
{
    QKeyEvent wcisniecie(QEvent::KeyPress, klawisz, modyfikatory, tekst);
    QApplication::sendEvent(w, &wcisniecie);
    QKeyEvent puszczenie(QEvent::KeyRelease, klawisz, modyfikatory, tekst);
    QApplication::sendEvent(w, &puszczenie);
}
inline void wpisz(QWidget *w, const QString &tekst)
{
    for (const QChar c : tekst)
        Klawisz(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}
// Where a user clicks a widget: its middle, or for a check box or a radio
// button the middle of what takes the click (its mark and caption), which
// ends before the widget does when the widget is wider than its caption.
inline QPoint miejsceKlikniecia(const QWidget *w)
{
    const bool radio = qobject_cast<const QRadioButton *>(w) != nullptr;
    if (!radio && !qobject_cast<const QCheckBox *>(w))
        return w->rect().center();
    const auto *b = static_cast<const QAbstractButton *>(w);
    QStyleOptionButton opcje;
    opcje.initFrom(b);
    opcje.text = b->text();
    opcje.icon = b->icon();
    opcje.iconSize = b->iconSize();
    return b->style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &opcje, b)
        .center();
}
inline void Kliknij(QWidget *w, Qt::MouseButton przycisk = Qt::LeftButton,
    Qt::KeyboardModifiers modyfikatory = Qt::NoModifier, QPoint miejsce = QPoint(-1, -1))
{
    const QPointF p = miejsce == QPoint(-1, -1) ? QPointF(miejsceKlikniecia(w)) : QPointF(miejsce);
    const QPointF g = w->mapToGlobal(p);
    QMouseEvent wcisniecie(QEvent::MouseButtonPress, p, g, przycisk, przycisk, modyfikatory);
    QApplication::sendEvent(w, &wcisniecie);
    QMouseEvent puszczenie(QEvent::MouseButtonRelease, p, g, przycisk, Qt::NoButton, modyfikatory);
    QApplication::sendEvent(w, &puszczenie);
}

// A click that waits in the queue, as the window system keeps the input
// that comes while the program is busy: the widget gets it when events next
// run.
inline void kliknijWKolejce(QWidget *w)
{
    const QPointF p = w->rect().center();
    const QPointF g = w->mapToGlobal(p);
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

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

// The buttons of a shown window whose captions do not fit them.
inline QStringList przycietePrzyciski(const QWidget *okno)
{
    QStringList przyciete;
    for (const QAbstractButton *b : okno->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(okno) && b->width() < b->sizeHint().width())
            przyciete.append(b->objectName());
    return przyciete;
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
    QString folder; // the folder or file proposed
};

class PulpitTestowy : public Pulpit
{
public:
    std::vector<Komunikat> komunikaty;
    std::vector<QUrl> adresy;
    std::vector<WywolaniePola> pola;
    // What the "user" does on the field: changes the selection in place.
    std::function<void(quint8 *wybor)> naPolu;
    // The files the "user" picks in the file dialogs (empty: cancelled), and
    // the answer to a question (a box with more than one button).
    QString plikOtwarcia;
    QString plikZapisu;
    QMessageBox::StandardButton odpowiedz = QMessageBox::No;
    // Where a test goes through several in a row: the files picked and the
    // answers given, in order; while one is left it comes before the above.
    std::deque<QString> plikiDoOtwarcia;
    std::deque<QString> plikiDoZapisu;
    std::deque<QMessageBox::StandardButton> odpowiedzi;
    std::vector<DialogPliku> dialogiPlikow; // every file dialog shown
    // Forms run modally (their object names), and what the "user" does in
    // one while it is shown.
    QStringList modalne;
    std::function<int(QDialog *)> naFormie;
    // Without naFormie: what the "user" does in a form, by its object name.
    // The form is shown, the scenario runs and should close it; the form's
    // result is returned. A form without a scenario is cancelled at once.
    std::map<QString, std::function<void(QDialog *)>> scenariusze;
    // The printer set-up: how the "user" sets up the printer (unset:
    // cancelled).
    int ustawieniaDrukarki = 0;
    std::function<void(QPrinter *)> naDrukarce;

    QMessageBox::StandardButton komunikat(QWidget *, const QString &tytul, const QString &tekst, QMessageBox::Icon,
        QMessageBox::StandardButtons przyciski, QMessageBox::StandardButton domyslny) override
    {
        komunikaty.push_back({tytul, tekst, przyciski, domyslny});
        if (przyciski == QMessageBox::Ok)
            return QMessageBox::Ok;
        return nastepny(odpowiedzi, odpowiedz);
    }
    QString plikDoOtwarcia(QWidget *, const QString &tytul, const QString &folder, const QString &filtr) override
    {
        dialogiPlikow.push_back({tytul, filtr, QString(), folder});
        return nastepny(plikiDoOtwarcia, plikOtwarcia);
    }
    QString plikDoZapisu(QWidget *, const QString &tytul, const QString &folder, const QString &filtr,
        const QString &rozszerzenie) override
    {
        dialogiPlikow.push_back({tytul, filtr, rozszerzenie, folder});
        return nastepny(plikiDoZapisu, plikZapisu);
    }
    int uruchomModalnie(QDialog *okno) override
    {
        modalne.append(okno->objectName());
        if (naFormie)
            return naFormie(okno);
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
    bool ustawDrukarke(QWidget *, QPrinter *drukarka) override
    {
        ++ustawieniaDrukarki;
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
    void edytujPola(DialogPolaLiczb *, quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb,
        const QString &tytul) override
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

private:
    template<class T>
    static T nastepny(std::deque<T> &kolejka, const T &inaczej)
    {
        if (kolejka.empty())
            return inaczej;
        T t = kolejka.front();
        kolejka.pop_front();
        return t;
    }
};

// Generation as first written: the bet's set as flags, its numbers text
// built number by number, and each new bet compared as text with every
// earlier bet of the run. The hashed generator must match it draw for draw;
// the benchmark measures against it. Gives the numbers texts in order.
inline QStringList generujWzorcowo(Losowanie &los, int rozmiar, qint64 ile, const quint8 *ulubione, const qint32 *wagi,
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
