// Packets on the wire: what the builders and senders put there, how both
// ends reassemble what arrives, and what the server refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "core/base/clock.h"
#include "core/base/mem.h"
#include "net/lzh/lzhuf.h"
#include "net/packet/packet.h"
#include "net/sock/socket.h"
#include "net/tests/corpus.h"
#include "net/tests/netpeer.h"

// The packet being built, its length field aside (set when it is sent).
static bytes built()
{
    // The copy holds the six-byte head as well as the body, so expected values start with 'f', the
    // kind and four zeros.
    bytes b(tcp_packetbytes(), tcp_packetbytes() + tcp_packetlen());
    b[2] = b[3] = b[4] = b[5] = 0;
    return b;
}

TEST_F(ClientNet, BuildersPutLittleEndianFields)
{
    struct {
        const char *what;
        void (*build)();
        bytes body;
    } cases[] = {
        {"byte", [] { tcp_pb(3); }, {3}},
        {"byte keeps the low 8 bits", [] { tcp_pb(0x1ff); }, {0xff}},
        {"int", [] { tcp_pi(0x01020304); }, {4, 3, 2, 1}},
        {"negative int", [] { tcp_pi(-2); }, {0xfe, 0xff, 0xff, 0xff}},
        {"short", [] { tcp_ps(-2); }, {0xfe, 0xff}},
        {"string with its terminator", [] { tcp_pstr("ab"); }, {'a', 'b', 0}},
        {"empty string", [] { tcp_pstr(""); }, {0}},
        {"bytes", [] { tcp_pbytes("xyz", 3); }, {'x', 'y', 'z'}},
    };
    // A new packet for each case drops the fields of the one before; otherwise the second case
    // would see 3, 0xff instead of 0xff alone.
    for (auto &c : cases) {
        tcp_newpacket();
        c.build();
        EXPECT_EQ(built(), bytes({'f', 'H', 0, 0, 0, 0}) + c.body) << c.what;
    }
}

TEST_F(ClientNet, SentPacketsHaveTheirExactBytes)
{
    tcp_newpacket();
    tcp_pb(3);
    ASSERT_EQ(sendpacket(-1), 1);
    EXPECT_EQ(server.take(7), bytes({0x66, 0x48, 0x01, 0x00, 0x00, 0x00, 0x03}));

    tcp_newpacket();
    tcp_pb(8);
    tcp_pb(0);
    ASSERT_EQ(t_s_lzh(-1), 1);
    // The length 0x0B is 11: four bytes of little-endian plain length (2), then seven of stream,
    // which are the big-endian length 2 and the code CA 63 00. The kind has changed from 'H' to
    // 'I' (0x49).
    EXPECT_EQ(server.take(17), bytes({0x66, 0x49, 0x0B, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0x00, 0x02, 0xCA, 0x63, 0x00}));
    // A short wait for one more byte shows that nothing trails the packet.
    EXPECT_EQ(server.take(1, 50), bytes());
}

TEST_F(ClientNet, AFileGoesWholeAndAMissingOneIsSaid)
{
    bytes content = randombytes(3000, 4);
    spit(dir.path("f.trn"), std::string(content.begin(), content.end()));
    tcp_newpacket();
    EXPECT_EQ(tcp_pfile(dir.path("f.trn").c_str()), 3000);
    // The missing file gives -1 and must add nothing: the packet compared below holds the first
    // file's bytes only.
    EXPECT_EQ(tcp_pfile(dir.path("none.trn").c_str()), -1);
    EXPECT_EQ(built(), bytes({'f', 'H', 0, 0, 0, 0}) + content);
}

