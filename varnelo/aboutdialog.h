// The about box: one picture (object name "Image1") with three active areas: the
// drawn OK button closes the box, the web address opens the maker's web page
// and the e-mail address a new mail to the maker (both through desktop()).
#pragma once

#include "centreddialog.h"

class QLabel;

// The maker's addresses: shown on the about picture (the artwork generator
// draws these very texts) and opened from it. Plainly example addresses.
namespace Maker {
inline constexpr char Name[] = "Varnelo Software";
inline constexpr char Street[] = "17 Example Road";
inline constexpr char Town[] = "12345 Sampleford";
inline constexpr char WebAddress[] = "www.example.com"; // the text on the picture
inline constexpr char WebPage[] = "http://www.example.com/"; // what a click opens
inline constexpr char MailAddress[] = "info@example.com";
} // namespace Maker

class AboutDialog : public CentredDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The client area exactly the picture (read the first time): done each
    // time the box is shown, before it is placed in the middle of the
    // desktop.
    void fitToPicture();
    // Any mouse button; pos in picture coordinates.
    void clickPicture(const QPoint &pos);

    QLabel *m_picture = nullptr;
};
