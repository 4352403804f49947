/*
 * Builds the image editor: a file name field with a Browse button, an alternate text field, and a
 * sunken panel that holds a hidden preview label. Typing a file name copies it into the edited
 * record's Title and refreshes that node's caption. A key press in either field clears Form1's
 * Saved flag, and Enter in the file name moves focus to the alternate text. LoadPreview decodes
 * the named file into Image1, and AlignPreview places it inside Panel1 by the current node's
 * Align, again on every resize of Panel1. Each handler runs inside Guarded.
 */
#include "frImage1.h"

#include "Desktop.h"
#include "Unit1.h"
#include "apperror.h"
#include "sitetree.h"
#include "wbmp.h"

#include <QBitmap>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

TfrImage::TfrImage(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("frImage1"));
    Label1 = new QLabel(QStringLiteral("File name"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1 = new QPushButton(QStringLiteral("Browse"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Label2 = new QLabel(QStringLiteral("Alternate text"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setMinimumHeight(32);
    // Image1 is a child of Panel1 with no layout, so AlignPreview's move() alone sets its
    // position.
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(4);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(Edit1, 1, 0);
    layout->addWidget(Button1, 1, 1);
    layout->addWidget(Label2, 2, 0, 1, 2);
    layout->addWidget(Edit2, 3, 0, 1, 2);
    layout->addWidget(Panel1, 4, 0, 1, 2);
    // Row 4, the preview panel, takes all spare height, and column 0 takes spare width, so Button1
    // keeps its own size.
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Guarded([this] { Edit1Change(); }); });
    // Form1 is checked at each click rather than when the frame is built, and the click goes to
    // Form1's handler, not to Button1Click.
    connect(Button1, &QPushButton::clicked, this, [] {
        if (Form1)
            Guarded([] { Form1->frImage1Button1Click(); });
    });
    // Key presses in both fields and resizes of Panel1 reach eventFilter only through these
    // filters.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    Panel1->installEventFilter(this);
}

QString TfrImage::PictureFilter()
{
    return QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.wbmp);;GIF Image (*.gif);;JPEG Image File (*.jpg);;"
                          "JPEG Image File (*.jpeg);;Bitmaps (*.bmp *.wbmp)");
}

void TfrImage::Edit1Change()
{
    // Without a Form1 or an edited record the change is ignored; setText also emits textChanged,
    // so program-set names land here too.
    TNData *record = Form1 ? Form1->EditedRecord() : nullptr;
    if (!record)
        return;
    record->Title = Edit1->text();
    Form1->RefreshNodeCaption(record);
}

void TfrImage::Edit1KeyDown(QObject *control, int key)
{
    if (Form1)
        Form1->Saved = 0;
    if (control == Edit1 && (key == Qt::Key_Return || key == Qt::Key_Enter))
        Edit2->setFocus();
}

void TfrImage::Button1Click()
{
    const QString path = desktop().openFileName(window(), QStringLiteral("Open"), Edit1->text(), PictureFilter());
    if (path.isEmpty())
        return;
    // setText fires textChanged, so Edit1Change stores the new Title before the preview loads.
    Edit1->setText(path);
    LoadPreview();
    if (Form1)
        Form1->Saved = 0;
}

void TfrImage::LoadPreview()
{
    // The old picture stays hidden unless a new one decodes.
    Image1->hide();
    const QString path = Edit1->text();
    QPixmap picture;
    // A substring test on the lowercased path, so both "A.WBMP" and "x.wbmp.gif" take the WBMP
    // route.
    if (path.toLower().contains(QLatin1String(".wbmp"))) {
        // A WBMP preview shows its white as transparent.
        QImage bitmap;
        if (LoadWBMP(bitmap, path)) {
            picture = QPixmap::fromImage(bitmap);
            picture.setMask(picture.createMaskFromColor(Qt::white));
        }
    } else if (!path.isEmpty()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        // size() reads only the header; an invalid size skips decoding, and 8192 by 8192 passes
        // while 8193 wide does not.
        const QSize size = reader.size();
        // A preview is small: pictures beyond a sane size are not decoded.
        if (size.isValid() && size.width() <= 8192 && size.height() <= 8192)
            picture = QPixmap::fromImage(reader.read());
    }
    if (!picture.isNull()) {
        Image1->setPixmap(picture);
        // adjustSize makes the label exactly the pixmap's size, which AlignPreview's arithmetic
        // relies on.
        Image1->adjustSize();
        Image1->show();
    }
    AlignPreview();
}

void TfrImage::AlignPreview()
{
    // Centred vertically: a panel 100 high and an image 40 high give top 30; a taller image gets a
    // negative top.
    const int top = (Panel1->height() - Image1->height()) / 2;
    int left = 4;
    const TNData *record = Form1 && Form1->CurrentNode ? NodeData(Form1->CurrentNode) : nullptr;
    // Align 3 is right with a 4 px margin and 2 is centred; any other value, or no record, stays
    // at left 4. Panel 200 and image 50 give 146 or 75.
    if (record && record->Align == 3)
        left = Panel1->width() - Image1->width() - 4;
    else if (record && record->Align == 2)
        left = (Panel1->width() - Image1->width()) / 2;
    Image1->move(left, top);
}

bool TfrImage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == Edit1 || watched == Edit2)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        Guarded([&] { Edit1KeyDown(watched, key); });
    } else if (event->type() == QEvent::Resize && watched == Panel1) {
        AlignPreview();
    }
    // The filter never consumes an event, so every key still reaches its field.
    return QFrame::eventFilter(watched, event);
}