TEST_F(ClientNet, BuildingPastTheBufferEnds)
{
    struct {
        void (*build)();
        int left;  // bytes of room before it
        const char *fatal;
    } cases[] = {
        {[] { tcp_pb(1); }, 0, "tcp_pb: too large packet"},
        {[] { tcp_pbytes("ab", 2); }, 1, "tcp_pb: too large packet"},
        {[] { tcp_pi(1); }, 3, "tcp_pi: too large packet"},
        {[] { tcp_ps(1); }, 1, "tcp_ps: too large packet"},
        {[] { tcp_pstr("a"); }, 1, "tcp_pb: too large packet"},
    };
    for (auto &c : cases) {
        tcp_newpacket();
        // The six head bytes, this fill and the single byte after it add up to maxpacket - left.
        // Each case leaves one byte less than its builder needs, such as 3 for the four of tcp_pi.
        bytes fill(static_cast<size_t>(maxpacket - 6 - c.left - 1));
        tcp_pbytes(fill.data(), int(fill.size()));
        tcp_pb(0);  // a last byte that fits
        EXPECT_EQ(tcp_packetlen(), maxpacket - c.left);
        // The builder runs in a child process, so its exit leaves this process free to go on with
        // the next case.
        EXPECT_EXIT(c.build(), testing::ExitedWithCode(1), c.fatal);
    }
}

TEST_F(ClientNet, AGrownBufferKeepsWhatWasBuilt)
{
    tcp_newpacket();
    tcp_pstr("kept");
    tcp_growbuf(maxpacket + 100);
    EXPECT_EQ(maxpacket, MAXRECEIVE + 100);
    bytes fill(static_cast<size_t>(MAXRECEIVE));
    tcp_pbytes(fill.data(), int(fill.size()));
    // Six bytes of head, five of "kept" with its terminator and MAXRECEIVE of fill come to 11 more
    // than the buffer held before it grew, and fit in the 100 added.
    EXPECT_EQ(tcp_packetlen(), 6 + 5 + MAXRECEIVE);
    EXPECT_EQ(memcmp(tcp_packetbytes() + 6, "kept", 5), 0);
}

// Every byte of a packet alone, polled until the next one comes: nothing
// is complete before the last byte.
template <class Net>
static void bytebybyte(Net &net, rawpeer &peer, const bytes &wire, int done)
{
    // Stops one short of the end, since the last byte is sent apart and must complete the packet.
    // Writing i + 1 < size also keeps an empty wire from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < wire.size(); i++) {
        peer.put({wire[i]});
        // Several polls with a pause give the byte time to cross the loopback, and show that
        // polling again with nothing new does not complete the packet early.
        for (int k = 0; k < 3; k++) {
            sleepms(1);
            ASSERT_EQ(tcp_anypacket(), -2) << "after byte " << i;
        }
    }
    peer.put({wire.back()});
    ASSERT_EQ(net.poll(), done);
}

TEST_F(ServerNet, PacketsArrivingByteByByteComplete)
{
    bytes body = text("hello, server");
    for (bytes wire : {packet('H', body), lzhpacket(body)}) {
        rawpeer p;
        int slot = join(p);
        // The server reports a whole packet by its slot; the client's test passes -1 here, as its
        // one connection has no slot.
        bytebybyte(*this, p, wire, slot);
        EXPECT_EQ(getleft(), int(body.size()));
        char got[64];
        // The body carries no terminator, so getstring has to stop at the end of the packet and
        // end the string itself.
        getstring(got, sizeof got);
        EXPECT_STREQ(got, "hello, server");
    }
}

TEST_F(ClientNet, PacketsArrivingByteByByteComplete)
{
    bytes body = text("hello, client");
    for (bytes wire : {packet('H', body), lzhpacket(body)}) {
        bytebybyte(*this, server, wire, -1);
        EXPECT_EQ(getleft(), int(body.size()));
        bytes got(body.size());
        getbytes(got.data(), int(got.size()));
        EXPECT_EQ(got, body);
    }
}

// Keep-alives before, between and after packets are skipped at both ends.
static bytes withkeepalives()
{
    // A keep-alive is a bare 'e' without kind or length, so it is recognised only where a packet
    // could start.
    return text("ee") + packet('H', {1, 2}) + text("e") + lzhpacket({3, 4, 5}) + text("eee") + packet('H', {6});
}

