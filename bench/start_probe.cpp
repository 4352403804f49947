// Linked into a copy of a program for the start-up benchmark: ends the
// process as soon as its first window has been painted, so that the time
// from starting the process to its end is the time to the first shown
// window (nothing of the shutdown is counted).
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdlib>

namespace {

class EndAfterFirstPaint : public QObject
{
public:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && object->isWidgetType()) {
            m_seen = true;
            // Queued: the paint in progress finishes and reaches the screen.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_seen = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new EndAfterFirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
