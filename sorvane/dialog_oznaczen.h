// The legend dialog "Oznaczenia liczb": edits the four field styles of the
// number panels, stores them on "Zatwierdź" and drops unstored edits when it
// closes.
#pragma once

#include <QDialog>

class KolorCombo;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QToolButton;
class StylePolLiczb;

class DialogOznaczen : public QDialog
{
    Q_OBJECT
public:
    // `stylePol` are the field styles it edits (the program state's).
    explicit DialogOznaczen(StylePolLiczb &stylePol, QWidget *parent = nullptr);

public slots:
    // Every way out (Koniec, the close box, Esc) re-reads the stored styles.
    void done(int wynik) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void przygotujDoEdycji();
    void przywrocZapisaneStyle();
    int wybranyStyl() const;
    void stylWybrany();
    void kolorBoksuZmieniony();
    void kolorCzcionkiZmieniony();
    void ustawWytluszczenie();
    void pokazPrzyklad();
    void zamknij();
    void zatwierdz();

    StylePolLiczb &m_style;
    QFrame *m_pasekPrzyciskow = nullptr;
    QToolButton *m_przyciskKoniec = nullptr;
    QToolButton *m_przyciskZatwierdz = nullptr;
    QComboBox *m_stylCombo = nullptr;
    QGroupBox *m_grupaBoksu = nullptr;
    KolorCombo *m_kolorBoksuCombo = nullptr;
    QGroupBox *m_grupaCzcionki = nullptr;
    KolorCombo *m_kolorCzcionkiCombo = nullptr;
    QCheckBox *m_wytluszczenieCheck = nullptr;
    QLabel *m_przyklad = nullptr;
};
