// Record checks that stop the program, the unit dump, and texts made safe
// to pass as a format.
#include <gtest/gtest.h>

#include <functional>

#include "core/tests/createworld.h"
#include "core/rules/unitcheck.h"

namespace {

class UnitCheck : public CreateWorld {};

TEST_F(UnitCheck, DumpNamesOnlyRowsThatExist)
{
    int t = newtype();
    int u = newunit(t, 3, 6);
    int v = newunit(t, 82, 6);  // a player slot with no nation row
    strcpy(nation[3].name, "Testland");
    unit[u].snr = 15001;
    unit[u].x = 4;
    unit[u].y = 5;
    dbglevel = 1;
    dumpunit(u);
    dumpunit(v);
    dumpunit(MAXUNITS);
    // The two units are numbered 0 and 1 in the order they were made. Owner 82 has no nation row,
    // so its number stands without a name in brackets, and a number past the table gets just the
    // header and a blank line.
    EXPECT_EQ(logtext(), "--------- Unit nbr 0 ------------\n"
                         "owner: 3 (Testland)\n"
                         "type: 2900 (Type2900)\n"
                         "hp: 10  lnr: 6  snr: 15001  order: 0\n"
                         "x:4  y:5\n"
                         "\n"
                         "--------- Unit nbr 1 ------------\n"
                         "owner: 82\n"
                         "type: 2900 (Type2900)\n"
                         "hp: 10  lnr: 6  snr: -1  order: 0\n"
                         "x:0  y:0\n"
                         "\n"
                         "--------- Unit nbr 100000 ------------\n"
                         "\n");
}

TEST_F(UnitCheck, ChecksThatStop)
{
    int t = newtype();
    int u = newunit(t, 3, 6);
    int zero = newunit(t, 3, 6, 0);
    int c = ArmyWorld::newcom(t, 4, 6);
    // These three calls have to return: a stop here would end the whole test program, not just
    // this test.
    checkunit(u, "tst");
    checkunit(zero, "tst");  // no hit points is still a unit
    checkcom(c, "tst");
    struct Case {
        const char *name;
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {"unit past the table in use", [&] { checkunit(highestunit + 1, "tst"); }, "tst: bad unr"},
        {"negative unit", [&] { checkunit(-1, "tst"); }, "tst: bad unr"},
        {"owner of no nation", [&] { unit[u].owner = -1; checkunit(u, "tst"); }, "tst: bad owner"},
        {"owner past the players", [&] { unit[u].owner = 85; checkunit(u, "tst"); }, "tst: bad owner"},
        {"negative hit points", [&] { unit[u].hp = -1; checkunit(u, "tst"); }, "tst: unit dead"},
        {"commander past the table", [&] { checkcom(c + 1, "xyz"); }, "xyz: bad cnr 1"},
        {"commander's body", [&] { unit[body(c)].hp = -5; checkcom(c, "xyz"); }, "xyz: unit dead"},
    };
    // EXPECT_EXIT runs the call in a child process, so an owner of -1 or 85 set by one row never
    // reaches the next, and the rows do not depend on their order.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EXIT(k.call(), testing::ExitedWithCode(1), k.message);
    }
}

TEST_F(UnitCheck, OnlyTheLowSixteenBitsCount)
{
    int u = newunit(newtype(), 3, 6);
    // The low sixteen bits of 0x10000 are 0, so it passes just like a plain 0. 0x10001 leaves 1
    // there and stops the program with code 1.
    uniterror(0x10000, "never", u);
    uniterror(0, "never", u);
    EXPECT_EXIT(uniterror(0x10001, "tst: broken", u), testing::ExitedWithCode(1), "tst: broken");
}

TEST(NoPercent, ReplacesEverySign)
{
    // An array and not a literal, because the signs are overwritten in place. Each sign becomes
    // one blank, so the length stays the same, and a doubled sign counts twice: 1 + 2 + 1 gives 4.
    char text[] = "100% sure, 5%% off%";
    EXPECT_EQ(nopercent(text), 4);
    EXPECT_STREQ(text, "100  sure, 5   off ");
    char plain[] = "none";
    EXPECT_EQ(nopercent(plain), 0);
    EXPECT_EQ(nopercent(nullptr), 0);
}

}  // namespace
