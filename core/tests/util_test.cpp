// Bounded strings, files, directory listings and the small rule functions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "core/base/clock.h"
#include "core/base/dirlist.h"
#include "core/base/files.h"
#include "core/base/mathutil.h"
#include "core/base/str.h"
#include "core/tests/scratchdir.h"

namespace fs = std::filesystem;

TEST(Strings, BoundedCopies)
{
    // The size counts the terminator: "abcdef" with size 4 keeps three characters, and size 1
    // leaves an empty string.
    struct Case {
        const char *dst, *src;
        int size;
        const char *want;
    } copies[] = {
        {"", "abcdef", 4, "abc"},
        {"", "abc", 4, "abc"},
        {"", "abc", 1, ""},
    };
    for (const Case &c : copies) {
        // Filled with z, so a copy that forgot its terminator would run on into the filler and
        // fail the comparison.
        char buf[16] = "zzzzzzzzzzzzzzz";
        strcpyn(buf, c.src, c.size);
        EXPECT_STREQ(buf, c.want) << c.src << " " << c.size;
    }
    // With size 0 there is no room even for a terminator, so the target must stay as it was.
    char untouched[4] = "xyz";
    strcpyn(untouched, "abc", 0);
    EXPECT_STREQ(untouched, "xyz");

    // Here the size is that of the whole target, not the room left: "ab" plus "cdefgh" in 5 gives
    // two old characters, two new ones and the terminator.
    Case cats[] = {
        {"ab", "cd", 8, "abcd"},
        {"ab", "cdefgh", 5, "abcd"},
        {"ab", "", 3, "ab"},
    };
    for (const Case &c : cats) {
        char buf[16];
        strcpy(buf, c.dst);
        strcatn(buf, c.src, c.size);
        EXPECT_STREQ(buf, c.want) << c.dst << "+" << c.src;
    }
    char full[4] = {'a', 'b', 'c', 'd'};  // no terminator within size
    strcatn(full, "e", 4);
    // The last byte is given up for the terminator. All four bytes are compared, so that the zero
    // itself is checked.
    EXPECT_EQ(std::string(full, 4), std::string("abc\0", 4));
}

TEST(Strings, CaseFoldingAndHelpers)
{
    EXPECT_EQ(nocasecmp("Fire Sword", "fIRE sWORD"), 0);
    // A difference gives 1 whichever string sorts first, so the result cannot be used for
    // ordering.
    EXPECT_EQ(nocasecmp("Sword", "Swords"), 1);
    EXPECT_EQ(nocasecmp("\xc5", "\xe5"), 1);  // only A..Z fold
    EXPECT_EQ(nocasencmp("abcX", "ABCy", 3), 0);
    EXPECT_STREQ(capfirst("imp"), "Imp");
    EXPECT_STREQ(capfirst("1st"), "1st");
    EXPECT_EQ(capfirst(nullptr), nullptr);
    std::string longer(300, 'a');
    // The result is cut at 249 characters, however long the text is.
    EXPECT_EQ(strlen(capfirst(longer.c_str())), 249u);
    char name[8];
    strippath("maps/world/eye.map", name, sizeof name);
    EXPECT_STREQ(name, "eye.map");
    strippath("plain", name, sizeof name);
    EXPECT_STREQ(name, "plain");
}

TEST(Strings, BlankTexts)
{
    struct Case {
        const char *text;
        int blank;
    };
    const Case cases[] = {{"", 1}, {"   ", 1}, {" \t\r\n ", 1}, {nullptr, 1}, {" x ", 0}, {"Ra", 0}, {"\t.", 0}};
    for (const Case &k : cases) EXPECT_EQ(isblank(k.text), k.blank) << (k.text ? k.text : "(none)");
    // Only the first 1000 characters are looked at.
    std::string late = std::string(1000, ' ') + "x";
    // The x stands at index 1000, one past the last character examined; at index 999 it counts.
    EXPECT_EQ(isblank(late.c_str()), 1);
    late[999] = 'x';
    EXPECT_EQ(isblank(late.c_str()), 0);
}

TEST(RuleFunctions, GemCostsAndStepCosts)
{
    int levels[][2] = {{-1, 0}, {0, 0}, {1, 5}, {4, 25}, {9, 140}, {12, 140}};
    for (auto &l : levels) EXPECT_EQ(itemgemcost(l[0]), l[1]) << l[0];
    // Each row is count, cap, cost. Step n costs n but no more than the cap: 5 steps capped at 2
    // cost 1+2+2+2+2 = 9. A negative count gives the negated sum.
    int steps[][3] = {{0, 100, 0}, {3, 100, 6}, {-3, 2, -5}, {5, 2, 9}};
    for (auto &s : steps) EXPECT_EQ(stepcost(s[0], s[1]), s[2]) << s[0] << "," << s[1];
}

