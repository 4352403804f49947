#include "editortext.h"

#include "tnode.h"

#include <QFont>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <limits>

QString RecordTextToEditor(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString EditorTextToRecord(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

namespace {

// The text of a memo exactly as typed, lines ending LF.
QString MemoText(const QTextEdit *memo)
{
    QString raw = memo->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return raw;
}

} // namespace

QString MemoRecordText(const QTextEdit *memo)
{
    return EditorTextToRecord(MemoText(memo));
}

QString SingleLineTitle(const QString &text, int *cursor)
{
    QString out;
    out.reserve(text.size());
    int dropped = 0; // characters dropped before the cursor
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // The pair becomes one blank.
            if (cursor && *cursor > i + 1)
                ++dropped;
            ++i;
        }
        out += (c == u'\r' || c == u'\n') ? QChar(u' ') : c;
    }
    if (cursor)
        *cursor -= dropped;
    return out;
}

QValidator::State TitleValidator::validate(QString &input, int &pos) const
{
    if (input.contains(u'\r') || input.contains(u'\n'))
        input = SingleLineTitle(input, &pos);
    return Acceptable;
}

void ApplyTextStyle(QTextEdit *memo, const TNData &record)
{
    QTextOption option = memo->document()->defaultTextOption();
    switch (record.Align) {
    case 2:
        option.setAlignment(Qt::AlignHCenter);
        break;
    case 3:
        option.setAlignment(Qt::AlignRight);
        break;
    default:
        option.setAlignment(Qt::AlignLeft);
        break;
    }
    memo->document()->setDefaultTextOption(option);

    QFont font = record.FontSize == 1 ? QFont(QStringLiteral("Ms Sans Serif"), 10)
        : record.FontSize == 2        ? QFont(QStringLiteral("Small Fonts"), 7)
                                      : QFont(QStringLiteral("Ms Sans Serif"), 8);
    font.setBold(record.FontStyle & 1);
    font.setItalic(record.FontStyle & 2);
    font.setUnderline(record.FontStyle & 4);
    memo->setFont(font);
}

void AddMemoLine(QTextEdit *memo, const QString &line)
{
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    if (!memo->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
}

void HoldSiteText(QLineEdit *edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

void ShowInEdit(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void ShowInMemo(QTextEdit *memo, const QString &text)
{
    if (MemoText(memo) == text)
        return;
    memo->setPlainText(text);
}

bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}
