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

// The program's windows with the site tree's nodes found by their captions.
template<class Base = ::testing::Test>
class MainWindowFixtureOn : public ProgramWindowsOn<Base>
{
protected:
    QTreeWidgetItem *node(const char *caption) const
    {
        return sitetree_test::Node(Tree(this->w), QString::fromLatin1(caption));
    }
    NodeRecord &data(const char *caption) const { return ensureNodeData(node(caption)); }
    void select(const char *caption) const { Tree(this->w)->setCurrentItem(node(caption)); }
};

using MainWindowFixture = MainWindowFixtureOn<>;

} // namespace window_test
