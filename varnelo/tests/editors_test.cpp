// The node editors as the user meets them: what each kind shows and stores,
// the format bar with its button groups and where it sits, the choice of an
// internal link's target, the image preview, and which edits mark the site
// modified.
#include "editortext.h"
#include "filedialog_support.h"
#include "mainwindow_fixture.h"
#include "noderecord.h"
#include "wbmp.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <map>

using namespace window_test;
using namespace sitetree_test;

namespace {

using Editors = MainWindowFixture;

// The format bar's check buttons, left to right.
const char *const kFormatButtons[] = {"ToolButton8", "ToolButton9", "ToolButton10", "ToolButton16", "ToolButton17",
    "ToolButton18", "ToolButton12", "ToolButton13", "ToolButton14"};

QToolButton *formatButton(const ::MainWindow *w, const char *name)
{
    return Part<QToolButton>(w, "ToolBar2", name);
}

// The buttons of the format bar that are down, or visible, by number: "8 13 17".
QString formatButtons(const ::MainWindow *w, bool visible)
{
    QStringList out;
    for (const char *name : kFormatButtons) {
        const QToolButton *b = formatButton(w, name);
        if (visible ? !b->isHidden() : b->isChecked())
            out << QString::fromLatin1(name).mid(10);
    }
    return out.join(u' ');
}

// The one editor frame that is visible (one not made yet is not).
QString visibleEditor(const ::MainWindow *w)
{
    QStringList out;
    for (const char *name : {"frPage1", "frParagraph1", "frLink1", "frImage1"}) {
        const QWidget *frame = w->findChild<QWidget *>(QLatin1String(name));
        if (frame && !frame->isHidden())
            out << QString::fromLatin1(name);
    }
    return out.join(u' ');
}

void Click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(widget, button, {}, widget->rect().center());
}

// Data dropped with the mouse onto a control (a memo takes drops on its
// viewport).
void dropData(QWidget *target, const QMimeData *mime)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

void dropText(QWidget *target, const QString &text)
{
    QMimeData mime;
    mime.setText(text);
    dropData(target, &mime);
}

// The action of a context menu that Qt words so (Qt gives them no names).
QAction *menuAction(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(text))
            return action;
    }
    return nullptr;
}

// The captions of a tree as text: "Root[A[B]]".
QString treeText(const QTreeWidget *tree)
{
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << shapeOf(tree->topLevelItem(i));
    return top.join(u' ');
}

class EditorsOnASite : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        start();
        w->resize(700, 480);
        w->show();
        // Home[Target[Deep] Para Node Img] Other
        w->clearTree();
        buildTree(Tree(w),
            {{0, 'P', "Home"}, {1, 'P', "Target"}, {2, 'P', "Deep"}, {1, 'p', "Para"}, {1, 'L', "Link"},
                {1, 'I', "Img"}, {0, 'P', "Other"}});
        Tree(w)->expandAll();
        for (QTreeWidgetItem *n : nodesInOrder(Tree(w)))
            items[n->text(0)] = n;
        w->setSaved(true);
    }

    // The nodes by their first captions (editing changes the captions).
    QTreeWidgetItem *item(const char *name) const { return items.at(QLatin1String(name)); }
    NodeRecord &rec(const char *name) const { return ensureNodeData(item(name)); }
    void show(const char *name) const { Tree(w)->setCurrentItem(item(name)); }

    QLineEdit *edit(const char *frame, const char *name) const { return Part<QLineEdit>(w, frame, name); }
    QTextEdit *memo(const char *frame) const { return Part<QTextEdit>(w, frame, "Memo1"); }
    QCheckBox *internalBox() const { return Part<QCheckBox>(w, "frLink1", "CheckBox1"); }
    QTreeWidget *pageList() const { return Part<QTreeWidget>(w, "frLink1", "TreeView1"); }
    QTreeWidgetItem *pageItem(const char *caption) const { return Node(pageList(), QString::fromLatin1(caption)); }

    std::map<QString, QTreeWidgetItem *> items;
};

// ---- what each kind shows and stores ---------------------------------------

TEST_F(EditorsOnASite, FillAndStoreRoundTripForEveryKindWithItsFormat)
{
    struct Case
    {
        const char *node;
        int style, align, size;
        bool internal; // a link to "Target"
        const char *editor;
        const char *down; // buttons shown down
        const char *visible; // buttons shown
        int storedStyle, storedAlign, storedSize;
        const char *font; // memo font, for pages and paragraphs
        int points;
        Qt::Alignment alignment;
    };
    const char *all = "8 9 10 16 17 18 12 13 14";
    const Case cases[] = {
        {"Home", 1, 2, 0, false, "frPage1", "8 17 13", all, 1, 2, 0, "Ms Sans Serif", 8, Qt::AlignHCenter},
        {"Home", 7, 3, 1, false, "frPage1", "8 9 10 16 14", all, 7, 3, 1, "Ms Sans Serif", 10, Qt::AlignRight},
        {"Para", 2, 1, 2, false, "frParagraph1", "9 18 12", all, 2, 1, 2, "Small Fonts", 7, Qt::AlignLeft},
        // Values the bar cannot show: no button down, stored as such; only
        // the three style bits survive.
        {"Para", 13, 7, 5, false, "frParagraph1", "8 10", all, 5, 0, 0, "Ms Sans Serif", 8, Qt::AlignLeft},
        {"Home", -1, -2, -3, false, "frPage1", "8 9 10", all, 7, 0, 0, "Ms Sans Serif", 8, Qt::AlignLeft},
        {"Link", 4, 1, 2, false, "frLink1", "10 18 12", all, 4, 1, 2, nullptr, 0, {}},
        {"Link", 0, 0, 0, true, "frLink1", "17", all, 0, 0, 0, nullptr, 0, {}},
        // An image shows only the alignment buttons; its hidden buttons keep
        // the states they were given.
        {"Img", 3, 3, 2, false, "frImage1", "8 9 18 14", "12 13 14", 3, 3, 2, nullptr, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.node) + " " + std::to_string(c.style) + "/" + std::to_string(c.align) + "/"
            + std::to_string(c.size));
        show("Other");
        NodeRecord &r = rec(c.node);
        const bool link = r.isLink;
        const bool image = r.isImage;
        r.title = image ? file("pictures/missing.gif") : QStringLiteral("Title of %1").arg(QLatin1String(c.node));
        r.text = link ? QStringLiteral("http://example.org/") : QStringLiteral("first line\r\nsecond line");
        if (image)
            r.text = QStringLiteral("alternate");
        r.linkTarget = c.internal ? &rec("Target") : nullptr;
        r.fontStyle = c.style;
        r.align = c.align;
        r.fontSize = c.size;
        r.hidden = c.internal;
        w->setSaved(true);

        show(c.node);

        EXPECT_EQ(visibleEditor(w), QLatin1String(c.editor));
        EXPECT_EQ(formatButtons(w, false), QLatin1String(c.down));
        EXPECT_EQ(formatButtons(w, true), QLatin1String(c.visible));
        EXPECT_EQ(Child<QCheckBox>(w, "CheckBoxExclude")->isChecked(), c.internal);
        if (c.font) {
            const QTextEdit *m = memo(c.editor);
            EXPECT_EQ(m->toPlainText(), QStringLiteral("first line\nsecond line"));
            // "Ms Sans Serif" is asked for by a name that shows the face
            // that name shows.
            const QFont asked(QLatin1String(c.font), c.points);
            if (asked.family() == QLatin1String("Ms Sans Serif"))
                EXPECT_EQ(m->font().family(), memoFontFamily(QFontDatabase::families()));
            else
                EXPECT_EQ(m->font().family(), asked.family());
            EXPECT_EQ(QFontInfo(m->font()).family(), QFontInfo(asked).family());
            EXPECT_EQ(m->font().pointSize(), c.points);
            EXPECT_EQ(m->font().bold(), bool(c.style & 1));
            EXPECT_EQ(m->font().italic(), bool(c.style & 2));
            EXPECT_EQ(m->font().underline(), bool(c.style & 4));
            EXPECT_EQ(m->document()->defaultTextOption().alignment(), c.alignment);
        }
        if (QLatin1String(c.editor) == QLatin1String("frPage1")) {
            EXPECT_EQ(edit("frPage1", "Edit1")->text(), r.title);
        } else if (link) {
            EXPECT_EQ(edit("frLink1", "Edit1")->text(), c.internal ? QStringLiteral("Target") : r.title);
            EXPECT_EQ(edit("frLink1", "Edit2")->text(),
                c.internal ? QStringLiteral("(Link to internal page)") : QStringLiteral("http://example.org/"));
            EXPECT_EQ(edit("frLink1", "Edit1")->isEnabled(), !c.internal);
            EXPECT_EQ(edit("frLink1", "Edit2")->isEnabled(), !c.internal);
            EXPECT_EQ(internalBox()->isChecked(), c.internal);
        } else if (image) {
            EXPECT_EQ(edit("frImage1", "Edit1")->text(), r.title);
            EXPECT_EQ(edit("frImage1", "Edit2")->text(), QStringLiteral("alternate"));
        }
        // Showing a node marks nothing (the internal link's node is the
        // excluded one here: the exclusion box shown checked is no change).
        EXPECT_TRUE(w->isSaved());
        w->setSaved(true);

        show("Other");
        EXPECT_EQ(r.fontStyle, c.storedStyle);
        EXPECT_EQ(r.align, c.storedAlign);
        EXPECT_EQ(r.fontSize, c.storedSize);
        EXPECT_EQ(r.hidden, c.internal);
        EXPECT_EQ(item(c.node)->text(0), nodeCaption(r));
        if (c.internal) {
            // An internal link takes its target's title and stores the
            // placeholder address that the site text replaces.
            EXPECT_EQ(r.title, QStringLiteral("Target"));
            EXPECT_EQ(r.text, QStringLiteral("(Link to internal page)"));
            EXPECT_EQ(r.linkTarget, &rec("Target"));
        } else if (!link && !image) {
            EXPECT_EQ(r.text, QStringLiteral("first line\r\nsecond line"));
        }
        EXPECT_TRUE(w->isSaved());
    }
}

