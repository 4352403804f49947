/*
 * Builds the fixed-size "Informacja" dialog. A plain header and four bold, centred labels taken
 * from DaneTworcy are stacked in a vertical layout, which ulozZPrzyciskiemOk completes with an OK
 * button.
 */
#include "dialog_autora.h"

#include "okno_o_programie.h"

#include <QLabel>
#include <QVBoxLayout>

DialogAutora::DialogAutora(QWidget *rodzic)
    : QDialog(rodzic,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dialog_info"));
    setWindowTitle(QStringLiteral("Informacja"));

    const auto etykieta = [this](const char *nazwa, const QString &tekst, bool pogrubiona) {
        auto *l = new QLabel(tekst, this);
        l->setObjectName(QLatin1String(nazwa));
        // Plain text, so the DaneTworcy strings are shown literally.
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        if (pogrubiona) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        return l;
    };
    m_naglowek = etykieta("Label2", QStringLiteral("Autorem programu jest:"), false);
    m_autor = etykieta("Label1", DaneTworcy::Autor, true);
    m_ulica = etykieta("Label3", DaneTworcy::Ulica, true);
    m_miasto = etykieta("Label4", DaneTworcy::Miasto, true);
    m_telefony = etykieta("Label5", DaneTworcy::Telefony, true);

    auto *tresc = new QVBoxLayout;
    tresc->setContentsMargins(8, 10, 8, 6);
    tresc->setSpacing(3);
    tresc->addWidget(m_naglowek);
    tresc->addSpacing(4);
    for (QLabel *l : {m_autor, m_ulica, m_miasto, m_telefony})
        tresc->addWidget(l);
    tresc->addStretch(1);
    m_przyciskOk = ulozZPrzyciskiemOk(this, tresc);
    // The size is at least 254x141, grows to the size hint when the fonts need more room, and is
    // then fixed. It is read after the layout and button are in place.
    setFixedSize(QSize(254, 141).expandedTo(sizeHint()));
}
