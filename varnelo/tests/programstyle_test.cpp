// The program's style paints as the style under it, and the main window's
// first paint starts no thread.
#include "mainwindow_fixture.h"
#include "programstyle.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// What one style paints of a control onto a fresh picture.
template<class Draw>
QImage painted(QSize size, const Draw &draw, qreal ratio = 1.0)
{
    // The image holds size times ratio device pixels, while setDevicePixelRatio keeps the painter
    // working in logical units. For example, 600x30 at ratio 2.0 gives a 1200x60 image that the
    // style still sees as 600x30.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // An opaque colour rather than transparency. Pixels a style leaves alone keep it, so the
    // empty-draw comparison in the test can show that a control really painted.
    image.fill(QColor(0x80, 0x40, 0x20));
    QPainter painter(&image);
    draw(painter);
    return image;
}

// One control to paint. The size is in logical pixels, and toolBar picks between a tool bar and a
// scroll bar.
struct StyleCase
{
    const char *what;
    QSize size;
    bool toolBar; // else a scroll bar
    Qt::Orientation orientation;
    bool enabled;
    // Only enabled scroll bars use this value. Disabled ones get the range 0..0 at position 0.
    int value = 30; // of 0..100
    qreal ratio = 1.0; // of the screen's pixels to the window's
};

TEST(ProgramStyle, PaintsTheSamePixelsAsItsBase)
{
    // Two separate Fusion instances. One draws the expected pixels directly, and the other is the
    // base handed to ProgramStyle.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    ProgramStyle program(QStyleFactory::create(QStringLiteral("Fusion")));
    // Fusion draws a tool bar's bevel only in a main window.
    QMainWindow window;
    auto *bar = new QToolBar(&window);
    window.addToolBar(bar);

    const StyleCase cases[] = {
        {"tool bar, longer than a strip", {600, 30}, true, Qt::Horizontal, true},
        {"tool bar, not a whole number of strips", {333, 28}, true, Qt::Horizontal, true},
        {"tool bar, shorter than a strip", {40, 28}, true, Qt::Horizontal, true},
        {"upright tool bar", {30, 400}, true, Qt::Vertical, true},
        {"scroll bar, upright", {16, 300}, false, Qt::Vertical, true, 30},
        {"scroll bar, upright, the handle across strips", {16, 300}, false, Qt::Vertical, true, 55},
        {"scroll bar, upright, the handle at the end", {16, 300}, false, Qt::Vertical, true, 100},
        {"scroll bar, upright and off", {16, 301}, false, Qt::Vertical, false},
        {"scroll bar, lying", {450, 16}, false, Qt::Horizontal, true, 30},
        {"scroll bar, lying, the handle across strips", {450, 16}, false, Qt::Horizontal, true, 61},
        {"scroll bar, short", {16, 50}, false, Qt::Vertical, true},
        {"tool bar, high density", {600, 30}, true, Qt::Horizontal, true, 30, 2.0},
        {"scroll bar, upright, high density", {16, 300}, false, Qt::Vertical, true, 55, 2.0},
    };
    for (const StyleCase &c : cases) {
        SCOPED_TRACE(c.what);
        const auto draw = [&](QStyle &style) {
            return painted(
                c.size,
                [&](QPainter &painter) {
                    if (c.toolBar) {
                        QStyleOptionToolBar option;
                        // initFrom takes the palette, font and direction from the tool bar inside
                        // the main window. The rect line below then replaces its geometry with the
                        // case's size.
                        option.initFrom(bar);
                        option.rect = QRect(QPoint(0, 0), c.size);
                        option.state = QStyle::State_Enabled;
                        if (c.orientation == Qt::Horizontal)
                            option.state |= QStyle::State_Horizontal;
                        // Upright tool bars are placed in the left area so they are drawn as they
                        // would be laid out there.
                        option.toolBarArea = c.orientation == Qt::Horizontal ? Qt::TopToolBarArea : Qt::LeftToolBarArea;
                        option.positionOfLine = QStyleOptionToolBar::OnlyOne;
                        style.drawControl(QStyle::CE_ToolBar, &option, &painter, bar);
                    } else {
                        QStyleOptionSlider option;
                        option.rect = QRect(QPoint(0, 0), c.size);
                        option.orientation = c.orientation;
                        option.state = c.enabled ? QStyle::State_Enabled : QStyle::State_None;
                        if (c.orientation == Qt::Horizontal)
                            option.state |= QStyle::State_Horizontal;
                        option.minimum = 0;
                        // A disabled bar gets the empty range 0..0, so the handle position does
                        // not depend on the case's value.
                        option.maximum = c.enabled ? 100 : 0;
                        // Position and value are set together so both describe the same handle
                        // place. The page step of 20 is given against the 0..100 range.
                        option.sliderPosition = option.sliderValue = c.enabled ? c.value : 0;
                        option.pageStep = 20;
                        option.subControls = QStyle::SC_All;
                        style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, nullptr);
                    }
                },
                c.ratio);
        };
        // Both styles run the same lambda with the same options and ratio. QImage equality then
        // compares the two pictures pixel by pixel.
        const QImage expected = draw(*fusion);
        const QImage image = draw(program);
        EXPECT_EQ(image, expected);
        // The control drew something: the comparison is not of two blanks.
        EXPECT_NE(expected, painted(c.size, [](QPainter &) {}));
    }
}

// The threads of the process, the painting thread among them.
int threadCount()
{
    // On Linux, /proc/self/task has one directory per thread of this process. NoDotAndDotDot
    // leaves out the two entries that are not threads.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class ProgramStyleWindow : public window_test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        window_test::MainWindowFixture::SetUp();
        // The style is installed after the base SetUp. QApplication takes ownership of it, and
        // TearDown puts Fusion back so later tests paint with it.
        QApplication::setStyle(new ProgramStyle);
    }
    void TearDown() override
    {
        window_test::MainWindowFixture::TearDown();
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
};

TEST_F(ProgramStyleWindow, TheMainWindowIsPaintedWithoutOtherThreads)
{
    // The count is taken before start, so any thread begun while building, showing or painting the
    // window raises the later count.
    const int before = threadCount();
    start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // And a paint of every part of the window again.
    const QPixmap picture = w->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(threadCount(), before);
}

} // namespace
