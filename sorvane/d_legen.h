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

class Tdialog_legen : public QDialog
{
    Q_OBJECT
public:
    explicit Tdialog_legen(QWidget *parent = nullptr);
    ~Tdialog_legen() override;

    void ComboBox1Change();
    void ColorComboBox1Change();
    void ColorComboBox2Change();
    void CheckBox1Click();
    void PokazPrzyklad();
    void SpeedButton1Click();
    void SpeedButton2Click();

public slots:
    // Every way out (Koniec, the close box, Esc) re-reads the stored styles.
    void done(int wynik) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void FormClose();
    int Styl() const;

    QFrame *Panel2 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    KolorCombo *ColorComboBox1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    KolorCombo *ColorComboBox2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Panel1 = nullptr;
};

// The single legend dialog, made at start-up after the field dialog.
extern Tdialog_legen *dialog_legen;
Tdialog_legen *UtworzDialogLegen(QWidget *parent);
