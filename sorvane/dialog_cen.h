// The prices dialog "Ceny zakładów i wygrane": the bet price and the prize
// stake of the program state, stored in the settings on OK, and the prize
// factor table for reference. The edits hold number texts at all times.
#pragma once

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

class DialogCen : public QDialog
{
    Q_OBJECT
public:
    // `cena` and `nagroda` are the program state's bet price and prize stake.
    DialogCen(double &cena, double &nagroda, QWidget *rodzic = nullptr);

protected:
    void showEvent(QShowEvent *zdarzenie) override;

private:
    void pokazZapisaneKwoty();
    void zapiszCeny();
    void anuluj();
    void zbudujTabele(QWidget *tabela);

    double &m_cena;
    double &m_nagroda;
    QFrame *m_panelGorny = nullptr;
    QPushButton *m_przyciskOk = nullptr;
    QPushButton *m_przyciskAnuluj = nullptr;
    QLabel *m_cenaEtykieta = nullptr;
    QLineEdit *m_cenaEdit = nullptr;
    QLabel *m_nagrodaEtykieta = nullptr;
    QLineEdit *m_nagrodaEdit = nullptr;
    QGroupBox *m_grupaTabeli = nullptr;
    QScrollArea *m_przewijanie = nullptr;
};

// The cells of the prize table as the dialog shows them: "X " and the factor
// with blanks between groups of three digits.
struct KomorkaWygranej
{
    int typowane; // numbers picked, 1..10
    int trafione; // hits, 1..10
    const char *tekst;
};
extern const KomorkaWygranej KomorkiWygranych[37];
