#include "editortext.h"

#include "tnode.h"

#include <QFont>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <limits>

QString recordTextToEditor(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString editorTextToRecord(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

namespace {

// The text of a memo exactly as typed, lines ending LF.
QString memoText(const QTextEdit *memo)
{
    QString raw = memo->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return raw;
}

} // namespace

QString memoRecordText(const QTextEdit *memo)
{
    return editorTextToRecord(memoText(memo));
}

QString singleLineTitle(const QString &text, int *cursor)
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
        input = singleLineTitle(input, &pos);
    return Acceptable;
}

void applyTextStyle(QTextEdit *memo, const NodeRecord &record)
{
    QTextOption option = memo->document()->defaultTextOption();
    switch (record.align) {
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

    QFont font = record.fontSize == 1 ? QFont(QStringLiteral("Ms Sans Serif"), 10)
        : record.fontSize == 2        ? QFont(QStringLiteral("Small Fonts"), 7)
                                      : QFont(QStringLiteral("Ms Sans Serif"), 8);
    font.setBold(record.fontStyle & 1);
    font.setItalic(record.fontStyle & 2);
    font.setUnderline(record.fontStyle & 4);
    memo->setFont(font);
}

void addMemoLine(QTextEdit *memo, const QString &line)
{
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    if (!memo->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
}

void holdSiteText(QLineEdit *edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

void showInEdit(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void showInMemo(QTextEdit *memo, const QString &text)
{
    if (memoText(memo) == text)
        return;
    memo->setPlainText(text);
}

bool isModifierKey(int key)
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
