// The tracked allocator: registry, guards and whole-file loads.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/mem.h"
#include "core/base/str.h"
#include "core/tests/scratchdir.h"

TEST(TrackedAlloc, BlockLayoutAndRegistry)
{
    // The block is laid out as size, four guard characters, data, four guard characters. For five
    // bytes the size is read at p - 8, the low guard fills p - 4 to p - 1, and the high guard
    // starts at p + 5 with no padding after the data.
    unsigned char *p = static_cast<unsigned char *>(mymalloc(5));
    EXPECT_EQ(p[-8], 5);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(p - 4), 4), "1111");
    EXPECT_EQ(std::string(reinterpret_cast<char *>(p + 5), 4), "1111");
    EXPECT_TRUE(ismyalloced(p));
    // The registry knows a block only by the exact address handed out, so an address inside the
    // block does not count.
    EXPECT_FALSE(ismyalloced(p + 1));
    EXPECT_FALSE(ismyalloced(nullptr));
    EXPECT_EQ(mymemcheck(p), 5);
    // The counter takes in the five requested bytes alone, not the size field or the guards, so
    // freeing must lower it by exactly 5.
    long live = mymemtab.livebytes;
    myfree(p);
    EXPECT_EQ(mymemtab.livebytes, live - 5);
    EXPECT_FALSE(ismyalloced(p));
}

TEST(TrackedAlloc, ZeroSizedBlockHasAdjacentGuards)
{
    unsigned char *p = static_cast<unsigned char *>(mymalloc(0));
    EXPECT_TRUE(ismyalloced(p));
    // With no data between them, the low guard at p - 4 and the high guard at p read as one run of
    // eight.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(p - 4), 8), "11111111");
    myfree(p);
}

TEST(TrackedAlloc, FreeingTheTopSlotShrinksPastEmptySlots)
{
    int base = mymemtab.highest;
    void *a = mymalloc(1), *b = mymalloc(1), *c = mymalloc(1);
    EXPECT_EQ(mymemtab.highest, base + 3);
    myfree(b);
    EXPECT_EQ(mymemtab.highest, base + 3);
    // Freeing c lowers the mark by two: b's slot below it is already empty, so the top falls to
    // a's slot at base + 1.
    myfree(c);
    EXPECT_EQ(mymemtab.highest, base + 1);
    void *d = mymalloc(1);  // takes the lowest free slot again
    EXPECT_EQ(mymemtab.highest, base + 2);
    myfree(a);
    myfree(d);
    EXPECT_EQ(mymemtab.highest, base);
}

TEST(TrackedAllocDeath, Misuse)
{
    // Each act runs in the child process of its death test, so the damage it does never reaches
    // the registry of this process.
    struct Case {
        const char *name;
        void (*act)();
        const char *message;
    } cases[] = {
        {"double free", [] { void *p = mymalloc(4); myfree(p); myfree(p); }, "free nonmyalloced"},
        {"null free", [] { myfree(nullptr); }, "myfree: adr==0"},
        {"one byte past the end", [] { char *p = (char *)mymalloc(4); p[4] = 0; myfree(p); },
         "myfree: corrupted mem block \\(high\\)"},
        {"one byte before the start", [] { char *p = (char *)mymalloc(4); p[-1] = 0; mymemcheckall(); },
         "myfree: corrupted mem block \\(low\\)"},
        {"checking a freed block", [] { char block[16] = {4, 0, 0, 0, '2', '1', '1', '1', 0, 0, 0, 0, '1', '1', '1', '1'};
                                        // The block is built by hand: size 4, a low guard reading
                                        // 2111, four data bytes and an intact high guard. Its data
                                        // starts at block + 8, and that low guard gives the
                                        // message about freed memory, not the one about
                                        // corruption.
                                        mymemcheck(block + 8); },
         "myfree: freeing already freed memory"},
        {"copy larger than the block", [] { char src[8] = {}; memcpychk(mymalloc(4), src, 8); },
         "strlcpy overflow"},
    };
    for (const Case &c : cases) EXPECT_EXIT(c.act(), testing::ExitedWithCode(1), c.message) << c.name;
}

TEST(TrackedAllocDeath, RegistryHoldsTenThousandBlocks)
{
    // The marker on stderr shows that every slot up to MAXMEMBLOCKS - 1 could be filled and that
    // only the next request failed. The full registry ends with the child process.
    EXPECT_EXIT(
        {
            while (mymemtab.highest < MAXMEMBLOCKS - 1) mymalloc(1);
            fprintf(stderr, "all held\n");
            mymalloc(1);
        },
        testing::ExitedWithCode(1), "all held\n(.|\n)*Out of memeory, too many mymallocs");
}

TEST(TrackedAlloc, LoadsWholeFiles)
{
    ScratchDir d;
    spit("five.bin", "abcde");
    char *p = static_cast<char *>(myloadmallocf("%s/%s", d.dir.c_str(), "five.bin"));
    EXPECT_EQ(myloadlen, 5);
    // The tracked size equals the file length, so no terminator is added and the text must be
    // built with an explicit length.
    EXPECT_EQ(mymemcheck(p), 5);
    EXPECT_EQ(std::string(p, 5), "abcde");
    myfree(p);
    p = static_cast<char *>(sovloadmalloc("%s", "five.bin"));
    EXPECT_EQ(std::string(p, 5), "abcde");
    myfree(p);
}

TEST(TrackedAllocDeath, LoadFailures)
{
    ScratchDir d;
    spit("empty.bin", "");
    // An empty file gets the same message as a missing one here, while sovloadmalloc tells the two
    // apart.
    EXPECT_EXIT(myloadmalloc("empty.bin"), testing::ExitedWithCode(1), "myloadmalloc: can't open empty.bin");
    EXPECT_EXIT(myloadmalloc("missing.bin"), testing::ExitedWithCode(1), "myloadmalloc: can't open missing.bin");
    EXPECT_EXIT(sovloadmalloc("missing.bin"), testing::ExitedWithCode(1), "error opening missing.bin");
    EXPECT_EXIT(sovloadmalloc("empty.bin"), testing::ExitedWithCode(1), "sovloadmalloc: load failed");
}
