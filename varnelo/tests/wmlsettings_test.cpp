// The site's WML settings without their dialog: what a header puts in and
// reads back, and when a change is told (the dialog shows the settings anew
// on each).
#include "sitetext.h"
#include "wmlsettings.h"

#include <gtest/gtest.h>

namespace {

// Only the four WML fields are set; the other fields keep SiteHeader's defaults.
SiteHeader header(const QString &size, int navigation, int encoding, bool convert)
{
    SiteHeader h;
    h.maxPageSize = size;
    h.navigationIndex = navigation;
    h.encodingIndex = encoding;
    h.convertToWbmp = convert;
    return h;
}

} // namespace

TEST(WmlSettings, AChangeIsToldOnceAndOnlyWhenSomethingChanged)
{
    struct Case
    {
        const char *name;
        // Passed to setReady after the before values go in and before the change under test.
        bool ready;
        SiteHeader before;
        // setDefaults, or setWmlSettings with after.
        bool defaults;
        SiteHeader after;
        // Whether exactly one changed signal is expected; no signal at all is expected otherwise.
        bool told;
    } const cases[] = {
        {"the same values", true, header("800", 1, 2, false), false, header("800", 1, 2, false), false},
        {"another page size", true, header("800", 1, 2, false), false, header("801", 1, 2, false), true},
        {"another navigation", true, header("800", 1, 2, false), false, header("800", 2, 2, false), true},
        {"another encoding", true, header("800", 1, 2, false), false, header("800", 1, 5, false), true},
        {"the image box", true, header("800", 1, 2, false), false, header("800", 1, 2, true), true},
        {"a choice outside the list again", true, header("800", -1, 9, false), false, header("800", 7, -1, false),
            false},
        {"the defaults", true, header("800", 1, 2, false), true, {}, true},
        {"the defaults while they are in force", true, header("1397", 0, 0, true), true, {}, false},
        {"the defaults while not ready", false, header("800", 1, 2, false), true, {}, false},
    };
    // The "outside the list again" case tells nothing, because both choices read back as -1 before
    // and after. The "in force" case treats "1397", 0, 0, true as the defaults, so setDefaults
    // changes nothing there.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WmlSettings settings;
        settings.setWmlSettings(c.before);
        settings.setReady(c.ready);
        int told = 0;
        // Connected only after the before values and readiness are set, so only the change under
        // test is counted.
        QObject::connect(&settings, &WmlSettings::changed, [&told] { ++told; });
        if (c.defaults)
            settings.setDefaults();
        else
            settings.setWmlSettings(c.after);
        // A count of two would mean the change was told once for each field.
        EXPECT_EQ(told, c.told ? 1 : 0);
    }
}

// Choices outside their lists read back as -1 (navigation takes 0 to 2, encoding 0 to 5). The page
// size comes back untrimmed and is cut to 32767 characters.
TEST(WmlSettings, WhatAHeaderPutsInItReadsBack)
{
    struct Case
    {
        const char *name;
        SiteHeader in;
        SiteHeader out;
    } const cases[] = {
        {"every choice in its list", header(" 12 kB ", 2, 5, false), header(" 12 kB ", 2, 5, false)},
        {"the first choices, no page size", header(QString(), 0, 0, true), header(QString(), 0, 0, true)},
        {"choices outside the lists", header("1397", 3, 6, true), header("1397", -1, -1, true)},
        {"negative choices", header("1397", -2, -1, true), header("1397", -1, -1, true)},
        {"a page size longer than the dialog's edit holds", header(QString(40000, u'7'), 0, 0, true),
            header(QString(32767, u'7'), 0, 0, true)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WmlSettings settings;
        settings.setWmlSettings(c.in);
        SiteHeader got;
        // A field getWmlSettings must not touch; it proves that only the four WML fields are
        // written.
        got.dbName = QStringLiteral("kept");
        settings.getWmlSettings(got);
        EXPECT_EQ(got.maxPageSize, c.out.maxPageSize);
        EXPECT_EQ(got.navigationIndex, c.out.navigationIndex);
        EXPECT_EQ(got.encodingIndex, c.out.encodingIndex);
        EXPECT_EQ(got.convertToWbmp, c.out.convertToWbmp);
        EXPECT_EQ(got.dbName, QStringLiteral("kept"));
    }
}
