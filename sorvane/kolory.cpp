/*
 * Converts between stored 0x00BBGGRR colour values and QColor, finds a value among the 16 standard
 * colours, and fills the colour box with one item per standard colour in table order. So an item's
 * index is also that colour's index in KoloryStandardowe, which kolor() and ustawKolor() rely on.
 */
#include "kolory.h"

#include <QPainter>
#include <QPixmap>

QColor kolorZWartosci(qint32 wartosc)
{
    const quint32 w = static_cast<quint32>(wartosc);
    // Example: 0x0000FF gives red 255, green 0, blue 0 (czerwony), and 0xFF0000 gives blue 255
    // (niebieski).
    return QColor(int(w & 0xFF), int((w >> 8) & 0xFF), int((w >> 16) & 0xFF));
}

qint32 wartoscZKoloru(const QColor &kolor)
{
    return qint32(quint32(kolor.red()) | (quint32(kolor.green()) << 8) | (quint32(kolor.blue()) << 16));
}

int indeksKoloru(qint32 wartosc)
{
    // Linear search over the 16 distinct values, so any value outside the table, such as 0x123456,
    // gives -1.
    for (int i = 0; i < 16; ++i)
        if (KoloryStandardowe[i].wartosc == wartosc)
            return i;
    return -1;
}

KolorCombo::KolorCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setIconSize(QSize(22, 11));
    for (const KolorStandardowy &k : KoloryStandardowe) {
        QPixmap probka(iconSize());
        probka.fill(kolorZWartosci(k.wartosc));
        QPainter p(&probka);
        p.setPen(Qt::black);
        // The pen draws one pixel past the rectangle on the right and bottom, so the rectangle is
        // shrunk by one to keep the black border inside the 22x11 swatch.
        p.drawRect(probka.rect().adjusted(0, 0, -1, -1));
        p.end();
        addItem(QIcon(probka), QString::fromUtf16(k.nazwa), k.wartosc);
    }
    setMaxVisibleItems(16);
    connect(this, &QComboBox::currentIndexChanged, this, &KolorCombo::zmiana);
}

qint32 KolorCombo::kolor() const
{
    const int i = currentIndex();
    // An empty box (index -1) reads as 0, black.
    return i >= 0 ? KoloryStandardowe[i].wartosc : 0;
}

void KolorCombo::ustawKolor(qint32 wartosc)
{
    const int i = indeksKoloru(wartosc);
    if (i < 0)
        return;
    {
        // The blocker silences currentIndexChanged, so zmiana() is emitted exactly once. It is
        // emitted even when the index was already i.
        const QSignalBlocker blokada(this);
        setCurrentIndex(i);
    }
    emit zmiana();
}
