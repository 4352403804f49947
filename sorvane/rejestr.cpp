#include "rejestr.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

class MagazynIni : public MagazynUstawien
{
public:
    QString czytaj(const QString &klucz) override
    {
        QSettings s(PlikUstawien(), QSettings::IniFormat);
        return s.value(klucz).toString();
    }
    void zapisz(const QString &klucz, const QString &tekst) override
    {
        QSettings s(PlikUstawien(), QSettings::IniFormat);
        s.setValue(klucz, tekst);
        s.sync();
        if (s.status() != QSettings::NoError)
            throw BladRejestru(
                "Nie można zapisać ustawienia " + klucz.toStdString() + " w pliku " + PlikUstawien().toStdString());
    }
};

MagazynIni magazynIni;
MagazynUstawien *biezacy = &magazynIni;

} // namespace

QString PlikUstawien()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Sorva/Sorvane.ini");
}

QString NormalizujKlucz(const QString &sciezka)
{
    QString k = sciezka.toLower();
    k.replace(QChar('\\'), QChar('/'));
    while (k.contains(QStringLiteral("//")))
        k.replace(QStringLiteral("//"), QStringLiteral("/"));
    while (k.startsWith(QChar('/')))
        k.remove(0, 1);
    while (k.endsWith(QChar('/')))
        k.chop(1);
    return k;
}

QString CzytajRejestr(const QString &sciezka)
{
    return biezacy->czytaj(NormalizujKlucz(sciezka));
}

void ZapiszRejestr(const QString &sciezka, const QString &tekst)
{
    biezacy->zapisz(NormalizujKlucz(sciezka), tekst);
}

void UstawMagazyn(MagazynUstawien *magazyn)
{
    biezacy = magazyn ? magazyn : &magazynIni;
}
