// The about box "O programie...": the program's title and version, the
// maker's details, a legal notice and the maker's mail and web links, opened
// through the desktop. A mouse button pressed on the title with Shift and
// Ctrl held shows the author dialog. A new box is made for every showing.
#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLayout;
class QTextEdit;
class QPushButton;

// The maker's and the author's details that the two dialogs show.
namespace DaneTworcy {
extern const QString Tytul;
extern const QString Prawa;
extern const QString Adres; // three lines
extern const QString Uwagi; // the legal notice
extern const QString Email;
extern const QString Strona; // a host name, without a scheme
extern const QString Autor;
extern const QString Ulica;
extern const QString Miasto;
extern const QString Telefony;
} // namespace DaneTworcy

class OknoOProgramie : public QDialog
{
    Q_OBJECT
public:
    // `info` is the author dialog (may be nullptr: the title then does nothing).
    explicit OknoOProgramie(QDialog *info, QWidget *rodzic = nullptr);

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void pokazAutora(Qt::KeyboardModifiers klawisze);
    void napiszDoTworcy();
    void otworzStroneTworcy();

    QDialog *m_info;
    QLabel *m_tytul = nullptr;
    QLabel *m_prawa = nullptr;
    QLabel *m_adres = nullptr;
    QTextEdit *m_uwagi = nullptr;
    QLabel *m_email = nullptr;
    QLabel *m_strona = nullptr;
    QFrame *m_panelPrzyciskow = nullptr;
    QPushButton *m_przyciskOk = nullptr;
};

// Lays out the about box and the author dialog: `tresc` over a bottom bar
// (object name "Panel1") with an OK button ("BitBtn1") in its middle that
// accepts the dialog. Gives the button; the bar goes to `panel` when given.
QPushButton *ulozZPrzyciskiemOk(QDialog *okno, QLayout *tresc, QFrame **panel = nullptr);

// Shows a new about box modally and frees it when it closes.
void pokazOProgramie(QWidget *rodzic, QDialog *info);
