#include "serviceaddress.h"

namespace {

QString &BaseAddressOverride()
{
    static QString address;
    return address;
}

QString &HomePageOverride()
{
    static QString address;
    return address;
}

} // namespace

QString ServiceBaseAddress()
{
    const QString &given = BaseAddressOverride();
    return given.isEmpty() ? QStringLiteral(VARNELO_SERVICE_BASE_ADDRESS) : given;
}

QString ServiceHomePage()
{
    const QString &given = HomePageOverride();
    return given.isEmpty() ? QStringLiteral(VARNELO_SERVICE_HOME_PAGE) : given;
}

void SetServiceAddresses(const QString &baseAddress, const QString &homePage)
{
    BaseAddressOverride() = baseAddress;
    HomePageOverride() = homePage;
}