// ---- the format bar -------------------------------------------------------------

TEST_F(EditorsOnASite, FormatButtonsFollowTheirGroups)
{
    show("Home");
    NodeRecord &home = rec("Home");
    ASSERT_EQ(formatButtons(w, false), QStringLiteral("17"));

    struct Step
    {
        const char *click;
        const char *down;
        int style, align, size;
    };
    const Step steps[] = {
        {"ToolButton8", "8 17", 1, 0, 0}, // bold
        {"ToolButton13", "8 17 13", 1, 2, 0}, // center
        {"ToolButton17", "8 17 13", 1, 2, 0}, // the down size button stays down
        {"ToolButton13", "8 17", 1, 0, 0}, // the down alignment button comes up
        {"ToolButton16", "8 16", 1, 0, 1}, // another size replaces the down one
        {"ToolButton12", "8 16 12", 1, 1, 1},
        {"ToolButton14", "8 16 14", 1, 3, 1}, // another alignment replaces it
        {"ToolButton10", "8 10 16 14", 5, 3, 1},
        {"ToolButton8", "10 16 14", 4, 3, 1}, // bold up again
        {"ToolButton18", "10 18 14", 4, 3, 2},
        {"ToolButton9", "9 10 18 14", 6, 3, 2},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.click);
        w->setSaved(true);
        Click(formatButton(w, s.click));
        EXPECT_EQ(formatButtons(w, false), QLatin1String(s.down));
        EXPECT_EQ(home.fontStyle, s.style);
        EXPECT_EQ(home.align, s.align);
        EXPECT_EQ(home.fontSize, s.size);
        EXPECT_FALSE(w->isSaved());
        // The memo shows the format at once.
        const QFont font = memo("frPage1")->font();
        EXPECT_EQ(font.bold(), bool(s.style & 1));
        EXPECT_EQ(font.italic(), bool(s.style & 2));
        EXPECT_EQ(font.underline(), bool(s.style & 4));
        EXPECT_EQ(font.pointSize(), s.size == 1 ? 10 : s.size == 2 ? 7 : 8);
        const Qt::Alignment expected = s.align == 2 ? Qt::AlignHCenter : s.align == 3 ? Qt::AlignRight : Qt::AlignLeft;
        EXPECT_EQ(memo("frPage1")->document()->defaultTextOption().alignment(), expected);
    }
    // The buttons have their hints and pictures, and the bar no caption
    // of its own.
    const char *const hints[] = {
        "Bold", "Italic", "Underline", "Big Font", "Normal Font", "Small Font", "Left Align", "Center", "Right Align"};
    for (size_t i = 0; i < std::size(kFormatButtons); ++i) {
        const QToolButton *b = formatButton(w, kFormatButtons[i]);
        EXPECT_EQ(b->toolTip(), QLatin1String(hints[i]));
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    EXPECT_EQ(Child<QToolBar>(w, "ToolBar2")->height(), 22);
}

TEST_F(EditorsOnASite, TheFormatBarSitsOnTheVisibleEditorAndFramesShareOnePlace)
{
    auto *panel = Child<QWidget>(w, "Panel2");
    auto *bar = Child<QToolBar>(w, "ToolBar2");
    struct Case
    {
        const char *node;
        const char *frame;
        const char *below; // the control the bar sits just above
    };
    const Case cases[] = {{"Home", "frPage1", "Memo1"}, {"Para", "frParagraph1", "Memo1"}, {"Link", "frLink1", "Edit1"},
        {"Img", "frImage1", "Panel1"}};
    for (const QSize size : {QSize(400, 300), QSize(520, 360)}) {
        panel->resize(size);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.frame);
            show(c.node);
            auto *frame = Child<QWidget>(w, c.frame);
            EXPECT_EQ(frame->geometry(), QRect(1, 6, size.width() - 2, size.height() - 6));
            EXPECT_EQ(bar->parentWidget(), frame);
            EXPECT_TRUE(bar->isVisible());
            EXPECT_EQ(frame->width() - bar->geometry().right() - 1, 4);
            EXPECT_EQ(Part<QWidget>(w, c.frame, c.below)->y() - bar->geometry().bottom() - 1, 1);
            // Sized to its visible buttons.
            EXPECT_EQ(bar->width(), bar->sizeHint().width());
            EXPECT_GE(bar->width(), formatButton(w, "ToolButton14")->geometry().right());
        }
    }
    // The frames all share the panel's place, visible or not.
    for (const char *name : {"frPage1", "frParagraph1", "frLink1", "frImage1"})
        EXPECT_EQ(Child<QWidget>(w, name)->geometry(), QRect(1, 6, 518, 354)) << name;
    // The image's bar is narrower: three buttons; it follows the frame's
    // right edge as the panel grows.
    const int imageBar = bar->width();
    show("Home");
    EXPECT_GT(bar->width(), imageBar + 3 * formatButton(w, "ToolButton14")->width());
    panel->resize(600, 360);
    EXPECT_EQ(Child<QWidget>(w, "frPage1")->width() - bar->geometry().right() - 1, 4);
    // The page's text fills its frame below the title.
    EXPECT_EQ(memo("frPage1")->geometry(), QRect(0, 70, 598, 354 - 70));
}

// The editors of the other kinds are made when first shown: the window's
// smallest size is the same before and after, so that it never grows
// under the user's hand.
TEST_F(EditorsOnASite, TheSmallestWindowIsTheSameBeforeAndAfterEveryEditorIsMade)
{
    ASSERT_EQ(w->findChild<QWidget *>(QStringLiteral("frLink1")), nullptr);
    ASSERT_EQ(w->findChild<QWidget *>(QStringLiteral("frParagraph1")), nullptr);
    ASSERT_EQ(w->findChild<QWidget *>(QStringLiteral("frImage1")), nullptr);
    const auto smallest = [this] {
        QApplication::processEvents();
        w->layout()->activate();
        return w->minimumSize();
    };
    const QSize before = smallest();
    for (const char *name : {"Link", "Para", "Img", "Home"}) {
        SCOPED_TRACE(name);
        show(name);
        EXPECT_EQ(smallest(), before);
    }
}

