#include "style_pol.h"

#include "rejestr.h"

#include <array>
#include <optional>

const StylPola DomyslneStylePol[4] = {
    {0xC0C0C0, 0x000000, false},
    {0x808080, 0x000000, true},
    {0xC0C0C0, 0x808000, false},
    {0x00FFFF, 0x0000FF, true},
};

QString kluczStylu(int styl, const char *nazwa)
{
    return QStringLiteral("Software\\Sorva\\Styl%1\\%2").arg(styl).arg(QLatin1String(nazwa));
}

namespace {

QString tekstKoloru(qint32 kolor)
{
    return QString::number(kolor);
}

QString tekstStylu(bool pogrubiony)
{
    return pogrubiony ? QStringLiteral("1") : QStringLiteral("0");
}

// Writes one value; a failure is remembered (the first one) and not raised.
void zapiszWartosc(const QString &klucz, const QString &tekst, QString &blad)
{
    try {
        zapiszRejestr(klucz, tekst);
    } catch (const BladRejestru &e) {
        if (blad.isEmpty())
            blad = QString::fromStdString(e.what());
    }
}

// A stored colour: a signed 32-bit decimal number; nothing when the value is
// no such number. A number that is no colour (outside 0 to 0xFFFFFF, such as
// a system colour of the earlier platform) and an empty value (its default
// could not be written) stand for the default of this value alone.
std::optional<qint32> czytajKolor(const QString &klucz, qint32 domyslny)
{
    const QString tekst = czytajRejestr(klucz);
    if (tekst.isEmpty())
        return domyslny;
    bool ok = false;
    const qint32 w = tekst.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    if (w < 0 || w > 0xFFFFFF)
        return domyslny;
    return w;
}

// Reads all four styles into a copy; nothing when a value is not a colour or
// the store fails.
std::optional<std::array<StylPola, 4>> czytajWszystkie()
{
    std::array<StylPola, 4> wynik;
    try {
        for (int i = 0; i < 4; ++i) {
            const auto p = czytajKolor(kluczStylu(i, "PKolor"), DomyslneStylePol[i].PKolor);
            if (!p)
                return std::nullopt;
            const auto f = czytajKolor(kluczStylu(i, "FKolor"), DomyslneStylePol[i].FKolor);
            if (!f)
                return std::nullopt;
            wynik[i].PKolor = *p;
            wynik[i].FKolor = *f;
            const QString styl = czytajRejestr(kluczStylu(i, "FStyl"));
            wynik[i].FStyl = styl.isEmpty() ? DomyslneStylePol[i].FStyl : styl == QLatin1String("1");
        }
    } catch (const std::exception &) {
        return std::nullopt;
    }
    return wynik;
}

// Writes all twelve defaults and takes them.
void ustawDomyslne(StylePolLiczb &style, QString &blad)
{
    for (int i = 0; i < 4; ++i) {
        zapiszWartosc(kluczStylu(i, "PKolor"), tekstKoloru(DomyslneStylePol[i].PKolor), blad);
        zapiszWartosc(kluczStylu(i, "FKolor"), tekstKoloru(DomyslneStylePol[i].FKolor), blad);
        zapiszWartosc(kluczStylu(i, "FStyl"), tekstStylu(DomyslneStylePol[i].FStyl), blad);
        style[i] = DomyslneStylePol[i];
    }
}

} // namespace

QString StylePolLiczb::odczytaj()
{
    QString blad;
    if (const auto przeczytane = czytajWszystkie()) {
        for (int i = 0; i < 4; ++i)
            m_style[i] = (*przeczytane)[i];
    } else {
        ustawDomyslne(*this, blad);
    }
    return blad;
}

QString StylePolLiczb::wczytaj()
{
    QString blad;
    try {
        for (int i = 0; i < 4; ++i) {
            const struct
            {
                const char *nazwa;
                QString domyslna;
            } wartosci[3] = {
                {"PKolor", tekstKoloru(DomyslneStylePol[i].PKolor)},
                {"FKolor", tekstKoloru(DomyslneStylePol[i].FKolor)},
                {"FStyl", tekstStylu(DomyslneStylePol[i].FStyl)},
            };
            for (const auto &w : wartosci)
                if (czytajRejestr(kluczStylu(i, w.nazwa)).isEmpty())
                    zapiszWartosc(kluczStylu(i, w.nazwa), w.domyslna, blad);
        }
    } catch (const std::exception &) {
        // A store that cannot be read: the reading below falls back to the defaults.
    }
    const QString bladOdczytu = odczytaj();
    return blad.isEmpty() ? bladOdczytu : blad;
}

void StylePolLiczb::zapisz() const
{
    for (int i = 0; i < 4; ++i) {
        zapiszRejestr(kluczStylu(i, "PKolor"), tekstKoloru(m_style[i].PKolor));
        zapiszRejestr(kluczStylu(i, "FKolor"), tekstKoloru(m_style[i].FKolor));
        zapiszRejestr(kluczStylu(i, "FStyl"), tekstStylu(m_style[i].FStyl));
    }
}
