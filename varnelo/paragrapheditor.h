// The paragraph editor: the text of a paragraph. It works on the record it is
// given and tells its owner what happened through signals.
#pragma once

#include "editorframe.h"

class QLabel;
class QTextEdit;
struct NodeRecord;

class ParagraphEditor : public EditorFrame
{
    Q_OBJECT
public:
    explicit ParagraphEditor(QWidget *parent = nullptr);

    // Makes the record the one typing changes (nullptr: none) and shows it
    // with its text format. Showing marks nothing modified.
    void showRecord(NodeRecord *record);
    // Forgets the record without touching the controls (its node is going).
    void releaseRecord() { m_record = nullptr; }
    // Puts the text as typed into a record.
    void saveTo(NodeRecord &record) const;
    void focusText();
    // A field placeholder as a new last line of the text.
    void addTextLine(const QString &line);

    void storeText();
    void textKeyPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NodeRecord *m_record = nullptr;
    bool m_showing = false; // the program is filling the controls
    QLabel *m_textLabel = nullptr;
    QTextEdit *m_textEdit = nullptr;
};
