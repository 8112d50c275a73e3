/*
 * Checks the binary file primitives byte by byte: integers in both byte orders, the six-byte fixed
 * format, blocks of elements and masked strings. Most tests write to a temporary file, compare its
 * bytes as hex text, then rewind and read the values back. Numbers cut off by the end of the file
 * must read as if padded with zero bytes, while a string cut off there ends the program. Fatal
 * cases run in the child process of EXPECT_EXIT and are recognised by exit code 1 and their
 * message.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/base/binio.h"

using bytes = std::vector<unsigned char>;

// A scratch file: written through the primitives, then inspected or read back.
struct Scratch {
    FILE *f = tmpfile();
    ~Scratch() { if (f) fclose(f); }
    // Takes the length from the current position, so it must be called right after writing, before
    // any rewind. It leaves the file at its start, ready for reading back; some tests call it for
    // that alone. A short read gives an empty vector, which then fails the comparison.
    bytes contents()
    {
        fflush(f);
        long end = ftell(f);
        rewind(f);
        bytes b(size_t(end > 0 ? end : 0));
        if (!b.empty() && fread(b.data(), 1, b.size(), f) != b.size()) b.clear();
        rewind(f);
        return b;
    }
    void fill(const bytes &b)
    {
        fwrite(b.data(), 1, b.size(), f);
        // C requires a reposition or flush between writing and reading on one stream.
        rewind(f);
    }
};

static std::string hex(const bytes &b)
{
    std::string s;
    // Two digits, a space and the terminating zero fill the four bytes.
    char t[4];
    for (unsigned char c : b) {
        snprintf(t, sizeof t, "%02X ", c);
        s += t;
    }
    return s;
}

// Each writer returns the number of bytes written. Values too wide for the format lose their high
// bits: 0x12345 as a short keeps 0x2345, stored as 45 23.
TEST(Binio, IntegerLayouts)
{
    struct { const char *what; std::function<int(FILE *)> put; bytes want; } cases[] = {
        {"int -2", [](FILE *f) { return writeint(-2, f); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"int 1", [](FILE *f) { return writeint(1, f); }, {0x01, 0, 0, 0}},
        {"int 0x12345678", [](FILE *f) { return writeint(0x12345678, f); }, {0x78, 0x56, 0x34, 0x12}},
        {"int min", [](FILE *f) { return writeint(INT_MIN, f); }, {0, 0, 0, 0x80}},
        {"int_be 1", [](FILE *f) { return writeint_be(1, f); }, {0, 0, 0, 0x01}},
        {"int_be -2", [](FILE *f) { return writeint_be(-2, f); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"short 0x1234", [](FILE *f) { return writeshort(0x1234, f); }, {0x34, 0x12}},
        {"short -1", [](FILE *f) { return writeshort(-1, f); }, {0xFF, 0xFF}},
        {"short keeps low bits", [](FILE *f) { return writeshort(0x12345, f); }, {0x45, 0x23}},
        {"short_be 0x1234", [](FILE *f) { return writeshort_be(0x1234, f); }, {0x12, 0x34}},
        {"byte -1", [](FILE *f) { return writebyte(-1, f); }, {0xFF}},
        {"byte keeps low bits", [](FILE *f) { return writebyte(0x17F, f); }, {0x7F}},
    };
    for (auto &c : cases) {
        Scratch s;
        EXPECT_EQ(c.put(s.f), int(c.want.size())) << c.what;
        EXPECT_EQ(hex(s.contents()), hex(c.want)) << c.what;
    }
}

TEST(Binio, ReadsBack)
{
    Scratch s;
    // The eleven bytes are consumed as 4 + 2 + 2 + 1 + 1 + 1. FF FF must come back as 65535 from
    // the unsigned short reader, but FF as -1 from the signed byte reader.
    s.fill({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0xFF, 0x7F, 0x80});
    EXPECT_EQ(readint(s.f), -2);
    EXPECT_EQ(readushort(s.f), 65535);
    EXPECT_EQ(readushort(s.f), 0x1234);
    EXPECT_EQ(readsbyte(s.f), -1);
    EXPECT_EQ(readsbyte(s.f), 127);
    EXPECT_EQ(readsbyte(s.f), -128);
}

TEST(Binio, FixedLayoutsAndReadBack)
{
    // The first two bytes hold the fraction in 1/65536, the next four the integer part cut towards
    // zero. For -1.25 the parts are -1 and -0.25; the fraction is stored as -16384, whose 16 bits
    // are C000. Read as unsigned that is 0.75, and -1 + 0.75 gives -0.25.
    struct { float value; bytes want; float back; } cases[] = {
        {1.5f, {0x00, 0x80, 0x01, 0, 0, 0}, 1.5f},
        {0.0f, {0, 0, 0, 0, 0, 0}, 0.0f},
        {3.75f, {0x00, 0xC0, 0x03, 0, 0, 0}, 3.75f},
        {0.25f, {0x00, 0x40, 0, 0, 0, 0}, 0.25f},
        {-2.0f, {0, 0, 0xFE, 0xFF, 0xFF, 0xFF}, -2.0f},
        // A negative value with a fraction comes back as its integer part
        // plus the positive fraction.
        {-1.25f, {0x00, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF}, -0.25f},
        {-0.5f, {0x00, 0x80, 0, 0, 0, 0}, 0.5f},
        {-3.75f, {0x00, 0x40, 0xFD, 0xFF, 0xFF, 0xFF}, -2.75f},
        {1000.0f / 65536.0f, {0xE8, 0x03, 0, 0, 0, 0}, 1000.0f / 65536.0f},
    };
    for (auto &c : cases) {
        Scratch s;
        EXPECT_EQ(writefixed(c.value, s.f), 6) << c.value;
        EXPECT_EQ(hex(s.contents()), hex(c.want)) << c.value;
        EXPECT_EQ(readfixed(s.f), c.back) << c.value;
    }
}

TEST(Binio, MissingBytesAtEndReadAsZero)
{
    // Bytes that are present keep their place and the absent high ones count as 0, so FF FF FF
    // reads as 0x00FFFFFF and not as a negative number.
    struct { bytes file; std::function<int(FILE *)> get; int want; const char *what; } cases[] = {
        {{}, readint, 0, "int from empty file"},
        {{0x01, 0x02}, readint, 0x0201, "int from two bytes"},
        {{0xFF, 0xFF, 0xFF}, readint, 0x00FFFFFF, "int from three bytes"},
        {{}, readushort, 0, "short from empty file"},
        {{0xAB}, readushort, 0xAB, "short from one byte"},
        {{}, readsbyte, 0, "byte from empty file"},
    };
    for (auto &c : cases) {
        Scratch s;
        s.fill(c.file);
        EXPECT_EQ(c.get(s.f), c.want) << c.what;
        // The first read has used up the short file, so the second starts at its end.
        EXPECT_EQ(c.get(s.f), 0) << c.what << ", read again";
    }

    Scratch s;
    EXPECT_EQ(readfixed(s.f), 0.0f);

    Scratch m;
    m.fill({0x01, 0x00, 0x02});
    // Filled with -7 to show that getmany overwrites elements it found no bytes for. Its result,
    // 3, counts the bytes really read, not the elements filled.
    int32_t v[3] = {-7, -7, -7};
    EXPECT_EQ(getmany(v, 4, 3, m.f), 3);
    EXPECT_EQ(v[0], 0x020001);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 0);
}

TEST(Binio, WritersReportFailure)
{
    // A stream opened for reading refuses writes, which makes each writer fail without a full
    // disk.
    FILE *f = fopen("/dev/null", "r");
    ASSERT_NE(f, nullptr);
    int16_t a[2] = {1, 2};
    EXPECT_EQ(writeint(1, f), 0);
    EXPECT_EQ(writeint_be(1, f), 0);
    EXPECT_EQ(writeshort(1, f), 0);
    EXPECT_EQ(writeshort_be(1, f), 0);
    EXPECT_EQ(writebyte(1, f), 0);
    EXPECT_EQ(writefixed(1.0f, f), 0);
    EXPECT_EQ(putmany(a, 2, 2, f), 0);
    fclose(f);
}

TEST(Binio, ManyElementsRoundTrip)
{
    Scratch s;
    int8_t b[3] = {-1, 0, 5};
    int16_t h[3] = {-1, 0x1234, -32768};
    int32_t w[2] = {-2, 0x01020304};
    EXPECT_EQ(putmany(b, 1, 3, s.f), 3);
    EXPECT_EQ(putmany(h, 2, 3, s.f), 6);
    EXPECT_EQ(putmany(w, 4, 2, s.f), 8);
    // Elements of 2 and 4 bytes are stored low byte first, so -32768 becomes 00 80. contents()
    // also rewinds for the reads below.
    EXPECT_EQ(hex(s.contents()), hex({0xFF, 0x00, 0x05, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x80,
                                      0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01}));
    int8_t b2[3];
    int16_t h2[3];
    int32_t w2[2];
    EXPECT_EQ(getmany(b2, 1, 3, s.f), 3);
    EXPECT_EQ(getmany(h2, 2, 3, s.f), 6);
    EXPECT_EQ(getmany(w2, 4, 2, s.f), 8);
    EXPECT_EQ(memcmp(b, b2, sizeof b), 0);
    EXPECT_EQ(memcmp(h, h2, sizeof h), 0);
    EXPECT_EQ(memcmp(w, w2, sizeof w), 0);

    // Larger than one internal chunk.
    Scratch big;
    std::vector<int32_t> many(3001);
    // Distinct values, so a chunk that was lost, repeated or out of place would show in the
    // comparison.
    for (int i = 0; i < 3001; i++) many[size_t(i)] = i * 7919 - 1000000;
    EXPECT_EQ(putmany(many.data(), 4, 3001, big.f), 3001 * 4);
    bytes raw = big.contents();
    ASSERT_EQ(raw.size(), size_t(3001 * 4));
    // The last element starts at byte 12000; checking it directly catches a misplaced tail even if
    // reader and writer made the same mistake.
    EXPECT_EQ(int32_t(peek_u32_le(&raw[3000 * 4])), 3000 * 7919 - 1000000);
    std::vector<int32_t> back(3001);
    EXPECT_EQ(getmany(back.data(), 4, 3001, big.f), 3001 * 4);
    EXPECT_EQ(back, many);
}

// With a count of 0 or less the functions return 0 before judging the element size, so 3 and 7
// pass here although they are fatal with a real element.
TEST(Binio, ManyWithNoElementsIgnoresSize)
{
    Scratch s;
    int x = 0;
    EXPECT_EQ(putmany(&x, 3, 0, s.f), 0);
    EXPECT_EQ(putmany(&x, 3, -1, s.f), 0);
    EXPECT_EQ(getmany(&x, 3, 0, s.f), 0);
    EXPECT_EQ(getmany(&x, 7, -5, s.f), 0);
    EXPECT_TRUE(s.contents().empty());
}

TEST(BinioDeath, ManyBadSize)
{
    int x[2] = {0, 0};
    EXPECT_EXIT({ Scratch s; putmany(x, 3, 1, s.f); }, testing::ExitedWithCode(1), "putmany: bad size");
    EXPECT_EXIT({ Scratch s; getmany(x, 8, 1, s.f); }, testing::ExitedWithCode(1), "getmany: bad size");
}

// Each character is XORed with STRMASK, the terminating zero too, which therefore appears in the
// file as STRMASK itself. The returned length includes the terminator.
TEST(Binio, MaskedStringLayout)
{
    Scratch s;
    EXPECT_EQ(put_string("", s.f), 1);
    EXPECT_EQ(hex(s.contents()), hex({STRMASK}));
    // The filler shows that an empty string still writes its terminator.
    char buf[8] = "xxxxxxx";
    get_string(buf, sizeof buf, s.f);
    EXPECT_STREQ(buf, "");

    Scratch t;
    EXPECT_EQ(put_string("Ab", t.f), 3);
    EXPECT_EQ(hex(t.contents()), hex({uint8_t('A' ^ STRMASK), uint8_t('b' ^ STRMASK), STRMASK}));
}

TEST(Binio, StringsBoundedByCapacity)
{
    Scratch s;
    put_string("Eleven char", s.f);  // 11 characters
    put_string("next", s.f);
    put_string("\xe5\xff high bytes", s.f);
    // Called only to rewind to the first string.
    s.contents();

    // Exactly enough room: nothing past the capacity is touched.
    char buf[16];
    memset(buf, '#', sizeof buf);
    get_string(buf, 12, s.f);
    EXPECT_STREQ(buf, "Eleven char");
    for (int i = 12; i < 16; i++) EXPECT_EQ(buf[i], '#') << "byte " << i;

    get_string(buf, 5, s.f);
    EXPECT_STREQ(buf, "next");
    get_string(buf, sizeof buf, s.f);
    EXPECT_STREQ(buf, "\xe5\xff high bytes");
}

TEST(BinioDeath, StringsThatDoNotFit)
{
    // Eleven characters need a buffer of 12, so 11 is one short. In the next case no terminator
    // comes before the file ends, which is reported with the same message.
    EXPECT_EXIT(
        {
            Scratch s;
            put_string("Eleven char", s.f);
            rewind(s.f);
            char buf[11];
            get_string(buf, sizeof buf, s.f);
        },
        testing::ExitedWithCode(1), "get_string: string too long");
    // A string cut off by the end of the file.
    EXPECT_EXIT(
        {
            Scratch s;
            s.fill({uint8_t('a' ^ STRMASK), uint8_t('b' ^ STRMASK)});
            char buf[100];
            get_string(buf, sizeof buf, s.f);
        },
        testing::ExitedWithCode(1), "get_string: string too long");
    // Even an empty string needs one byte for its terminator, so a capacity of 0 is refused.
    EXPECT_EXIT(
        {
            Scratch s;
            put_string("", s.f);
            rewind(s.f);
            char buf[1];
            get_string(buf, 0, s.f);
        },
        testing::ExitedWithCode(1), "get_string: string too long");
}

TEST(Binio, LongStringLimits)
{
    // 9999 characters is the longest string that can be read back; with the terminator it takes
    // 10000 bytes.
    std::string longest(9999, 'q');
    Scratch s;
    EXPECT_EQ(put_string(longest.c_str(), s.f), 10000);
    rewind(s.f);
    std::vector<char> buf(20000, '#');
    get_string(buf.data(), int(buf.size()), s.f);
    EXPECT_EQ(std::string(buf.data()), longest);

    // The writer accepts one character more than that, and the file then holds 10000 masked
    // characters and the terminator.
    std::string written(10000, 'r');
    Scratch t;
    EXPECT_EQ(put_string(written.c_str(), t.f), 10001);
    bytes raw = t.contents();
    ASSERT_EQ(raw.size(), size_t(10001));
    EXPECT_EQ(raw[9999], uint8_t('r' ^ STRMASK));
    EXPECT_EQ(raw[10000], STRMASK);
}

TEST(BinioDeath, LongStringLimits)
{
    // Written, but one character more than a reader gives back, however large
    // the buffer.
    EXPECT_EXIT(
        {
            std::string written(10000, 'r');
            Scratch s;
            put_string(written.c_str(), s.f);
            rewind(s.f);
            std::vector<char> buf(20000);
            get_string(buf.data(), int(buf.size()), s.f);
        },
        testing::ExitedWithCode(1), "get_string: string too long");
    // 10001 characters is the first length the writer itself refuses.
    EXPECT_EXIT(
        {
            std::string toolong(10001, 'z');
            Scratch s;
            put_string(toolong.c_str(), s.f);
        },
        testing::ExitedWithCode(1), "put_string: string too long");
}

TEST(BinioDeath, StringWriteFailureIsFatal)
{
    // Writes to /dev/full fail for lack of space. Buffering is turned off so that the failure
    // reaches put_string at once instead of waiting for a flush.
    EXPECT_EXIT(
        {
            FILE *f = fopen("/dev/full", "w");
            setvbuf(f, nullptr, _IONBF, 0);
            put_string("name", f);
        },
        testing::ExitedWithCode(1), "Can't write to file! Disc full\\?\\?\\?");
}

TEST(Binio, ByteOrderHelpers)
{
    const unsigned char b[4] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(peek_u16_le(b), 0x3412);
    EXPECT_EQ(peek_u16_be(b), 0x1234);
    EXPECT_EQ(peek_u32_le(b), 0x78563412u);
    EXPECT_EQ(peek_u32_be(b), 0x12345678u);
    EXPECT_EQ(swap16(0x1234), 0x3412);
    EXPECT_EQ(swap32(0x12345678u), 0x78563412u);

    struct { std::function<void(unsigned char *)> poke; bytes want; } cases[] = {
        {[](unsigned char *p) { poke_u16_le(p, 0xBEEF); }, {0xEF, 0xBE, 0, 0}},
        {[](unsigned char *p) { poke_u16_be(p, 0xBEEF); }, {0xBE, 0xEF, 0, 0}},
        {[](unsigned char *p) { poke_u32_le(p, 0xDEADBEEFu); }, {0xEF, 0xBE, 0xAD, 0xDE}},
        {[](unsigned char *p) { poke_u32_be(p, 0xDEADBEEFu); }, {0xDE, 0xAD, 0xBE, 0xEF}},
    };
    for (auto &c : cases) {
        // Four zeroed bytes even for the 16-bit writers, so a write past the second byte would
        // show.
        bytes got(4, 0);
        c.poke(got.data());
        EXPECT_EQ(hex(got), hex(c.want));
    }
}
