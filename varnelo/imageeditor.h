// The image editor: the image file, its alternate text and a preview. It
// works on the record it is given and tells its owner what happened through
// signals.
#pragma once

#include "editorframe.h"

#include <functional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
struct NodeRecord;

class ImageEditor : public EditorFrame
{
    Q_OBJECT
public:
    explicit ImageEditor(QWidget *parent = nullptr);

    // Where a picture named without a folder is looked for: the folder of
    // the project (empty: none yet, the name is taken as it is).
    void setProjectFolder(std::function<QString()> folder) { m_projectFolder = std::move(folder); }

    // The filter of the picture dialog.
    static QString pictureFilter();

    // Makes the record the one typing changes (nullptr: none) and shows it.
    // Showing marks nothing modified.
    void showRecord(NodeRecord *record);
    // Forgets the record without touching the controls (its node is going).
    void releaseRecord() { m_record = nullptr; }
    // Puts the file name and the alternate text as typed into a record and
    // previews the file.
    void saveTo(NodeRecord &record);
    // Shows a file name when it differs from the one in the editor.
    void showFileName(const QString &path);
    void focusFileName();
    // A field placeholder at the end of the file name.
    void appendToFileName(const QString &text);

    void storeFileName();
    void editKeyPressed(QObject *control, int key);
    // Browse: a picture chosen in the dialog becomes the image's file.
    void browsePicture();
    // Loads the file named in the file name edit (a name without a folder
    // from the project's folder) into the preview; a file
    // that cannot be shown leaves the preview empty, without a message. A
    // name with ".wbmp" anywhere in it, in any case, is read as WBMP and
    // shown with white transparent.
    void loadPreview();
    // Places the preview in its panel: centred from top to bottom; 4 pixels
    // from the right edge for a right-aligned image, centred for a centred
    // one, else 4 pixels from the left.
    void alignPreview();

signals:
    // The Browse button was clicked; the owner decides what it does.
    void browseClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The file the preview shows for a name as typed.
    QString previewPath(const QString &name) const;

    NodeRecord *m_record = nullptr;
    std::function<QString()> m_projectFolder;
    QLabel *m_fileNameLabel = nullptr;
    QLineEdit *m_fileNameEdit = nullptr;
    QPushButton *m_browseButton = nullptr;
    QLabel *m_altTextLabel = nullptr;
    QLineEdit *m_altTextEdit = nullptr;
    QFrame *m_previewPanel = nullptr;
    QLabel *m_preview = nullptr;
};