TEST(RuleFunctions, TableArctangent)
{
    utilinit();
    // Halfway between two entries 0.1 apart the result is their mean, about 0.04983. The true
    // arctangent, 0.04996, would fail this tolerance.
    EXPECT_NEAR(fatan(0.05f), (atan(0.0) + atan(0.1)) / 2, 1e-6);
    EXPECT_FLOAT_EQ(fatan(25), float(atan(19.9)));
    // Past the table's end the value stays that of 19.9, even for arguments too large for a 32-bit
    // int.
    EXPECT_FLOAT_EQ(fatan(3e9f), float(atan(19.9)));
    EXPECT_FLOAT_EQ(fatan(-INFINITY), -float(atan(19.9)));
    EXPECT_FLOAT_EQ(fatan(-0.05f), -fatan(0.05f));
    EXPECT_NEAR(fatan(1.0f), atan(1.0), 1e-5);
    EXPECT_FLOAT_EQ(fident(2.5f), 2.5f);
}

TEST(Clock, TicksGrowAndSleepWaits)
{
    utilinit();
    uint32_t t0 = getticks();
    sleepms(20);
    // A negative wait must return at once; taken as unsigned milliseconds it would last for weeks.
    sleepms(-5);
    EXPECT_GE(getticks() - t0, 20u);
}

TEST(Files, ExistenceSizeAndCopies)
{
    ScratchDir d;
    spit("a.txt", "hello");
    EXPECT_EQ(fileexists("%s", "a.txt"), 1);
    EXPECT_EQ(fileexists("%s", "none.txt"), 0);
    EXPECT_EQ(filesize("%s.%s", "a", "txt"), 5);
    // A missing file gives 0, the same as an empty one, so the size alone does not show existence.
    EXPECT_EQ(filesize("none.txt"), 0);
    EXPECT_EQ(direxists("%s", "."), 1);
    EXPECT_EQ(direxists("a.txt"), 0);

    EXPECT_EQ(copyfile("a.txt", "b.txt"), 5);
    EXPECT_EQ(slurp("b.txt"), "hello");
    // The two failures differ: -1 when the source cannot be read, -2 when the target cannot be
    // made.
    EXPECT_EQ(copyfile("none.txt", "c.txt"), -1);
    EXPECT_EQ(copyfile("a.txt", "nodir/c.txt"), -2);
    EXPECT_EQ(slurp("a.txt"), "hello");

    writestrfile("w.txt", "text");
    EXPECT_EQ(slurp("w.txt"), "text");
    char buf[8] = {};
    EXPECT_EQ(readfile("w.txt", buf, 2), 2);
    EXPECT_STREQ(buf, "te");
}

TEST(FilesDeath, UnopenableFiles)
{
    ScratchDir d;
    char buf[4];
    // The call ends the process, so the check runs it in a child and looks at its exit code and
    // error text.
    EXPECT_EXIT(readfile("none.txt", buf, 4), testing::ExitedWithCode(1), "error opening none.txt");
    EXPECT_EXIT(savefile("nodir/x", "x", 1), testing::ExitedWithCode(1), "savefile: error opening file");
}

TEST(Files, MakesDirectoryChains)
{
    ScratchDir d;
    // 1 means directories were made, 0 that the chain was already there, -1 that a plain file
    // blocks it.
    EXPECT_EQ(mkdirs("x/y/z"), 1);
    EXPECT_TRUE(fs::is_directory("x/y/z"));
    EXPECT_EQ(mkdirs("x/y/z"), 0);
    spit("plain", "");
    EXPECT_EQ(mkdirs("plain/sub"), -1);
}

TEST(Files, ShortTextDropsLineEnds)
{
    ScratchDir d;
    spit("loc", "/opt/sov3\r\n\n");
    char path[100];
    EXPECT_EQ(readshorttext("loc", path, sizeof path), 1);
    EXPECT_STREQ(path, "/opt/sov3");
    spit("long", std::string(1500, 'p'));
    EXPECT_EQ(readshorttext("long", path, sizeof path), 1);
    char big[2000];
    readshorttext("long", big, sizeof big);
    // The text stops at 999 characters even when the buffer has room for more.
    EXPECT_EQ(strlen(big), 999u);
    EXPECT_EQ(readshorttext("none", path, sizeof path), 0);
}

TEST(DirList, ListsEverythingButTheDirectoryItself)
{
    ScratchDir d;
    fs::create_directory("sub");
    spit("sub/one", "");
    spit("sub/two", "");
    int h = diropen("sub");
    ASSERT_GE(h, 10);
    ASSERT_LE(h, 19);
    EXPECT_EQ(dirready(h), 1);
    // A multiset ignores the order of the listing but still shows a name returned twice.
    std::multiset<std::string> names;
    while (const char *n = dirnext(h)) names.insert(n);
    EXPECT_EQ(names, (std::multiset<std::string>{"..", "one", "two"}));
    EXPECT_EQ(dirnext(h), nullptr);
    EXPECT_EQ(dirclose(h), 0);
    EXPECT_EQ(dirnext(h), nullptr);
    EXPECT_EQ(dirclose(5), -1);
    EXPECT_EQ(diropen("missing"), 0);
}

TEST(DirList, TenListingsAtOnce)
{
    ScratchDir d;
    int h[10];
    for (int &x : h) {
        x = diropen(".");
        EXPECT_NE(x, 0);
    }
    // All ten handles are in use, so the next open fails with 0, as for a missing directory.
    EXPECT_EQ(diropen("."), 0);
    dirclose(h[3]);
    EXPECT_EQ(diropen("."), h[3]);  // the closed slot is taken again
    for (int x : h) dirclose(x);
}
