// LZHUF streams: the exact bytes peers rely on, round trips over a corpus,
// an independent decoder reading our streams, and damaged streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "core/tests/scratchdir.h"
#include "net/lzh/lzhuf.h"
#include "net/tests/corpus.h"
#include "net/tests/netpeer.h"

static bytes enc(const bytes &in)
{
    bytebuf b = {nullptr, 0, 0};
    int n = lzhenc(in.data(), int(in.size()), b);
    bytes out(b.data, b.data + b.len);
    EXPECT_EQ(n, b.len);
    bbfree(b);
    return out;
}

// Decodes into a buffer of exactly outmax bytes, so that a write past it
// shows under the address sanitizer.
static bytes dec(const bytes &stream, int outmax, bool strict, int *result = nullptr)
{
    bytes out(static_cast<size_t>(outmax));
    int n = lzhdec(stream.data(), int(stream.size()), out.data(), outmax, strict);
    if (result) *result = n;
    out.resize(n > 0 ? size_t(n) : 0);
    return out;
}

// The plain length at the head of a stream, missing bytes read as 0.
static long announced(const bytes &s)
{
    unsigned v = 0;
    for (size_t i = 0; i < 4; i++) v = v << 8 | (i < s.size() ? s[i] : 0u);
    return long(v);
}

TEST(Lzhuf, LiteralStreamsHaveTheirExactBytes)
{
    struct {
        bytes in, stream;
    } cases[] = {
        {{}, {0x00, 0x00, 0x00, 0x00}},
        {{'A'}, {0x00, 0x00, 0x00, 0x01, 0xE6, 0x80}},
        {{0x00}, {0x00, 0x00, 0x00, 0x01, 0xC6, 0x00}},
        {{0x08, 0x00}, {0x00, 0x00, 0x00, 0x02, 0xCA, 0x63, 0x00}},
    };
    for (auto &c : cases) {
        EXPECT_EQ(enc(c.in), c.stream) << c.in.size() << " bytes";
        EXPECT_EQ(dec(c.stream, int(c.in.size()), true), c.in);
    }
}

