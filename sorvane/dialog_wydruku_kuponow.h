// The coupon print dialog "Wydruk kuponów": the printer's figures, the
// coupon's orientation in the printer, the print offsets in 0.1 mm or 1 mm
// steps, a scaled preview of the page with the coupon on it, the test coupon
// and the printing of the bets, one print job per coupon. Offsets and
// orientation are read from the settings at every showing and stored at
// every closing.
#pragma once

#include "kupon.h"

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QToolButton;

class DialogWydrukuKuponow : public QDialog
{
    Q_OBJECT
public:
    // `drukarka` is the program's printer; `zrodlo` gives the bets to print.
    DialogWydrukuKuponow(QPrinter &drukarka, const ZrodloKuponow &zrodlo, QWidget *rodzic = nullptr);

    double przesuniecieX() const { return m_przesuniecieX; } // mm to the right
    double przesuniecieY() const { return m_przesuniecieY; } // mm downwards
    qint32 liczbaKuponow() const { return m_liczbaKuponow; } // coupons the bet list fills
    bool poziomo() const { return m_poziomo; } // horizontal coupon
    double skalaPodgladu() const { return m_skalaPodgladu; } // printer pixels per preview pixel

    void pokazParametryDrukarki();
    void rysujPodglad();
    void pokazPrzesuniecie();

public slots:
    // Every way out (the close box, Esc) stores offsets and orientation.
    void done(int wynik) override;

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void wczytajUstawienia();
    void zapiszUstawienia();
    double krok() const;
    void przesun(double dx, double dy);
    void zerujPrzesuniecie();
    void ustawDrukarke();
    void drukujKuponTestowy();
    void drukujKupony();
    void wyslijDoDrukarki(const std::vector<std::vector<Kratka>> &kupony);

    QPrinter &m_drukarka;
    const ZrodloKuponow &m_zrodlo;

    double m_przesuniecieX = 0;
    double m_przesuniecieY = 0;
    qint32 m_liczbaKuponow = 0;
    bool m_poziomo = true;
    double m_skalaPodgladu = 0;

    QFrame *m_panelPrzyciskow = nullptr;
    QPushButton *m_przyciskTest = nullptr;
    QPushButton *m_przyciskDrukarka = nullptr;
    QPushButton *m_przyciskDrukuj = nullptr;
    QGroupBox *m_grupaDrukarki = nullptr;
    QLabel *m_wysokoscStrony = nullptr;
    QLabel *m_szerokoscStrony = nullptr;
    QLabel *m_wysokoscObszaru = nullptr;
    QLabel *m_szerokoscObszaru = nullptr;
    QLabel *m_lewyMargines = nullptr;
    QLabel *m_gornyMargines = nullptr;
    QGroupBox *m_grupaOrientacji = nullptr;
    QRadioButton *m_poziomaRadio = nullptr;
    QRadioButton *m_pionowaRadio = nullptr;
    QGroupBox *m_grupaPrzesuniecia = nullptr;
    QToolButton *m_wLewo = nullptr;
    QToolButton *m_wGore = nullptr;
    QToolButton *m_wPrawo = nullptr;
    QToolButton *m_doZera = nullptr;
    QToolButton *m_wDol = nullptr;
    QLabel *m_przesuniecieXEtykieta = nullptr;
    QLabel *m_przesuniecieYEtykieta = nullptr;
    QRadioButton *m_krokDziesiatyRadio = nullptr;
    QRadioButton *m_krokMilimetrRadio = nullptr;
    QFrame *m_podglad = nullptr;
    QWidget *m_strona = nullptr;
    QWidget *m_kupon = nullptr;
    QLabel *m_strzalkaLewo = nullptr;
    QLabel *m_strzalkaGora = nullptr;
};
