// The floor of the start-up benchmark: a bare Qt 6 window, built with the
// same compiler and flags as the programs, shown as they show theirs. Built a
// second time with BARE_WITH_TEXT, the window shows one line of text, so it
// also pays for what every window with text pays at its first paint: the
// font database read through fontconfig.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(510, 424);
#ifdef BARE_WITH_TEXT
    window.setCentralWidget(new QLabel(QStringLiteral("Start")));
#endif
    window.show();
    return app.exec();
}
