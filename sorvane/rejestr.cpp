#include "rejestr.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

BladRejestru BladZapisu(const QString &klucz, const QString &powod)
{
    return BladRejestru(QStringLiteral("Nie można zapisać ustawienia „%1” w pliku %2: %3.")
                            .arg(klucz, PlikUstawien(), powod)
                            .toStdString());
}

class MagazynIni : public MagazynUstawien
{
public:
    QString czytaj(const QString &klucz) override
    {
        QSettings s(PlikUstawien(), QSettings::IniFormat);
        const QVariant v = s.value(klucz);
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            return {};
        case QMetaType::QString:
            return v.toString();
        case QMetaType::QStringList:
            // An unquoted text with commas, as a hand-edited file may hold
            // ("2,50"): the INI reader splits it, so it is joined again.
            return v.toStringList().join(QLatin1Char(','));
        default:
            throw BladRejestru(QStringLiteral("Ustawienie „%1” w pliku %2 nie jest tekstem.")
                                   .arg(klucz, PlikUstawien())
                                   .toStdString());
        }
    }
    void zapisz(const QString &klucz, const QString &tekst) override
    {
        // A file without write permission bits is not replaced, whoever runs
        // the program (root would get through otherwise).
        const QFileInfo plik(PlikUstawien());
        if (plik.exists() && plik.isFile()
            && !(plik.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
            throw BladZapisu(klucz, QStringLiteral("plik jest tylko do odczytu"));
        QSettings s(PlikUstawien(), QSettings::IniFormat);
        s.setValue(klucz, tekst);
        s.sync();
        if (s.status() != QSettings::NoError)
            throw BladZapisu(klucz, QStringLiteral("zapis się nie powiódł"));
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
