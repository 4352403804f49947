// The number field dialog: 80 number boxes on which every number set of the
// program is picked.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QtGlobal>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;

// Every modal run and message box of the field and legend dialogs goes
// through this interface. The default runs the dialog with exec() and shows
// a plain-text message box; tests install their own (UstawOknaModalne), which
// shows the dialog without blocking, drives it and closes it, and records
// the messages.
class OknaModalne
{
public:
    virtual ~OknaModalne() = default;
    // Runs the dialog modally; returns when it has closed.
    virtual void wykonaj(QDialog *dialog);
    // A message box with an OK button.
    virtual void komunikat(QWidget *rodzic, const QString &tytul, const QString &tekst, QMessageBox::Icon ikona);
};
OknaModalne &oknaModalne();
// Replaces the interface (nullptr restores the default); the caller keeps ownership.
void UstawOknaModalne(OknaModalne *okna);

class Tdialog_pola : public QDialog
{
    Q_OBJECT
public:
    explicit Tdialog_pola(QWidget *parent = nullptr);
    ~Tdialog_pola() override;

    qint32 Tryb = 2; // 1 exactly LimitWyboru numbers, 2 up to it, 3 favourites with weights
    qint32 WskazanaLiczba = 0; // number last pressed with the right button
    qint32 LiczbaWybranych = 0;
    qint32 LimitWyboru = 8;
    quint8 Zaznaczenie[81] = {}; // 1..80: 0 not selected, other values selected
    qint32 BlokadyPol[81] = {}; // 1..80: 1 free, 2 locked

    void OdswiezPola();
    void PokazLicznik();
    void Panel1MouseDown(Qt::MouseButton przycisk, QLabel *panel);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void PopupMenu1Popup();
    void N251Click();
    void N501Click();
    void N751Click();
    void N1001Click();

    // The number panel of n (1..80).
    QLabel *PanelLiczby(int n) const { return Pola[n]; }

public slots:
    // Every way out (the picture button, the close box, Esc) ends here, where
    // the closing rule of mode 1 may refuse it.
    void done(int wynik) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obiekt, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormClose();
    void UstawStyl(QLabel *panel, int styl);
    void UstawMenu(QLabel *panel, bool zMenu);
    void UstawWage(qint32 waga);

    QFrame *Panel55 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QFrame *Panel1 = nullptr;
    QStatusBar *Statusik = nullptr;
    QLabel *StatusikPanel = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N251 = nullptr;
    QAction *N501 = nullptr;
    QAction *N751 = nullptr;
    QAction *N1001 = nullptr;
    QLabel *Pola[81] = {};
};

// The single field dialog, made by UtworzDialogPola at start-up.
extern Tdialog_pola *dialog_pola;
// Creates the field dialog (which loads the field styles) and then the legend
// dialog, once, at start-up; returns the field dialog.
Tdialog_pola *UtworzDialogPola(QWidget *parent);

// The main window's favourite weights [81] that the weights pop-up of mode 3
// changes; set once when the main window is created.
void UstawWagi(qint32 *wagi);

// Brings a selection handed in with more numbers than the limit down to it:
// selected numbers that are not free (lock other than 1) stay and count
// first, then the free selected numbers are kept in ascending order while
// the count is below the limit, and the rest are unselected. Arrays of 81.
void PrzytnijWybor(quint8 *wybor, const qint32 *blokady, qint32 limit);

// EdytujPola: edits the selection (index 1..80, 0 = not selected) on the
// field, with the locks (index 1..80: 1 free, 2 locked; the caller's array is
// not changed), the limit, the mode (1 exactly limit numbers, 2 up to limit,
// 3 favourites with weights) and the caption. The selection is written back
// on every way out. Arrays have 81 elements; element 0 is unused.
void EdytujPola(quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb, const QString &tytul);
