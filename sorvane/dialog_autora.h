// The author dialog "Informacja": who wrote the program. Made at start-up,
// shown over the about box.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class DialogAutora : public QDialog
{
    Q_OBJECT
public:
    explicit DialogAutora(QWidget *rodzic = nullptr);

private:
    QLabel *m_naglowek = nullptr;
    QLabel *m_autor = nullptr;
    QLabel *m_ulica = nullptr;
    QLabel *m_miasto = nullptr;
    QLabel *m_telefony = nullptr;
    QPushButton *m_przyciskOk = nullptr;
};
