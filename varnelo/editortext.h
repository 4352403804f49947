// Texts between the node records and the editors: records break lines with
// CR LF (as the site text does), the editors with a plain line feed; titles
// stay on one line; a memo shows the text format of its record.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <QValidator>
#include <functional>
#include <optional>

class QMimeData;
struct NodeRecord;

// A record text as an editor shows it: CR LF and a lone CR become LF.
QString recordTextToEditor(const QString &text);
// An editor text as the record keeps it: every LF becomes CR LF.
QString editorTextToRecord(const QString &text);

// The text of a memo exactly as typed (non-breaking spaces kept), lines
// ending CR LF.
QString memoRecordText(const QTextEdit *memo);

// A title on one line: every CR LF, lone CR and lone LF becomes one blank.
// *cursor, when given, keeps its place in the text.
QString singleLineTitle(const QString &text, int *cursor = nullptr);

// Keeps a title edit on one line whatever reaches it (typing, pasting,
// dropping, the program): the site text writes a title on its own line,
// where a line break would end it early. A text it changes makes the edit
// forget its undo history, so while refusing (TitleEdit, during an edit by
// the user) it refuses such a text instead, which the edit takes back whole,
// and keeps it for TitleEdit to put in without its line breaks.
class TitleValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;

    void setRefusing(bool refusing) { m_refusing = refusing; }
    // The last text refused, and none from then on.
    std::optional<QString> takeRefused();

private:
    bool m_refusing = false;
    mutable std::optional<QString> m_refused;
};

// A title's line edit: a paste, drop or input method text that holds line
// breaks goes in with each break made a blank, as one edit that Ctrl+Z undoes
// like any other (a validator changing the text would clear the history).
class TitleEdit : public QLineEdit
{
public:
    explicit TitleEdit(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Runs an edit with line breaks refused, then puts in on one line the
    // text refused.
    void refusingLineBreaks(const std::function<void()> &edit);
    void insertOnOneLine(const QString &refused);

    TitleValidator *m_validator = nullptr;
    int m_refusingDepth = 0;
};

// The multi-line text of a node editor (a page's, a paragraph's): plain text
// with a vertical scroll bar. An empty clipboard or selection holds data of
// no format at all, and Qt 6.4 reads past such data when it inserts it, which
// ends the program; so whatever carries nothing (Ctrl+V, Shift+Insert or the
// context menu's Paste on an empty clipboard, a middle click on an empty
// selection, a drop without data) is nothing to insert and never reaches
// Qt's insertion.
class MemoEdit : public QTextEdit
{
public:
    explicit MemoEdit(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

// applyTextStyle: a memo shows its record's alignment (1 left, 2 centred,
// 3 right, any other left), font style (bits 1 bold, 2 italic, 4 underline)
// and font size (1 "Ms Sans Serif" 10 points, 2 "Small Fonts" 7 points, any
// other "Ms Sans Serif" 8 points).
void applyTextStyle(QTextEdit *memo, const NodeRecord &record);
// The family the memos ask for in place of "Ms Sans Serif", given the
// installed families: that name when installed, else a name that shows the
// same face.
QString memoFontFamily(const QStringList &installed);
// That family among the families installed, found once.
QString msSansSerifFamily();

// Adds a line below the memo's last line, in the format of the text there.
void addMemoLine(QTextEdit *memo, const QString &line);

// A line edit holding site text (a title, an address, an alternate text)
// takes texts of any length: the default limit would cut a long one when it
// is shown, and the cut text would be stored back.
void holdSiteText(QLineEdit *edit);

// Shows a text in an edit; the same text shown again leaves the caret, the
// selection and the undo history as they were.
void showInEdit(QLineEdit *edit, const QString &text);
// Shows a text in a memo; the same text shown again (a format change) leaves
// the caret, the selection and the scroll position as they were.
void showInMemo(QTextEdit *memo, const QString &text);

// Shift, Ctrl, Alt, the lock keys (Caps Lock, Num Lock, Scroll Lock) and the
// like pressed alone: no edit by themselves.
bool isModifierKey(int key);
