// The three small dialogs (WML settings, proxy settings, about box) driven
// the way a user drives them, and the pictures the program ships.
#include "aboutdialog.h"
#include "desktop.h"
#include "icons.h"
#include "proxydialog.h"
#include "sitetext.h"
#include "wmlsettings.h"
#include "wmlsettingsdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The offscreen platform warns about every window raised or resized by its
// contents; keep those out of the test log.
const bool quietOffscreen = [] {
    // The handler is a capture-less lambda, because qInstallMessageHandler takes a plain function
    // pointer; the handler it replaces is kept in a static so the lambda can still reach it.
    static QtMessageHandler previous = nullptr;
    // qInstallMessageHandler returns the handler in force before it. It is installed once, while
    // the namespace's statics are initialised, so it covers every test in the program.
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        // Only warnings whose text starts with this prefix are dropped; every other warning and
        // every other message type goes on to the earlier handler.
        if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
            return;
        // The earlier handler is called only when there is one; with a null pointer the message is
        // not passed on.
        if (previous)
            previous(type, context, text);
    });
    // The value matters only as something for the constant to hold; running the lambda is what
    // counts.
    return true;
}();

// A control of a dialog by its object name.
template<class T>
T *Child(const QObject &dialog, const char *name)
{
    // findChild searches all descendants by object name. A missing control records a non-fatal
    // failure naming it and the dialog, and null is returned, so the test goes on.
    T *child = dialog.findChild<T *>(QLatin1String(name));
    if (!child)
        ADD_FAILURE() << "no " << name << " in " << dialog.objectName().toStdString();
    return child;
}

// ---- input as the user gives it -------------------------------------------

