// The progress dialog of long computations and the protocol they follow:
// the dialog shows, the window that started the computation is disabled, and
// every step first lets pending events run (at most every ~30 ms) and tests
// the abort flag that the dialog's button sets. While a computation runs,
// the user's input reaches the progress dialog only: what is given to any
// other window is dropped, never kept for the time after the work.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

class DialogPostepu : public QDialog
{
    Q_OBJECT
public:
    // `przerwij` is the abort flag of the program (in its state), which
    // the button sets to 1.
    explicit DialogPostepu(quint8 *przerwij, QWidget *rodzic = nullptr);

    quint8 *flagaPrzerwania() const { return m_przerwij; }

    // Shows the dialog for a computation started from `okno`, over the
    // window that runs modally, if one does (else over `okno`'s window), and
    // gives it the keyboard. A modal window blocks the input of every window
    // that is not its own: without this the button and Esc would do nothing
    // while the results table or the simulation runs modally.
    void pokazDlaOkna(QWidget *okno);

    // The bar runs from 0 to `maksimum`.
    void ustawZakres(int maksimum);
    // The steps done (held to the bar's bound) and the text under the heading.
    void ustawStan(qint64 zrobione, const QString &tekst);

public slots:
    // Esc, while a computation runs: the abort button. The dialog stays
    // until the computation ends.
    void reject() override;

protected:
    // A request to close the dialog while it is shown is the abort button too.
    void closeEvent(QCloseEvent *zdarzenie) override;

private:
    void przerwijObliczenia();

    quint8 *m_przerwij;
    QLabel *m_naglowek = nullptr;
    QLabel *m_stanEtykieta = nullptr;
    QProgressBar *m_pasekPostepu = nullptr;
    QPushButton *m_przyciskPrzerwij = nullptr;
};

// One computation's use of the progress dialog. The constructor starts the
// progress (bound and texts, dialog shown, window disabled); krok() opens
// every step; zrobione() records the steps done; koniec() ends it. Ending
// is also done by the destructor, so an error in the middle never leaves the
// window disabled.
class Postep
{
public:
    // `dopisek` is appended to every text (" w fazie 1 z 2").
    Postep(DialogPostepu *dialog, QWidget *okno, qint64 kroki, const QString &dopisek = QString());
    ~Postep();
    Postep(const Postep &) = delete;
    Postep &operator=(const Postep &) = delete;

    // Start of a step: lets pending events run when the last time is long
    // enough ago, then tests the abort flag. On abort the flag is cleared,
    // the progress ends and the result is false: the computation stops at
    // once and shows nothing.
    bool krok()
    {
        // The clock is read every 256th step only: a step may take far less
        // time than reading it. The abort flag is tested at every step.
        if (m_kazdyKrok || (++m_licznik & 255) == 0)
            return krokZZegarem();
        if (m_flaga && *m_flaga == 1)
            return przerwij();
        return m_trwa;
    }
    // After a step: `zrobione` steps of the total are done.
    void zrobione(qint64 zrobione)
    {
        m_zrobione = zrobione;
        if (m_kazdyKrok)
            odswiez();
    }
    // End: input given meanwhile is let through and dropped, then the
    // window is enabled again and the dialog closed. A click on the button
    // that came too late to stop the work is dropped too.
    void koniec();

    // Runs before pending events are let through, so that the computation can
    // show what it has so far (for example add the lines it collected).
    std::function<void()> przedOdswiezeniem;

    // Shortest time between two runs of pending events, in milliseconds
    // (30; tests set 0 to run them at every step).
    static void ustawOdstep(int ms);

private:
    bool krokZZegarem();
    bool przerwij();
    void odswiez();
    QString tekst(qint64 zrobione) const;

    DialogPostepu *m_dialog;
    QPointer<QWidget> m_okno;
    // Drops the input to the other windows while the computation runs.
    std::unique_ptr<QObject> m_blokada;
    qint64 m_kroki;
    qint64 m_zrobione = 0;
    QString m_dopisek;
    QElapsedTimer m_zegar;
    unsigned m_licznik = 0;
    bool m_kazdyKrok;
    quint8 *m_flaga;
    bool m_trwa = true;
};

// The progress of a computation that reports its steps through a callback
// (the count of steps done in, false out to stop): each call records the
// steps done and opens the next step.
inline auto krokiPostepu(Postep &postep)
{
    return [&postep](qint64 zrobione) {
        postep.zrobione(zrobione);
        return postep.krok();
    };
}
