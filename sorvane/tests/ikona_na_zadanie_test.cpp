// Icons drawn size by size when first asked for: the pixmaps, sizes and
// generated (disabled, active, selected) looks must be those of the icon
// holding every size drawn up front, and a size must be drawn only once it is
// asked for.
#include "ikona_na_zadanie.h"
#include "ikony.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QList<int> Rozmiary = {16, 24, 32, 48, 64};

// A picture that differs with its size, so a wrong size picked or scaled
// shows in the pixels.
QPixmap Obraz(int rozmiar)
{
    QPixmap obraz(rozmiar, rozmiar);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 20 + rozmiar * 3, 200), 1.5));
    p.setBrush(QColor(200, 100, rozmiar * 4));
    p.drawEllipse(QRectF(1, 1, rozmiar - 2, rozmiar / 2.0));
    p.drawLine(0, rozmiar - 1, rozmiar - 1, rozmiar / 3);
    return obraz;
}

QIcon odRazu()
{
    QIcon ikona;
    for (int rozmiar : Rozmiary)
        ikona.addPixmap(Obraz(rozmiar));
    return ikona;
}

QIcon naZadanie(const std::shared_ptr<QList<int>> &narysowane)
{
    return ikonaNaZadanie(Rozmiary, [narysowane](int rozmiar) {
        narysowane->append(rozmiar);
        return Obraz(rozmiar);
    });
}

QImage Obrazek(const QPixmap &p)
{
    return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TEST(ikonaNaZadanie, TeSamePikseleCoIkonaWszystkichRozmiarow)
{
    const QIcon wzor = odRazu();
    for (const QIcon::Mode tryb : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (const int bok : {16, 24, 32, 48, 64, 8, 20, 40, 100}) {
            const auto narysowane = std::make_shared<QList<int>>();
            const QIcon ikona = naZadanie(narysowane);
            const QSize rozmiar(bok, bok);
            EXPECT_EQ(ikona.actualSize(rozmiar, tryb), wzor.actualSize(rozmiar, tryb)) << bok << " " << tryb;
            EXPECT_EQ(Obrazek(ikona.pixmap(rozmiar, tryb)), Obrazek(wzor.pixmap(rozmiar, tryb))) << bok << " " << tryb;

            QPixmap naIkonie(bok + 6, bok + 6), naWzorze(bok + 6, bok + 6);
            naIkonie.fill(Qt::white);
            naWzorze.fill(Qt::white);
            {
                QPainter p(&naIkonie);
                ikona.paint(&p, QRect(3, 3, bok, bok), Qt::AlignCenter, tryb);
                QPainter q(&naWzorze);
                wzor.paint(&q, QRect(3, 3, bok, bok), Qt::AlignCenter, tryb);
            }
            EXPECT_EQ(Obrazek(naIkonie), Obrazek(naWzorze)) << bok << " " << tryb;
            // A size of the list is drawn alone; any other needs them all.
            EXPECT_EQ(*narysowane, Rozmiary.contains(bok) ? QList<int> {bok} : Rozmiary) << bok;
        }
}

TEST(ikonaNaZadanie, NicNieRysujeZanimOknoJejUzyje)
{
    const auto narysowane = std::make_shared<QList<int>>();
    QIcon ikona = naZadanie(narysowane);
    const QIcon kopia = ikona;
    EXPECT_FALSE(ikona.isNull());
    EXPECT_TRUE(narysowane->isEmpty());

    // Copies share what is drawn: each size once.
    ikona.pixmap(QSize(24, 24));
    kopia.pixmap(QSize(24, 24));
    kopia.pixmap(QSize(16, 16), QIcon::Disabled);
    EXPECT_EQ(*narysowane, (QList<int> {24, 16}));
    EXPECT_EQ(kopia.availableSizes(), odRazu().availableSizes());
    EXPECT_EQ(narysowane->size(), Rozmiary.size());
}

TEST(ikonaNaZadanie, IkonyProgramuMajaWszystkieRozmiary)
{
    for (const QIcon &ikona : {ikonaProgramu(), ikonaKoniec(), ikonaGeneruj(), ikonaDrukuj(), ikonaDrukGen(),
             ikonaOtworz(), ikonaZatwierdz()}) {
        QList<QSize> rozmiary;
        for (int bok : Rozmiary)
            rozmiary.append(QSize(bok, bok));
        EXPECT_EQ(ikona.availableSizes(), rozmiary);
        EXPECT_FALSE(ikona.pixmap(QSize(24, 24)).toImage().allGray());
    }
}