// A node bound to a table shows the field list beside the editors; at the
// window's smallest size the format bar still shows every button it holds
// for the node, none behind its extension, and keeps clear of the caption
// of its line.
TEST_F(EditorsOnASite, EveryFormatButtonStaysInSightAtTheSmallestWindowWithTheFieldList)
{
    auto *bar = Child<QToolBar>(w, "ToolBar2");
    auto *fields = Child<QWidget>(w, "Panel3");
    auto *extension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(extension, nullptr);
    struct Case
    {
        const char *node;
        const char *frame;
        const char *caption; // on the bar's line, or none
        const char *buttons; // the buttons the node shows
    };
    const Case cases[] = {{"Home", "frPage1", "Label2", "8 9 10 16 17 18 12 13 14"},
        {"Para", "frParagraph1", "Label1", "8 9 10 16 17 18 12 13 14"},
        {"Link", "frLink1", "Label1", "8 9 10 16 17 18 12 13 14"}, {"Img", "frImage1", nullptr, "12 13 14"}};

    // At the designed size, the list shown for the first time takes its
    // designed width; the tree makes room for it beside the whole bar.
    w->resize(600, 420);
    QApplication::processEvents();
    rec("Link").table = QStringLiteral("genres");
    show("Link");
    QApplication::processEvents();
    EXPECT_EQ(fields->width(), 128);
    EXPECT_GE(Tree(w)->width(), 80);
    EXPECT_LT(Tree(w)->width(), 201);
    EXPECT_EQ(formatButtons(w, true), QLatin1String(cases[2].buttons));
    EXPECT_FALSE(extension->isVisible());

    for (const bool bound : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.node) + (bound ? " bound to a table" : " unbound"));
            for (const char *name : {"Home", "Para", "Link", "Img"})
                rec(name).table = bound ? QStringLiteral("genres") : QString();
            show("Other");
            show(c.node);
            // The smallest size the window takes, for what it shows now.
            QApplication::processEvents();
            w->layout()->activate();
            w->resize(1, 1);
            EXPECT_EQ(w->size(), w->minimumSize());
            EXPECT_LT(w->width(), 600);
            EXPECT_EQ(fields->isVisible(), bound);

            EXPECT_EQ(formatButtons(w, true), QLatin1String(c.buttons));
            for (const char *name : kFormatButtons) {
                const QToolButton *b = formatButton(w, name);
                if (b->isHidden())
                    continue;
                EXPECT_TRUE(b->isVisible()) << name;
                EXPECT_TRUE(bar->rect().contains(b->geometry())) << name;
            }
            EXPECT_FALSE(extension->isVisible());
            auto *frame = Child<QWidget>(w, c.frame);
            EXPECT_EQ(frame->width() - bar->geometry().right() - 1, 4);
            if (c.caption) {
                EXPECT_GT(bar->x(), Part<QWidget>(w, c.frame, c.caption)->geometry().right()) << c.caption;
            }
        }
    }
}

// ---- internal links ------------------------------------------------------------

TEST_F(EditorsOnASite, AnInternalLinkShowsItsTargetInTheListOfPages)
{
    rec("Link").linkTarget = &rec("Deep");
    show("Link");
    EXPECT_EQ(edit("frLink1", "Edit1")->text(), QStringLiteral("Deep"));
    EXPECT_EQ(edit("frLink1", "Edit2")->text(), QStringLiteral("(Link to internal page)"));
    EXPECT_FALSE(edit("frLink1", "Edit1")->isEnabled());
    EXPECT_FALSE(edit("frLink1", "Edit2")->isEnabled());
    EXPECT_TRUE(internalBox()->isChecked());
    EXPECT_TRUE(pageList()->isEnabled());
    // Only the root's pages, with their captions, fully expanded; the
    // target selected.
    EXPECT_EQ(treeText(pageList()), QStringLiteral("Home[Target[Deep]]"));
    for (QTreeWidgetItemIterator it(pageList()); *it; ++it)
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded());
    ASSERT_EQ(pageList()->selectedItems().size(), 1);
    EXPECT_EQ(pageList()->selectedItems().constFirst(), pageItem("Deep"));
    // The link is captioned with its target's title.
    EXPECT_EQ(Tree(w)->currentItem()->text(0), QStringLiteral("Deep"));
    EXPECT_EQ(rec("Deep").title, QStringLiteral("Deep"));
    EXPECT_TRUE(w->isSaved());

    // An external link: the list expanded one level, nothing selected,
    // greyed.
    show("Other");
    rec("Link").linkTarget = nullptr;
    show("Link");
    EXPECT_FALSE(internalBox()->isChecked());
    EXPECT_FALSE(pageList()->isEnabled());
    EXPECT_TRUE(edit("frLink1", "Edit1")->isEnabled());
    EXPECT_TRUE(pageList()->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(pageItem("Target")->isExpanded());
    EXPECT_TRUE(pageList()->selectedItems().isEmpty());
}

TEST_F(EditorsOnASite, OnlyAMouseClickOnTheBoxChangesTheLink)
{
    show("Link");
    NodeRecord &link = rec("Link");
    link.title = QStringLiteral("Pindrel");

    // The keyboard changes the box only; showing the node again restores it.
    internalBox()->setFocus();
    QTest::keyClick(internalBox(), Qt::Key_Space);
    EXPECT_TRUE(internalBox()->isChecked());
    EXPECT_EQ(link.linkTarget, nullptr);
    EXPECT_FALSE(pageList()->isEnabled());
    EXPECT_TRUE(w->isSaved());
    show("Home");
    show("Link");
    EXPECT_FALSE(internalBox()->isChecked());

    // A press that ends outside the box is no click, nor is a right click;
    // and a change of the box by the program after them does nothing either.
    link.linkTarget = &rec("Deep");
    show("Home");
    show("Link");
    ASSERT_TRUE(internalBox()->isChecked());
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mousePress(internalBox(), button, {}, internalBox()->rect().center());
        QTest::mouseRelease(internalBox(), button, {}, QPoint(-40, -40));
        EXPECT_TRUE(internalBox()->isChecked());
        Click(internalBox(), Qt::RightButton);
        EXPECT_TRUE(internalBox()->isChecked());
        internalBox()->setChecked(false);
        internalBox()->setChecked(true);
        EXPECT_EQ(link.linkTarget, &rec("Deep"));
        EXPECT_EQ(link.title, QStringLiteral("Deep"));
        EXPECT_TRUE(w->isSaved());
    }
    link.linkTarget = nullptr;
    show("Home");
    show("Link");

    // Checked with the mouse while no page is selected: only the list opens.
    Click(internalBox());
    EXPECT_TRUE(internalBox()->isChecked());
    EXPECT_TRUE(pageList()->isEnabled());
    EXPECT_EQ(link.linkTarget, nullptr);
    EXPECT_TRUE(w->isSaved());

    // A page clicked in the list becomes the target; the list stays as it
    // is, with the page selected.
    QTreeWidgetItem *target = pageItem("Target");
    const int marker = Qt::UserRole + 42; // gone if the list were rebuilt
    target->setData(0, marker, true);
    clickItem(pageList(), target);
    EXPECT_EQ(link.linkTarget, &rec("Target"));
    EXPECT_FALSE(w->isSaved());
    ASSERT_EQ(pageList()->selectedItems().size(), 1);
    EXPECT_TRUE(pageList()->selectedItems().constFirst()->data(0, marker).toBool());
    EXPECT_EQ(edit("frLink1", "Edit1")->text(), QStringLiteral("Target"));
    EXPECT_EQ(edit("frLink1", "Edit2")->text(), QStringLiteral("(Link to internal page)"));
    EXPECT_FALSE(edit("frLink1", "Edit1")->isEnabled());
    EXPECT_EQ(Tree(w)->currentItem()->text(0), QStringLiteral("Target"));

    // Another page: the target follows.
    clickItem(pageList(), pageItem("Home"));
    EXPECT_EQ(link.linkTarget, &rec("Home"));
    EXPECT_EQ(edit("frLink1", "Edit1")->text(), QStringLiteral("Home"));

    // Unchecked with the mouse, shown again since it became internal: an
    // external link again, with the default title and address.
    show("Other");
    show("Link");
    w->setSaved(true);
    Click(internalBox());
    EXPECT_FALSE(internalBox()->isChecked());
    EXPECT_EQ(link.linkTarget, nullptr);
    EXPECT_EQ(link.title, QStringLiteral("Enter title here..."));
    EXPECT_EQ(link.text, QStringLiteral("http://"));
    EXPECT_EQ(edit("frLink1", "Edit1")->text(), QStringLiteral("Enter title here..."));
    EXPECT_EQ(edit("frLink1", "Edit2")->text(), QStringLiteral("http://"));
    EXPECT_TRUE(edit("frLink1", "Edit1")->isEnabled());
    EXPECT_FALSE(pageList()->isEnabled());
    EXPECT_FALSE(w->isSaved());
}

