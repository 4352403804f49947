// What the tests of the main window share: a Desktop that records what was
// asked and answers as scripted, and a program folder of the test's own.
#pragma once

#include "desktop.h"
#include "mainwindow.h"
#include "startup.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace window_test {

class ScriptedDesktop : public Desktop
{
public:
    struct Message
    {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    struct FileRequest
    {
        QString dir;
        QString filter;
        QString defaultSuffix;
        bool picture = false; // the open-picture dialog
    };
    struct OutputRequest
    {
        QString caption;
        QString fileName; // proposed
        QString filter;
    };

    std::vector<Message> messages;
    std::deque<QMessageBox::StandardButton> answers; // none left: Cancel
    std::vector<FileRequest> opens; // the open-picture dialog's too
    std::vector<FileRequest> saves;
    std::deque<QString> openAnswers; // empty string or none left: cancelled
    std::deque<QString> saveAnswers;
    std::vector<OutputRequest> outputs; // output dialogs (no question on overwrite)
    std::deque<QString> outputAnswers;
    std::vector<QDialog *> dialogs;
    std::function<int(QDialog *)> onDialog; // unset: Rejected
    std::vector<QUrl> urls;

    QMessageBox::StandardButton message(QWidget *, const QString &caption, const QString &text, QMessageBox::Icon icon,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton) override
    {
        messages.push_back({caption, text, icon, buttons});
        if (answers.empty())
            return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
        const QMessageBox::StandardButton b = answers.front();
        answers.pop_front();
        return b;
    }
    QString openFileName(
        QWidget *, const QString &, const QString &dir, const QString &filter, const QString &defaultSuffix) override
    {
        opens.push_back({dir, filter, defaultSuffix});
        return next(openAnswers);
    }
    QString openPictureName(QWidget *, const QString &, const QString &fileName, const QString &filter) override
    {
        opens.push_back({fileName, filter, {}, true});
        return next(openAnswers);
    }
    QString saveFileName(
        QWidget *, const QString &, const QString &dir, const QString &filter, const QString &defaultSuffix) override
    {
        saves.push_back({dir, filter, defaultSuffix});
        return next(saveAnswers);
    }
    QString outputFileName(QWidget *, const QString &caption, const QString &fileName, const QString &filter) override
    {
        outputs.push_back({caption, fileName, filter});
        return next(outputAnswers);
    }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
    int execDialog(QDialog *dialog) override
    {
        dialogs.push_back(dialog);
        return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
    }
    bool openUrl(const QUrl &url) override
    {
        urls.push_back(url);
        return true;
    }

private:
    static QString next(std::deque<QString> &q)
    {
        if (q.empty())
            return {};
        QString s = q.front();
        q.pop_front();
        return s;
    }
};

// A component of the window (or of one of its dialogs) by its object name.
template<class T>
T *Child(const QObject *parent, const char *name)
{
    T *child = parent->findChild<T *>(QLatin1String(name));
    if (!child)
        ADD_FAILURE() << "no " << name << " in " << parent->objectName().toStdString();
    return child;
}

// A component of one part of the window (an editor frame, a dialog).
template<class T>
T *Part(const QObject *window, const char *part, const char *name)
{
    const QObject *holder = Child<QObject>(window, part);
    return holder ? Child<T>(holder, name) : nullptr;
}

// A click on an item of a tree, where the user's mouse would click it.
inline void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Sends a drag event of a move to the viewport through the application, as
// Qt's drag manager does (a move or a drop reaches only a view that took
// the drag in). True when it was accepted.
inline bool sendDrag(QWidget *viewport, QEvent::Type type, QPoint at, const QMimeData *mime,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    std::unique_ptr<QDropEvent> event;
    if (type == QEvent::DragEnter)
        event = std::make_unique<QDragEnterEvent>(at, Qt::MoveAction, mime, Qt::LeftButton, modifiers);
    else if (type == QEvent::DragMove)
        event = std::make_unique<QDragMoveEvent>(at, Qt::MoveAction, mime, Qt::LeftButton, modifiers);
    else
        event = std::make_unique<QDropEvent>(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, event.get());
    return event->isAccepted();
}

// A dialog of the window by its object name. The dialogs are made when they
// are first opened: one not made yet is opened through its command (and
// closed at once, as Esc closes it) first; the scripted desktop's record and
// script stay as they were.
inline QDialog *MadeDialog(const QObject *window, const char *command, const char *name)
{
    if (auto *dialog = window->findChild<QDialog *>(QLatin1String(name)))
        return dialog;
    auto *desk = dynamic_cast<ScriptedDesktop *>(&desktop());
    auto *action = Child<QAction>(window, command);
    if (!desk || !action)
        return nullptr;
    const std::function<int(QDialog *)> script = std::exchange(desk->onDialog, nullptr);
    const std::size_t shown = desk->dialogs.size();
    action->trigger();
    desk->dialogs.resize(shown);
    desk->onDialog = script;
    return Child<QDialog>(window, name);
}

// A control of the WML settings dialog (Tools > "WML Settings...").
template<class T>
T *WmlSettingsPart(const QObject *window, const char *name)
{
    const QDialog *dialog = MadeDialog(window, "WMLSettings1", "Form5");
    return dialog ? Child<T>(dialog, name) : nullptr;
}

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline bool WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

// The program's windows on a program folder of the test's own, with the
// scripted Desktop in place; on Base, a fixture of its own that comes first
// (a data source, say).
template<class Base = ::testing::Test>
class ProgramWindowsOn : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(dir.isValid());
        appDir = dir.filePath(QStringLiteral("app")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(appDir));
        savedAppDir = qgetenv("VARNELO_APPDIR");
        qputenv("VARNELO_APPDIR", QFile::encodeName(appDir));
        setDesktop(&desk);
    }
    void TearDown() override
    {
        end();
        setDesktop(nullptr);
        qputenv("VARNELO_APPDIR", savedAppDir);
        Base::TearDown();
    }

    QString cfgPath() const { return appDir + QStringLiteral("varnelo.cfg"); }
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Starts the program's windows; an empty settings file is made first
    // unless told not to or there is something in its place.
    void start(bool withSettingsFile = true)
    {
        if (withSettingsFile && !QFileInfo::exists(cfgPath()) && !QFileInfo(cfgPath()).isSymLink()) {
            ASSERT_TRUE(WriteAll(cfgPath(), QByteArray()));
        }
        windows = std::make_unique<ApplicationWindows>();
        w = &windows->mainWindow();
    }
    // Ends the program as a run ends: the application is about to quit (the
    // main window writes the settings file), then the windows go.
    void end()
    {
        if (windows)
            QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
        windows.reset();
        w = nullptr;
    }
    // A component of the main window or of one of its dialogs.
    template<class T>
    T *child(const char *name) const
    {
        return Child<T>(w, name);
    }
    // Triggers an action as a click on its menu item would.
    void trigger(const char *action) const
    {
        if (auto *a = child<QAction>(action))
            a->trigger();
    }
    // File > Open with the file chosen in the dialog.
    void open(const QString &path)
    {
        desk.openAnswers = {path};
        trigger("Open1");
    }

    QTemporaryDir dir;
    QString appDir;
    QByteArray savedAppDir;
    ScriptedDesktop desk;
    std::unique_ptr<ApplicationWindows> windows;
    ::MainWindow *w = nullptr;
};

using ProgramWindows = ProgramWindowsOn<>;

} // namespace window_test