TEST_F(ServerNet, KeepAlivesAreSkipped)
{
    rawpeer p;
    int slot = join(p);
    p.put(withkeepalives());
    // Everything was sent in one go, so several packets may already be waiting; each poll must
    // still give just one, in the order sent.
    for (bytes want : {bytes{1, 2}, bytes{3, 4, 5}, bytes{6}}) {
        ASSERT_EQ(poll(), slot);
        bytes got(want.size());
        getbytes(got.data(), int(got.size()));
        EXPECT_EQ(got, want);
        EXPECT_EQ(getleft(), 0);
    }
    // With the last packet read there is nothing more to report, and -2 here must not mean a
    // closed connection, hence the check of newfd.
    EXPECT_EQ(poll(50), -2);
    EXPECT_GE(newfd[slot], 0);
}

TEST_F(ClientNet, KeepAlivesAreSkipped)
{
    server.put(withkeepalives());
    for (bytes want : {bytes{1, 2}, bytes{3, 4, 5}, bytes{6}}) {
        ASSERT_EQ(poll(), -1);
        bytes got(want.size());
        getbytes(got.data(), int(got.size()));
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(poll(50), -2);
}

TEST_F(ServerNet, AnEmptyPacketLeavesTheReadersNothing)
{
    rawpeer p;
    int slot = join(p);
    p.put(packet('H', {}));
    ASSERT_EQ(poll(), slot);
    EXPECT_EQ(getleft(), 0);
    EXPECT_EQ(getbyte(), 0);
    EXPECT_EQ(getint(), 0);
    EXPECT_EQ(getshort(), 0);
    // Filled beforehand, as are the bytes below, so that the test sees the readers write the empty
    // string and the zeros themselves.
    char s[8] = "xxxxxxx";
    getstring(s, sizeof s);
    EXPECT_STREQ(s, "");
    unsigned char b[3] = {9, 9, 9};
    getbytes(b, 3);
    EXPECT_EQ(bytes(b, b + 3), bytes({0, 0, 0}));
    std::string log = logtext();
    for (const char *w : {"*** Warning: getbyte past end\n", "*** Warning: getint past end\n",
                          "*** Warning: getshort past end\n", "*** Warning: getbytes past end\n"})
        EXPECT_NE(log.find(w), std::string::npos) << w;
}

TEST_F(ServerNet, ReadersTakeFieldsInOrderAndStopAtTheEnd)
{
    rawpeer p;
    int slot = join(p);
    bytes longtext(150, 'q');
    for (int i = 0; i < 150; i++) longtext[size_t(i)] = uint8_t('a' + i % 26);
    // The body is 161 bytes: 1 for the byte, 4 for the int, 2 for the short, 150 of text, its
    // terminator and 3 more.
    p.put(packet('H', bytes{7} + le32(uint32_t(-5)) + bytes{0xfe, 0xff} + longtext + bytes{0} + bytes{1, 2, 3}));
    ASSERT_EQ(poll(), slot);
    EXPECT_EQ(getbyte(), 7);
    EXPECT_EQ(getint(), -5);
    EXPECT_EQ(getshort(), -2);
    char s[100];
    // A string longer than the buffer uses up 100 bytes of the packet but keeps 99, the last place
    // going to the terminator. Character 99 is therefore dropped and the next getbyte gives
    // character 100, leaving 49 of text, the terminator and 3 bytes.
    getstring(s, 100);
    EXPECT_EQ(strlen(s), 99u);
    EXPECT_EQ(std::string(s), std::string(longtext.begin(), longtext.begin() + 99));
    EXPECT_EQ(getbyte(), longtext[100]) << "the rest of the string is left unread";
    EXPECT_EQ(getleft(), 49 + 1 + 3);
    // Three bytes left: too few for an int, which gives 0 and takes none.
    char rest[60];
    getstring(rest, sizeof rest);
    EXPECT_EQ(getint(), 0);
    // Bytes 1 and 2 read little-endian give 0x0201, which also proves that the failed getint did
    // not move the read position.
    EXPECT_EQ(getshort(), 0x0201);
    EXPECT_EQ(getbyte(), 3);
}

// What a client may send that the server refuses: that connection is
// closed with its line in the log, and the server goes on serving others.
TEST_F(ServerNet, BadPacketsCloseTheirConnectionOnly)
{
    bytes good = text("a real stream, long enough to need several bytes of code after its head");
    bytes goodz = lzhpacket(good);
    // Skips the six-byte head and the little-endian plain length, so the stream starts with its
    // own big-endian length.
    bytes stream(goodz.begin() + 10, goodz.end());  // the LZHUF stream alone
    auto compressed = [](uint32_t plain, const bytes &s) { return packet('I', le32(plain) + s); };
    // The logged numbers follow from the wire: 'J' is 74, and 0x80000001 read as a signed int is
    // -2147483647. A compressed body of 7 bytes cannot hold its two four-byte lengths.
    struct {
        const char *what;
        bytes wire;
        const char *log;
    } cases[] = {
        {"first byte not 'f'", text("gH"), "Got bad package from con %d. Shutting it down now.\n"},
        {"keep-alive then junk", text("ee\x01"), "Got bad package from con %d. Shutting it down now.\n"},
        {"bad kind", text("fJ"), "tcp_getpacket: bad packet1 74\n"},
        {"length with the top bit", text("fH") + le32(0x80000001u), "tcp_getpacket: bad packet2 -2147483647\n"},
        {"length over the limit", text("fH") + le32(MAXRECEIVE + 1), "tcp_getpacket: bad packet2 10000001\n"},
        {"compressed body too short for its lengths", text("fI") + le32(7) + bytes(7), "tcp_getpacket: bad packet2 7\n"},
        {"plain length 0", compressed(0, be32(0) + bytes{0}), "decomp: bad size, closing connection %d\n"},
        {"plain length with the top bit", compressed(0x80000005u, be32(0x80000005u) + bytes{0}),
         "decomp: bad size, closing connection %d\n"},
        {"plain length over the limit", compressed(MAXRECEIVE + 1, be32(MAXRECEIVE + 1) + bytes{0}),
         "decomp: bad size, closing connection %d\n"},
        {"the two plain lengths differ", compressed(uint32_t(good.size()), be32(uint32_t(good.size()) + 1) +
                                                                               bytes(stream.begin() + 4, stream.end())),
         "bad compressed packet, closing connection %d\n"},
        {"stream cut short", compressed(uint32_t(good.size()), bytes(stream.begin(), stream.end() - 3)),
         "bad compressed packet, closing connection %d\n"},
        {"a few bytes announcing many", compressed(5000, be32(5000) + bytes{0x12, 0x34}),
         "bad compressed packet, closing connection %d\n"},
    };
    // A server that grew its send buffer for a big map still takes no
    // bigger body.
    tcp_newpacket();
    // This raises maxpacket well above MAXRECEIVE, so the cases one byte over the limit pass only
    // if the server checks against MAXRECEIVE.
    tcp_growbuf(MAXRECEIVE + 5000000);
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        rawpeer bystander, bad;
        int other = join(bystander);
        int slot = join(bad);
        bad.put(c.wire);
        // A refused packet also polls as -2, so the refusal has to be read from the slot, the
        // peer's closed end and the log.
        EXPECT_EQ(poll(300), -2);
        EXPECT_EQ(newfd[slot], -1);
        EXPECT_EQ(bad.closed(), 1);
        char line[200];
        // Formats without %d simply ignore the slot argument.
        snprintf(line, sizeof line, c.log, slot);
        EXPECT_NE(logtext().find(line), std::string::npos) << line;

        bystander.put(goodz);
        ASSERT_EQ(poll(), other);
        bytes got(good.size());
        getbytes(got.data(), int(got.size()));
        EXPECT_EQ(got, good);
    }
}

