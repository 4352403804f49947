// What the tests of the picture dialog share: its list of files and a click
// on a file in it, where the user's mouse would click, once the dialog has
// read its folder.
#pragma once

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

namespace filedialog_test {

// The view of the dialog's files that the user sees (a list or the details).
inline QAbstractItemView *fileView(const QFileDialog *dialog)
{
    for (const char *name : {"listView", "treeView"}) {
        auto *view = dialog->findChild<QAbstractItemView *>(QLatin1String(name));
        if (view && view->isVisible())
            return view;
    }
    ADD_FAILURE() << "the dialog shows no list of files";
    return nullptr;
}

// The index of path in the view, once the dialog has read the folder and
// laid the file out (invalid when it never shows).
inline QModelIndex shownFile(QAbstractItemView *view, const QString &path)
{
    auto *model = qobject_cast<QFileSystemModel *>(view->model());
    if (!model) {
        ADD_FAILURE() << "the view shows no file system";
        return {};
    }
    QModelIndex index;
    const bool shown = QTest::qWaitFor([&] {
        index = model->index(path);
        if (index.isValid())
            view->scrollTo(index);
        return index.isValid() && !view->visualRect(index).isEmpty();
    });
    if (!shown)
        ADD_FAILURE() << "the dialog never lists " << path.toStdString();
    return shown ? index : QModelIndex();
}

// A click on a file in the dialog's list.
inline void clickFile(const QFileDialog *dialog, const QString &path)
{
    QAbstractItemView *view = fileView(dialog);
    if (!view)
        return;
    const QModelIndex index = shownFile(view, path);
    if (index.isValid())
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// The preview beside the list.
inline QLabel *previewOf(const QFileDialog *dialog)
{
    auto *preview = dialog->findChild<QLabel *>(QStringLiteral("picturePreview"));
    if (!preview)
        ADD_FAILURE() << "the dialog has no preview";
    return preview;
}

} // namespace filedialog_test
