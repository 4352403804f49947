/*
 * Builds the image editor's controls and keeps them in step with one record. The constructor
 * places a file name edit, a Browse button, an alternate text edit and a preview panel, then wires
 * their signals and event filters. showRecord fills the edits. Typing in the file name writes the
 * record's title at once through storeFileName, and key presses in either edit emit siteModified.
 * loadPreview reads the named file into a label inside the panel, and alignPreview places that
 * label by the record's align value each time the picture changes or the panel is resized.
 */
#include "imageeditor.h"

#include "desktop.h"
#include "editortext.h"
#include "errorbox.h"
#include "noderecord.h"
#include "picturepreview.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

ImageEditor::ImageEditor(QWidget *parent) : EditorFrame(QSize(301, 158), parent)
{
    setObjectName(QStringLiteral("frImage1"));
    m_fileNameLabel = new QLabel(QStringLiteral("File name"), this);
    m_fileNameLabel->setObjectName(QStringLiteral("Label1"));
    m_fileNameEdit = new TitleEdit(this);
    m_fileNameEdit->setObjectName(QStringLiteral("Edit1"));
    // The file name is the record's title, which the site text keeps on one
    // line.
    holdSiteText(m_fileNameEdit);
    m_browseButton = new QPushButton(QStringLiteral("Browse"), this);
    m_browseButton->setObjectName(QStringLiteral("Button1"));
    m_altTextLabel = new QLabel(QStringLiteral("Alternate text"), this);
    m_altTextLabel->setObjectName(QStringLiteral("Label2"));
    m_altTextEdit = new QLineEdit(this);
    m_altTextEdit->setObjectName(QStringLiteral("Edit2"));
    holdSiteText(m_altTextEdit);
    m_previewPanel = new QFrame(this);
    m_previewPanel->setObjectName(QStringLiteral("Panel1"));
    m_previewPanel->setFrameShape(QFrame::StyledPanel);
    m_previewPanel->setFrameShadow(QFrame::Sunken);
    m_preview = new QLabel(m_previewPanel);
    m_preview->setObjectName(QStringLiteral("Image1"));
    m_preview->hide();

    const Qt::Edges topLeft = Qt::LeftEdge | Qt::TopEdge;
    place(m_fileNameLabel, QRect(QPoint(2, 0), m_fileNameLabel->sizeHint()), topLeft);
    place(m_fileNameEdit, QRect(0, 20, 217, 24), topLeft | Qt::RightEdge);
    place(m_browseButton, QRect(223, 20, 75, 25), Qt::TopEdge | Qt::RightEdge);
    place(m_altTextLabel, QRect(QPoint(2, 50), m_altTextLabel->sizeHint()), topLeft);
    place(m_altTextEdit, QRect(0, 70, 301, 24), topLeft | Qt::RightEdge);
    place(m_previewPanel, QRect(0, 126, 301, 32), topLeft | Qt::RightEdge | Qt::BottomEdge);
    setToolBarAnchor(m_previewPanel);

    // textChanged also fires on setText (showRecord, showFileName, appendToFileName,
    // browsePicture), so each of these stores the title too; textEdited fires only on typing.
    connect(m_fileNameEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { storeFileName(); }); });
    connect(m_fileNameEdit, &QLineEdit::textEdited, this, &ImageEditor::siteModified);
    connect(m_altTextEdit, &QLineEdit::textEdited, this, &ImageEditor::siteModified);
    connect(m_browseButton, &QPushButton::clicked, this, &ImageEditor::browseClicked);
    // The edits are watched for key presses and the panel for resizes; see eventFilter.
    m_fileNameEdit->installEventFilter(this);
    m_altTextEdit->installEventFilter(this);
    m_previewPanel->installEventFilter(this);
}

QString ImageEditor::pictureFilter()
{
    return QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.wbmp);;GIF Image (*.gif);;JPEG Image File (*.jpg);;"
                          "JPEG Image File (*.jpeg);;Bitmaps (*.bmp *.wbmp)");
}

