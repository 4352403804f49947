/*
 * Builds an icon whose engine calls make only the first time it is painted or asked for pixmaps or
 * sizes. Every clone of the engine shares one IconSource, so make runs once however many copies of
 * the icon exist.
 */
#include "lazyicon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <utility>

namespace {

struct IconSource
{
    std::function<QIcon()> make;
    QIcon icon;
    // Set before make runs, so a make that asks for this same icon gets the empty icon instead of
    // running again.
    bool made = false;
};

class LazyIconEngine : public QIconEngine
{
public:
    explicit LazyIconEngine(std::shared_ptr<IconSource> source) : m_source(std::move(source)) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 1.0)
            return pixmap(size, mode, state);
        // Size is taken in device pixels: 32 at scale 2 asks for 16 at scale 2.
        return icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Asked by widgets deciding whether to leave room for an icon before it
    // is painted; the program's pictures are built into it, so the question
    // is answered without reading one.
    bool isNull() override { return false; }
    QIconEngine *clone() const override { return new LazyIconEngine(m_source); }

private:
    const QIcon &icon()
    {
        if (!m_source->made) {
            m_source->made = true;
            m_source->icon = m_source->make();
            // Cleared once used, releasing whatever the function captured.
            m_source->make = nullptr;
        }
        return m_source->icon;
    }

    std::shared_ptr<IconSource> m_source;
};

} // namespace

QIcon lazyIcon(std::function<QIcon()> make)
{
    auto source = std::make_shared<IconSource>();
    source->make = std::move(make);
    return QIcon(new LazyIconEngine(std::move(source)));
}
