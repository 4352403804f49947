#include "imageeditor.h"

#include "Desktop.h"
#include "apperror.h"
#include "tnode.h"
#include "wbmp.h"

#include <QBitmap>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

ImageEditor::ImageEditor(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("frImage1"));
    m_fileNameLabel = new QLabel(QStringLiteral("File name"), this);
    m_fileNameLabel->setObjectName(QStringLiteral("Label1"));
    m_fileNameEdit = new QLineEdit(this);
    m_fileNameEdit->setObjectName(QStringLiteral("Edit1"));
    m_browseButton = new QPushButton(QStringLiteral("Browse"), this);
    m_browseButton->setObjectName(QStringLiteral("Button1"));
    m_altTextLabel = new QLabel(QStringLiteral("Alternate text"), this);
    m_altTextLabel->setObjectName(QStringLiteral("Label2"));
    m_altTextEdit = new QLineEdit(this);
    m_altTextEdit->setObjectName(QStringLiteral("Edit2"));
    m_previewPanel = new QFrame(this);
    m_previewPanel->setObjectName(QStringLiteral("Panel1"));
    m_previewPanel->setFrameShape(QFrame::StyledPanel);
    m_previewPanel->setFrameShadow(QFrame::Sunken);
    m_previewPanel->setMinimumHeight(32);
    m_preview = new QLabel(m_previewPanel);
    m_preview->setObjectName(QStringLiteral("Image1"));
    m_preview->hide();

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(4);
    layout->addWidget(m_fileNameLabel, 0, 0, 1, 2);
    layout->addWidget(m_fileNameEdit, 1, 0);
    layout->addWidget(m_browseButton, 1, 1);
    layout->addWidget(m_altTextLabel, 2, 0, 1, 2);
    layout->addWidget(m_altTextEdit, 3, 0, 1, 2);
    layout->addWidget(m_previewPanel, 4, 0, 1, 2);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);

    connect(m_fileNameEdit, &QLineEdit::textChanged, this, [this] { Guarded([this] { Edit1Change(); }); });
    connect(m_browseButton, &QPushButton::clicked, this, &ImageEditor::browseClicked);
    m_fileNameEdit->installEventFilter(this);
    m_altTextEdit->installEventFilter(this);
    m_previewPanel->installEventFilter(this);
}

QString ImageEditor::PictureFilter()
{
    return QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.wbmp);;GIF Image (*.gif);;JPEG Image File (*.jpg);;"
                          "JPEG Image File (*.jpeg);;Bitmaps (*.bmp *.wbmp)");
}

void ImageEditor::showRecord(TNData *record)
{
    m_record = record;
    if (!record)
        return;
    m_fileNameEdit->setText(record->Title);
    m_altTextEdit->setText(record->Text);
    LoadPreview();
}

void ImageEditor::saveTo(TNData &record)
{
    record.Title = m_fileNameEdit->text();
    record.Text = m_altTextEdit->text();
    LoadPreview();
}

void ImageEditor::showFileName(const QString &path)
{
    if (m_fileNameEdit->text() != path)
        m_fileNameEdit->setText(path);
}

void ImageEditor::focusFileName()
{
    m_fileNameEdit->setFocus();
}

void ImageEditor::appendToFileName(const QString &text)
{
    m_fileNameEdit->setText(m_fileNameEdit->text() + text);
}

void ImageEditor::Edit1Change()
{
    if (!m_record)
        return;
    m_record->Title = m_fileNameEdit->text();
    emit captionChanged(m_record);
}

void ImageEditor::Edit1KeyDown(QObject *control, int key)
{
    emit siteModified();
    if (control == m_fileNameEdit && (key == Qt::Key_Return || key == Qt::Key_Enter))
        m_altTextEdit->setFocus();
}

void ImageEditor::Button1Click()
{
    const QString path
        = desktop().openFileName(window(), QStringLiteral("Open"), m_fileNameEdit->text(), PictureFilter());
    if (path.isEmpty())
        return;
    m_fileNameEdit->setText(path);
    LoadPreview();
    emit siteModified();
}

void ImageEditor::LoadPreview()
{
    m_preview->hide();
    const QString path = m_fileNameEdit->text();
    QPixmap picture;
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
        const QSize size = reader.size();
        // A preview is small: pictures beyond a sane size are not decoded.
        if (size.isValid() && size.width() <= 8192 && size.height() <= 8192)
            picture = QPixmap::fromImage(reader.read());
    }
    if (!picture.isNull()) {
        m_preview->setPixmap(picture);
        m_preview->adjustSize();
        m_preview->show();
    }
    AlignPreview();
}

void ImageEditor::AlignPreview()
{
    const int top = (m_previewPanel->height() - m_preview->height()) / 2;
    int left = 4;
    const TNData *record = m_record;
    if (record && record->Align == 3)
        left = m_previewPanel->width() - m_preview->width() - 4;
    else if (record && record->Align == 2)
        left = (m_previewPanel->width() - m_preview->width()) / 2;
    m_preview->move(left, top);
}

bool ImageEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_fileNameEdit || watched == m_altTextEdit)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        Guarded([&] { Edit1KeyDown(watched, key); });
    } else if (event->type() == QEvent::Resize && watched == m_previewPanel) {
        AlignPreview();
    }
    return QFrame::eventFilter(watched, event);
}