// A level-0 archive of one member whose method is the stream without its
// length; lha checks the member's CRC-16 against what it decodes.
static bytes lhaarchive(const bytes &plain, const bytes &stream)
{
    unsigned crc = 0;
    for (unsigned char c : plain) {
        crc ^= c;
        for (int k = 0; k < 8; k++) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    const std::string name = "member";
    bytes h;
    auto le = [&](unsigned v, int n) {
        for (int i = 0; i < n; i++) h.push_back((unsigned char)(v >> (8 * i)));
    };
    h.push_back(0);  // header size, set below
    h.push_back(0);  // header checksum, set below
    for (char c : std::string("-lh1-")) h.push_back((unsigned char)c);
    le(unsigned(stream.size() - 4), 4);
    le(unsigned(plain.size()), 4);
    le(0x00210000, 4);  // 1 Jan 1980
    h.push_back(0x20);
    h.push_back(0);  // level 0
    h.push_back((unsigned char)name.size());
    for (char c : name) h.push_back((unsigned char)c);
    le(crc, 2);
    h[0] = (unsigned char)(h.size() - 2);
    unsigned sum = 0;
    for (size_t i = 2; i < h.size(); i++) sum += h[i];
    h[1] = (unsigned char)sum;
    h.insert(h.end(), stream.begin() + 4, stream.end());
    h.push_back(0);  // end of archive
    return h;
}

static bytes lhaprint(const std::string &archive, int &status)
{
    std::string cmd = "lha pq '" + archive + "' 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    bytes out;
    if (!p) {
        status = -1;
        return out;
    }
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.insert(out.end(), buf, buf + n);
    status = pclose(p);
    return out;
}

TEST(Lzhuf, CorpusRoundTripsAndAnIndependentDecoderReadsIt)
{
    ASSERT_EQ(system("command -v lha >/dev/null"), 0) << "lha (Debian's lhasa) is needed: tools/install-deps";
    ScratchDir d;
    for (auto &c : corpus()) {
        SCOPED_TRACE(c.name + ", " + std::to_string(c.data.size()) + " bytes");
        long rebuilds = lzhrebuilds;
        bytes s = enc(c.data);
        ASSERT_GE(s.size(), 4u);
        EXPECT_EQ(announced(s), long(c.data.size()));
        int r;
        EXPECT_EQ(dec(s, int(c.data.size()), true, &r), c.data);
        EXPECT_EQ(r, int(c.data.size()));
        if (c.data.size() == 70000) {
            EXPECT_GE(lzhrebuilds - rebuilds, 6) << "three rebuilds each way";
        }
        if (c.data.size() == 5001) {
            EXPECT_LT(s.size(), 200u);
        }

        bytes a = lhaarchive(c.data, s);
        spit(d.path("a.lzh"), std::string(a.begin(), a.end()));
        int status;
        bytes back = lhaprint(d.path("a.lzh"), status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(back == c.data) << "lha gave " << back.size() << " bytes";
    }
}

TEST(Lzhuf, DecodingStopsAtThePlainLength)
{
    // 100 equal bytes code as a literal and matches; announcing 50 makes
    // the last match run past the end, and only what fits is written.
    bytes s = enc(bytes(100, 'a'));
    bytes shorter = be32(50) + bytes(s.begin() + 4, s.end());
    int r;
    EXPECT_EQ(dec(shorter, 50, true, &r), bytes(50, 'a'));
    EXPECT_EQ(r, 50);
    // An output smaller than the plain length is filled and no more.
    EXPECT_EQ(dec(s, 30, true, &r), bytes(30, 'a'));
    EXPECT_EQ(dec(s, 0, true, &r), bytes());
    EXPECT_EQ(r, 0);
}

TEST(Lzhuf, AStreamShortOfBitsIsDamagedOnlyWhenStrict)
{
    bytes in = corpus()[2].data;
    bytes s = enc(in);
    struct {
        const char *what;
        bytes stream;
    } cases[] = {
        {"last byte cut", bytes(s.begin(), s.end() - 1)},
        {"half cut", bytes(s.begin(), s.begin() + long(s.size() / 2))},
        {"head only", bytes(s.begin(), s.begin() + 4)},
        {"part of the head", bytes(s.begin(), s.begin() + 3)},
        {"a few bytes announcing many", be32(100000) + bytes{0x55, 0xaa}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        int plain = int(announced(c.stream));
        int r;
        dec(c.stream, plain, true, &r);
        EXPECT_EQ(r, -1);
        dec(c.stream, plain, false, &r);
        EXPECT_EQ(r, plain) << "zero bits decode to something";
    }
    int r;
    EXPECT_EQ(dec(s, int(in.size()), true, &r), in) << "the whole stream is no overrun";
}

// Damaged streams: whatever they hold, decoding writes inside its output
// and ends. Under the address sanitizer a stray write shows at once.
TEST(Lzhuf, DamagedStreamsStayInsideTheirOutput)
{
    std::mt19937 gen(20240611);
    std::vector<bytes> seeds;
    for (auto &c : corpus())
        if (c.data.size() < 100000) seeds.push_back(enc(c.data));
    for (int round = 0; round < 3000; round++) {
        bytes s;
        if (round % 3 == 0) {
            s = randombytes(int(gen() % 300), unsigned(gen()));
        } else {
            s = seeds[gen() % seeds.size()];
            int flips = 1 + int(gen() % 8);
            for (int k = 0; k < flips && !s.empty(); k++) s[gen() % s.size()] ^= uint8_t(1 + gen() % 255);
            if (round % 3 == 2 && s.size() > 1) s.resize(gen() % s.size());
        }
        int outmax = int(gen() % 70000);
        for (bool strict : {true, false}) {
            int r;
            dec(s, outmax, strict, &r);
            ASSERT_GE(r, -1);
            ASSERT_LE(r, outmax);
            if (!strict) {
                ASSERT_EQ(r, int(std::min(long(outmax), announced(s))));
            }
        }
    }
}