void ImageEditor::showRecord(NodeRecord *record)
{
    // Worked out before m_record is replaced, or it would always be true.
    const bool again = record && record == m_record;
    // Set before the edits are filled, so the textChanged that setText sends stores into the new
    // record, not the old one.
    m_record = record;
    // With no record the controls keep their old text.
    if (!record)
        return;
    // Shown again (an alignment button): the caret stays.
    if (again) {
        showInEdit(m_fileNameEdit, record->title);
        showInEdit(m_altTextEdit, record->text);
    } else {
        m_fileNameEdit->setText(record->title);
        m_altTextEdit->setText(record->text);
    }
    loadPreview();
}

void ImageEditor::saveTo(NodeRecord &record)
{
    record.title = m_fileNameEdit->text();
    record.text = m_altTextEdit->text();
    loadPreview();
}

void ImageEditor::showFileName(const QString &path)
{
    // setText moves the caret to the end and sends textChanged even for an equal name, so an equal
    // name is left alone.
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

void ImageEditor::storeFileName()
{
    if (!m_record)
        return;
    m_record->title = m_fileNameEdit->text();
    emit captionChanged(m_record);
}

void ImageEditor::editKeyPressed(QObject *control, int key)
{
    emit siteModified();
    // Every non-modifier key marks the site modified; Return or Enter in the file name also moves
    // on to the alternate text.
    if (control == m_fileNameEdit && (key == Qt::Key_Return || key == Qt::Key_Enter))
        m_altTextEdit->setFocus();
}

void ImageEditor::browsePicture()
{
    // An empty path leaves the name, preview and modified state as they were.
    const QString path
        = desktop().openPictureName(window(), QStringLiteral("Open"), m_fileNameEdit->text(), pictureFilter());
    if (path.isEmpty())
        return;
    m_fileNameEdit->setText(path);
    loadPreview();
    // Sent here because setText does not send textEdited.
    emit siteModified();
}

void ImageEditor::loadPreview()
{
    // Hidden first, so a failed read never leaves the previous picture showing.
    m_preview->hide();
    // Whatever goes wrong leaves the preview hidden, without a message.
    try {
        const QImage picture = readPreviewPicture(previewPath(m_fileNameEdit->text()));
        if (!picture.isNull()) {
            m_preview->setPixmap(QPixmap::fromImage(picture));
            // The label takes the picture's size, which alignPreview measures.
            m_preview->adjustSize();
            m_preview->show();
        }
    } catch (...) {
        m_preview->hide();
    }
    alignPreview();
}

QString ImageEditor::previewPath(const QString &name) const
{
    // An empty name, an absolute name or no folder source gives the name unchanged; "pics/a.gif"
    // with folder "/site" gives "/site/pics/a.gif".
    if (name.isEmpty() || !QFileInfo(name).isRelative() || !m_projectFolder)
        return name;
    const QString folder = m_projectFolder();
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

void ImageEditor::alignPreview()
{
    // A panel 32 high with a picture 20 high gives top 6; a taller picture gives a negative top.
    const int top = (m_previewPanel->height() - m_preview->height()) / 2;
    int left = 4;
    const NodeRecord *record = m_record;
    // In a panel 301 wide, a picture 100 wide starts at 197 when right-aligned (3), at 100 when
    // centred (2), else at 4.
    if (record && record->align == 3)
        left = m_previewPanel->width() - m_preview->width() - 4;
    else if (record && record->align == 2)
        left = (m_previewPanel->width() - m_preview->width()) / 2;
    m_preview->move(left, top);
}

bool ImageEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_fileNameEdit || watched == m_altTextEdit)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (!isModifierKey(key))
            guarded([&] { editKeyPressed(watched, key); });
    } else if (event->type() == QEvent::Resize && watched == m_previewPanel) {
        alignPreview();
    }
    // Never consumes the event, so the edits and panel still get every key and resize.
    return EditorFrame::eventFilter(watched, event);
}
