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

static int announced(const bytes &s) { return s[0] << 24 | s[1] << 16 | s[2] << 8 | s[3]; }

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
        EXPECT_EQ(announced(s), int(c.data.size()));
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