TEST_F(ServerNet, ABodyIsAllocatedAsItArrives)
{
    rawpeer p;
    int slot = join(p);
    // Measured after the join, so that what the connection itself takes is not counted.
    long before = mymemtab.livebytes;
    p.put(text("fH") + le32(MAXRECEIVE) + bytes(100));
    EXPECT_EQ(poll(100), -2);
    EXPECT_LT(mymemtab.livebytes - before, 1000000) << "a length announced is not memory taken";
    p.closeit();
    // The server notices the closed peer only when it polls, and that is when it can free the half
    // body.
    EXPECT_EQ(poll(100), -2);
    EXPECT_EQ(newfd[slot], -1);
    EXPECT_LE(mymemtab.livebytes, before) << "the half body is freed with its connection";
}

TEST_F(ClientNet, AStreamShortOfBitsIsReadWithZeros)
{
    // The client reads past the end of a stream as zero bits.
    server.put(packet('I', le32(3) + be32(3) + bytes{0x12}));
    ASSERT_EQ(poll(), -1);
    // Eight bits of code are too few for three bytes, yet the packet completes; the server closes
    // the connection for the same shortage.
    EXPECT_EQ(getleft(), 3);
}

TEST_F(ClientNet, WhatTheServerGetsWrongEndsTheClient)
{
    struct {
        const char *what;
        bytes wire;
        bool closes;
        const char *fatal;
    } cases[] = {
        {"first byte not 'f'", text("x"), false, "bad packet from server"},
        {"connection closed", {}, true, "connection to server was broken"},
        {"bad kind", text("fX"), false, "got bad packet from server"},
        {"length with the top bit", text("fH") + le32(0x80000000u), false, "got bad packet from server"},
        {"plain length 0", packet('I', le32(0) + be32(0)), false, "decomp: bad size"},
        {"plain lengths differ", packet('I', le32(2) + be32(3) + bytes{0}), false, "bad compressed packet"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a fresh connection, or one case's bytes or closed end would still be
        // there for the next. The fixture's own TearDown then handles the last one.
        TearDown();
        SetUp();
        server.put(c.wire);
        if (c.closes) server.closeit();
        EXPECT_EXIT(poll(), testing::ExitedWithCode(1), c.fatal);
    }
}

TEST_F(ClientNet, SendingOnABrokenServerConnectionEndsTheClient)
{
    server.reset();
    // Gives the reset time to arrive before the first send.
    sleepms(20);
    tcp_newpacket();
    tcp_pb(1);
    // The loop allows for sends that still succeed before the break is noticed.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 100; i++) sendpacket(-1);
        },
        testing::ExitedWithCode(1), "Connection to server is broken");
}

