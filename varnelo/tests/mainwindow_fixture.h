// The main window's test fixture: the program's windows started on a program
// folder of the test's own, with a Desktop that records what was asked; and
// how the tests find the site tree.
#pragma once

#include "mainwindow.h"
#include "sitetree.h"
#include "sitetree_support.h"
#include "startup.h"
#include "window_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace window_test {

inline SiteTreeView *Tree(const ::MainWindow *w)
{
    return Child<SiteTreeView>(w, "Tree1");
}

// On Base, a fixture of its own that comes first (a data source, say).
template<class Base = ::testing::Test>
class MainWindowFixtureOn : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(dir.isValid());
        appDir = dir.path() + QStringLiteral("/app/");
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
    QString file(const char *name) const { return dir.path() + QLatin1Char('/') + QString::fromLatin1(name); }

    // Starts the program's windows; with a settings file unless told not to.
    void start(bool withSettingsFile = true)
    {
        if (withSettingsFile && !QFile::exists(cfgPath())) {
            ASSERT_TRUE(WriteAll(cfgPath(), QByteArray()));
        }
        windows = std::make_unique<ApplicationWindows>();
        w = &windows->mainWindow();
    }
    void end()
    {
        windows.reset();
        w = nullptr;
    }

    QTreeWidgetItem *node(const char *caption) const
    {
        return sitetree_test::Node(Tree(w), QString::fromLatin1(caption));
    }
    TNData &data(const char *caption) const { return EnsureNodeData(node(caption)); }
    void select(const char *caption) const { Tree(w)->setCurrentItem(node(caption)); }

    QTemporaryDir dir;
    QString appDir;
    QByteArray savedAppDir;
    ScriptedDesktop desk;
    std::unique_ptr<ApplicationWindows> windows;
    ::MainWindow *w = nullptr;
};

using MainWindowFixture = MainWindowFixtureOn<>;

} // namespace window_test
