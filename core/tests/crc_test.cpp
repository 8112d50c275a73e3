// Running-key strings and the file checksum.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/files/crc.h"
#include "core/files/rstring.h"
#include "core/tests/scratchdir.h"

// Checks the keyed string format and the two-byte file checksum against hand-worked bytes and
// through temporary and scratch files. The helper below returns the raw bytes put_rstring writes,
// and the string tests compare these or read them back with get_rstring. The checksum tests start
// on bytes in memory, then let addcrc extend a file and checkcrc judge it.
static std::string rstringbytes(const char *text)
{
    FILE *f = tmpfile();
    put_rstring(text, f);
    rewind(f);
    std::string bytes;
    for (int c; (c = fgetc(f)) != EOF;) bytes += char(c);
    fclose(f);
    return bytes;
}

TEST(RunningKeyStrings, KeyRunsOverTheText)
{
    EXPECT_EQ(rstringbytes(""), std::string(1, char(RSTRINGKEY)));
    std::string b = rstringbytes("ab");
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ((unsigned char)b[0], 'a' ^ RSTRINGKEY);
    EXPECT_EQ((unsigned char)b[1], 'b' ^ (unsigned char)(RSTRINGKEY + 'a'));
    // The closing zero is written under the key too, so this byte is the key itself after both
    // letters were added, cut to eight bits.
    EXPECT_EQ((unsigned char)b[2], (unsigned char)(RSTRINGKEY + 'a' + 'b'));
}

TEST(RunningKeyStrings, ReadBackWithinItsBuffer)
{
    struct Case {
        std::string text;
        int size;
        std::string want;
        std::string after;  // what the next string read from the file gives
    } cases[] = {
        {"secret", 50, "secret", "next"},
        {"", 50, "", "next"},
        {std::string(60, 'p'), 50, std::string(49, 'p'), ""},  // rest left unread
    };
    for (const Case &c : cases) {
        FILE *f = tmpfile();
        put_rstring(c.text.c_str(), f);
        put_rstring("next", f);
        rewind(f);
        char buf[64];
        get_rstring(buf, f, c.size);
        EXPECT_EQ(buf, c.want);
        if (!c.after.empty()) {
            get_rstring(buf, f, 50);
            EXPECT_EQ(buf, c.after);
        } else {
            // The call consumed 50 bytes but kept 49 letters, so the next byte is the 51st letter,
            // under a key grown by 50 letters.
            EXPECT_EQ(fgetc(f) ^ (unsigned char)(RSTRINGKEY + 'p' * 50), 'p');
        }
        fclose(f);
    }
}

TEST(Checksum, SumsThroughTheRandomTable)
{
    EXPECT_EQ(calccrc(reinterpret_cast<const unsigned char *>("abc"), 3, 0), 9257);
    // 9257 is 0x2429, stored low byte first; with the third argument 1 the last two bytes stay out
    // of the sum and come back through stored.
    const unsigned char withsum[] = {'a', 'b', 'c', 0x29, 0x24};
    int stored = 0;
    EXPECT_EQ(calccrc(withsum, 5, 1, &stored), 9257);
    EXPECT_EQ(stored, 0x2429);
}

TEST(Checksum, AddedThenCheckedAndBrokenByAnyChange)
{
    ScratchDir d;
    spit("turn.trn", "some turn data");
    int sum = addcrc("turn.trn");
    std::string bytes = slurp("turn.trn");
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ((unsigned char)bytes[14] | (unsigned char)bytes[15] << 8, sum);
    EXPECT_EQ(checkcrc("turn.trn"), 1);

    // One flipped bit in the data, then one in the stored sum: either must fail.
    for (size_t at : {size_t(0), bytes.size() - 1}) {
        std::string bad = bytes;
        bad[at] ^= 1;
        spit("bad.trn", bad);
        EXPECT_EQ(checkcrc("bad.trn"), 0) << at;
    }
    spit("one.trn", "x");
    EXPECT_EQ(checkcrc("one.trn"), 0);
    spit("empty.trn", "");
    EXPECT_EXIT(checkcrc("empty.trn"), testing::ExitedWithCode(1), "sovloadmalloc: load failed");
}
