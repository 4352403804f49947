// The number field dialog: 80 number boxes on which every number set of the
// program is picked.
#pragma once

#include <QDialog>
#include <QString>
#include <QtGlobal>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;
class StylePolLiczb;

class DialogPolaLiczb : public QDialog
{
    Q_OBJECT
public:
    // `wagi` are the favourites' weights [81] that the weights pop-up of mode 3
    // shows and changes (the program state's); nullptr leaves the pop-up inert.
    // `stylePol` are the panels' styles (the program state's), loaded at
    // start-up (wczytajStylePol).
    DialogPolaLiczb(qint32 *wagi, StylePolLiczb &stylePol, QWidget *parent = nullptr);

    // Sets the field up for one edit (see edytujPola): the selection and the
    // locks (index 1..80), the limit and the mode.
    void ustawWybor(const quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb);
    // Copies the selection (index 1..80) to `wybor`.
    void oddajWybor(quint8 *wybor) const;

    qint32 tryb() const { return m_tryb; }
    qint32 wskazanaLiczba() const { return m_wskazanaLiczba; }
    qint32 liczbaWybranych() const { return m_liczbaWybranych; }
    qint32 limitWyboru() const { return m_limitWyboru; }
    quint8 zaznaczenie(int n) const { return m_zaznaczenie[n]; }
    qint32 blokadaPola(int n) const { return m_blokadyPol[n]; }

    // The number panel of n (1..80).
    QLabel *panelLiczby(int n) const { return m_panele[n]; }

signals:
    // "Kolory pól": the owner runs the legend dialog; the field repaints
    // with the stored styles when it returns.
    void edycjaKolorow();

public slots:
    // Every way out (the picture button, the close box, Esc) ends here, where
    // the closing rule of mode 1 may refuse it.
    void done(int wynik) override;

protected:
    void showEvent(QShowEvent *event) override;
    // A new caption may widen the dialog (see dopasujSzerokosc).
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *obiekt, QEvent *event) override;

private:
    // The design size; a caption too long for the width widens the dialog.
    static constexpr int SzerokoscPola = 232;
    static constexpr int WysokoscPola = 239;
    void dopasujSzerokosc();
    void ustawPoczatkowyWybor();
    void przygotujDoWyboru();
    bool wyborKompletny();
    void odswiezPola();
    void pokazLicznik();
    void liczbaNacisnieta(Qt::MouseButton przycisk, QLabel *panel);
    void zamknij();
    void wyczysc();
    void edytujKolory();
    void menuWagOtwarte();
    void zwiekszWageO25();
    void zwiekszWageO50();
    void zwiekszWageO75();
    void zwiekszWageDo100();
    void ustawStyl(QLabel *panel, int styl);
    void ustawMenu(QLabel *panel, bool zMenu);
    void ustawWage(qint32 waga);

    qint32 *m_wagi;
    StylePolLiczb &m_style;
    qint32 m_tryb = 2; // 1 exactly m_limitWyboru numbers, 2 up to it, 3 favourites with weights
    qint32 m_wskazanaLiczba = 0; // number last pressed with the right button
    qint32 m_liczbaWybranych = 0;
    qint32 m_limitWyboru = 8;
    quint8 m_zaznaczenie[81] = {}; // 1..80: 0 not selected, other values selected
    qint32 m_blokadyPol[81] = {}; // 1..80: 1 free, 2 locked
    QFrame *m_pasekPrzyciskow = nullptr;
    QToolButton *m_przyciskZamknij = nullptr;
    QToolButton *m_przyciskWyczysc = nullptr;
    QToolButton *m_przyciskKolory = nullptr;
    QFrame *m_panelLiczb = nullptr;
    QStatusBar *m_pasekStanu = nullptr;
    QLabel *m_licznikEtykieta = nullptr;
    QMenu *m_menuWag = nullptr;
    QAction *m_waga25 = nullptr;
    QAction *m_waga50 = nullptr;
    QAction *m_waga75 = nullptr;
    QAction *m_waga100 = nullptr;
    QLabel *m_panele[81] = {};
};

// edytujPola: edits the selection (index 1..80, 0 = not selected) on the
// field dialog, with the locks (index 1..80: 1 free, 2 locked; the caller's
// array is not changed), the limit, the mode (1 exactly limit numbers, 2 up
// to limit, 3 favourites with weights) and the caption. A selection above
// the limit is shown as it is, and clicks can then only unselect. The
// selection is written back on every way out. Arrays have 81 elements; element 0 is unused.
void edytujPola(
    DialogPolaLiczb &pole, quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb, const QString &tytul);
