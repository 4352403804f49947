// The image editor: the image file, its alternate text and a preview.
#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrImage : public QFrame
{
    Q_OBJECT
public:
    explicit TfrImage(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;

    // The filter of the picture dialog.
    static QString PictureFilter();

    void Edit1Change();
    void Edit1KeyDown(QObject *control, int key);
    // Browse: a picture chosen in the dialog becomes the image's file.
    void Button1Click();
    // Loads the file named in Edit1 into the preview; a file that cannot be
    // shown leaves the preview empty, without a message.
    void LoadPreview();
    void AlignPreview();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
