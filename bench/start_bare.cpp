// The floor of the start-up benchmark: a bare Qt 6 window, built with the
// same compiler and flags as the programs, shown as they show theirs.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(510, 424);
    window.show();
    return app.exec();
}