TEST_F(EditorsOnASite, ALinkWhoseTargetIsDeletedShowsItselfExternal)
{
    rec("Link").linkTarget = &rec("Deep");
    show("Link");
    show("Target");
    w->deleteNode();
    show("Link");
    EXPECT_FALSE(internalBox()->isChecked());
    EXPECT_EQ(treeText(pageList()), QStringLiteral("Home"));
    EXPECT_EQ(edit("frLink1", "Edit2")->text(), QString());
}

// An internal link reads as its target's title: renaming the page renames
// the link, in the tree and in what is saved and built, not only once the
// link is shown again.
TEST_F(EditorsOnASite, RenamingAPageRenamesTheLinksToIt)
{
    rec("Link").linkTarget = &rec("Deep");
    show("Link");
    show("Deep");
    QLineEdit *title = edit("frPage1", "Edit1");
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Renamed"));
    EXPECT_EQ(rec("Link").title, QStringLiteral("Renamed"));
    EXPECT_EQ(item("Link")->text(0), QStringLiteral("Renamed"));
    // Other links and pages keep their titles.
    EXPECT_EQ(rec("Target").title, QStringLiteral("Target"));
    const QString text = w->buildSiteText(false, {});
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n#1 Renamed\r\nTABLE=/HID=0/TYPE=2/"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Deep"))) << text.toStdString();

    // A link that is no longer internal keeps the title it has.
    show("Link");
    Click(internalBox());
    ASSERT_EQ(rec("Link").linkTarget, nullptr);
    show("Deep");
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Again"));
    EXPECT_EQ(rec("Link").title, QStringLiteral("Enter title here..."));
}

// ---- the image preview -----------------------------------------------------------

TEST_F(EditorsOnASite, ThePreviewFollowsTheAlignmentButtons)
{
    const QString wbmp = file("Logo.WBMP");
    QImage bw(24, 8, QImage::Format_RGB32);
    bw.fill(Qt::white);
    bw.setPixel(0, 0, qRgb(0, 0, 0));
    ASSERT_TRUE(saveWBMP(bw, wbmp));
    rec("Img").title = wbmp;
    show("Img");
    auto *preview = Part<QLabel>(w, "frImage1", "Image1");
    auto *panel = Part<QWidget>(w, "frImage1", "Panel1");
    ASSERT_FALSE(preview->isHidden());
    EXPECT_EQ(preview->size(), QSize(24, 8));
    // White shows through.
    EXPECT_FALSE(preview->pixmap().mask().isNull());
    EXPECT_EQ(preview->y(), (panel->height() - 8) / 2);

    struct Step
    {
        const char *click;
        int left; // -1: centred
    };
    const Step steps[] = {{"ToolButton14", panel->width() - 24 - 4}, {"ToolButton13", -1}, {"ToolButton13", 4}};
    for (const Step &s : steps) {
        Click(formatButton(w, s.click));
        EXPECT_EQ(preview->x(), s.left < 0 ? (panel->width() - 24) / 2 : s.left) << s.click;
    }
    // Right-aligned, it stays at the right edge when the panel grows.
    Click(formatButton(w, "ToolButton14"));
    Child<QWidget>(w, "Panel2")->resize(Child<QWidget>(w, "Panel2")->width() + 50, 400);
    EXPECT_EQ(preview->x(), panel->width() - 24 - 4);
    EXPECT_EQ(preview->y(), (panel->height() - 8) / 2);

    // A missing file: no preview, no message.
    edit("frImage1", "Edit1")->setText(file("gone.gif"));
    show("Home");
    show("Img");
    EXPECT_TRUE(preview->isHidden());
    EXPECT_TRUE(desk.messages.empty());
}

// ---- what marks the site modified ----------------------------------------------

TEST_F(EditorsOnASite, EveryEditByTheUserMarksTheSiteAndFillingDoesNot)
{
    struct Control
    {
        const char *node;
        const char *frame;
        const char *name;
    };
    const Control controls[] = {{"Home", "frPage1", "Edit1"}, {"Home", "frPage1", "Memo1"},
        {"Para", "frParagraph1", "Memo1"}, {"Link", "frLink1", "Edit1"}, {"Link", "frLink1", "Edit2"},
        {"Img", "frImage1", "Edit1"}, {"Img", "frImage1", "Edit2"}};
    enum Edit { Key, Paste, Cut, Undo, MiddleClick, Drop, InputMethod };
    const std::pair<Edit, const char *> edits[] = {{Key, "key"}, {Paste, "paste"}, {Cut, "cut"}, {Undo, "undo"},
        {MiddleClick, "middle-click"}, {Drop, "drop"}, {InputMethod, "input method"}};
    QClipboard *clipboard = QApplication::clipboard();
    const bool selectionClipboard = clipboard->supportsSelection();

    for (const Control &c : controls) {
        for (const auto &[how, name] : edits) {
            SCOPED_TRACE(std::string(c.frame) + "." + c.name + " " + name);
            if (how == MiddleClick && !selectionClipboard)
                continue; // this platform pastes nothing with the middle button
            show("Other");
            show(c.node);
            QWidget *control = Part<QWidget>(w, c.frame, c.name);
            auto *line = qobject_cast<QLineEdit *>(control);
            auto *text = qobject_cast<QTextEdit *>(control);
            ASSERT_TRUE(line || text);
            const auto contents = [&] { return line ? line->text() : text->toPlainText(); };
            // Filling the editors by the program marked nothing.
            EXPECT_TRUE(w->isSaved());
            if (line)
                line->selectAll();
            else
                text->selectAll();
            const QString before = contents();
            switch (how) {
            case Key:
                QTest::keyClick(control, Qt::Key_Right);
                break;
            case Paste:
                clipboard->setText(QStringLiteral("pasted"));
                line ? line->paste() : text->paste(); // as the context menu's Paste
                break;
            case Cut:
                line ? line->cut() : text->cut();
                break;
            case Undo:
                // Something the user typed earlier (marked then) is undone
                // from the context menu later.
                line ? line->insert(QStringLiteral("x")) : text->insertPlainText(QStringLiteral("x"));
                w->setSaved(true);
                line ? line->undo() : text->undo();
                break;
            case MiddleClick:
                clipboard->setText(QStringLiteral("selected"), QClipboard::Selection);
                Click(line ? control : text->viewport(), Qt::MiddleButton);
                break;
            case Drop:
                dropText(line ? control : text->viewport(), QStringLiteral("dropped"));
                break;
            case InputMethod: {
                QInputMethodEvent event;
                event.setCommitString(QStringLiteral("composed"));
                QApplication::sendEvent(control, &event);
                break;
            }
            }
            if (how != Key && how != Undo) {
                EXPECT_NE(contents(), before);
            }
            EXPECT_FALSE(w->isSaved());
            w->setSaved(true);
        }
    }
}

TEST_F(EditorsOnASite, BrowseCancelledChangesNothing)
{
    show("Img");
    desk.openAnswers = {QString()};
    Click(Part<QWidget>(w, "frImage1", "Button1"));
    ASSERT_EQ(desk.opens.size(), 1u);
    EXPECT_TRUE(desk.opens[0].picture);
    EXPECT_EQ(desk.opens[0].dir, QStringLiteral("Img"));
    EXPECT_EQ(desk.opens[0].filter,
        QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.wbmp);;GIF Image (*.gif);;JPEG Image File (*.jpg);;"
                       "JPEG Image File (*.jpeg);;Bitmaps (*.bmp *.wbmp)"));
    EXPECT_TRUE(w->isSaved());
    EXPECT_EQ(rec("Img").title, QStringLiteral("Img"));
}

// The program's own picture dialog, run as the program runs it, with the
// user's part played by a script while it is open.
class PictureDialogUser : public ScriptedDesktop
{
public:
    std::function<void(QFileDialog *)> user;
    int shown = 0;

    QString openPictureName(
        QWidget *parent, const QString &caption, const QString &fileName, const QString &filter) override
    {
        return Desktop::openPictureName(parent, caption, fileName, filter);
    }
    int execDialog(QDialog *dialog) override
    {
        ++shown;
        dialog->show();
        auto *files = qobject_cast<QFileDialog *>(dialog);
        EXPECT_NE(files, nullptr);
        if (files && user)
            user(files);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open after the user's part";
            dialog->reject();
        }
        return dialog->result();
    }
};

