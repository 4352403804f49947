#include "Unit4.h"

#include "Desktop.h"
#include "icons.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

TForm4 *Form4 = nullptr;

namespace {

// An area of the picture: left and top inclusive, right and bottom exclusive.
struct Area
{
    int left, top, right, bottom;
    bool contains(const QPoint &p) const { return left <= p.x() && p.x() < right && top <= p.y() && p.y() < bottom; }
};

constexpr Area OkButtonArea {45, 176, 99, 193};
constexpr Area WebAddressArea {43, 132, 115, 140};
constexpr Area MailAddressArea {43, 142, 115, 150};

} // namespace

TForm4::TForm4(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form4"));
    // A small tool window with only a close box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    initVarneloResources();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QString::fromLatin1(Icons::About)));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setContentsMargins(0, 0, 0, 0);
    Image1->move(0, 0);
    Image1->resize(Image1->pixmap().size());
    Image1->setCursor(Qt::ArrowCursor);
    Image1->installEventFilter(this);

    FormCreate();
}

void TForm4::FormCreate()
{
    setWindowTitle(QStringLiteral("Varnelo 2.0"));
}

void TForm4::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TForm4::FormShow()
{
    // The client area is exactly the picture, and the box sits in the middle
    // of the desktop.
    const QSize picture = Image1->pixmap().size();
    Image1->resize(picture);
    setFixedSize(picture);
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm4::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event);
    if (!event->isAccepted())
        QDialog::keyPressEvent(event);
}

void TForm4::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    event->ignore();
}

bool TForm4::eventFilter(QObject *watched, QEvent *event)
{
    // A double click is a second press of the button, as the box has always
    // treated it.
    if (watched == Image1
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        Image1MouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm4::Image1MouseDown(const QPoint &pos)
{
    // Each area is tested on its own.
    if (OkButtonArea.contains(pos))
        close();
    if (WebAddressArea.contains(pos))
        desktop().openUrl(QUrl(QString::fromLatin1(Maker::WebPage)));
    if (MailAddressArea.contains(pos))
        desktop().openUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(Maker::MailAddress)));
}