TEST_F(ServerNet, ACompressedTurnFileArrivesWhole)
{
    bytes trn = turnfilebytes(1 << 20);
    rawpeer p;
    int slot = join(p);
    // Nothing reads at the server until the poll below, so put can return only if the socket
    // buffers hold the whole compressed packet.
    p.put(lzhpacket(trn));
    ASSERT_EQ(poll(5000), slot);
    ASSERT_EQ(getleft(), int(trn.size()));
    bytes got(trn.size());
    getbytes(got.data(), int(got.size()));
    EXPECT_TRUE(got == trn);
}

TEST_F(ServerNet, AnIncompressibleBodyIsSentCompressed)
{
    // Coded random bytes come out longer than they went in.
    bytes body = randombytes(MAXRECEIVE - 100, 11);
    rawpeer p;
    int slot = join(p);
    tcp_newpacket();
    tcp_pbytes(body.data(), int(body.size()));
    ASSERT_EQ(t_s_lzh(slot), 1);
    bytes head = p.take(10);
    ASSERT_EQ(head.size(), 10u);
    EXPECT_EQ(head[1], 'I');
    int len = head[2] | head[3] << 8 | head[4] << 16 | head[5] << 24;
    EXPECT_GT(len, int(body.size()) + 4);
    bytes stream;
    // One thread works both ends in turn: the flush sends what the socket accepts, and the take
    // makes room for more. An empty take with nothing pending ends the loop, so lost bytes fail
    // the length check instead of looping forever.
    while (int(stream.size()) < len - 4) {
        socket_flush(slot);
        bytes more = p.take(len - 4 - int(stream.size()), 100);
        stream.insert(stream.end(), more.begin(), more.end());
        if (more.empty() && socket_pending(slot) == 0) break;
    }
    ASSERT_EQ(int(stream.size()), len - 4);
    bytes plain(body.size());
    // The ten bytes taken first included the little-endian plain length, so the stream here is
    // four bytes shorter than len.
    EXPECT_EQ(lzhdec(stream.data(), int(stream.size()), plain.data(), int(plain.size()), true), int(body.size()));
    EXPECT_TRUE(plain == body);
}