TEST_F(EditorsOnASite, BrowseShowsThePictureUnderTheCursorAndTakesTheOneChosen)
{
    ASSERT_TRUE(QDir().mkpath(file("pics")));
    const QString logo = file("pics/logo.wbmp");
    QImage bw(24, 8, QImage::Format_RGB32);
    bw.fill(Qt::black);
    ASSERT_TRUE(saveWBMP(bw, logo));
    const QString photo = file("pics/photo.jpg");
    QImage colour(40, 20, QImage::Format_RGB32);
    colour.fill(Qt::red);
    ASSERT_TRUE(colour.save(photo, "JPEG"));
    rec("Img").title = logo;
    show("Img");

    PictureDialogUser user;
    user.user = [&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open"));
        EXPECT_EQ(dialog->nameFilters().join(QStringLiteral(";;")),
            QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.wbmp);;GIF Image (*.gif);;JPEG Image File (*.jpg);;"
                           "JPEG Image File (*.jpeg);;Bitmaps (*.bmp *.wbmp)"));
        QLabel *preview = filedialog_test::previewOf(dialog);
        ASSERT_NE(preview, nullptr);
        // It opens at the image's file, whose picture it shows.
        EXPECT_EQ(preview->pixmap().size(), QSize(24, 8));
        filedialog_test::clickFile(dialog, photo);
        EXPECT_EQ(preview->pixmap().size(), QSize(40, 20));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    };
    setDesktop(&user);
    Click(Part<QWidget>(w, "frImage1", "Button1"));
    setDesktop(&desk);
    EXPECT_EQ(user.shown, 1);
    EXPECT_EQ(QFileInfo(rec("Img").title).canonicalFilePath(), QFileInfo(photo).canonicalFilePath());
    EXPECT_EQ(item("Img")->text(0), QStringLiteral("photo.jpg"));
    EXPECT_FALSE(w->isSaved());
    EXPECT_EQ(Part<QLabel>(w, "frImage1", "Image1")->size(), QSize(40, 20));
    EXPECT_TRUE(user.messages.empty() && desk.messages.empty());

    // Cancelled in the dialog: nothing changes.
    w->setSaved(true);
    user.user = [](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); };
    setDesktop(&user);
    Click(Part<QWidget>(w, "frImage1", "Button1"));
    setDesktop(&desk);
    EXPECT_EQ(user.shown, 2);
    EXPECT_EQ(QFileInfo(rec("Img").title).canonicalFilePath(), QFileInfo(photo).canonicalFilePath());
    EXPECT_TRUE(w->isSaved());
}

// ---- a paste of nothing --------------------------------------------------------

// What the clipboard or the selection holds when the user pastes: nothing at
// all (offscreen, before anything was copied), data of no format (an X
// clipboard after a reboot, or once the program that copied has ended), or
// text.
enum class Held { Nothing, NoFormat, Text };

void hold(Held held, QClipboard::Mode mode)
{
    QClipboard *clipboard = QApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return; // this platform has no selection: it holds nothing
    switch (held) {
    case Held::Nothing:
        clipboard->clear(mode);
        break;
    case Held::NoFormat:
        clipboard->setMimeData(new QMimeData, mode);
        break;
    case Held::Text:
        clipboard->setText(QStringLiteral("pasted\nlines"), mode);
        break;
    }
}

// Every way of pasting into a page's or a paragraph's text takes an empty
// clipboard, selection or drop as nothing: the program goes on, the text and
// the record stay as they were, and only a key marks the site modified, as
// every key does. Text still goes in as one edit that Ctrl+Z takes back.
TEST_F(EditorsOnASite, APasteOfNothingIntoATextChangesNothing)
{
    enum Way { CtrlV, ShiftInsert, MiddleClick, ContextMenu, Drop };
    const std::pair<Way, const char *> ways[] = {{CtrlV, "Ctrl+V"}, {ShiftInsert, "Shift+Insert"},
        {MiddleClick, "middle click"}, {ContextMenu, "the context menu's Paste"}, {Drop, "drop"}};
    const std::pair<Held, const char *> helds[]
        = {{Held::Nothing, "nothing"}, {Held::NoFormat, "data of no format"}, {Held::Text, "text"}};
    const char *frames[][2] = {{"Home", "frPage1"}, {"Para", "frParagraph1"}};
    const bool selection = QApplication::clipboard()->supportsSelection();
    const QString kept = QStringLiteral("kept\ntext");
    const QString pasted = QStringLiteral("kept\ntextpasted\nlines");

    for (const auto &[node, frame] : frames) {
        for (const auto &[way, wayName] : ways) {
            for (const auto &[held, heldName] : helds) {
                SCOPED_TRACE(std::string(frame) + ", " + wayName + " with " + heldName);
                show("Other");
                rec(node).text = editorTextToRecord(kept);
                show(node);
                QTextEdit *text = memo(frame);
                text->setFocus();
                text->moveCursor(QTextCursor::End);
                w->setSaved(true);

                switch (way) {
                case CtrlV:
                    hold(held, QClipboard::Clipboard);
                    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
                    break;
                case ShiftInsert:
                    hold(held, QClipboard::Clipboard);
                    QTest::keyClick(text, Qt::Key_Insert, Qt::ShiftModifier);
                    break;
                case MiddleClick:
                    hold(held, QClipboard::Selection);
                    QTest::mouseClick(text->viewport(), Qt::MiddleButton, {}, text->cursorRect().center());
                    break;
                case ContextMenu: {
                    const QPoint at = text->cursorRect().center();
                    const auto openMenu = [&]() -> QMenu * {
                        QContextMenuEvent event(QContextMenuEvent::Mouse, at, text->viewport()->mapToGlobal(at));
                        QApplication::sendEvent(text->viewport(), &event);
                        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
                    };
                    if (held != Held::Text) {
                        // Opened on an empty clipboard, the menu offers
                        // nothing to paste.
                        hold(held, QClipboard::Clipboard);
                        QMenu *menu = openMenu();
                        ASSERT_NE(menu, nullptr);
                        QAction *paste = menuAction(menu, QStringLiteral("&Paste"));
                        ASSERT_NE(paste, nullptr);
                        EXPECT_FALSE(paste->isEnabled());
                        menu->close();
                    }
                    // Opened while the clipboard held text, which has gone
                    // (the program that copied it ended) by the time Paste is
                    // chosen.
                    hold(Held::Text, QClipboard::Clipboard);
                    const QPointer<QMenu> menu = openMenu();
                    ASSERT_NE(menu, nullptr);
                    QAction *paste = menuAction(menu, QStringLiteral("&Paste"));
                    ASSERT_NE(paste, nullptr);
                    ASSERT_TRUE(paste->isEnabled());
                    hold(held, QClipboard::Clipboard);
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
                    EXPECT_TRUE(!menu || !menu->isVisible());
                    break;
                }
                case Drop: {
                    // A drop of nothing at all, of data of no format, of text.
                    QMimeData mime;
                    if (held == Held::Text)
                        mime.setText(QStringLiteral("pasted\nlines"));
                    text->moveCursor(QTextCursor::End);
                    dropData(text->viewport(), held == Held::Nothing ? nullptr : &mime);
                    break;
                }
                }

                const bool pastes = held == Held::Text && (way != MiddleClick || selection);
                const bool key = way == CtrlV || way == ShiftInsert;
                if (!pastes) {
                    EXPECT_EQ(text->toPlainText(), kept);
                    EXPECT_FALSE(text->document()->isUndoAvailable());
                    EXPECT_EQ(w->isSaved(), !key);
                } else {
                    if (way == Drop)
                        EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("pasted\nlines")));
                    else
                        EXPECT_EQ(text->toPlainText(), pasted);
                    EXPECT_FALSE(w->isSaved());
                    text->setFocus();
                    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
                    EXPECT_EQ(text->toPlainText(), kept);
                }
                // Left, the node keeps in its record what the text shows.
                const QString shown = text->toPlainText();
                show("Other");
                EXPECT_EQ(rec(node).text, editorTextToRecord(shown));
            }
        }
    }
    QApplication::clipboard()->clear();
}

// ---- titles on one line --------------------------------------------------------

