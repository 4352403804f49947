// The main window's node editors: the current node's record into the editor
// of its kind, the format bar and the exclusion box, and back.
#include "mainwindow.h"

#include "imageeditor.h"
#include "linkeditor.h"
#include "pageeditor.h"
#include "paragrapheditor.h"
#include "sitetree.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>

void MainWindow::refreshNodeCaption(NodeRecord *record)
{
    // The editors show the current node's record; with no current node the
    // selection becomes current, as for any edit of a record.
    if (!record || getNodeData(m_currentNode) != record)
        return;
    const QString caption = nodeCaption(*record);
    if (caption != m_currentNode->text(0))
        m_currentNode->setText(0, caption);
    // An internal link reads as its target's title (its editor shows that
    // title): a renamed page renames the links to it, so the tree, the
    // project file and the pages built all name it as it is now called.
    if (isLeaf(*record))
        return;
    forEachNode(m_siteTree, [&](QTreeWidgetItem *node, int) {
        NodeRecord *link = nodeData(node);
        if (!link || !link->isLink || link->linkTarget != record || link->title == record->title)
            return;
        link->title = record->title;
        node->setText(0, nodeCaption(*link));
    });
}

void MainWindow::saveNodeEditors()
{
    if (!m_currentNode)
        return;
    NodeRecord *data = getNodeData(m_currentNode);
    if (data->isImage) {
        imageEditor()->saveTo(*data);
    } else if (data->isParagraph) {
        paragraphEditor()->saveTo(*data);
    } else if (data->isLink) {
        linkEditor()->saveTo(*data);
    } else {
        m_pageEditor->saveTo(*data);
    }
    m_currentNode->setText(0, nodeCaption(*data));
    // The format comes from the bar for every kind: an image keeps the style
    // and size its hidden buttons were given. Values the bar cannot show
    // were shown as no button down and are stored as such.
    data->fontStyle = (m_boldAction->isChecked() ? 1 : 0) | (m_italicAction->isChecked() ? 2 : 0)
        | (m_underlineAction->isChecked() ? 4 : 0);
    data->align = m_leftAlignAction->isChecked() ? 1
        : m_centerAction->isChecked()            ? 2
        : m_rightAlignAction->isChecked()        ? 3
                                                 : 0;
    data->fontSize = m_bigFontAction->isChecked() ? 1
        : m_normalFontAction->isChecked()         ? 0
        : m_smallFontAction->isChecked()          ? 2
                                                  : 0;
    data->hidden = m_excludeCheck->isChecked();
}

void MainWindow::showNodeEditors()
{
    if (!m_currentNode)
        m_currentNode = m_siteTree->currentItem();
    if (!m_currentNode)
        return;
    NodeRecord *data = getNodeData(m_currentNode);
    const bool page = !data->isImage && !data->isParagraph && !data->isLink;
    m_pageEditor->setVisible(page);
    // An editor not made yet is hidden.
    if (m_paragraphEditor || data->isParagraph)
        paragraphEditor()->setVisible(data->isParagraph);
    if (m_imageEditor || data->isImage)
        imageEditor()->setVisible(data->isImage);
    if (m_linkEditor || data->isLink)
        linkEditor()->setVisible(data->isLink);
    m_excludeCheck->setChecked(data->hidden);
    fillFieldList(m_currentNode);

    m_boldAction->setChecked(data->fontStyle & 1);
    m_italicAction->setChecked(data->fontStyle & 2);
    m_underlineAction->setChecked(data->fontStyle & 4);
    m_leftAlignAction->setChecked(data->align == 1);
    m_centerAction->setChecked(data->align == 2);
    m_rightAlignAction->setChecked(data->align == 3);
    m_bigFontAction->setChecked(data->fontSize == 1);
    m_normalFontAction->setChecked(data->fontSize == 0);
    m_smallFontAction->setChecked(data->fontSize == 2);
    // An image is aligned, never styled or sized.
    for (QAction *action : {m_boldAction, m_italicAction, m_underlineAction, m_styleSeparator, m_bigFontAction,
             m_normalFontAction, m_smallFontAction, m_sizeSeparator})
        action->setVisible(!data->isImage);

    // Each editor works on the record only while it shows it.
    if (!page)
        m_pageEditor->showRecord(nullptr);
    if (!data->isParagraph && m_paragraphEditor)
        m_paragraphEditor->showRecord(nullptr);
    if (!data->isLink && m_linkEditor)
        m_linkEditor->showRecord(nullptr);
    if (!data->isImage && m_imageEditor)
        m_imageEditor->showRecord(nullptr);
    if (data->isImage) {
        m_imageEditor->showRecord(data);
        m_imageEditor->attachToolBar(m_formatBar);
    } else if (data->isParagraph) {
        m_paragraphEditor->showRecord(data);
        m_paragraphEditor->attachToolBar(m_formatBar);
    } else if (data->isLink) {
        m_linkEditor->showRecord(data);
        m_linkEditor->attachToolBar(m_formatBar);
    } else {
        m_pageEditor->showRecord(data);
        m_pageEditor->attachToolBar(m_formatBar);
    }
}

void MainWindow::applyFormat()
{
    saveNodeEditors();
    // The memo shows the new format at once.
    showNodeEditors();
    m_saved = false;
}

QList<QWidget *> MainWindow::editorFrames() const
{
    QList<QWidget *> frames;
    for (QWidget *frame :
        std::initializer_list<QWidget *> {m_pageEditor, m_paragraphEditor, m_linkEditor, m_imageEditor})
        if (frame)
            frames.append(frame);
    return frames;
}

void MainWindow::releaseEditorRecords()
{
    m_pageEditor->releaseRecord();
    if (m_paragraphEditor)
        m_paragraphEditor->releaseRecord();
    if (m_linkEditor)
        m_linkEditor->releaseRecord();
    if (m_imageEditor)
        m_imageEditor->releaseRecord();
}

void MainWindow::placeEditors()
{
    const QRect place(1, 6, m_editorPanel->width() - 2, m_editorPanel->height() - 6);
    for (QWidget *frame : editorFrames())
        frame->setGeometry(place);
}

void MainWindow::browseImage()
{
    imageEditor()->browsePicture();
}
