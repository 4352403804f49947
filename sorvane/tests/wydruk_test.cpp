// How a printout of text is cut into pages.
#include "wydruk.h"

#include <gtest/gtest.h>

namespace {

TEST(liniiNaStronie, IleLiniiMiesciSieNaStronie)
{
    const struct
    {
        int wysokoscStrony, wysokoscLinii, linii;
    } przypadki[] = {
        {1000, 10, 100},
        {999, 10, 99}, // a line that does not fit whole goes to the next page
        {5, 10, 1}, // a page too small for a line still takes one
        {100, 0, 1}, // no line height (no font): one a page, never a division by zero
        {100, -5, 1},
        {0, 10, 1},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(liniiNaStronie(p.wysokoscStrony, p.wysokoscLinii), p.linii)
            << p.wysokoscStrony << " / " << p.wysokoscLinii;
}

} // namespace