TEST_F(EditorsOnASite, ALineBreakReachingATitleBecomesABlank)
{
    struct Control
    {
        const char *node;
        const char *frame;
    };
    const Control controls[] = {{"Home", "frPage1"}, {"Link", "frLink1"}, {"Img", "frImage1"}};
    for (const Control &c : controls) {
        SCOPED_TRACE(c.frame);
        show(c.node);
        QLineEdit *title = edit(c.frame, "Edit1");
        title->clear();
        QApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\nthree\rfour"));
        title->setFocus();
        QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(title->text(), QStringLiteral("one two three four"));
        EXPECT_EQ(title->cursorPosition(), title->text().size());
        dropText(title, QStringLiteral("\r\n"));
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("\nend"));
        QApplication::sendEvent(title, &typed);
        EXPECT_FALSE(title->text().contains(u'\n') || title->text().contains(u'\r')) << title->text().toStdString();
        EXPECT_TRUE(title->text().endsWith(QLatin1String(" end")));
        // The record and the caption have it on one line as well.
        EXPECT_EQ(rec(c.node).title, title->text());
        EXPECT_FALSE(item(c.node)->text(0).contains(u'\n'));
    }
    // The address of a link is no title: it keeps its lines.
    show("Link");
    edit("frLink1", "Edit2")->setText(QStringLiteral("a\nb"));
    EXPECT_EQ(edit("frLink1", "Edit2")->text(), QStringLiteral("a\nb"));

    // Saved, every title stays on its title line.
    desk.saveAnswers = {file("lines.wme")};
    w->saveProject();
    const QByteArray saved = ReadAll(file("lines.wme"));
    for (const QByteArray &line : saved.split('\n')) {
        if (line.startsWith('#')) {
            EXPECT_TRUE(line.endsWith('\r')) << line.constData();
            EXPECT_EQ(line.count('\r'), 1) << line.constData();
        }
    }
}

// Text of several lines that reaches a title goes in on one line as one
// edit: Ctrl+Z takes it back, and what was typed before stays undoable.
TEST_F(EditorsOnASite, CtrlZUndoesAMultiLinePasteIntoATitle)
{
    enum Way { CtrlV, ShiftInsert, ContextMenu, Drop, InputMethod };
    const std::pair<Way, const char *> ways[] = {{CtrlV, "Ctrl+V"}, {ShiftInsert, "Shift+Insert"},
        {ContextMenu, "the context menu's Paste"}, {Drop, "drop"}, {InputMethod, "input method"}};
    const char *frames[][2] = {{"Home", "frPage1"}, {"Link", "frLink1"}, {"Img", "frImage1"}};
    for (const auto &[node, frame] : frames) {
        for (const auto &[way, name] : ways) {
            SCOPED_TRACE(std::string(frame) + ", " + name);
            show(node);
            QLineEdit *title = edit(frame, "Edit1");
            title->setFocus();
            title->selectAll();
            QTest::keyClick(title, Qt::Key_Delete);
            QTest::keyClicks(title, QStringLiteral("ab"));
            QTest::keyClick(title, Qt::Key_Left);
            const QString lines = QStringLiteral("one\r\ntwo\nthree");
            switch (way) {
            case CtrlV:
                QApplication::clipboard()->setText(lines);
                QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
                break;
            case ShiftInsert:
                QApplication::clipboard()->setText(lines);
                QTest::keyClick(title, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case ContextMenu: {
                QApplication::clipboard()->setText(lines);
                QContextMenuEvent menuEvent(
                    QContextMenuEvent::Mouse, title->rect().center(), title->mapToGlobal(title->rect().center()));
                QApplication::sendEvent(title, &menuEvent);
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                QAction *paste = menuAction(menu, QStringLiteral("&Paste"));
                ASSERT_NE(paste, nullptr);
                paste->trigger();
                menu->close();
                break;
            }
            case Drop:
                dropText(title, lines);
                break;
            case InputMethod: {
                QInputMethodEvent typed;
                typed.setCommitString(lines);
                QApplication::sendEvent(title, &typed);
                break;
            }
            }
            if (way != Drop) {
                EXPECT_EQ(title->text(), QStringLiteral("aone two threeb"));
                EXPECT_EQ(title->cursorPosition(), 14);
            } else {
                EXPECT_TRUE(title->text().contains(QStringLiteral("one two three"))) << title->text().toStdString();
            }
            EXPECT_EQ(rec(node).title, title->text());
            ASSERT_TRUE(title->isUndoAvailable());
            QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(title->text(), QStringLiteral("ab"));
            EXPECT_EQ(rec(node).title, QStringLiteral("ab"));
        }
    }
}

TEST(memoFontFamily, MsSansSerifWhenInstalledElseTheNameOfTheSameFace)
{
    const struct
    {
        QStringList installed;
        const char *family;
    } cases[] = {
        {{QStringLiteral("DejaVu Sans"), QStringLiteral("MS Sans Serif")}, "Ms Sans Serif"},
        {{QStringLiteral("ms sans serif")}, "Ms Sans Serif"},
        {{QStringLiteral("DejaVu Sans"), QStringLiteral("Microsoft Sans Serif")}, "Sans Serif"},
        {{}, "Sans Serif"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(memoFontFamily(c.installed), QLatin1String(c.family)) << c.installed.join(u',').toStdString();
    // Where it is missing, the name given shows the face "Ms Sans Serif"
    // shows, at each size the memos use.
    for (int points : {8, 10})
        EXPECT_EQ(QFontInfo(QFont(memoFontFamily(QFontDatabase::families()), points)).family(),
            QFontInfo(QFont(QStringLiteral("Ms Sans Serif"), points)).family())
            << points;
}

TEST(singleLineTitle, EveryKindOfLineBreakIsOneBlankAndTheCursorKeepsItsPlace)
{
    struct Case
    {
        const char *text;
        int cursor;
        const char *expected;
        int expectedCursor;
    };
    const Case cases[] = {
        {"plain", 3, "plain", 3}, {"a\r\nb", 4, "a b", 3}, {"a\r\nb", 2, "a b", 2}, // between CR and LF
        {"a\nb\rc", 5, "a b c", 5}, {"\r\n\r\n", 4, "  ", 2}, {"x\n\ry", 4, "x  y", 4}, // LF CR is two breaks
    };
    for (const Case &c : cases) {
        int cursor = c.cursor;
        EXPECT_EQ(singleLineTitle(QString::fromLatin1(c.text), &cursor), QLatin1String(c.expected)) << c.text;
        EXPECT_EQ(cursor, c.expectedCursor) << c.text;
    }
}

// ---- keys and the text of the editors -------------------------------------------

TEST_F(EditorsOnASite, EnterMovesOnFromTheFirstEditOnly)
{
    struct Case
    {
        const char *node;
        const char *frame;
        const char *from;
        const char *to;
    };
    const Case cases[] = {{"Home", "frPage1", "Edit1", "Memo1"}, {"Link", "frLink1", "Edit1", "Edit2"},
        {"Link", "frLink1", "Edit2", "Edit2"}, {"Img", "frImage1", "Edit1", "Edit2"},
        {"Img", "frImage1", "Edit2", "Edit2"}};
    w->activateWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.frame) + "." + c.from);
        show(c.node);
        QWidget *from = Part<QWidget>(w, c.frame, c.from);
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        if (QApplication::focusWidget()) {
            EXPECT_EQ(QApplication::focusWidget(), Part<QWidget>(w, c.frame, c.to));
        }
        EXPECT_FALSE(w->isSaved());
        w->setSaved(true);
    }
    // Enter in a memo breaks the line; the paragraph's caption shows its
    // first ten characters with the break (CR LF) as blanks.
    show("Para");
    memo("frParagraph1")->clear();
    QTest::keyClicks(memo("frParagraph1"), QStringLiteral("Line one"));
    QTest::keyClick(memo("frParagraph1"), Qt::Key_Return);
    QTest::keyClicks(memo("frParagraph1"), QStringLiteral("two"));
    EXPECT_EQ(rec("Para").text, QStringLiteral("Line one\r\ntwo"));
    EXPECT_EQ(item("Para")->text(0), QStringLiteral("Line one   ... "));
}

