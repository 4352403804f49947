#include "aboutdialog.h"

#include "desktop.h"
#include "icons.h"
#include "pngpicture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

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

AboutDialog::AboutDialog(QWidget *parent) : CentredDialog(parent, CentreOn::Screen)
{
    setObjectName(QStringLiteral("Form4"));
    // A small tool window with only a close box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The picture itself is read when the box is first shown: the box is
    // made at start-up, when nobody has asked to see it.
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture->setContentsMargins(0, 0, 0, 0);
    m_picture->move(0, 0);
    m_picture->setCursor(Qt::ArrowCursor);
    m_picture->installEventFilter(this);

    setWindowTitle(QStringLiteral("Varnelo 2.0"));
}

void AboutDialog::showEvent(QShowEvent *event)
{
    fitToPicture();
    CentredDialog::showEvent(event);
}

void AboutDialog::fitToPicture()
{
    if (m_picture->pixmap().isNull()) {
        initVarneloResources();
        m_picture->setPixmap(pngPicture(QString::fromLatin1(Icons::About)));
    }
    const QSize picture = m_picture->pixmap().size();
    m_picture->resize(picture);
    setFixedSize(picture);
}

void AboutDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the box (as the close box does); any other key reaches the
    // dialog's own handling unaccepted.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    event->ignore();
    CentredDialog::keyPressEvent(event);
}

bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A double click is a second press of the button, as the box has always
    // treated it.
    if (watched == m_picture
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        clickPicture(static_cast<QMouseEvent *>(event)->position().toPoint());
        return true;
    }
    return CentredDialog::eventFilter(watched, event);
}

void AboutDialog::clickPicture(const QPoint &pos)
{
    // Each area is tested on its own.
    if (OkButtonArea.contains(pos))
        close();
    if (WebAddressArea.contains(pos))
        desktop().openUrl(QUrl(QString::fromLatin1(Maker::WebPage)));
    if (MailAddressArea.contains(pos))
        desktop().openUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(Maker::MailAddress)));
}
