// The spin edit of the bet parameters: an integer field with bounds that
// lets the user type any whole number. A typed value outside the bounds
// stays as typed and reads as the nearest bound (value() gives it), until
// Enter or leaving the field shows the bound.
//
// Typed digits are applied (wartoscPrzyjeta) when the number is complete:
// at Enter, when the field loses the keyboard, or after a short pause, so
// that the "1" on the way to "10" is never applied. Arrows, the wheel and
// the program's own settings apply at once.
#pragma once

#include <QSpinBox>
#include <QTimer>

class PoleLiczbowe : public QSpinBox
{
    Q_OBJECT
public:
    explicit PoleLiczbowe(QWidget *rodzic = nullptr);

    // The pause after the last key that completes a typed number.
    static constexpr int PrzerwaWpisywania = 700;

    // A typed value still waiting for the pause is applied now.
    void przyjmijWpisane();

signals:
    // The value to apply changed (see above).
    void wartoscPrzyjeta(int wartosc);

protected:
    QValidator::State validate(QString &tekst, int &pozycja) const override;
    int valueFromText(const QString &tekst) const override;
    void keyPressEvent(QKeyEvent *zdarzenie) override;

private:
    void przyjmijZmiane(int wartosc);
    void przyjmij(int wartosc);

    QTimer m_przerwa;
    bool m_wpisywanie = false; // inside a key press that edits the text
    bool m_czeka = false; // a typed value waits to be applied
    int m_przyjeta = 0;
};
