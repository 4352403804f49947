#include "ikona_na_zadanie.h"

#include <QIconEngine>
#include <QMap>
#include <QPainter>

#include <memory>
#include <utility>

namespace {

struct Zrodlo
{
    QList<int> rozmiary;
    std::function<QPixmap(int)> rysuj;
    QMap<int, QPixmap> narysowane;
    QIcon ikona; // the sizes drawn so far, in the order of `rozmiary`
};

// Every question goes to an icon holding the pixmaps drawn so far. A size
// asked for exactly is the one an icon of all sizes would pick too (sizes
// differ, the exact one is the best match), so drawing it alone answers the
// same; anything else draws every size first.
class SilnikNaZadanie : public QIconEngine
{
public:
    explicit SilnikNaZadanie(std::shared_ptr<Zrodlo> zrodlo) : m_zrodlo(std::move(zrodlo)) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        dlaRozmiaru(rect.size()).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return dlaRozmiaru(size).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return dlaRozmiaru(size).pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 1.0)
            return pixmap(size, mode, state);
        return wszystkie().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return wszystkie().availableSizes(mode, state);
    }
    // Asked by widgets deciding whether to leave room for an icon before it
    // is painted: a drawn picture is never empty.
    bool isNull() override { return m_zrodlo->rozmiary.isEmpty(); }
    QIconEngine *clone() const override { return new SilnikNaZadanie(m_zrodlo); }

private:
    void narysuj(int rozmiar)
    {
        if (m_zrodlo->narysowane.contains(rozmiar))
            return;
        m_zrodlo->narysowane.insert(rozmiar, m_zrodlo->rysuj(rozmiar));
        // Sizes listed in the given order whatever order they were drawn in.
        QIcon ikona;
        for (int r : std::as_const(m_zrodlo->rozmiary))
            if (m_zrodlo->narysowane.contains(r))
                ikona.addPixmap(m_zrodlo->narysowane.value(r));
        m_zrodlo->ikona = ikona;
    }
    const QIcon &dlaRozmiaru(const QSize &size)
    {
        if (size.width() != size.height() || !m_zrodlo->rozmiary.contains(size.width()))
            return wszystkie();
        narysuj(size.width());
        return m_zrodlo->ikona;
    }
    const QIcon &wszystkie()
    {
        for (int rozmiar : std::as_const(m_zrodlo->rozmiary))
            narysuj(rozmiar);
        return m_zrodlo->ikona;
    }

    std::shared_ptr<Zrodlo> m_zrodlo;
};

} // namespace

QIcon ikonaNaZadanie(QList<int> rozmiary, std::function<QPixmap(int rozmiar)> rysuj)
{
    auto zrodlo = std::make_shared<Zrodlo>();
    zrodlo->rozmiary = std::move(rozmiary);
    zrodlo->rysuj = std::move(rysuj);
    return QIcon(new SilnikNaZadanie(std::move(zrodlo)));
}
