// The open-picture dialog: Qt's own file dialog (the desktop's has no room
// for it) with a preview beside its list, which shows the picture under the
// cursor scaled to fit, as the image editor would show it.
#pragma once

#include <QFileDialog>

class QLabel;

class PictureDialog : public QFileDialog
{
    Q_OBJECT
public:
    // Opens in the folder of fileName with that file chosen (a folder: in
    // it), offering filter's name filters (";;" between them).
    PictureDialog(QWidget *parent, const QString &caption, const QString &fileName, const QString &filter);

private:
    // Shows the picture of path, or nothing when it is no picture the
    // program can show; never a message.
    void showPreview(const QString &path);

    QLabel *m_preview = nullptr;
};