TEST_F(Editors, OpenCancelledKeepsWhatTheEditorsShow)
{
    start();
    Part<QTextEdit>(w, "frPage1", "Memo1")->setPlainText(QStringLiteral("typed, not stored yet"));
    w->setSaved(true);
    desk.openAnswers = {QString()};
    Child<QAction>(w, "Load")->trigger();
    EXPECT_EQ(Part<QTextEdit>(w, "frPage1", "Memo1")->toPlainText(), QStringLiteral("typed, not stored yet"));
    // The text reaches its record when the selection moves on.
    w->addPage();
    EXPECT_EQ(data("MainMenu").text, QStringLiteral("typed, not stored yet"));
}

// ---- texts the editors keep ------------------------------------------------

TEST_F(Editors, FortyThousandCharacterTextsAreKeptThroughOpenAndSave)
{
    start();
    w->show();
    w->addLink();
    Tree(w)->setCurrentItem(Tree(w)->topLevelItem(0));
    w->addImage();
    struct Case
    {
        char kind; // 'P' the root page, 'L' the link, 'I' the image
        const char *frame;
        const char *edit;
        char fill;
        QString NodeRecord::*field;
    };
    const Case cases[]
        = {{'P', "frPage1", "Edit1", 'r', &NodeRecord::title}, {'L', "frLink1", "Edit1", 't', &NodeRecord::title},
            {'L', "frLink1", "Edit2", 'u', &NodeRecord::text}, {'I', "frImage1", "Edit2", 'i', &NodeRecord::text}};
    const auto nodeOf = [&](const Case &c) {
        QTreeWidgetItem *root = Tree(w)->topLevelItem(0);
        for (int i = 0; c.kind != 'P' && i < root->childCount(); ++i) {
            const NodeRecord &child = ensureNodeData(root->child(i));
            if (c.kind == 'L' ? child.isLink : child.isImage)
                return root->child(i);
        }
        return root;
    };
    const auto longText = [](const Case &c) { return QString(40000, QLatin1Char(c.fill)) + QStringLiteral("end"); };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.frame) + "." + c.edit);
        Tree(w)->setCurrentItem(nodeOf(c));
        auto *edit = Part<QLineEdit>(w, c.frame, c.edit);
        edit->setText(longText(c).chopped(3));
        // Typed on at the end, past the usual limit of a line edit.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, QStringLiteral("end"));
        EXPECT_EQ(edit->text(), longText(c));
    }
    const QString first = file("long.wme");
    desk.saveAnswers = {first};
    trigger("Save");
    ASSERT_EQ(w->projectFile(), first);

    w->newSite();
    open(first);
    ASSERT_EQ(w->projectFile(), first);
    // Opening alone shows the root: its title is whole.
    EXPECT_EQ(w->getNodeData(Tree(w)->topLevelItem(0))->title, longText(cases[0]));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.frame) + "." + c.edit);
        Tree(w)->setCurrentItem(nodeOf(c));
        EXPECT_EQ(Part<QLineEdit>(w, c.frame, c.edit)->text(), longText(c));
        Tree(w)->setCurrentItem(Tree(w)->topLevelItem(0));
        EXPECT_EQ(ensureNodeData(nodeOf(c)).*c.field, longText(c));
    }
    const QString second = file("again.wme");
    desk.saveAnswers = {second};
    trigger("SaveAs1");
    EXPECT_EQ(ReadAll(second), ReadAll(first));
    for (const Case &c : cases)
        EXPECT_TRUE(ReadAll(second).contains(longText(c).toUtf8())) << c.frame << "." << c.edit;
}

