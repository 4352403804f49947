// The page editor: title and text of a page.
#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QTextEdit;

class TfrPage : public QFrame
{
    Q_OBJECT
public:
    explicit TfrPage(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label2 = nullptr;
    QTextEdit *Memo1 = nullptr;

    void Edit1Change();
    // Any key marks the site modified; Enter in the title moves to the text.
    void Edit1KeyDown(QObject *control, int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