// Random and damaged packets, one connection each: the server takes what
// is whole, closes what is not, and goes on. Under the address sanitizer a
// stray read or write shows at once.
TEST_F(ServerNet, RandomAndDamagedPacketsNeverHurtTheServer)
{
    // A fixed seed makes a failing round come back on the next run.
    std::mt19937 gen(77);
    auto rnd = [&](int n) { return int(gen() % unsigned(n)); };
    int completed = 0;
    for (int round = 0; round < 600; round++) {
        bytes wire;
        switch (round % 4) {
        case 0: {
            const char kinds[] = {'H', 'I', 'e', 'x'};
            wire = bytes{'f', uint8_t(kinds[rnd(4)])} + randombytes(rnd(40), unsigned(gen()));
            break;
        }
        case 1:
        case 2: {
            bytes body = randombytes(1 + rnd(300), unsigned(gen()));
            // Half of the bodies get a run of one value at the front, so that streams with long
            // matches are damaged as well as plain noise.
            if (rnd(2)) std::fill(body.begin(), body.begin() + rnd(int(body.size())), uint8_t(rnd(256)));
            wire = round % 4 == 1 ? packet('H', body) : lzhpacket(body);
            // The value XORed in is 1 to 255, never 0, so each step really changes a byte.
            for (int k = 1 + rnd(4); k > 0; k--) wire[size_t(rnd(int(wire.size())))] ^= uint8_t(1 + rnd(255));
            if (rnd(3) == 0) wire.resize(size_t(rnd(int(wire.size()))));
            break;
        }
        default: {
            // Lengths set to anything.
            bytes body = randombytes(8 + rnd(60), unsigned(gen()));
            wire = lzhpacket(body);
            uint32_t v = rnd(2) ? uint32_t(gen()) : uint32_t(rnd(100));
            // Gives offset 2, 6 or 10. Half of the values are below 100, near the true sizes,
            // where a wrong length is hardest to tell from a right one.
            size_t at = size_t(rnd(3)) * 4 + 2;  // body length, plain length, stream's length
            for (int i = 0; i < 4; i++) wire[at + size_t(i)] = uint8_t(v >> (8 * i));
        }
        }
        rawpeer p;
        int slot = join(p);
        p.put(wire);
        // Ending the stream makes the server close a connection whose packet stays incomplete,
        // instead of waiting for the rest.
        p.shutwrite();
        uint32_t until = getticks() + 2000;
        // A whole packet may complete before the close, so polling goes on until the slot is free;
        // the deadline turns a connection that never closes into a failure.
        while (newfd[slot] >= 0 && int32_t(until - getticks()) > 0) {
            if (tcp_anypacket() == slot) {
                completed++;
                ASSERT_GE(getleft(), 0);
                ASSERT_LE(getleft(), MAXRECEIVE);
                bytes all(static_cast<size_t>(getleft()));
                getbytes(all.data(), int(all.size()));
            }
        }
        ASSERT_EQ(newfd[slot], -1) << "round " << round;
    }
    // Guards the test itself: if every packet were refused, the reading of accepted ones would go
    // untested.
    EXPECT_GT(completed, 50) << "some damage leaves a whole packet";
    rawpeer last;
    int slot = join(last);
    last.put(packet('H', {1}));
    EXPECT_EQ(poll(), slot);
}
