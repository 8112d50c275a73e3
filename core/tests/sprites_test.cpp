#include <gtest/gtest.h>

#include <string>

#include "core/base/mem.h"
#include "core/mods/sprites.h"

TEST(ReplacementSprites, KeptPerSpriteAndForgottenTogether)
{
    clearrs();
    long live = mymemtab.livebytes;
    EXPECT_EQ(RS(11, 78, 1, "mods/a.tga"), 0);
    EXPECT_EQ(RS(11, 79, 1, "mods/b.tga"), 1);
    EXPECT_STREQ(replacementsprite(11, 78), "mods/a.tga");
    // The same sprite again replaces its image in the same entry.
    EXPECT_EQ(RS(11, 78, 1, "mods/c.tga"), 0);
    EXPECT_STREQ(replacementsprite(11, 78), "mods/c.tga");
    // Army numbers name the same sprite as the archive that holds them.
    EXPECT_EQ(RS(11, 310, 0, "mods/d.tga"), 2);
    EXPECT_STREQ(replacementsprite(12, 2), "mods/d.tga");
    EXPECT_EQ(RS(12, 2, 0, "mods/e.tga"), 2);
    EXPECT_STREQ(replacementsprite(11, 310), "mods/e.tga");
    // Removing one leaves its entry unused; a new one takes the next.
    EXPECT_EQ(RS(11, 79, 0, nullptr), 1);
    EXPECT_EQ(replacementsprite(11, 79), nullptr);
    EXPECT_EQ(RS(8, 1, 0, "mods/flag.tga"), 3);

    clearrs();
    EXPECT_EQ(replacementsprite(11, 78), nullptr);
    EXPECT_EQ(replacementsprite(8, 1), nullptr);
    EXPECT_EQ(mymemtab.livebytes, live);
    EXPECT_EQ(RS(11, 78, 1, "mods/a.tga"), 0);
    clearrs();
}

TEST(ReplacementSprites, NumbersOutsideTheArchivesAreRefused)
{
    clearrs();
    static const struct {
        int file, sprite;
    } bad[] = {{-1, 0}, {26, 0}, {3, -1}, {3, 500}, {11, -2}, {11, 3200 + 500}};
    for (auto &b : bad) EXPECT_EQ(RS(b.file, b.sprite, 0, "x.tga"), -1) << b.file << " " << b.sprite;
    EXPECT_EQ(RS(11, 3200 + 499, 0, "x.tga"), 0);
    EXPECT_EQ(RS(25, 499, 0, "x.tga"), 1);

    // At most a thousand entries, counting the removed ones.
    clearrs();
    for (int i = 0; i < 1000; i++) ASSERT_EQ(RS(i / 400, i % 400, 0, "x.tga"), i);
    EXPECT_EQ(RS(5, 450, 0, "x.tga"), -1);
    EXPECT_EQ(RS(0, 7, 0, "y.tga"), 7);  // a kept sprite may still change
    clearrs();
}
