// The handle table, called through the shared library as the program does.
#include "trevalin.h"

#include <gtest/gtest.h>
#include <set>

TEST(TrevalinHandles, HandlesAreSmallDistinctAndReused)
{
    const int32_t a = WapInit();
    const int32_t b = WapInit();
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_LT(a, 4096);
    WapFree(a);
    const int32_t c = WapInit();
    EXPECT_EQ(c, a); // the freed number is taken again
    WapFree(b);
    WapFree(c);
}

TEST(TrevalinHandles, UnknownHandlesAreHarmless)
{
    for (int32_t h : {0, -1, 99999}) {
        WapFree(h); // no effect
        EXPECT_STREQ(WapGetSources(h), "");
        EXPECT_EQ(WapReadDBSchema(h, "x,USERNAME=,PASSWORD="), 0);
        EXPECT_STREQ(WapGetTables(h), "");
        EXPECT_EQ(WapGetFields(h, "t"), nullptr);
        EXPECT_STREQ(WapBuildWml(h, "", "/tmp/", "x", "/tmp/"), "");
        EXPECT_STREQ(WapEmulator(h, "", "/tmp/", "x", "/tmp/"), "");
    }
    const int32_t h = WapInit();
    WapFree(h);
    WapFree(h); // twice: still harmless
}
