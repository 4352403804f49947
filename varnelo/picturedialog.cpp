#include "picturedialog.h"

#include "picturepreview.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QSplitter>

namespace {

// The preview's place: room for a phone's picture at its own size.
constexpr int PreviewSide = 176;

} // namespace

PictureDialog::PictureDialog(QWidget *parent, const QString &caption, const QString &fileName, const QString &filter)
    : QFileDialog(parent, caption, fileName, filter)
{
    setObjectName(QStringLiteral("OpenPictureDialog1"));
    // The desktop's own dialog would run outside the program, without the
    // preview.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("picturePreview"));
    m_preview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFixedSize(PreviewSide, PreviewSide);
    // Beside the list, in the row of the dialog's folder views.
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        int row = 1, column = 0, rowSpan = 1, columnSpan = 1;
        if (auto *views = findChild<QSplitter *>(QStringLiteral("splitter"))) {
            const int at = grid->indexOf(views);
            if (at >= 0)
                grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
        }
        grid->addWidget(m_preview, row, grid->columnCount(), rowSpan, 1, Qt::AlignTop);
    } else if (layout()) {
        layout()->addWidget(m_preview);
    }

    // The preview follows the highlighted file, however it came to be
    // highlighted: a click or the arrow keys in the list, or a name typed
    // into the file name box, which selects its file in the list without
    // making it the current one (the list and the details view share one
    // selection).
    auto *files = findChild<QAbstractItemView *>(QStringLiteral("listView"));
    if (files && files->selectionModel())
        connect(files->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { showPreview(selectedFiles().value(0)); });
    else
        connect(this, &QFileDialog::currentChanged, this, &PictureDialog::showPreview);
    // The file the dialog opens with is under the cursor from the start.
    if (QFileInfo(fileName).isFile())
        showPreview(fileName);
}

void PictureDialog::showPreview(const QString &path)
{
    QImage picture;
    try {
        picture = fitPicture(readPreviewPicture(path), m_preview->contentsRect().size());
    } catch (...) {
        picture = QImage(); // out of memory for a preview: no preview
    }
    if (picture.isNull())
        m_preview->clear();
    else
        m_preview->setPixmap(QPixmap::fromImage(picture));
}