void key(QWidget *w, int k, const QString &text = {})
{
    // Press and release go straight to the widget through sendEvent, with no event loop needed.
    // The text is what a line edit inserts, so an empty text moves or deletes but types nothing.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Sends each character as its own press and release, so the characters land one after another at
// the cursor, as a user's typing would.
void type(QWidget *w, const QString &text)
{
    // Key_unknown with the character as text is enough for an edit to insert it; no key code has
    // to match the character.
    for (QChar c : text)
        key(w, Qt::Key_unknown, QString(c));
}

// Clears a line edit the way a user does: select all, delete.
void clear(QLineEdit *e)
{
    // Only the press is sent: Ctrl+A selects all on the press. Delete then removes the selection,
    // so the edit ends empty; on an edit that is already empty, nothing changes.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QApplication::sendEvent(e, &selectAll);
    key(e, Qt::Key_Delete);
}

// Position is in the widget's own coordinates, and the global one is worked out with mapToGlobal.
// The release reports NoButton as the buttons still held, as a real release does. The button
// parameter lets right and middle clicks be tested too.
void press(QWidget *w, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent down(
        QEvent::MouseButtonPress, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(
        QEvent::MouseButtonRelease, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

// Clicks the centre of the widget's own rectangle, which lies inside any button or check box.
void click(QWidget *w)
{
    press(w, w->rect().center());
}

// A Desktop that records what was asked of it and plays the user's part in
// a modal dialog: it shows the dialog, runs the script, and returns the
// result the dialog closed with.
class RecordingDesktop : public Desktop
{
public:
    // The constructor registers the object with setDesktop for as long as it lives; the destructor
    // passes null, so the registration ends with the object.
    RecordingDesktop() { setDesktop(this); }
    ~RecordingDesktop() override { setDesktop(nullptr); }

    // Every URL passed to openUrl, in order. Nothing is opened.
    std::vector<QUrl> opened;
    // The user's part, run while the dialog is shown. When it is empty, execDialog only shows the
    // dialog, and the check below then finds it still open.
    std::function<void(QDialog *)> user;
    // Counts calls to execDialog, so a test can check that a command opened its dialog exactly
    // once.
    int dialogs = 0;

    bool openUrl(const QUrl &url) override
    {
        opened.push_back(url);
        // Reports success without opening anything, so the caller carries on as if the browser or
        // mail program had started.
        return true;
    }
    int execDialog(QDialog *dialog) override
    {
        ++dialogs;
        // The result starts at -1, which is neither Rejected (0) nor Accepted (1). A dialog that
        // is hidden without accept, reject or done then shows up as -1.
        dialog->setResult(-1);
        // The dialog is shown but not run modally, and the script runs synchronously, so every
        // event the script sends is handled before user() returns.
        dialog->show();
        if (user)
            user(dialog);
        // A dialog still visible means the script never closed it. It is hidden and counted as
        // Rejected, so the caller's cancel path runs.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open after the user's part";
            dialog->hide();
            return QDialog::Rejected;
        }
        // The result the dialog closed with: accept gives 1 and reject gives 0.
        return dialog->result();
    }
};

// ---- WML settings ----------------------------------------------------------

struct WmlValues
{
    QString maxPageSize;
    // List positions, not texts; -1 means nothing is selected, as the round-trip cases below
    // expect for numbers outside the lists.
    int navigation;
    int encoding;
    bool convert;
};

// Reads the four controls in the same order as the struct's fields, so a brace list of expected
// values lines up with them.
WmlValues valuesOf(const WmlSettingsDialog &form)
{
    return {Child<QLineEdit>(form, "Edit2")->text(), Child<QComboBox>(form, "ComboBox1")->currentIndex(),
        Child<QComboBox>(form, "ComboBox2")->currentIndex(), Child<QCheckBox>(form, "CheckBox3")->isChecked()};
}

// Compares field by field, so a failure names the control that differs instead of the whole
// struct.
void expectValues(const WmlSettingsDialog &form, const WmlValues &want)
{
    const WmlValues got = valuesOf(form);
    EXPECT_EQ(got.maxPageSize, want.maxPageSize);
    EXPECT_EQ(got.navigation, want.navigation);
    EXPECT_EQ(got.encoding, want.encoding);
    EXPECT_EQ(got.convert, want.convert);
}

// What a fresh WmlSettings holds, by the first test: the first entry of both lists and conversion
// switched on.
const WmlValues Defaults {QStringLiteral("1397"), 0, 0, true};

// The combo box's entries in list order; the tests compare these with the numbers the settings
// store.
QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Reads the settings object itself. Checking it next to expectValues shows whether the dialog and
// the data behind it agree.
void expectSettings(const WmlSettings &settings, const WmlValues &want)
{
    EXPECT_EQ(settings.maxPageSize(), want.maxPageSize);
    EXPECT_EQ(settings.navigationIndex(), want.navigation);
    EXPECT_EQ(settings.encodingIndex(), want.encoding);
    EXPECT_EQ(settings.convertToWbmp(), want.convert);
}

TEST(WmlSettingsDialog, TheSettingsStartReadyWithTheDefaultsAndTheDialogShowsThem)
{
    WmlSettings settings;
    EXPECT_TRUE(settings.isReady());
    expectSettings(settings, Defaults);
    // Built over existing settings, the dialog shows their values at once, before it has ever been
    // shown.
    WmlSettingsDialog form(settings);
    expectValues(form, Defaults);
    EXPECT_EQ(Child<QComboBox>(form, "ComboBox1")->currentText(), QStringLiteral("Links"));
    EXPECT_EQ(Child<QComboBox>(form, "ComboBox2")->currentText(), QStringLiteral("None"));
    // The list positions are the numbers the site text stores.
    EXPECT_EQ(items(Child<QComboBox>(form, "ComboBox1")),
        (QStringList {QStringLiteral("Links"), QStringLiteral("Select menu"), QStringLiteral("Only first page")}));
    EXPECT_EQ(items(Child<QComboBox>(form, "ComboBox2")),
        (QStringList {QStringLiteral("None"), QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-8"),
            QStringLiteral("ISO-10646-UCS-2"), QStringLiteral("ISO-8859-2"), QStringLiteral("CSZ")}));
    // Both lists are drop-down lists: nothing can be typed into them.
    EXPECT_FALSE(Child<QComboBox>(form, "ComboBox1")->isEditable());
    EXPECT_FALSE(Child<QComboBox>(form, "ComboBox2")->isEditable());
    // The main window and the tests find the controls by their names.
    for (const char *name : {"Edit2", "ComboBox1", "ComboBox2", "CheckBox3", "GroupBox2", "GroupBox3", "GroupBox4"})
        EXPECT_NE(form.findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    // The name of the dialog itself, besides its controls'.
    EXPECT_EQ(form.objectName(), QStringLiteral("Form5"));
}

TEST(WmlSettingsDialog, SetDefaultsActsOnlyWhileTheSettingsAreReady)
{
    // Every value differs from Defaults ("800" against "1397", 2 against 0, 4 against 0, false
    // against true), so a partial reset would show in at least one field.
    const WmlValues changed {QStringLiteral("800"), 2, 4, false};
    struct Case
    {
        const char *name;
        bool ready;
        WmlValues after;
    } const cases[] = {
        {"not ready: nothing changes", false, changed},
        {"ready: back to the defaults", true, Defaults},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WmlSettings settings;
        WmlSettingsDialog form(settings);
        SiteHeader header;
        header.maxPageSize = changed.maxPageSize;
        header.navigationIndex = changed.navigation;
        header.encodingIndex = changed.encoding;
        header.convertToWbmp = changed.convert;
        settings.setWmlSettings(header);
        expectValues(form, changed);
        // The ready flag decides whether setDefaults does anything: not ready keeps the changed
        // values, ready goes back to Defaults.
        settings.setReady(c.ready);
        settings.setDefaults();
        expectSettings(settings, c.after);
        expectValues(form, c.after);
    }
}

TEST(WmlSettingsDialog, EveryWayOfClosingKeepsWhatTheUserChanged)
{
    enum Via { EscKey, EnterKey, OkButton, CloseBox };
    struct Case
    {
        const char *name;
        Via via;
        const char *keyTarget; // control that has the key
        int result;
    } const cases[] = {
        {"Esc in the encoding list", EscKey, "ComboBox2", QDialog::Rejected},
        {"Esc in the page size edit", EscKey, "Edit2", QDialog::Rejected},
        {"Enter in the encoding list", EnterKey, "ComboBox2", QDialog::Accepted},
        {"Enter in the page size edit", EnterKey, "Edit2", QDialog::Accepted},
        {"Enter on the check box", EnterKey, "CheckBox3", QDialog::Accepted},
        {"OK button", OkButton, nullptr, QDialog::Accepted},
        {"close box", CloseBox, nullptr, QDialog::Rejected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WmlSettings settings;
        WmlSettingsDialog form(settings);
        form.show();
        // Two Down presses in the encoding list move from index 0 to 2, which is the encoding 2 in
        // the settings check below.
        key(Child<QComboBox>(form, "ComboBox2"), Qt::Key_Down); // "None" -> "ISO-8859-1"
        key(Child<QComboBox>(form, "ComboBox2"), Qt::Key_Down); // -> "UTF-8"
        // Typing lands after the existing text, so "1397" becomes "13970".
        type(Child<QLineEdit>(form, "Edit2"), QStringLiteral("0"));
        // The result is reset so it reflects only how this case closes the dialog.
        form.setResult(-1);
        switch (c.via) {
        case EscKey:
            key(form.findChild<QWidget *>(QLatin1String(c.keyTarget)), Qt::Key_Escape);
            break;
        case EnterKey:
            key(form.findChild<QWidget *>(QLatin1String(c.keyTarget)), Qt::Key_Return, QStringLiteral("\r"));
            break;
        case OkButton:
            click(Child<QPushButton>(form, "Button1"));
            break;
        case CloseBox:
            // close() on a visible QDialog goes through reject, as the close box does, so the
            // result is Rejected.
            form.close();
            break;
        }
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), c.result);
        EXPECT_EQ(Child<QComboBox>(form, "ComboBox2")->currentText(), QStringLiteral("UTF-8"));
        // Hiding the dialog does not undo the edits: the controls keep what was typed, whether it
        // closed as Accepted or Rejected.
        EXPECT_EQ(Child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("13970"));
        // The settings hold the change, whatever the dialog does next.
        expectSettings(settings, {QStringLiteral("13970"), 0, 2, true});
    }
}

// The program's own changes reach the controls, the user's the settings: a
// key typed in the middle of the page size stays where it was typed.
TEST(WmlSettingsDialog, TypingInTheMiddleOfThePageSizeKeepsTheCursor)
{
    WmlSettings settings;
    WmlSettingsDialog form(settings);
    form.show();
    auto *edit = Child<QLineEdit>(form, "Edit2");
    // Home puts the cursor before "1397". Each typed character goes in at the cursor and the
    // cursor moves past it, so "1" then "2" give "121397".
    key(edit, Qt::Key_Home);
    type(edit, QStringLiteral("12"));
    EXPECT_EQ(edit->text(), QStringLiteral("121397"));
    EXPECT_EQ(settings.maxPageSize(), QStringLiteral("121397"));
}

TEST(WmlSettingsDialog, OnlyTheUsersChangesAreReported)
{
    struct Case
    {
        const char *name;
        // Each action gets both objects: the user's cases touch the dialog's controls, the
        // program's cases call the settings.
        std::function<void(WmlSettingsDialog &, WmlSettings &)> act;
        bool reported;
    } const cases[] = {
        {"typing a page size",
            [](WmlSettingsDialog &f, WmlSettings &) { type(Child<QLineEdit>(f, "Edit2"), QStringLiteral("2")); }, true},
        {"clearing the page size", [](WmlSettingsDialog &f, WmlSettings &) { clear(Child<QLineEdit>(f, "Edit2")); },
            true},
        {"choosing a navigation",
            [](WmlSettingsDialog &f, WmlSettings &) { key(Child<QComboBox>(f, "ComboBox1"), Qt::Key_Down); }, true},
        {"choosing an encoding",
            [](WmlSettingsDialog &f, WmlSettings &) { key(Child<QComboBox>(f, "ComboBox2"), Qt::Key_End); }, true},
        {"clicking the check box", [](WmlSettingsDialog &f, WmlSettings &) { click(Child<QCheckBox>(f, "CheckBox3")); },
            true},
        {"Esc without a change",
            [](WmlSettingsDialog &f, WmlSettings &) { key(Child<QLineEdit>(f, "Edit2"), Qt::Key_Escape); }, false},
        {"SetDefaults after changes",
            [](WmlSettingsDialog &f, WmlSettings &settings) {
                SiteHeader h;
                h.maxPageSize = QStringLiteral("1");
                h.navigationIndex = 2;
                h.encodingIndex = 3;
                h.convertToWbmp = false;
                {
                    // The blocker silences only the dialog's own signals while the values are set,
                    // so any report counted here can come only from setDefaults.
                    const QSignalBlocker block(f);
                    settings.setWmlSettings(h);
                }
                // The settings are ready from the start, so setDefaults does restore Defaults
                // here, and that restore must not be reported.
                settings.setDefaults();
            },
            false},
        {"setWmlSettings with other values",
            [](WmlSettingsDialog &, WmlSettings &settings) {
                SiteHeader h;
                h.maxPageSize = QStringLiteral("500");
                h.navigationIndex = 1;
                h.encodingIndex = 5;
                h.convertToWbmp = false;
                // Five values different from the current ones, none of them reported, because the
                // program, not the user, changed them.
                settings.setWmlSettings(h);
            },
            false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WmlSettings settings;
        WmlSettingsDialog form(settings);
        form.show();
        int reports = 0;
        // Counts every emission of settingsChanged during the case's action.
        QObject::connect(&form, &WmlSettingsDialog::settingsChanged, [&reports] { ++reports; });
        // Taken before the action, so a reported case can prove that something really changed.
        const WmlValues before = valuesOf(form);
        c.act(form, settings);
        // The controls and the settings agree, whoever changed them.
        expectSettings(settings, valuesOf(form));
        if (c.reported) {
            // At least one report is required, not exactly one; a single user action may emit more
            // than once.
            EXPECT_GE(reports, 1);
            const WmlValues after = valuesOf(form);
            // Guards against a case that passes on reports alone while its action left all four
            // values unchanged.
            EXPECT_TRUE(after.maxPageSize != before.maxPageSize || after.navigation != before.navigation
                || after.encoding != before.encoding || after.convert != before.convert)
                << "the user's action changed nothing";
        } else {
            EXPECT_EQ(reports, 0);
        }
    }
}

TEST(WmlSettingsDialog, SiteHeaderRoundTripLeavesTheOtherFieldsAlone)
{
    // Forty thousand nines, more than a QLineEdit holds at its default maximum length of 32767.
    const QString longSize(40000, u'9');
    struct Case
    {
        const char *name;
        QString maxPageSize;
        int navigation, encoding;
        bool convert;
        QString maxPageSizeBack;
        int navigationBack, encodingBack;
    } const cases[] = {
        {"last choices, page size empty", QString(), 2, 5, false, QString(), 2, 5},
        {"text taken as typed", QStringLiteral(" 12 kB "), 1, 3, true, QStringLiteral(" 12 kB "), 1, 3},
        // The reader passes on what a file holds; a number outside the list
        // selects nothing.
        {"outside the lists", QStringLiteral("1397"), -1, 6, true, QStringLiteral("1397"), -1, -1},
        {"far outside the lists", QStringLiteral("1397"), 3, -7, true, QStringLiteral("1397"), -1, -1},
        // As much of a page size as the dialog's edit holds.
        {"page size longer than the edit holds", longSize, 0, 0, true, longSize.left(32767), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WmlSettings settings;
        WmlSettingsDialog form(settings);
        SiteHeader in;
        in.maxPageSize = c.maxPageSize;
        in.navigationIndex = c.navigation;
        in.encodingIndex = c.encoding;
        in.convertToWbmp = c.convert;
        // The header's values go into the settings, and the dialog over them follows.
        settings.setWmlSettings(in);

        SiteHeader out;
        out.dbName = QStringLiteral("shop");
        out.dbUser = QStringLiteral("anna");
        // The database fields are filled in before the read, to show that getWmlSettings leaves
        // fields it does not own as they were.
        out.dbPassword = QStringLiteral("pw");
        settings.getWmlSettings(out);
        // The page size comes back as the edit holds it: 40000 nines return as the first 32767, an
        // empty text as empty.
        EXPECT_EQ(out.maxPageSize, c.maxPageSizeBack);
        // Out-of-range numbers come back as -1: the navigation list holds 3 entries (0 to 2) and
        // the encoding list 6 (0 to 5), so navigation 3 and encodings 6 and -7 all give -1.
        EXPECT_EQ(out.navigationIndex, c.navigationBack);
        EXPECT_EQ(out.encodingIndex, c.encodingBack);
        EXPECT_EQ(out.convertToWbmp, c.convert);
        EXPECT_EQ(out.dbName, QStringLiteral("shop"));
        EXPECT_EQ(out.dbUser, QStringLiteral("anna"));
        EXPECT_EQ(out.dbPassword, QStringLiteral("pw"));
        // The dialog shows exactly what the settings hold.
        expectValues(form, {c.maxPageSizeBack, c.navigationBack, c.encodingBack, c.convert});
    }
}

// ---- proxy settings ----------------------------------------------------------

struct Proxy
{
    // The four texts in the order of the edits Edit1 to Edit4.
    QString address, port, username, password;
    // The defaulted comparison compares all four fields, so any one that differs fails the check.
    bool operator==(const Proxy &) const = default;
};

// Lets gtest print a Proxy on failure; each field is quoted, so empty or space-only texts stay
// visible.
std::ostream &operator<<(std::ostream &os, const Proxy &p)
{
    return os << '"' << qPrintable(p.address) << "\" \"" << qPrintable(p.port) << "\" \"" << qPrintable(p.username)
              << "\" \"" << qPrintable(p.password) << '"';
}

// The settings in force when each case opens the dialog; a case that does not store must leave
// them exactly as they are.
const Proxy Stored {
    QStringLiteral("proxy.example.net"), QStringLiteral("8080"), QStringLiteral("bob"), QStringLiteral("s3cret=1")};

TEST(ProxySettingsDialog, OnlyOkOrEnterStoresAllFourTexts)
{
    enum Close { OkButton, EnterIn, CancelButton, EscIn, CloseBox };
    struct Case
    {
        const char *name;
        Proxy typed; // what the user leaves in the four edits
        Close how;
        const char *keyTarget;
        bool stored;
    } const cases[] = {
        {"OK button", {QStringLiteral("10.0.0.1"), QStringLiteral("3128"), QStringLiteral("eve"), QStringLiteral("x")},
            OkButton, nullptr, true},
        {"Enter in the password",
            {QStringLiteral("cache"), QStringLiteral("80"), QStringLiteral("u"), QStringLiteral("p w")}, EnterIn,
            "Edit4", true},
        {"Enter on the Cancel button is still OK",
            {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, EnterIn, "Button2",
            true},
        {"OK with everything emptied", {}, OkButton, nullptr, true},
        {"nothing trimmed or tested",
            {QStringLiteral(" host "), QStringLiteral("port?"), QStringLiteral(" "), QStringLiteral(" pw ")}, OkButton,
            nullptr, true},
        {"Cancel button", {QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("y"), QStringLiteral("z")},
            CancelButton, nullptr, false},
        {"Esc in the address", {QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("y"), QStringLiteral("z")},
            EscIn, "Edit1", false},
        {"Esc on the OK button", {}, EscIn, "Button1", false},
        {"close box", {QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("y"), QStringLiteral("z")}, CloseBox,
            nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDesktop desk;
        ProxyDialog form;
        Proxy shownAtOpen;
        // The script runs while the dialog is shown. It first records what the edits hold at
        // opening, before anything is typed.
        desk.user = [&](QDialog *) {
            shownAtOpen = {Child<QLineEdit>(form, "Edit1")->text(), Child<QLineEdit>(form, "Edit2")->text(),
                Child<QLineEdit>(form, "Edit3")->text(), Child<QLineEdit>(form, "Edit4")->text()};
            QLineEdit *edits[] = {Child<QLineEdit>(form, "Edit1"), Child<QLineEdit>(form, "Edit2"),
                Child<QLineEdit>(form, "Edit3"), Child<QLineEdit>(form, "Edit4")};
            const QString texts[] = {c.typed.address, c.typed.port, c.typed.username, c.typed.password};
            // Each edit is emptied before typing, so the result holds only the case's text and
            // none of the stored one.
            for (int i = 0; i < 4; ++i) {
                clear(edits[i]);
                type(edits[i], texts[i]);
            }
            switch (c.how) {
            case OkButton:
                click(Child<QPushButton>(form, "Button1"));
                break;
            case CancelButton:
                click(Child<QPushButton>(form, "Button2"));
                break;
            case EnterIn:
                // The Return key goes to the control named by the case; in the Cancel button case
                // it still accepts the dialog.
                key(form.findChild<QWidget *>(QLatin1String(c.keyTarget)), Qt::Key_Return, QStringLiteral("\r"));
                break;
            case EscIn:
                key(form.findChild<QWidget *>(QLatin1String(c.keyTarget)), Qt::Key_Escape);
                break;
            case CloseBox:
                form.close();
                break;
            }
        };
        // The four texts are passed by reference and, by the last check, are written only when the
        // dialog is accepted.
        Proxy p = Stored;
        const bool ok = form.editProxySettings(p.address, p.port, p.username, p.password);
        EXPECT_EQ(desk.dialogs, 1);
        EXPECT_EQ(shownAtOpen, Stored) << "the dialog opens with the settings in force";
        EXPECT_EQ(ok, c.stored);
        // Accepted cases store what was typed, untrimmed; every other way of closing leaves the
        // stored settings.
        EXPECT_EQ(p, c.stored ? c.typed : Stored);
    }
}

TEST(ProxySettingsDialog, ReopeningAfterCancelShowsTheSettingsNotTheTyping)
{
    RecordingDesktop desk;
    ProxyDialog form;
    Proxy p = Stored;
    desk.user = [&](QDialog *) {
        // Typing appends to the stored texts already in the edits, then Esc cancels the change.
        type(Child<QLineEdit>(form, "Edit1"), QStringLiteral("junk"));
        type(Child<QLineEdit>(form, "Edit4"), QStringLiteral("junk"));
        key(Child<QLineEdit>(form, "Edit1"), Qt::Key_Escape);
    };
    // After the cancel the result is false and p still holds Stored, as the second opening shows.
    EXPECT_FALSE(form.editProxySettings(p.address, p.port, p.username, p.password));
    Proxy shown;
    desk.user = [&](QDialog *) {
        // The second opening must show the stored settings again, not the text left in the edits
        // by the cancelled one.
        shown = {Child<QLineEdit>(form, "Edit1")->text(), Child<QLineEdit>(form, "Edit2")->text(),
            Child<QLineEdit>(form, "Edit3")->text(), Child<QLineEdit>(form, "Edit4")->text()};
        click(Child<QPushButton>(form, "Button1"));
    };
    EXPECT_TRUE(form.editProxySettings(p.address, p.port, p.username, p.password));
    EXPECT_EQ(shown, Stored);
    EXPECT_EQ(p, Stored);
}

TEST(ProxySettingsDialog, PasswordIsMaskedAndTheWindowFixed)
{
    ProxyDialog form;
    form.show();
    EXPECT_EQ(Child<QLineEdit>(form, "Edit4")->echoMode(), QLineEdit::Password);
    for (QLineEdit *e :
        {Child<QLineEdit>(form, "Edit1"), Child<QLineEdit>(form, "Edit2"), Child<QLineEdit>(form, "Edit3")})
        EXPECT_EQ(e->echoMode(), QLineEdit::Normal) << qPrintable(e->objectName());
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_GE(form.width(), 263);
    EXPECT_GE(form.height(), 150);
    // What is typed into the password edit never shows on the screen as text.
    type(Child<QLineEdit>(form, "Edit4"), QStringLiteral("s3cret"));
    // One mask character per character typed: six characters give six asterisks, with the mask
    // character of the style these tests run under.
    EXPECT_EQ(Child<QLineEdit>(form, "Edit4")->displayText(), QString(6, QLatin1Char('*')));
}

// ---- about box -----------------------------------------------------------------

TEST(AboutBox, ClicksInThePictureActOnlyInsideTheirAreas)
{
    enum Effect { Nothing, Closes, WebPage, Mail };
    struct Case
    {
        QPoint at;
        Qt::MouseButton button;
        Effect effect;
    } const cases[] = {
        // The drawn OK button 45,176 - 99,193: left and top inclusive, right
        // and bottom exclusive.
        {{45, 176}, Qt::LeftButton, Closes},
        {{98, 192}, Qt::LeftButton, Closes},
        {{70, 185}, Qt::RightButton, Closes},
        {{70, 185}, Qt::MiddleButton, Closes},
        {{44, 180}, Qt::LeftButton, Nothing},
        {{99, 180}, Qt::LeftButton, Nothing},
        {{70, 175}, Qt::LeftButton, Nothing},
        {{70, 193}, Qt::LeftButton, Nothing},
        // The web address 43,132 - 115,140.
        {{43, 132}, Qt::LeftButton, WebPage},
        {{114, 139}, Qt::LeftButton, WebPage},
        {{80, 136}, Qt::RightButton, WebPage},
        {{42, 136}, Qt::LeftButton, Nothing},
        {{115, 136}, Qt::LeftButton, Nothing},
        {{80, 131}, Qt::LeftButton, Nothing},
        // Between the two addresses.
        {{80, 140}, Qt::LeftButton, Nothing},
        {{80, 141}, Qt::LeftButton, Nothing},
        // The e-mail address 43,142 - 115,150.
        {{43, 142}, Qt::LeftButton, Mail},
        {{114, 149}, Qt::LeftButton, Mail},
        {{115, 149}, Qt::LeftButton, Nothing},
        {{80, 150}, Qt::LeftButton, Nothing},
        // Elsewhere on the picture.
        {{0, 0}, Qt::LeftButton, Nothing},
        {{168, 214}, Qt::LeftButton, Nothing},
        {{60, 20}, Qt::LeftButton, Nothing},
        {{120, 185}, Qt::LeftButton, Nothing},
    };
    const QUrl web(QString::fromLatin1(Maker::WebPage));
    const QUrl mail(QStringLiteral("mailto:") + QString::fromLatin1(Maker::MailAddress));
    for (const Case &c : cases) {
        // The point and button name the case, since the cases have no names.
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y() << " button " << int(c.button));
        // A fresh desktop and dialog for each case, so opened URLs and closing cannot carry over
        // from one case to the next.
        RecordingDesktop desk;
        AboutDialog form;
        form.show();
        // The picture label sits at 0,0 and fills the dialog (see the next test), so the label's
        // coordinates are the picture's.
        press(Child<QLabel>(form, "Image1"), c.at, c.button);
        // Only the OK area closes the dialog, with any button; every other case leaves it open.
        EXPECT_EQ(form.isVisible(), c.effect != Closes);
        // Each case expects at most one URL: the web page, the mail link, or none.
        const std::vector<QUrl> want = c.effect == WebPage ? std::vector<QUrl> {web}
            : c.effect == Mail                             ? std::vector<QUrl> {mail}
                                                           : std::vector<QUrl> {};
        EXPECT_EQ(desk.opened, want);
    }
    EXPECT_EQ(web.scheme(), QStringLiteral("http"));
    // The mail URL is built from the "mailto:" prefix and the address, and must parse as a valid
    // URL.
    EXPECT_TRUE(mail.isValid());
}

TEST(AboutBox, ShowsThePictureWholeAndClosesOnEsc)
{
    AboutDialog form;
    // The title is set when the dialog is built, before it is shown.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Varnelo 2.0"));
    form.show();
    EXPECT_EQ(form.size(), QSize(169, 215)) << "the client area is the picture";
    EXPECT_EQ(Child<QLabel>(form, "Image1")->geometry(), QRect(0, 0, 169, 215));
    EXPECT_EQ(Child<QLabel>(form, "Image1")->pixmap().size(), QSize(169, 215));
    // Esc sent to the dialog itself closes it; no control inside has to have the focus.
    key(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// ---- placement -----------------------------------------------------------------

// The WML settings dialog opens centred on the main window, the about box on
// the screen; inside the screen where the centre would put them off it; and
// at the same place every time, wherever the main window is when it opens.
TEST(DialogPlacement, DialogsOpenCentredAndAtTheSamePlaceEachTime)
{
    enum Kind { WmlSettingsBox, AboutBox };
    struct Case
    {
        const char *name;
        Kind kind;
        QRect main; // the main window's place
        bool mainShown;
    } const cases[] = {
        {"WML settings on the main window", WmlSettingsBox, QRect(40, 30, 600, 420), true},
        {"WML settings, main window at the screen's corner", WmlSettingsBox, QRect(-500, -380, 600, 420), true},
        {"WML settings, main window past the screen's far corner", WmlSettingsBox, QRect(600, 500, 600, 420), true},
        {"WML settings without a main window on the screen", WmlSettingsBox, QRect(40, 30, 600, 420), false},
        {"about box on the screen", AboutBox, QRect(0, 0, 600, 420), true},
        {"about box, main window elsewhere", AboutBox, QRect(300, 250, 600, 420), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A plain widget takes the main window's place as the dialogs' parent; it is shown only
        // when the case says so.
        QWidget main;
        main.setGeometry(c.main);
        if (c.mainShown)
            main.show();
        WmlSettings settings;
        std::unique_ptr<QDialog> dialog;
        if (c.kind == AboutBox)
            dialog = std::make_unique<AboutDialog>(&main);
        else
            dialog = std::make_unique<WmlSettingsDialog>(settings, &main);
        // The available geometry of the screen the main window is on; the dialog must fit inside
        // it.
        const QRect screen = main.screen()->availableGeometry();
        // Only a shown main window draws the WML dialog to its centre; the about box, and the WML
        // dialog without a shown parent, aim for the screen's centre.
        const QPoint centre = c.kind == WmlSettingsBox && c.mainShown ? main.frameGeometry().center() : screen.center();

        std::vector<QRect> places;
        // Showing and hiding three times must give one place, so a second showing does not drift
        // from the first.
        for (int showing = 0; showing < 3; ++showing) {
            dialog->show();
            places.push_back(dialog->geometry());
            dialog->hide();
        }
        EXPECT_EQ(places[1], places[0]);
        EXPECT_EQ(places[2], places[0]);
        const QRect place = places[0];
        EXPECT_TRUE(screen.contains(place)) << place.x() << "," << place.y();
        // Centred, unless that would leave the screen.
        QRect centred(QPoint(), place.size());
        // The rectangle of the dialog's size centred on the aim point. When it fits on the screen
        // the dialog must sit exactly there; when it does not, the dialog must have been moved.
        centred.moveCenter(centre);
        if (screen.contains(centred))
            EXPECT_EQ(place, centred);
        else
            EXPECT_NE(place, centred);

        // Later showings follow the main window (the about box stays on the
        // screen's middle).
        main.move(main.pos() + QPoint(20, 10));
        dialog->show();
        // How far the dialog's centre moved after the main window moved by 20,10.
        const QPoint moved = dialog->geometry().center() - place.center();
        // Only a WML dialog over a shown main window, centred without being pushed inside the
        // screen, follows by exactly 20,10; every other case stays where it was.
        EXPECT_EQ(
            moved, c.kind == WmlSettingsBox && c.mainShown && screen.contains(centred) ? QPoint(20, 10) : QPoint());
        dialog->hide();
    }
}

// ---- pictures ------------------------------------------------------------------

TEST(Pictures, EveryNamedPictureLoadsAtItsSize)
{
    // The pictures are read from ":/" resource paths, so the resources are registered before any
    // image loads.
    initVarneloResources();
    struct Case
    {
        QString name;
        QSize size;
    };
    std::vector<Case> cases;
    const QSize icon(16, 16);
    for (const char *n :
        {Icons::New1, Icons::Load, Icons::Save, Icons::ImportfromPindrelcom1, Icons::PublishtoPindrelcom1,
            Icons::Rebuild, Icons::AddSubNode, Icons::AddParagraph1, Icons::AddLink3, Icons::AddImage2,
            Icons::DeleteNode, Icons::ToolButton8, Icons::ToolButton9, Icons::ToolButton10, Icons::ToolButton16,
            Icons::ToolButton17, Icons::ToolButton18, Icons::ToolButton12, Icons::ToolButton13, Icons::ToolButton14}) {
        const QString name = QString::fromLatin1(n);
        cases.push_back({name, icon});
        cases.push_back({name.chopped(4) + QStringLiteral("@2x.png"), icon * 2});
    }
    for (const char *n : Icons::TreeImages) {
        const QString name = QString::fromLatin1(n);
        cases.push_back({name, icon});
        cases.push_back({name.chopped(4) + QStringLiteral("@2x.png"), icon * 2});
    }
    cases.push_back({QString::fromLatin1(Icons::Program), QSize(256, 256)});
    // Each small program icon is square, and its side is the size that names its file.
    for (int size : Icons::ProgramSmallSizes)
        cases.push_back({Icons::programIconFile(size), QSize(size, size)});
    cases.push_back({QString::fromLatin1(Icons::About), QSize(169, 215)});

    QSet<QString> named;
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.name));
        // QImage is null when the path is missing or cannot be read; both show up as a failure
        // here.
        const QImage image(c.name);
        EXPECT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        // Every path a test reaches is collected for the check against the shipped files below.
        named.insert(c.name);
    }
    // Ten different tree pictures, one per icon index.
    QSet<QString> tree;
    for (const char *n : Icons::TreeImages)
        tree.insert(QString::fromLatin1(n));
    // QSet drops duplicates, so ten requires ten different file names.
    EXPECT_EQ(tree.size(), 10);
    // Nothing shipped that no name reaches.
    for (const QString &root : {QStringLiteral(":/icons"), QStringLiteral(":/images")}) {
        // Every file under both resource roots, including those in subdirectories.
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Paths are compared as strings, so a shipped file counts only when a name gives
            // exactly the path the iterator reports.
            EXPECT_TRUE(named.contains(file)) << qPrintable(file) << " has no name in icons.h";
        }
    }
    // The program icon must offer at least one size.
    EXPECT_FALSE(Icons::programIcon().availableSizes().isEmpty());
}

} // namespace

// The program's own Open dialog (not a test's stand-in): a name typed without
// extension is the ".wme" file, whether or not it exists; a name with one
// stays as typed.
TEST(OpenDialog, ANameTypedWithoutExtensionGetsTheDefaultOne)
{
    // The directory and its contents are removed when the object is destroyed at the end of the
    // test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty file is enough to make "there" the existing case.
    QFile existing(dir.filePath(QStringLiteral("there.wme")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    struct Case
    {
        const char *typed;
        const char *chosen;
    };
    // "site" has no file and "there" has one; both get ".wme". "other.txt" already has an
    // extension and stays as typed.
    const Case cases[] = {{"site", "site.wme"}, {"there", "there.wme"}, {"other.txt", "other.txt"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        bool typed = false;
        // A zero-time timer fires only once an event loop runs, that is, inside the file dialog's
        // modal loop, so the active modal widget is the dialog.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // When the active modal window is not a QFileDialog, nothing is typed and typed stays
            // false, so the check after the call fails.
            if (!dialog)
                return;
            // "fileNameEdit" is the object name of the file-name edit in QFileDialog's own
            // widget-based dialog.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) {
                // Without the edit the dialog is rejected, so openFileName returns instead of
                // waiting for input.
                dialog->reject();
                return;
            }
            QTest::keyClicks(name, QLatin1String(c.typed));
            // Return accepts the typed name as the chosen file.
            QTest::keyClick(name, Qt::Key_Return);
            typed = true;
        });
        // A plain Desktop, so the program's own Open dialog runs and not a recorded one.
        Desktop desktop;
        // The last argument is the default suffix "wme", which is given to a name typed without an
        // extension.
        const QString chosen = desktop.openFileName(
            nullptr, QStringLiteral("Open"), dir.path(), QStringLiteral("wme (*.wme)"), QStringLiteral("wme"));
        EXPECT_TRUE(typed);
        // The chosen path is the full path inside the temporary directory, compared as a string.
        EXPECT_EQ(chosen, dir.filePath(QLatin1String(c.chosen)));
    }
}
