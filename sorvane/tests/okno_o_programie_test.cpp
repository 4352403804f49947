// The about box and the author dialog: a new box for every showing, freed
// when it closes; the links opened through the desktop; the author dialog
// behind a Shift+Ctrl press on the title.
#include "dialog_autora.h"
#include "okno_o_programie.h"
#include "pulpit.h"
#include "wspolne.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

class OProgramieTest : public ::testing::Test
{
protected:
    testy::PulpitTestowy pulpitTestowy;
    // One author dialog per test; the about-box tests pass its address to OknoOProgramie, and the
    // last test checks it directly.
    DialogAutora info;

    // The test desktop is installed before each test so that modal showings and opened links are
    // recorded in its fields; TearDown clears it before this member is destroyed.
    void SetUp() override { ustawPulpit(&pulpitTestowy); }
    void TearDown() override { ustawPulpit(nullptr); }
};

TEST_F(OProgramieTest, NoweOknoNaKazdePokazanieIZwolnienie)
{
    std::vector<QPointer<QDialog>> okna;
    // The hook receives each box while it is still alive, which lets a QPointer be taken now and
    // checked for deletion after pokazOProgramie returns.
    pulpitTestowy.naFormie = [&](QDialog *okno) {
        okna.emplace_back(okno);
        EXPECT_NE(qobject_cast<OknoOProgramie *>(okno), nullptr);
        EXPECT_EQ(okno->windowTitle(), QStringLiteral("O programie..."));
        EXPECT_TRUE(okno->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(okno->size(), QSize(409, 324));
        return 1;
    };
    QWidget rodzic;
    pokazOProgramie(&rodzic, &info);
    pokazOProgramie(&rodzic, &info);
    ASSERT_EQ(okna.size(), 2u);
    // modalne records the object name of each modal showing, so two showings give the same name
    // twice.
    EXPECT_EQ(pulpitTestowy.modalne, (QStringList {QStringLiteral("okno_moje"), QStringLiteral("okno_moje")}));
    // A QPointer turns null once its object is deleted, so both boxes were freed after closing,
    // not kept for reuse.
    EXPECT_TRUE(okna[0].isNull());
    EXPECT_TRUE(okna[1].isNull());
    EXPECT_TRUE(rodzic.findChildren<OknoOProgramie *>().isEmpty());
}

TEST_F(OProgramieTest, TrescIOdnosniki)
{
    OknoOProgramie okno(&info);
    okno.show();
    const auto *tytul = testy::Skladnik<QLabel>(&okno, "Label3");
    EXPECT_EQ(tytul->text(), QStringLiteral("Sorvane w. 1.1"));
    EXPECT_TRUE(tytul->font().bold() && tytul->font().italic() && tytul->font().underline());
    EXPECT_EQ(tytul->font().pixelSize(), 16);
    EXPECT_EQ(tytul->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    for (const char *nazwa : {"Label1", "Label2", "Label7", "Label8"})
        EXPECT_FALSE(testy::Skladnik<QLabel>(&okno, nazwa)->text().isEmpty()) << nazwa;
    // Two newlines mean Label2 holds exactly three lines.
    EXPECT_EQ(testy::Skladnik<QLabel>(&okno, "Label2")->text().count(QLatin1Char('\n')), 2);
    const auto *uwagi = testy::Skladnik<QTextEdit>(&okno, "Memo1");
    EXPECT_TRUE(uwagi->isReadOnly());
    EXPECT_FALSE(uwagi->toPlainText().isEmpty());
    // The notice is laid out centred: the short last line of each paragraph
    // has as much room on its left as on its right.
    QTextCursor kursor(uwagi->document());
    // Three paragraphs are checked; two NextBlock moves skip the empty block that separates each
    // paragraph from the next.
    for (int akapit = 0; akapit < 3; ++akapit) {
        SCOPED_TRACE(akapit);
        kursor.movePosition(QTextCursor::EndOfBlock);
        // EndOfBlock puts the cursor after the last character, giving the right end of the
        // paragraph's last line; StartOfLine then gives that line's left end.
        const int prawy = uwagi->cursorRect(kursor).left();
        kursor.movePosition(QTextCursor::StartOfLine);
        const int lewy = uwagi->cursorRect(kursor).left();
        const int szerokosc = uwagi->viewport()->width();
        // A gap of more than 20 pixels rules out a left-aligned line.
        EXPECT_GT(lewy, 20);
        // Centred means the left gap matches the right gap within 4 pixels; for width 300, left
        // 100 and right 202, the gaps are 100 and 98, which passes.
        EXPECT_NEAR(lewy, szerokosc - prawy, 4);
        kursor.movePosition(QTextCursor::NextBlock);
        kursor.movePosition(QTextCursor::NextBlock);
    }

    auto *email = testy::Skladnik<QLabel>(&okno, "Label7");
    auto *strona = testy::Skladnik<QLabel>(&okno, "Label8");
    EXPECT_EQ(email->toolTip(), QStringLiteral("Kliknij i wyślij do nas list"));
    EXPECT_EQ(strona->toolTip(), QStringLiteral("Kliknij i odwiedź nasz serwis"));
    EXPECT_EQ(email->text(), QStringLiteral("email: ") + DaneTworcy::Email);
    // Each click should open one address through the desktop, recorded in click order.
    testy::Kliknij(email);
    testy::Kliknij(strona);
    ASSERT_EQ(pulpitTestowy.adresy.size(), 2u);
    EXPECT_EQ(pulpitTestowy.adresy[0], QUrl(QStringLiteral("mailto:sorvane@example.org")));
    EXPECT_EQ(pulpitTestowy.adresy[1].scheme(), QStringLiteral("https"));
    EXPECT_EQ(pulpitTestowy.adresy[1].host(), DaneTworcy::Strona);

    // The close button hides the box.
    testy::Kliknij(testy::Skladnik<QPushButton>(&okno, "BitBtn1"));
    EXPECT_FALSE(okno.isVisible());
}

TEST_F(OProgramieTest, AutorPodShiftICtrlNaTytule)
{
    OknoOProgramie okno(&info);
    okno.show();
    auto *tytul = testy::Skladnik<QLabel>(&okno, "Label3");
    // Each case gives the button, the modifiers held and whether the author dialog must appear.
    // Any button counts, and Alt may be added, but both Shift and Ctrl are required.
    struct P
    {
        Qt::MouseButton przycisk;
        Qt::KeyboardModifiers klawisze;
        bool autor;
    } przypadki[] = {
        {Qt::LeftButton, Qt::NoModifier, false},
        {Qt::LeftButton, Qt::ShiftModifier, false},
        {Qt::LeftButton, Qt::ControlModifier, false},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier, false},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, true},
        {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, true},
        {Qt::MiddleButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, true},
    };
    for (const auto &p : przypadki) {
        // Cleared each round so that only the current click is judged.
        pulpitTestowy.modalne.clear();
        testy::Kliknij(tytul, p.przycisk, p.klawisze, QPoint(3, 3));
        EXPECT_EQ(pulpitTestowy.modalne, p.autor ? QStringList {QStringLiteral("dialog_info")} : QStringList {})
            << int(p.przycisk) << " " << int(p.klawisze);
    }
    // The about box stays open beneath the author dialog.
    EXPECT_TRUE(okno.isVisible());
}

TEST_F(OProgramieTest, DialogAutora)
{
    // This name is what modalne records when the title click opens the author dialog.
    EXPECT_EQ(info.objectName(), QStringLiteral("dialog_info"));
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Informacja"));
    EXPECT_EQ(testy::Skladnik<QLabel>(&info, "Label2")->text(), QStringLiteral("Autorem programu jest:"));
    for (const char *nazwa : {"Label1", "Label3", "Label4", "Label5"}) {
        const auto *l = testy::Skladnik<QLabel>(&info, nazwa);
        EXPECT_FALSE(l->text().isEmpty()) << nazwa;
        EXPECT_TRUE(l->font().bold()) << nazwa;
        EXPECT_TRUE(l->alignment().testFlag(Qt::AlignHCenter)) << nazwa;
    }
    info.show();
    // The dialog's own close button hides it.
    testy::Kliknij(testy::Skladnik<QPushButton>(&info, "BitBtn1"));
    EXPECT_FALSE(info.isVisible());
}

} // namespace
