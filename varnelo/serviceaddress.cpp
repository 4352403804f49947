/*
 * Holds the service addresses: each getter returns the override set through setServiceAddresses,
 * or the address fixed at build time when none is set.
 */
#include "serviceaddress.h"

namespace {

QString &baseAddressOverride()
{
    // A function-local static, made on first use, so it exists before any caller reads it.
    static QString address;
    return address;
}

QString &homePageOverride()
{
    static QString address;
    return address;
}

} // namespace

QString serviceBaseAddress()
{
    const QString &given = baseAddressOverride();
    return given.isEmpty() ? QStringLiteral(VARNELO_SERVICE_BASE_ADDRESS) : given;
}

QString serviceHomePage()
{
    const QString &given = homePageOverride();
    return given.isEmpty() ? QStringLiteral(VARNELO_SERVICE_HOME_PAGE) : given;
}

void setServiceAddresses(const QString &baseAddress, const QString &homePage)
{
    baseAddressOverride() = baseAddress;
    homePageOverride() = homePage;
}
