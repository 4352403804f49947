/*
 * Builds the fixed-size information dialog. A column of centred plain-text labels holds a caption
 * and then the DaneTworcy values in bold. Below it, a raised panel holds a centred default OK
 * button that accepts the dialog.
 */
#include "d_info.h"

#include "o_moje.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Tdialog_info::Tdialog_info(QWidget *rodzic)
    : QDialog(rodzic,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dialog_info"));
    setWindowTitle(QStringLiteral("Informacja"));

    // Each label is a child of the dialog, so the dialog deletes it. pogrubiona changes only the
    // weight of the label's current font.
    const auto etykieta = [this](const char *nazwa, const QString &tekst, bool pogrubiona) {
        auto *l = new QLabel(tekst, this);
        l->setObjectName(QLatin1String(nazwa));
        // With plain text, the values are never interpreted as rich-text markup.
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

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The button is a child of the panel, and the panel's layout centres it between two equal
    // stretches.
    m_przyciskOk = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), panel);
    m_przyciskOk->setObjectName(QStringLiteral("BitBtn1"));
    m_przyciskOk->setDefault(true);
    connect(m_przyciskOk, &QPushButton::clicked, this, &QDialog::accept);
    auto *ukladPanelu = new QHBoxLayout(panel);
    ukladPanelu->setContentsMargins(6, 6, 6, 6);
    ukladPanelu->addStretch(1);
    ukladPanelu->addWidget(m_przyciskOk);
    ukladPanelu->addStretch(1);

    // This layout has no parent of its own; it is owned by uklad once added below.
    auto *tresc = new QVBoxLayout;
    tresc->setContentsMargins(8, 10, 8, 6);
    tresc->setSpacing(3);
    tresc->addWidget(m_naglowek);
    tresc->addSpacing(4);
    for (QLabel *l : {m_autor, m_ulica, m_miasto, m_telefony})
        tresc->addWidget(l);
    tresc->addStretch(1);
    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addLayout(tresc, 1);
    uklad->addWidget(panel);
    // The size is at least 254 x 141, larger when the labels' size hint needs more, and is then
    // fixed.
    setFixedSize(QSize(254, 141).expandedTo(sizeHint()));
}