TEST_F(EditorsOnASite, LeavingTheInternalLinkChoiceGivesBackTheExternalLink)
{
    struct Case
    {
        const char *what;
        bool pickPage; // a page clicked while the box was on
        bool shownAgain; // the node left and shown again before unchecking
        const char *title, *address; // after the box is off again
    };
    const Case cases[] = {
        {"no page chosen", false, false, "Pindrel", "http://pindrel.example/"},
        {"a page chosen", true, false, "Pindrel", "http://pindrel.example/"},
        // Internal when shown: no external link to go back to.
        {"shown as internal", true, true, "Enter title here...", "http://"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NodeRecord &link = rec("Link");
        link.linkTarget = nullptr;
        link.title = QStringLiteral("Old");
        link.text = QStringLiteral("http://old.example/");
        show("Home");
        show("Link");
        pageList()->clearSelection();
        // Typed by the user.
        for (const auto &[name, text] :
            {std::pair {"Edit1", "Pindrel"}, std::pair {"Edit2", "http://pindrel.example/"}}) {
            edit("frLink1", name)->selectAll();
            QTest::keyClicks(edit("frLink1", name), QLatin1String(text));
        }
        Click(internalBox());
        ASSERT_TRUE(internalBox()->isChecked());
        if (c.pickPage) {
            clickItem(pageList(), pageItem("Target"));
            ASSERT_EQ(link.linkTarget, &rec("Target"));
            EXPECT_EQ(edit("frLink1", "Edit1")->text(), QStringLiteral("Target"));
        }
        if (c.shownAgain) {
            show("Home");
            show("Link");
        }
        w->setSaved(true);
        Click(internalBox());
        EXPECT_FALSE(internalBox()->isChecked());
        EXPECT_EQ(link.linkTarget, nullptr);
        EXPECT_EQ(edit("frLink1", "Edit1")->text(), QLatin1String(c.title));
        EXPECT_EQ(edit("frLink1", "Edit2")->text(), QLatin1String(c.address));
        EXPECT_TRUE(edit("frLink1", "Edit1")->isEnabled());
        show("Home");
        EXPECT_EQ(link.title, QLatin1String(c.title));
        EXPECT_EQ(link.text, QLatin1String(c.address));
        EXPECT_FALSE(w->isSaved());
    }
}

TEST_F(EditorsOnASite, AFormatButtonLeavesCaretSelectionAndScrollWhereTheyWere)
{
    struct Case
    {
        const char *node;
        const char *frame;
        const char *control;
        const char *button;
    };
    const Case cases[] = {{"Home", "frPage1", "Memo1", "ToolButton8"}, {"Para", "frParagraph1", "Memo1", "ToolButton8"},
        {"Home", "frPage1", "Memo1", "ToolButton14"}, {"Home", "frPage1", "Edit1", "ToolButton9"},
        {"Link", "frLink1", "Edit1", "ToolButton8"}, {"Link", "frLink1", "Edit2", "ToolButton13"},
        {"Img", "frImage1", "Edit2", "ToolButton14"}};
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Line %1 of a long text").arg(i);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.frame) + "." + c.control + " " + c.button);
        show("Other");
        rec(c.node).fontStyle = 0;
        rec(c.node).align = 0;
        if (QString::fromLatin1(c.control) == u"Memo1")
            rec(c.node).text = lines.join(QLatin1String("\r\n"));
        show(c.node);
        QWidget *control = Part<QWidget>(w, c.frame, c.control);
        control->setFocus();
        if (auto *text = qobject_cast<QTextEdit *>(control)) {
            // The caret at the end, the last line's last word selected.
            QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(text, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
            const int anchor = text->textCursor().anchor();
            const int position = text->textCursor().position();
            const int scroll = text->verticalScrollBar()->value();
            ASSERT_GT(scroll, 0);
            Click(formatButton(w, c.button));
            ASSERT_TRUE(formatButton(w, c.button)->isChecked());
            EXPECT_EQ(text->textCursor().anchor(), anchor);
            EXPECT_EQ(text->textCursor().position(), position);
            EXPECT_EQ(text->verticalScrollBar()->value(), scroll);
            QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(text, QStringLiteral(" more"));
            EXPECT_TRUE(text->toPlainText().endsWith(QLatin1String("Line 200 of a long text more")));
            EXPECT_TRUE(text->toPlainText().startsWith(QLatin1String("Line 1 of")));
        } else {
            auto *line = qobject_cast<QLineEdit *>(control);
            ASSERT_TRUE(line);
            line->setText(QStringLiteral("one two three"));
            line->setSelection(4, 3); // "two"
            Click(formatButton(w, c.button));
            ASSERT_TRUE(formatButton(w, c.button)->isChecked());
            EXPECT_EQ(line->selectionStart(), 4);
            EXPECT_EQ(line->selectedText(), QStringLiteral("two"));
            EXPECT_EQ(line->cursorPosition(), 7);
            QTest::keyClicks(line, QStringLiteral("2"));
            EXPECT_EQ(line->text(), QStringLiteral("one 2 three"));
        }
    }
}

TEST_F(EditorsOnASite, ModifierKeysAloneAndSelectingNodesLeaveTheSiteUnmodified)
{
    struct Control
    {
        const char *node;
        const char *frame;
        const char *name;
    };
    const Control controls[] = {{"Home", "frPage1", "Edit1"}, {"Home", "frPage1", "Memo1"},
        {"Para", "frParagraph1", "Memo1"}, {"Link", "frLink1", "Edit1"}, {"Link", "frLink1", "Edit2"},
        {"Img", "frImage1", "Edit1"}, {"Img", "frImage1", "Edit2"}};
    // The lock keys change no text either: Caps Lock pressed alone is no edit.
    const Qt::Key modifiers[] = {Qt::Key_Control, Qt::Key_Alt, Qt::Key_Shift, Qt::Key_Meta, Qt::Key_CapsLock,
        Qt::Key_NumLock, Qt::Key_ScrollLock};
    for (const Control &c : controls) {
        SCOPED_TRACE(std::string(c.frame) + "." + c.name);
        show(c.node);
        QWidget *control = Part<QWidget>(w, c.frame, c.name);
        w->setSaved(true);
        for (const Qt::Key key : modifiers) {
            QTest::keyClick(control, key);
            EXPECT_TRUE(w->isSaved()) << QKeySequence(key).toString().toStdString();
        }
        // A key with a modifier held is an edit.
        QTest::keyClick(control, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_FALSE(w->isSaved());
    }

    // Nodes whose hidden flag and rows per page differ from the one before,
    // clicked in the tree.
    rec("Target").hidden = true;
    rec("Target").dbRows = QStringLiteral("25");
    rec("Deep").dbRows = QStringLiteral("3");
    rec("Other").hidden = true;
    show("Home");
    w->setSaved(true);
    for (const char *name : {"Target", "Deep", "Para", "Other", "Home", "Target"}) {
        clickItem(Tree(w), item(name));
        ASSERT_EQ(Tree(w)->currentItem(), item(name));
        EXPECT_TRUE(w->isSaved()) << name;
    }
    EXPECT_TRUE(rec("Target").hidden);
    EXPECT_EQ(rec("Target").dbRows, QStringLiteral("25"));
    EXPECT_EQ(rec("Deep").dbRows, QStringLiteral("3"));
    // A click on the box is a change.
    auto *exclude = Child<QCheckBox>(w, "CheckBoxExclude");
    ASSERT_TRUE(exclude->isChecked());
    Click(exclude);
    EXPECT_FALSE(w->isSaved());
    clickItem(Tree(w), item("Home"));
    EXPECT_FALSE(rec("Target").hidden);
}

// Saved with Ctrl+S from inside an editor, the site opens another file with
// Ctrl+O without a question: the Ctrl held for the keys is no edit.
TEST_F(EditorsOnASite, CtrlSThenCtrlOFromAnEditorAsksNothing)
{
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    desk.saveAnswers = {file("site.wme")};
    w->saveProject();
    ASSERT_EQ(w->projectFile(), file("site.wme"));
    struct Control
    {
        const char *node;
        const char *frame;
        const char *name;
    };
    const Control controls[] = {{"Home", "frPage1", "Edit1"}, {"Home", "frPage1", "Memo1"},
        {"Para", "frParagraph1", "Memo1"}, {"Link", "frLink1", "Edit2"}, {"Img", "frImage1", "Edit1"}};
    for (const Control &c : controls) {
        SCOPED_TRACE(std::string(c.frame) + "." + c.name);
        show(c.node);
        QWidget *control = Part<QWidget>(w, c.frame, c.name);
        control->setFocus();
        // Typed, then saved with the keys.
        QTest::keyClicks(control, QStringLiteral("x"));
        ASSERT_FALSE(w->isSaved());
        QTest::keyClick(control, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(w->isSaved());
        desk.messages.clear();
        desk.opens.clear();
        desk.openAnswers = {QString()}; // the Open dialog cancelled
        QTest::keyClick(control, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(desk.opens.size(), 1u);
        EXPECT_TRUE(desk.messages.empty()) << desk.messages.front().text.toStdString();
        EXPECT_TRUE(w->isSaved());
    }
}

// ---- where the format bar and the status text can be read -------------------

TEST_F(Editors, TheFormatBarLeavesTheCaptionsFreeAndEveryButtonReachable)
{
    start();
    w->show();
    w->addParagraph();
    Tree(w)->setCurrentItem(Tree(w)->topLevelItem(0));
    w->addLink();
    Tree(w)->setCurrentItem(Tree(w)->topLevelItem(0));
    auto *bar = Child<QToolBar>(w, "ToolBar2");
    struct Case
    {
        char kind; // 'P' the root page, 'p' the paragraph, 'L' the link
        const char *frame;
        const char *caption; // the label on the bar's line
    };
    const Case cases[] = {{'P', "frPage1", "Label2"}, {'p', "frParagraph1", "Label1"}, {'L', "frLink1", "Label1"}};
    for (const QSize size : {QSize(600, 420), QSize(1, 1)}) {
        w->resize(size);
        QApplication::processEvents();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.frame) + " " + std::to_string(w->width()));
            QTreeWidgetItem *root = Tree(w)->topLevelItem(0);
            QTreeWidgetItem *node = root;
            for (int i = 0; c.kind != 'P' && i < root->childCount(); ++i) {
                NodeRecord &child = ensureNodeData(root->child(i));
                if (c.kind == 'p' ? child.isParagraph : child.isLink)
                    node = root->child(i);
            }
            // A bound node shows the field list beside the editors.
            ensureNodeData(node).table = QStringLiteral("items");
            Tree(w)->setCurrentItem(node);
            QApplication::processEvents();
            auto *frame = Child<QWidget>(w, c.frame);
            ASSERT_EQ(bar->parentWidget(), frame);
            EXPECT_FALSE(bar->geometry().intersects(Part<QWidget>(w, c.frame, c.caption)->geometry()));
            EXPECT_LE(bar->geometry().right(), frame->width() - 1);
            // Every button shows on the bar, or in the menu of its extension.
            QList<QAction *> reachable;
            for (QAction *action : bar->actions()) {
                QWidget *button = bar->widgetForAction(action);
                if (button && button->isVisible() && bar->rect().contains(button->geometry()))
                    reachable << action;
            }
            if (auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
                more && more->isVisible() && more->menu()) {
                reachable << more->menu()->actions();
            }
            for (const char *name : kFormatButtons) {
                QAction *action = formatButton(w, name)->defaultAction();
                EXPECT_TRUE(reachable.contains(action)) << name;
            }
        }
    }
}

TEST_F(Editors, AStatusTextLongerThanTheBarShowsWholeAsItsToolTip)
{
    start();
    w->show();
    w->resize(600, 420);
    auto *panel = Child<QLabel>(w, "StatusPanel1");
    struct Case
    {
        QString text;
        bool tip;
    };
    const Case cases[] = {{QStringLiteral("Done."), false},
        {QStringLiteral("Images not converted: ") + QStringList(40, QStringLiteral("picture.jpg")).join(u','), true}};
    for (const Case &c : cases) {
        w->setStatusText(c.text);
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, panel->rect().center(), panel->mapToGlobal(panel->rect().center()));
        QApplication::sendEvent(panel, &help);
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == c.text, c.tip) << c.text.size();
    }
    QToolTip::hideText();
}

TEST_F(Editors, TheImagePreviewFindsAPictureBesideTheProject)
{
    start();
    w->show();
    QImage image(10, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(QDir().mkpath(file("proj")));
    ASSERT_TRUE(image.save(file("proj/beside.png")));
    const QString project = file("proj/site.wme");
    desk.saveAnswers = {project};
    trigger("Save");
    ASSERT_EQ(w->projectFile(), project);
    w->addImage();
    auto *name = Part<QLineEdit>(w, "frImage1", "Edit1");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("beside.png"));
    Tree(w)->setCurrentItem(Tree(w)->topLevelItem(0));
    Tree(w)->setCurrentItem(Tree(w)->topLevelItem(0)->child(0));
    EXPECT_FALSE(Part<QLabel>(w, "frImage1", "Image1")->isHidden());
    EXPECT_EQ(Part<QLabel>(w, "frImage1", "Image1")->size(), QSize(10, 6));
    EXPECT_EQ(name->text(), QStringLiteral("beside.png")); // the name stays as typed
}

} // namespace
