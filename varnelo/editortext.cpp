#include "editortext.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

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

QString MemoRecordText(const QTextEdit *memo)
{
    QString raw = memo->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return EditorTextToRecord(raw);
}

void AddMemoLine(QTextEdit *memo, const QString &line)
{
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    if (!memo->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
}
