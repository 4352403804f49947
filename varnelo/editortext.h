// Texts between the node records and the editors: records break lines with
// CR LF (as the site text does), the editors with a plain line feed.
#pragma once

#include <QString>

class QTextEdit;

// A record text as an editor shows it: CR LF and a lone CR become LF.
QString RecordTextToEditor(const QString &text);
// An editor text as the record keeps it: every LF becomes CR LF.
QString EditorTextToRecord(const QString &text);

// The text of a memo exactly as typed (non-breaking spaces kept), lines
// ending CR LF.
QString MemoRecordText(const QTextEdit *memo);

// Adds a line below the memo's last line, in the format of the text there.
void AddMemoLine(QTextEdit *memo, const QString &line);
