// A library loaded when first needed: its functions found by name, and a
// missing library or function named in the error the user sees.
#include "systemlibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemLibrary, FindsTheFunctionsOfALibraryByItsSoname)
{
    SystemLibrary library("libc.so.6");
    ASSERT_TRUE(library.isLoaded()) << library.error().toStdString();
    int (*absolute)(int) = nullptr;
    ASSERT_TRUE(library.resolve(absolute, "abs"));
    EXPECT_EQ(absolute(-7), 7);
    EXPECT_TRUE(library.error().isEmpty());
}

TEST(SystemLibrary, AMissingLibraryOrFunctionIsNamedInTheError)
{
    SystemLibrary missing("libvarnelo-nothing.so.9");
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_TRUE(missing.error().contains(QLatin1String("libvarnelo-nothing.so.9"))) << missing.error().toStdString();
    void (*function)() = nullptr;
    EXPECT_FALSE(missing.resolve(function, "abs"));
    EXPECT_EQ(function, nullptr);

    SystemLibrary library("libc.so.6");
    ASSERT_TRUE(library.isLoaded());
    EXPECT_FALSE(library.resolve(function, "varnelo_no_such_function"));
    EXPECT_EQ(function, nullptr);
    EXPECT_EQ(library.error(), QStringLiteral("The library libc.so.6 has no function varnelo_no_such_function."));
}

} // namespace
