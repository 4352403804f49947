// The paragraph editor: the text of a paragraph.
#pragma once

#include <QFrame>

class QLabel;
class QTextEdit;

class TfrParagraph : public QFrame
{
    Q_OBJECT
public:
    explicit TfrParagraph(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QTextEdit *Memo1 = nullptr;

    void Memo1Change();
    void Memo1KeyDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
