// Where the Pindrel publishing service lives: its web server (scheme and
// host, no trailing slash), the prefix of every request, and its home page.
// Both are fixed when the program is built (the CMake cache settings
// VARNELO_SERVICE_BASE_ADDRESS and VARNELO_SERVICE_HOME_PAGE); everything of
// the program reads them here, and tests point them at a fake service.
#pragma once

#include <QString>

QString serviceBaseAddress();
QString serviceHomePage();

// Replaces both addresses for the rest of the run (tests); empty texts bring
// back the built-in ones.
void setServiceAddresses(const QString &baseAddress, const QString &homePage);
