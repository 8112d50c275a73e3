// The on-file forms of the game records: exact sizes and layouts, round
// trips, what the readers do beyond reading, the older forms and the
// readers' checks.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/state/mapobjects.h"
#include "core/base/binio.h"
#include "core/base/dbg.h"
#include "core/state/ench.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/files/records.h"
#include "core/files/rstring.h"
#include "core/tests/scratchdir.h"
#include "core/state/units.h"
#include "core/state/messages.h"

namespace {

using bytes = std::vector<unsigned char>;

// A scratch stream: written by the writers, inspected, read back.
struct Scratch {
    // tmpfile opens the file for both writing and reading and the system removes it on fclose, so
    // a test leaves nothing on disk. The destructor closes it even when an ASSERT returns early
    // from the test.
    FILE *f = tmpfile();
    ~Scratch() { if (f) fclose(f); }
    bytes contents()
    {
        // C requires a flush or a seek between writing and reading the same stream, and both
        // happen here. The position is noted first and put back at the end, so a test can inspect
        // the file in the middle of writing or reading without disturbing either. A short read
        // gives an empty vector, which then fails the size or hex comparison that follows.
        fflush(f);
        long pos = ftell(f);
        fseek(f, 0, SEEK_END);
        long end = ftell(f);
        rewind(f);
        bytes b(size_t(end > 0 ? end : 0));
        if (!b.empty() && fread(b.data(), 1, b.size(), f) != b.size()) b.clear();
        fseek(f, pos, SEEK_SET);
        return b;
    }
    long size() { return long(contents().size()); }
    // Replaces the contents and rewinds for reading.
    void fill(const bytes &b)
    {
        // A new file is opened rather than the old one overwritten, because a shorter content
        // would otherwise leave the tail of the longer one behind it, and a reader that ran too
        // far would still find bytes.
        fclose(f);
        f = tmpfile();
        if (!b.empty()) fwrite(b.data(), 1, b.size(), f);
        rewind(f);
    }
    // Since the readers start from a rewound stream, this is the number of bytes a reader has
    // consumed. Comparing it with the size written shows a reader that stops early or runs into
    // the next record.
    long pos() { return ftell(f); }
};

// The expected form of a record, built from its fields.
struct Bytes {
    // The chained calls below append here in file order. This form is spelled out independently of
    // the writers, so a change in a writer shows up as a difference instead of being followed
    // silently.
    bytes b;
    // Keeps the low eight bits only, so a negative value becomes its two's complement byte: -1
    // gives FF and -2 gives FE.
    Bytes &i8(int v) { b.push_back(uint8_t(v)); return *this; }
    // Low byte first. The shift is done on the unsigned value, so a negative number gives the
    // expected high byte: -4 is written as FC FF. Bits above the sixteenth are dropped.
    Bytes &i16(int v) { return i8(v).i8(int(uint32_t(v) >> 8)); }
    Bytes &i32(int v)
    {
        // Four bytes, lowest first, whatever the byte order of the machine: 15002 is 0x3A9A and
        // comes out as 9A 3A 00 00.
        for (int k = 0; k < 4; k++) i8(int(uint32_t(v) >> 8 * k));
        return *this;
    }
    // The bit pattern is stored, not a converted number, so 1.0f becomes 0x3F800000 and is written
    // as 00 00 80 3F.
    Bytes &f32(float v) { return i32(int(std::bit_cast<uint32_t>(v))); }
    Bytes &str(const char *s)
    {
        // Each character is masked with the same constant. The closing zero is masked too, and 0 ^
        // STRMASK is STRMASK itself, so a text takes strlen + 1 bytes in the file.
        for (; *s; s++) i8(uint8_t(*s) ^ STRMASK);
        return i8(STRMASK);
    }
    Bytes &rstr(const char *s)
    {
        // The key moves on by the plain character just written, not by the masked one, so equal
        // letters usually come out as different bytes. The closing zero masked with the current
        // key is that key, hence the last byte depends on the whole text. An empty text is the
        // single byte RSTRINGKEY.
        unsigned char key = RSTRINGKEY;
        for (; *s; s++) {
            i8(uint8_t(*s) ^ key);
            key = uint8_t(key + uint8_t(*s));
        }
        return i8(key);
    }
    Bytes &add(const bytes &more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
};

// The vector is taken by value, so the caller's copy stays whole. It is used to turn the current
// form of a record into an older one by removing the bytes that the older form lacks.
bytes cut(bytes b, size_t at, size_t n)
{
    b.erase(b.begin() + long(at), b.begin() + long(at + n));
    return b;
}

// Layouts are compared as hex text because a failed comparison then prints both byte rows, and the
// place where they part can be read off directly.
std::string hex(const bytes &b)
{
    std::string s;
    // Two digits, the space and the closing zero fill the four characters exactly.
    char t[4];
    for (unsigned char c : b) {
        snprintf(t, sizeof t, "%02X ", c);
        s += t;
    }
    return s;
}

// Fills a record with a byte pattern peculiar to the seed, so that two
// fields swapped or a field read into its neighbour show.
template <class T>
void scramble(T &r, unsigned seed)
{
    // The whole object representation is overwritten, padding included, so T must be a plain
    // record without pointers or members that own memory. Counts, indices and texts hold arbitrary
    // values afterwards and a text may lack its closing zero, so a test has to set those that the
    // writer relies on before it writes.
    auto p = reinterpret_cast<unsigned char *>(&r);
    uint32_t x = seed * 2654435761u + 7;
    for (size_t i = 0; i < sizeof r; i++) {
        x = x * 1103515245u + 12345u;
        // The low bits of a generator of this kind repeat after very few steps, so the byte is
        // taken from bits 16 to 23. The same seed gives the same pattern for the same type, while
        // a second seed makes leftovers from before a read distinguishable from what was written.
        p[i] = uint8_t(x >> 16);
    }
}

// A byte range of a record.
struct Region {
    size_t off, len;
};
// Region has the order offset, length. A field given this way is expected to come back from the
// file whole.
#define FIELD(T, m) Region{offsetof(T, m), sizeof(T::m)}
// From the start of field a through the end of field b.
#define RUN(T, a, b, blen) Region{offsetof(T, a), offsetof(T, b) + (blen) - offsetof(T, a)}
template <class T>
Region text(const T &r, const char *field)
{
    auto base = reinterpret_cast<const char *>(&r);
    // The range ends with the closing zero, since the file holds nothing of the buffer behind it.
    // The rest of the buffer in the slot must therefore keep its contents from before the read.
    // "Hollowmere" gives a range of 11 bytes however large the field is.
    return {size_t(field - base), strlen(field) + 1};
}

// The slot as it was before reading, with the saved ranges taken from the
// record that was written.
template <class T>
T restored(const T &before, const T &written, std::initializer_list<Region> saved)
{
    // Starting from the slot as it was makes the comparison two-sided: a saved field that is not
    // read shows, and so does an unsaved field that the reader touches. Copying bytes rather than
    // members carries the padding along, which firstdiff compares as well.
    T e;
    memcpy(&e, &before, sizeof e);
    for (Region r : saved)
        memcpy(reinterpret_cast<char *>(&e) + r.off, reinterpret_cast<const char *>(&written) + r.off,
               r.len);
    return e;
}

// -1 when the two records are the same byte for byte, else the first offset
// that differs.
template <class T>
long firstdiff(const T &a, const T &b)
{
    // Returning an offset instead of a yes or no lets a failure be traced to a field through the
    // record's layout.
    auto p = reinterpret_cast<const unsigned char *>(&a);
    auto q = reinterpret_cast<const unsigned char *>(&b);
    for (size_t i = 0; i < sizeof a; i++)
        if (p[i] != q[i]) return long(i);
    return -1;
}

// fileversion is a global that the readers consult, and several tests lower it inside a loop.
// Setting it both before and after keeps an older version from leaking into the next test, also
// when an ASSERT leaves the loop early.
struct Records : testing::Test {
    void SetUp() override { fileversion = 302; }
    void TearDown() override { fileversion = 302; }
};

// ---------------------------------------------------------------- units

TEST_F(Records, UnitLayoutIs51Bytes)
{
    unitrec &u = unit[42];
    // Noise goes in first, so a field that is not part of the file form would show if the writer
    // put it out. The fields that are written then get distinct values, several of them negative
    // or with the top bit set, to catch swapped fields and wrong widths.
    scramble(u, 1);
    u.aff = 0x80000001;
    u.ben = 0x02000000;
    u.ben2 = 0x400;
    u.snr = 3 * 5000 + 2;
    u.type = 326;
    u.hp = -4;
    u.lnr = -6;
    u.home = -2;
    u.xp = 77;
    for (int i = 0; i < 4; i++) {
        u.fxid[i] = int16_t(190 + i);
        u.fxval[i] = int16_t(-i);
    }
    u.age = 1200;
    u.owner = -1;
    u.order = 9;
    u.a1 = -70000;
    u.tmp = 1;
    Scratch s;
    put_unit(42, s.f);
    Bytes want;
    // The groups add up to 51: four ints make 16 bytes, five shorts 10, the four fxid and four
    // fxval shorts 16, age 2, and owner, order, a1 and tmp 1 + 1 + 4 + 1.
    want.i32(int(0x80000001)).i32(0x02000000).i32(0x400).i32(15002);
    want.i16(326).i16(-4).i16(-6).i16(-2).i16(77);
    want.i16(190).i16(191).i16(192).i16(193).i16(0).i16(-1).i16(-2).i16(-3);
    want.i16(1200).i8(-1).i8(9).i32(-70000).i8(1);
    EXPECT_EQ(want.b.size(), 51u);
    EXPECT_EQ(hex(s.contents()), hex(want.b));
}

TEST_F(Records, UnitReadBackLeavesTheBattleAndTheCommanderLink)
{
    for (int keep : {0, 1}) {
        // Two different seeds are used around the write, so each byte of the slot after the read
        // can be told to come from the file, from before, or from a reset by the reader.
        scramble(unit[7], 2);
        unitrec written = unit[7];
        Scratch s;
        put_unit(7, s.f);
        ASSERT_EQ(s.size(), 51);
        scramble(unit[7], 3);
        unitrec before = unit[7];
        rewind(s.f);
        get_unit(7, s.f, keep);
        EXPECT_EQ(s.pos(), 51);

        unitrec want = restored(before, written,
                                {RUN(unitrec, aff, age, 2), FIELD(unitrec, owner),
                                 FIELD(unitrec, order), FIELD(unitrec, a1), FIELD(unitrec, tmp)});
        // These fields are not in the file, and the reader resets them instead of leaving them
        // alone. Most go to 0, but x and y go to -1. A new field that is not saved needs a
        // decision here: reset by the reader, or kept as it was.
        want.a2 = want.a3 = 0;
        want.fatigue = 0;
        want.psn = want.acted = want.path = 0;
        want.animkind = 0;
        want.animtime = 0;
        want.am0 = want.am1 = want.am2 = want.am3 = 0;
        want.morbns = 0;
        want.ap = 0;
        want.atk = 0;
        want.facing = 0;
        want.x = want.y = -1;
        // With keep set to 0 the link is cut to -1, and get_com can set it again when the
        // commander is read. With keep set to 1 the link already in memory survives.
        if (!keep) want.cnr = -1;
        EXPECT_EQ(firstdiff(unit[7], want), -1) << "keep " << keep;
        EXPECT_EQ(unit[7].cnr, keep ? before.cnr : -1);
    }
}

// ---------------------------------------------------------------- commanders

// A commander whose fields are all different, with an own unit in range.
void setcom(int cnr, unsigned seed, int own)
{
    comrec &c = com[cnr];
    scramble(c, seed);
    // The scrambled name need not contain a closing zero, and the writer runs up to one, so a
    // proper text must be in place before put_com.
    strcpy(c.name, "Ogrim the Tall");
    c.unr = own;
}

TEST_F(Records, CommanderLayout)
{
    setcom(5, 4, 1234);
    comrec &c = com[5];
    Scratch s;
    put_com(5, s.f);
    Bytes want;
    want.str("Ogrim the Tall").i32(1234);
    for (int q : c.sqd) want.i32(q);
    for (int i : c.items) want.i16(i);
    want.i32(c.hosta1).i32(c.hosta2).i32(c.hosta3).i32(c.hosta4).i16(c.kills);
    for (int v : c.script) want.i16(v);
    want.i16(c.heroab).i16(c.hlvl).i16(c.armynr).i8(c.extra).i8(c.sovstr);
    for (int v : c.paths) want.i8(v);
    want.i8(c.hostord);
    for (int v : c.gems) want.i8(v);
    want.i8(c.deathcount);
    // The squad settings are stored column by column: five sqdxpos, then five sqdypos, and so on,
    // not the four values of one squad together.
    for (auto *a : {c.sqdxpos, c.sqdypos, c.sqdord, c.sqdtarg})
        for (int k = 0; k < 5; k++) want.i8(a[k]);
    want.i8(c.cxpos).i8(c.cypos).i8(c.cord).i8(c.ctarg);
    // The sum follows the file: 14 letters and their end, the own unit, five sqd ints, eight item
    // shorts, the four hosta ints, then nine shorts from kills to armynr, and 46 single bytes from
    // extra to ctarg.
    EXPECT_EQ(want.b.size(), 15u + 4 + 20 + 16 + 16 + 18 + 46);
    EXPECT_EQ(hex(s.contents()), hex(want.b));
}

TEST_F(Records, CommanderReadBackLinksItsUnitUnlessKept)
{
    struct Case {
        const char *what;
        std::function<void(FILE *)> read;
        bool ownread;   // the own-unit number goes into the record
        bool linked;    // the unit's commander link becomes this commander
        bool ownnone;   // the own unit becomes -1
        bool arrowcleared;
    } cases[] = {
        {"get_com", [](FILE *f) { get_com(9, f, 0); }, true, true, false, true},
        {"get_com keep", [](FILE *f) { get_com(9, f, 1); }, false, false, false, true},
        {"get_com_nu", [](FILE *f) { get_com_nu(9, f); }, false, false, true, false},
    };
    for (const Case &k : cases) {
        setcom(9, 5, 1234);
        comrec written = com[9];
        Scratch s;
        put_com(9, s.f);
        long size = s.size();
        scramble(com[9], 6);
        // 555 and the 77 below are markers that occur in neither the file nor the commander
        // number, so each outcome can be recognised: 1234 came from the file, 555 was kept, and a
        // unit link of 77 was left alone.
        com[9].unr = 555;
        comrec before = com[9];
        unit[1234].cnr = 77;
        rewind(s.f);
        k.read(s.f);
        EXPECT_EQ(s.pos(), size) << k.what;

        comrec want = restored(before, written,
                               {text(written, written.name), FIELD(comrec, sqd),
                                FIELD(comrec, items), RUN(comrec, hosta1, hosta4, 4),
                                RUN(comrec, kills, armynr, 2), RUN(comrec, extra, ctarg, 1)});
        // spellpos is reset by all three readers, arrowtime only by get_com. The own-unit number
        // is left out of the saved ranges above because its outcome differs: 1234 for a plain
        // get_com, 555 when kept, -1 for get_com_nu.
        want.spellpos = 0;
        if (k.arrowcleared) want.arrowtime = 0;
        want.unr = k.ownread ? 1234 : k.ownnone ? -1 : 555;
        EXPECT_EQ(firstdiff(com[9], want), -1) << k.what;
        EXPECT_EQ(unit[1234].cnr, k.linked ? 9 : 77) << k.what;
    }
}

// An own unit of -1 is a valid state, unlike 100000, which the reader refuses. It must be kept as
// -1 and must not be used as an index; unit 0 is compared to show that -1 is not turned into the
// first slot.
TEST_F(Records, CommanderWithoutOwnUnitLinksNothing)
{
    setcom(3, 7, -1);
    Scratch s;
    put_com(3, s.f);
    unitrec u0 = unit[0];
    rewind(s.f);
    get_com(3, s.f, 0);
    EXPECT_EQ(com[3].unr, -1);
    EXPECT_EQ(firstdiff(unit[0], u0), -1);
}

// The older forms, built from the fields of a commander.
bytes oldcom(int cnr, int version)
{
    const comrec &c = com[cnr];
    Bytes b;
    b.str(c.name).i32(c.unr);
    for (int q : c.sqd) b.i32(q);
    // Below 287 the form has the items, but just four script shorts and none of heroab, hlvl and
    // armynr. From 287 on, the older form built here has the full script and those three, but no
    // items.
    if (version < 287) {
        for (int i : c.items) b.i16(i);
        // Each value goes out as two shorts, low half first, which yields the same four bytes as
        // i32: -123456 is 0xFFFE1DC0 and becomes C0 1D FE FF either way.
        for (int a : {c.hosta1, c.hosta2, c.hosta3, c.hosta4}) b.i16(a).i16(int(uint32_t(a) >> 16));
        b.i16(c.kills);
        for (int k = 0; k < 4; k++) b.i16(c.script[k]);
    } else {
        b.i32(c.hosta1).i32(c.hosta2).i32(c.hosta3).i32(c.hosta4).i16(c.kills);
        for (int v : c.script) b.i16(v);
        b.i16(c.heroab).i16(c.hlvl).i16(c.armynr);
    }
    // The tail from extra to ctarg is borrowed from the writer, so com[cnr] must still hold the
    // fields to be written when this is called. Anything added behind ctarg in the writer would
    // shift what the last 46 bytes are.
    Scratch s;  // the 46 bytes are the same in every form
    put_com(cnr, s.f);
    bytes cur = s.contents();
    b.add(bytes(cur.end() - 46, cur.end()));
    return b.b;
}

TEST_F(Records, OlderCommanderForms)
{
    // 287 and 286 stand on the two sides of the change in layout; 288 and 264 lie further out on
    // each side.
    for (int version : {288, 287, 286, 264}) {
        setcom(11, 8, 1234);
        // Values whose upper and lower halves differ, one of them negative, show a reader that
        // swaps the halves or loses the sign when joining them.
        com[11].hosta1 = -123456;
        com[11].hosta2 = 0x12345678;
        comrec written = com[11];
        Scratch s;
        s.fill(oldcom(11, version));
        long size = s.size();
        scramble(com[11], 9);
        fileversion = version;
        get_com(11, s.f, 0);
        EXPECT_EQ(s.pos(), size) << version;
        const comrec &c = com[11];
        EXPECT_STREQ(c.name, written.name) << version;
        EXPECT_EQ(c.unr, 1234);
        EXPECT_EQ(memcmp(c.sqd, written.sqd, sizeof c.sqd), 0) << version;
        EXPECT_EQ(c.hosta1, -123456) << version;
        EXPECT_EQ(c.hosta2, 0x12345678) << version;
        EXPECT_EQ(c.hosta4, written.hosta4) << version;
        EXPECT_EQ(c.kills, written.kills) << version;
        EXPECT_EQ(memcmp(c.script, written.script, 4 * 2), 0) << version;
        // One comparison covers the whole tail because the 46 single-byte fields lie in memory in
        // the same order as in the file. Moving one of them within comrec breaks this check.
        EXPECT_EQ(memcmp(&c.extra, &written.extra, 46), 0) << version;
        if (version < 287) {
            EXPECT_EQ(memcmp(c.items, written.items, sizeof c.items), 0) << version;
            // The slot was scrambled before the read, so these zeros come from the reader. Parts
            // that an older form lacks are cleared, not left with the previous occupant's values.
            EXPECT_EQ(c.script[4], 0) << version;
            EXPECT_EQ(c.heroab, 0) << version;
            EXPECT_EQ(c.hlvl, 0) << version;
            EXPECT_EQ(c.armynr, 0) << version;
        } else {
            for (int i : c.items) EXPECT_EQ(i, 0) << version;
            EXPECT_EQ(c.script[4], written.script[4]) << version;
            EXPECT_EQ(c.armynr, written.armynr) << version;
        }
    }
}

// ---------------------------------------------------------------- kingdoms

TEST_F(Records, KingdomRoundTrip)
{
    kingdomrec &k = kingdom[3];
    scramble(k, 10);
    strcpy(k.godname, "Thoth-Ra");
    kingdomrec written = k;
    Scratch s;
    put_kingdom(3, s.f);
    bytes b = s.contents();
    // The parts are the marker, gold, 108 shorts, the god's name with its end (8 + 1), nine path
    // bytes, 81 shorts and the closing short. The offsets in the checks below rest on the name
    // being exactly eight letters long.
    ASSERT_EQ(b.size(), 2u + 4 + 108 * 2 + 9 + 9 + 81 * 2 + 2);
    // 12345 is the marker that opens the record, low byte first as 39 30. The reader stops the
    // program when it finds another value, so a stream that has slipped is noticed at once.
    EXPECT_EQ(b[0] | b[1] << 8, 12345);
    // The army set-up memory's first short stands at both ends of the god.
    EXPECT_EQ(b[6 + 107 * 2] | b[6 + 107 * 2 + 1] << 8, uint16_t(k.armymem[0].kind));
    EXPECT_EQ(b[6 + 108 * 2 + 18] | b[6 + 108 * 2 + 19] << 8, uint16_t(k.armymem[0].kind));
    scramble(k, 11);
    kingdomrec before = k;
    rewind(s.f);
    get_kingdom(3, s.f);
    EXPECT_EQ(s.pos(), long(b.size()));
    kingdomrec want = restored(before, written,
                               {FIELD(kingdomrec, gold), RUN(kingdomrec, king_cnr, vp, 2),
                                text(written, written.godname), FIELD(kingdomrec, godpaths)});
    // runtime is not stored, and the reader sets it to 0 rather than keeping the old value.
    want.runtime = 0;
    EXPECT_EQ(firstdiff(k, want), -1);
}

TEST_F(Records, KingdomBeforeVictoryPoints)
{
    scramble(kingdom[4], 12);
    strcpy(kingdom[4].godname, "Ashvan");
    kingdomrec written = kingdom[4];
    Scratch s;
    put_kingdom(4, s.f);
    bytes b = s.contents();
    // The older form is the present one without its last short. The reader must then stop two
    // bytes earlier and set vp to 0; reading on would swallow the start of the next record.
    s.fill(cut(b, b.size() - 2, 2));
    scramble(kingdom[4], 13);
    fileversion = 284;
    get_kingdom(4, s.f);
    EXPECT_EQ(s.pos(), long(b.size() - 2));
    EXPECT_EQ(kingdom[4].vp, 0);
    EXPECT_EQ(kingdom[4].selfnr, written.selfnr);
    EXPECT_STREQ(kingdom[4].godname, "Ashvan");
}

TEST_F(Records, SpellBookAndResearch)
{
    // 254 and 253 are the two sides of the change in the book's length, and 302 is the version the
    // fixture sets.
    for (int version : {302, 254, 253}) {
        spellstuffrec &ss = spellstuff[6];
        scramble(ss, 14);
        spellstuffrec written = ss;
        Scratch s;
        put_spellstuff(6, s.f);
        bytes b = s.contents();
        ASSERT_EQ(b.size(), 2048u);
        EXPECT_EQ(b[2000] | b[2001] << 8, uint16_t(ss.research.level[0]));
        EXPECT_EQ(b[2046] | b[2047] << 8, uint16_t(ss.research.pct[7]));
        bool old = version < 254;
        // The older book has 600 entries instead of 1000. Removing 800 bytes at offset 1200 takes
        // out entries 600 to 999 and leaves the 48 research bytes directly behind the shorter
        // book: 1200 + 48 = 1248.
        if (old) s.fill(cut(b, 1200, 800));
        else rewind(s.f);
        scramble(ss, 15);
        fileversion = version;
        get_splstf(6, s.f);
        EXPECT_EQ(s.pos(), old ? 1248 : 2048) << version;
        int n = old ? 600 : 1000;
        EXPECT_EQ(memcmp(ss.spellbook, written.spellbook, size_t(n) * 2), 0) << version;
        // Entries that the older file does not have are filled with -1, not 0.
        for (int i = n; i < 1000; i++) ASSERT_EQ(ss.spellbook[i], -1) << version << " " << i;
        EXPECT_EQ(memcmp(&ss.research, &written.research, sizeof ss.research), 0) << version;
    }
}

TEST_F(Records, SovrantRecords)
{
    scramble(sovrant[79], 16);
    strcpy(sovrant[79].title, "The Drowned Crown");
    sovrantrec written = sovrant[79];
    // The expected form is built once from the copy taken after scrambling, so it stays valid
    // while the slot itself is overwritten further down.
    Bytes want;
    want.i16(12345);
    for (int v : written.scale) want.i8(v);
    want.str("The Drowned Crown").i32(written.awake).i32(written.extra);
    // A slot past the nations writes the last nation's record.
    for (int n : {79, 84}) {
        Scratch s;
        put_sovrants(n, s.f);
        EXPECT_EQ(hex(s.contents()), hex(want.b)) << n;
    }

    Scratch s;
    put_sovrants(79, s.f);
    scramble(sovrant[79], 17);
    sovrantrec before = sovrant[79];
    rewind(s.f);
    get_sovrants(79, s.f);
    EXPECT_EQ(firstdiff(sovrant[79], restored(before, written,
                                              {FIELD(sovrantrec, scale), text(written, written.title),
                                               FIELD(sovrantrec, awake), FIELD(sovrantrec, extra)})),
              -1);

    // Read for a slot past the nations: consumed and dropped.
    ScratchDir d;
    // The level is raised just around the one call whose log line is checked, and goes back to 0
    // before the checks, so that later tests do not run with it.
    dbglevel = 2;
    sovrantrec saved[MAXNATIONS];
    // The whole table is copied, because a dropped record must not land in any slot, whichever the
    // number 80 might be mapped to. The writer does map such a number to the last nation; the
    // reader does not.
    memcpy(saved, sovrant, sizeof saved);
    rewind(s.f);
    get_sovrants(80, s.f);
    dbglevel = 0;
    EXPECT_EQ(s.pos(), long(want.b.size()));
    EXPECT_EQ(memcmp(saved, sovrant, sizeof saved), 0);
    EXPECT_EQ(slurp("log.txt"), "get_sovrants 80\n");
}

// ---------------------------------------------------------------- provinces

// A province with three queued units and three searched levels.
void setland(int lnr, unsigned seed)
{
    landrec &l = land[lnr];
    scramble(l, seed);
    scramble(geo[lnr], seed + 100);
    strcpy(l.name, "Hollowmere");
    // The queue count decides how many queue shorts are written, so it must be a sensible number
    // after scrambling. Three units make 6 bytes.
    l.nuque = 3;
    // Each non-zero level costs three bytes in the file, so the noise is cleared to leave a known
    // number. The chosen entries include the first and the last position of the table and a
    // negative level.
    memset(l.searched, 0, sizeof l.searched);
    l.searched[0][0] = 2;
    l.searched[12][4] = 5;
    l.searched[79][8] = -1;
}

constexpr size_t LANDNAME = 11;                 // "Hollowmere" and its end
constexpr size_t LANDROW2 = LANDNAME;           // the 11 shorts
// Offset 52: the name, 11 shorts and the 19 single bytes from owner to sitefound. The list of
// searched levels starts here.
constexpr size_t LANDSEARCH = LANDNAME + 22 + 19;
// 154 bytes in file order: three searched levels of 3 bytes, the end byte, cque, three queue
// shorts, nine shorts from recres to the corpses, fortbuild and fortdef, the geo int, 22 geo
// shorts and four abil ints. It holds only for a province made by setland.
constexpr size_t LANDSIZE = LANDSEARCH + 9 + 1 + 2 + 6 + 18 + 2 + 4 + 44 + 16;

TEST_F(Records, ProvinceLayout)
{
    setland(9, 20);
    landrec &l = land[9];
    const georec &g = geo[9];
    Scratch s;
    put_land(9, s.f);
    // The writer clears runtime in the live record, not merely in the file: setland left noise
    // there. Saving a province therefore changes it.
    EXPECT_EQ(l.runtime[0], 0);
    EXPECT_EQ(l.runtime[1], 0);
    Bytes want;
    want.str("Hollowmere").i16(l.kept0);
    for (int v : l.site) want.i16(v);
    want.i16(l.sovstr).i16(l.unrest).i16(l.ncque).i16(3).i16(l.incbonus).i16(l.bres);
    for (int v : {l.owner, l.castle, l.siege, l.lab, l.temple, l.fort, l.defence, l.sovnation})
        want.i8(v);
    for (int v : l.scale) want.i8(v);
    want.i8(l.poptype);
    for (int v : l.sitefound) want.i8(v);
    // Each searched level is a triple of both indices and the level, and a single FF where a first
    // index would stand ends the list. The level -1 is also FF, but as the third byte of its
    // triple it is not taken for the end.
    want.i8(0).i8(0).i8(2).i8(12).i8(4).i8(5).i8(79).i8(8).i8(0xFF).i8(0xFF);
    want.i16(l.cque).i16(l.uque[0]).i16(l.uque[1]).i16(l.uque[2]);
    // The two zeros are the runtime shorts that the writer has just cleared; they still take up
    // four bytes in the file.
    want.i16(l.recres).i16(l.tax).i16(0).i16(0).i16(l.pop).i16(l.walls).i16(l.flags);
    want.i16(l.corpses[0]).i16(l.corpses[1]).i8(l.fortbuild).i8(l.fortdef);
    want.i32(int(g.spec)).i16(g.x).i16(g.y);
    for (int v : g.nbor) want.i16(v);
    for (int v : l.abil) want.i32(v);
    EXPECT_EQ(want.b.size(), LANDSIZE);
    EXPECT_EQ(hex(s.contents()), hex(want.b));
}

TEST_F(Records, ProvinceQueueAndSearchedLevelsSizes)
{
    struct Case {
        int nuque, searched;
        size_t size;
    } cases[] = {
        {0, 0, LANDSIZE - 6 - 9},
        {3, 0, LANDSIZE - 9},
        {100, 0, LANDSIZE - 6 - 9 + 200},
        {0, 720, LANDSIZE - 6 - 9 + 720 * 3},
    };
    for (const Case &c : cases) {
        setland(2, 21);
        land[2].nuque = int16_t(c.nuque);
        memset(land[2].searched, c.searched ? 1 : 0, sizeof land[2].searched);
        Scratch s;
        put_land(2, s.f);
        bytes b = s.contents();
        EXPECT_EQ(b.size(), c.size) << c.nuque << " " << c.searched;
        if (c.searched == 0) {
            // An empty list is still closed by its end byte; without it the reader would take the
            // following bytes for triples.
            EXPECT_EQ(b[LANDSEARCH], 0xFF);
        }
        // And it reads back to the end.
        rewind(s.f);
        getland(2, s.f);
        EXPECT_EQ(s.pos(), long(c.size));
    }
}

TEST_F(Records, ProvinceReadBackKeepsUnlistedSearchedLevels)
{
    setland(9, 22);
    landrec written = land[9];
    georec gwritten = geo[9];
    Scratch s;
    put_land(9, s.f);
    // The copy was made before put_land cleared runtime, whereas the file holds the zeros. The run
    // from recres to corpses includes these shorts, so the expectation has to be brought in line.
    written.runtime[0] = written.runtime[1] = 0;
    scramble(land[9], 23);
    scramble(geo[9], 24);
    landrec before = land[9];
    rewind(s.f);
    getland(9, s.f);
    EXPECT_EQ(s.pos(), long(LANDSIZE));

    landrec want = restored(before, written,
                            {text(written, written.name), RUN(landrec, kept0, bres, 2),
                             RUN(landrec, owner, sitefound, 4), FIELD(landrec, cque),
                             Region{offsetof(landrec, uque), 6}, RUN(landrec, recres, corpses, 4),
                             FIELD(landrec, fortbuild), FIELD(landrec, fortdef),
                             FIELD(landrec, abil)});
    // The reader sets the listed levels and leaves the others as they were, here the noise of seed
    // 23. It does not clear the table first, so whoever reads into a used slot and wants zeros for
    // unlisted levels must clear them beforehand.
    want.searched[0][0] = 2;
    want.searched[12][4] = 5;
    want.searched[79][8] = -1;
    EXPECT_EQ(firstdiff(land[9], want), -1);
    EXPECT_EQ(firstdiff(geo[9], gwritten), -1);
    // Likewise the queue beyond the stored count is not touched: three entries were read, so the
    // fourth keeps its old value.
    EXPECT_EQ(before.uque[3], land[9].uque[3]);
}

TEST_F(Records, OlderProvinceForms)
{
    // Counted back from the end: the abil ints, the 22 geo shorts, the geo int and fortdef itself,
    // 154 - 65 = 89.
    constexpr size_t FORTDEF = LANDSIZE - 16 - 44 - 4 - 1;
    struct Case {
        int version;
        bool fortdef, abil;
    } cases[] = {{302, true, true}, {281, true, true}, {280, true, false},
                 {259, true, false}, {258, false, false}, {264, true, false}};
    for (const Case &c : cases) {
        setland(5, 25);
        // Two different marks: 17 after the read means the value was taken from defence, 93 that
        // it came from the file.
        land[5].defence = 17;
        land[5].fortdef = 93;
        landrec written = land[5];
        Scratch s;
        put_land(5, s.f);
        bytes b = s.contents();
        // Confirms the computed offset before a byte is removed there. If the layout changes, the
        // test stops here instead of cutting the wrong byte.
        ASSERT_EQ(b[FORTDEF], 93);
        // The abil ints close the record and are present from version 281. fortdef is present from
        // 259; before that the reader fills it from defence. Its offset counts from the start, so
        // shortening the end first does not move it.
        if (!c.abil) b.resize(b.size() - 16);
        if (!c.fortdef) b = cut(b, FORTDEF, 1);
        s.fill(b);
        scramble(land[5], 26);
        fileversion = c.version;
        getland(5, s.f);
        EXPECT_EQ(s.pos(), long(b.size())) << c.version;
        EXPECT_EQ(land[5].fortbuild, written.fortbuild) << c.version;
        EXPECT_EQ(land[5].fortdef, c.fortdef ? 93 : 17) << c.version;
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(land[5].abil[k], c.abil ? written.abil[k] : 0) << c.version;
    }
}

// ---------------------------------------------------------------- game settings

void setgameinfo(int extras, int mods)
{
    gameinforec &g = gameinfo;
    scramble(g, 30);
    g.gametype = 2;
    g.winner = -1;
    // Both hghextra and hghmod hold the highest index in use, not a count. None is therefore -1,
    // and the loops over them run up to and including the value.
    g.hghextra = int16_t(extras - 1);
    g.victorycond = 1;
    g.victoryvalue = 25;
    g.era = 3;
    g.options = 0x80000021;
    g.extraint = -9;
    for (int i = 0; i < extras; i++) snprintf(g.extra[i].text, sizeof g.extra[i].text, "extra %d", i);
    g.hghmod = int16_t(mods - 1);
    for (int i = 0; i < mods; i++) snprintf(g.mod[i].name, sizeof g.mod[i].name, "mod%d.sm", i);
    strcpy(g.mappic, "isles.tga");
    // These values and their signs are exact in binary, and the test compares them bit for bit
    // after reading.
    g.textcolor[0] = 0.25f;
    g.textcolor[1] = 1.0f;
    g.textcolor[2] = -0.5f;
    g.textcolor[3] = 1.0f;
}

// The settings' form as a given file version holds it.
bytes gameinfobytes(int version)
{
    const gameinforec &g = gameinfo;
    // The form is taken from the live settings, so it must be built before they are scrambled, or
    // after they have been read back.
    int n = g.hghextra;
    Bytes b;
    for (int v : {g.gametype, g.wraparound, g.autohost, g.indepstr, g.sitefreq, g.eventrarity,
                  g.hofsize, g.researchdiff, g.battleflag, g.winner, g.startprovs})
        b.i8(v);
    b.i16(n).i16(g.victorycond).i16(g.victoryvalue).i16(g.goldmult).i16(g.resmult).i16(g.supplymult);
    // The extras are spread over three passes: the two shorts of every extra, later the ints of
    // every extra, then the texts. The mods, by contrast, are written one whole entry after
    // another.
    for (int i = 0; i <= n; i++) b.i16(g.extra[i].s[0]).i16(g.extra[i].s[1]);
    b.i16(g.era).i32(int(g.options));
    for (int i = 0; i <= n; i++)
        for (int v : g.extra[i].v) b.i32(v);
    for (int i = 0; i <= n; i++) b.str(g.extra[i].text);
    if (version >= 274) b.i32(g.extraint);
    b.i16(g.hghmod);
    for (int i = 0; i <= g.hghmod; i++)
        b.i16(g.mod[i].major).i16(g.mod[i].minor).str(g.mod[i].name).i32(g.mod[i].crc).i32(g.mod[i].kind);
    b.str(g.mappic);
    if (version >= 280)
        for (float c : g.textcolor) b.f32(c);
    return b.b;
}

TEST_F(Records, GameSettingsWithoutExtrasOrMods)
{
    setgameinfo(0, 0);
    Scratch s;
    put_gameinfo(s.f);
    bytes want = gameinfobytes(302);
    EXPECT_EQ(want.size(), 11u + 6 * 2 + 2 + 4 + 4 + 2 + 10 + 16);
    EXPECT_EQ(hex(s.contents()), hex(want));
}

TEST_F(Records, GameSettingsRoundTripAndOlderForms)
{
    // The pairs 280 and 279, and 274 and 273, stand on the two sides of the versions that brought
    // in the text colour and extraint.
    for (int version : {302, 280, 279, 274, 273, 264}) {
        setgameinfo(2, 3);
        gameinforec written = gameinfo;
        Scratch s;
        put_gameinfo(s.f);
        ASSERT_EQ(hex(s.contents()), hex(gameinfobytes(302)));
        s.fill(gameinfobytes(version));
        scramble(gameinfo, 31);
        fileversion = version;
        get_gameinfo(s.f);
        EXPECT_EQ(s.pos(), long(gameinfobytes(version).size())) << version;

        const gameinforec &g = gameinfo;
        // Compares the eleven single-byte settings in one go, which relies on their lying side by
        // side in memory from gametype on. The next check does the same for the seven shorts from
        // hghextra to era.
        EXPECT_EQ(memcmp(&g.gametype, &written.gametype, 11), 0) << version;
        EXPECT_EQ(memcmp(&g.hghextra, &written.hghextra, 7 * 2), 0) << version;
        EXPECT_EQ(g.options, 0x80000021u);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(memcmp(g.extra[i].s, written.extra[i].s, 4), 0) << version;
            EXPECT_EQ(memcmp(g.extra[i].v, written.extra[i].v, 16), 0) << version;
            EXPECT_STREQ(g.extra[i].text, written.extra[i].text) << version;
        }
        EXPECT_EQ(g.extraint, version >= 274 ? -9 : 0) << version;
        // The loop below indexes the mods that were read, so a wrong highest index ends the test
        // here.
        ASSERT_EQ(g.hghmod, 2);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(g.mod[i].major, written.mod[i].major);
            EXPECT_EQ(g.mod[i].minor, written.mod[i].minor);
            EXPECT_STREQ(g.mod[i].name, written.mod[i].name);
            EXPECT_EQ(g.mod[i].crc, written.mod[i].crc);
            EXPECT_EQ(g.mod[i].kind, written.mod[i].kind);
        }
        EXPECT_STREQ(g.mappic, "isles.tga");
        if (version >= 280) {
            EXPECT_EQ(memcmp(g.textcolor, written.textcolor, sizeof g.textcolor), 0) << version;
        } else {
            // A file without a text colour is marked by -1.0f in the first component. The colour
            // itself may hold negative values elsewhere, as the -0.5f in the third one shows.
            EXPECT_EQ(g.textcolor[0], -1.0f) << version;
        }
    }
}

// ---------------------------------------------------------------- small lists

TEST_F(Records, SmallListRoundTrips)
{
    // The records have different types, so each case carries its address and size and the loop
    // works on plain bytes. The saved ranges are offsets into that memory, while size is the
    // length in the file; they differ where a record has a marker, padding or fields that are not
    // stored.
    struct Case {
        const char *what;
        void *rec;
        size_t recsize;
        std::function<void()> set;  // makes the record writable after scrambling
        std::function<void(FILE *)> put, get;
        long size;
        std::vector<Region> saved;
    } cases[] = {
        {"mercslot", &mercslot[4], sizeof(mercslotrec),
         [] { strcpy(mercslot[4].name, "The Grey Lances"); },
         [](FILE *f) { put_merc(4, f); }, [](FILE *f) { get_merc(4, f); }, 16 + 14,
         {Region{0, 16}, RUN(mercslotrec, cnr, sizelimit, 2)}},
        {"ench", &ench[99], sizeof(enchrec), [] {},
         [](FILE *f) { put_ench(99, f); }, [](FILE *f) { get_ench(99, f); }, 2 + 4 + 12 + 20,
         {FIELD(enchrec, unr), RUN(enchrec, id, might, 2), FIELD(enchrec, data)}},
        {"score", &score[14], 2, [] {}, [](FILE *f) { put_score(14, f); },
         [](FILE *f) { get_score(14, f); }, 2, {Region{0, 2}}},
        {"itemsinplay", itemsinplay, sizeof itemsinplay, [] {}, put_itemsinplay,
         get_itemsinplay, 400, {Region{0, 400}}},
        {"relations", relations, sizeof relations, [] {}, put_relations, get_relations, 6400,
         {Region{0, 6400}}},
        {"massobj", &massobj[14999], sizeof(massobjrec), [] {},
         [](FILE *f) { put_mo(14999, f); }, [](FILE *f) { get_mo(14999, f); }, 42,
         {RUN(massobjrec, x, ext, 16), FIELD(massobjrec, kind)}},
        {"massbox", &massbox[99], sizeof(massboxrec), [] {},
         [](FILE *f) { put_mb(99, f); }, [](FILE *f) { get_mb(99, f); }, 4,
         {Region{0, 4}}},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> written(c.recsize), before(c.recsize), want(c.recsize);
        auto p = static_cast<unsigned char *>(c.rec);
        for (size_t i = 0; i < c.recsize; i++) p[i] = uint8_t(i * 7 + 3);
        c.set();
        memcpy(written.data(), p, c.recsize);
        Scratch s;
        c.put(s.f);
        EXPECT_EQ(s.size(), c.size) << c.what;
        // A second pattern, so that unread bytes stand out. It meets the first where 2 * i + 2 is
        // a multiple of 256, at i = 127, 255 and so on; at 127 both give 124. Everywhere else the
        // two differ.
        for (size_t i = 0; i < c.recsize; i++) p[i] = uint8_t(i * 5 + 1);
        memcpy(before.data(), p, c.recsize);
        rewind(s.f);
        c.get(s.f);
        EXPECT_EQ(s.pos(), c.size) << c.what;
        want = before;
        for (Region r : c.saved) memcpy(want.data() + r.off, written.data() + r.off, r.len);
        EXPECT_EQ(memcmp(p, want.data(), c.recsize), 0) << c.what;
    }
}

TEST_F(Records, EnchantmentAndRelationLayouts)
{
    enchrec &e = ench[0];
    // The first number needs more than 16 bits, which shows that it is stored as an int. The
    // following ones mix signs to catch a change of width or order.
    e = {70001, 69, -1, 3, -1, 1000, 40, {1, -2, 3, -4, 5}};
    Scratch s;
    put_ench(0, s.f);
    Bytes want;
    want.i16(12345).i32(70001).i16(69).i16(-1).i16(3).i16(-1).i16(1000).i16(40);
    for (int v : {1, -2, 3, -4, 5}) want.i32(v);
    EXPECT_EQ(hex(s.contents()), hex(want.b));

    // Rows are the nation that feels, one after the other.
    memset(relations, 0, sizeof relations);
    relations[2][5] = 10;
    relations[79][0] = -1;
    Scratch r;
    put_relations(r.f);
    bytes b = r.contents();
    ASSERT_EQ(b.size(), 6400u);
    // One byte per pair, so the entry [2][5] stands at 2 * 80 + 5 = 165. The value -1 further on
    // is stored as FF.
    EXPECT_EQ(b[2 * 80 + 5], 10);
    EXPECT_EQ(b[79 * 80 + 0], 0xFF);
}

TEST_F(Records, ScoreHistory)
{
    struct Case {
        // The file holds the number of turns, lastturn + 1, as an int, followed by that many rows
        // of 80 shorts for each of the eight series. No turns is 4 bytes, one turn 4 + 1280 and
        // the full 250 turns 4 + 320000.
        int lastturn;
        long size;
    } cases[] = {{-1, 4}, {0, 4 + 8 * 80 * 2}, {2, 4 + 8 * 3 * 80 * 2}, {249, 4 + 8 * 250 * 80 * 2}};
    for (const Case &c : cases) {
        scramble(endstats, 40);
        endstats.lastturn = int16_t(c.lastturn);
        endstatsrec written = endstats;
        Scratch s;
        put_history(s.f);
        ASSERT_EQ(s.size(), c.size) << c.lastturn;
        bytes b = s.contents();
        EXPECT_EQ(b[0], uint8_t(c.lastturn + 1));
        if (c.lastturn >= 0) {
            // The second series starts after n turns of the first.
            size_t at = 4 + size_t(c.lastturn + 1) * 80 * 2;
            EXPECT_EQ(b[at] | b[at + 1] << 8, uint16_t(written.series[1][0][0])) << c.lastturn;
        }
        scramble(endstats, 41);
        endstatsrec before = endstats;
        rewind(s.f);
        get_history(s.f);
        EXPECT_EQ(s.pos(), c.size);
        EXPECT_EQ(endstats.lastturn, c.lastturn);
        int n = c.lastturn + 1;
        for (int k = 0; k < NSTATSERIES; k++) {
            EXPECT_EQ(memcmp(endstats.series[k], written.series[k], size_t(n) * 160), 0) << k;
            // The rows past the stored turns keep what was there before the read, so lastturn is
            // what tells which rows count. With all 250 turns the length compared is 0.
            EXPECT_EQ(memcmp(endstats.series[k][n], before.series[k][n], size_t(250 - n) * 160), 0)
                << k;
        }
    }
    // A count of none or less is the empty history.
    Scratch s;
    // The reader stops after the count and sets lastturn to -1, replacing the 7 set beforehand.
    s.fill(Bytes().i32(-5).b);
    endstats.lastturn = 7;
    get_history(s.f);
    EXPECT_EQ(endstats.lastturn, -1);
    EXPECT_EQ(s.pos(), 4);
}

// ---------------------------------------------------------------- messages

TEST_F(Records, Reports)
{
    messrec &m = mess[17];
    m = {};
    m.value[0] = 12;
    m.value[1] = -3;
    m.value[2] = 70000;
    m.value[3] = 4;
    m.sender = 3;
    m.recipient = -2;
    m.kind = MSG_LAND;
    strcpy(m.text, "Hail falls on Hollowmere.");
    Scratch s;
    put_mess(17, s.f);
    Bytes want;
    // The record starts with the four values, recipient and kind. The first letter then stands
    // unmasked in a byte of its own and appears again, masked, as the start of the text.
    want.i32(12).i32(-3).i32(70000).i32(4).i8(-2).i8(MSG_LAND).i8('H').rstr("Hail falls on Hollowmere.");
    EXPECT_EQ(hex(s.contents()), hex(want.b));

    messrec written = m;
    scramble(m, 50);
    // The sender is not in the file, so the reader leaves the slot's own value in place and it has
    // to be supplied by other means.
    m.sender = 9;
    rewind(s.f);
    get_mess(17, s.f);
    EXPECT_EQ(s.pos(), long(want.b.size()));
    EXPECT_EQ(memcmp(m.value, written.value, sizeof m.value), 0);
    EXPECT_EQ(m.sender, 9);
    EXPECT_EQ(m.recipient, -2);
    EXPECT_EQ(m.kind, MSG_LAND);
    EXPECT_STREQ(m.text, written.text);

    // An empty text: the key byte alone, and a first-character byte of 0.
    m.text[0] = 0;
    Scratch e;
    put_mess(17, e.f);
    bytes b = e.contents();
    ASSERT_EQ(b.size(), 16u + 3 + 1);
    EXPECT_EQ(b[18], 0);
    EXPECT_EQ(b[19], RSTRINGKEY);
}

TEST_F(Records, TextsAreCutToWhatTheReaderTakesBack)
{
    // A report and a player message at their longest and beyond: what is
    // written is what can be read, and the record after it stays in place.
    for (size_t len : {size_t(1499), size_t(1500)}) {
        // 1499 letters come back whole, while of 1500 the last is dropped. The closing zero is set
        // by hand since memset leaves none.
        memset(mess[0].text, 'a', len);
        mess[0].text[len] = 0;
        memset(pmess[0][0].text, 'b', len);
        pmess[0][0].text[len] = 0;
        Scratch s;
        put_mess(0, s.f);
        put_pmess(0, 0, s.f);
        // Two short records follow the texts, and the second carries a known number. If a text
        // were written longer than it is read, the leftover bytes would be taken for these scores
        // and 321 would not come out.
        put_score(3, s.f);
        score[3] = 321;
        put_score(3, s.f);
        rewind(s.f);
        get_mess(1, s.f);
        get_pmess(1, 1, s.f);
        get_score(4, s.f);
        get_score(4, s.f);
        EXPECT_EQ(strlen(mess[1].text), 1499u) << len;
        EXPECT_EQ(strlen(pmess[1][1].text), 1499u) << len;
        EXPECT_EQ(score[4], 321) << len;
    }
}

TEST_F(Records, PlayerMessages)
{
    // The highest sender and message number. Neither is part of the file form, so the record can
    // be read into another slot, as done below with 4 and 2; the caller decides where a message
    // belongs.
    pmessrec &m = pmess[79][19];
    m = {};
    m.target = -2;
    m.type = PM_GOLD;
    m.amount = 250;
    strcpy(m.text, "For the war.");
    Scratch s;
    put_pmess(79, 19, s.f);
    Bytes want;
    want.i8(-2).i8(PM_GOLD).i32(250).rstr("For the war.");
    EXPECT_EQ(hex(s.contents()), hex(want.b));
    pmess[4][2] = {};
    rewind(s.f);
    get_pmess(4, 2, s.f);
    EXPECT_EQ(pmess[4][2].target, -2);
    EXPECT_EQ(pmess[4][2].type, PM_GOLD);
    EXPECT_EQ(pmess[4][2].amount, 250);
    EXPECT_STREQ(pmess[4][2].text, "For the war.");
}

// ---------------------------------------------------------------- checks

std::string fatalmsg(const std::string &msg) { return "\n" + msg + "\n$"; }

TEST(RecordsDeath, IndexChecks)
{
    // The numbers tried are -1 and the first one past the end of each table. The two sovrant
    // functions appear with -1 alone, since they accept numbers past the nations.
    struct Case {
        const char *msg;
        std::function<void(FILE *)> call;
    } cases[] = {
        {"put_unit", [](FILE *f) { put_unit(-1, f); }},
        {"put_unit", [](FILE *f) { put_unit(100000, f); }},
        {"get_unit: bad unr", [](FILE *f) { get_unit(100000, f, 0); }},
        {"get_unit: bad unr", [](FILE *f) { get_unit(-1, f, 1); }},
        {"put_com", [](FILE *f) { put_com(6000, f); }},
        {"get_com", [](FILE *f) { get_com(-1, f, 0); }},
        {"get_com", [](FILE *f) { get_com(6000, f, 1); }},
        {"get_com_nu", [](FILE *f) { get_com_nu(6000, f); }},
        {"put_kingdom: bad knr", [](FILE *f) { put_kingdom(85, f); }},
        {"get_kingdom: bad knr", [](FILE *f) { get_kingdom(-1, f); }},
        {"put_spellstuff", [](FILE *f) { put_spellstuff(85, f); }},
        {"get_splstf", [](FILE *f) { get_splstf(-1, f); }},
        {"put_land: bad lnr", [](FILE *f) { put_land(1505, f); }},
        {"getland: bad lnr", [](FILE *f) { getland(-1, f); }},
        {"getland: bad lnr", [](FILE *f) { getland(1505, f); }},
        {"put_sovrants: bad nation", [](FILE *f) { put_sovrants(-1, f); }},
        {"get_sov", [](FILE *f) { get_sovrants(-1, f); }},
        {"put_merc", [](FILE *f) { put_merc(5, f); }},
        {"get_merc", [](FILE *f) { get_merc(5, f); }},
        {"put_ench", [](FILE *f) { put_ench(100, f); }},
        {"get_ench", [](FILE *f) { get_ench(100, f); }},
        {"get_ench", [](FILE *f) { get_ench(-1, f); }},
        {"put_score", [](FILE *f) { put_score(15, f); }},
        {"get_score", [](FILE *f) { get_score(15, f); }},
        {"get_score", [](FILE *f) { get_score(-1, f); }},
        {"put_mess", [](FILE *f) { put_mess(2000, f); }},
        {"get_mess", [](FILE *f) { get_mess(2000, f); }},
        {"get_mess", [](FILE *f) { get_mess(-1, f); }},
        {"put_pmess: from", [](FILE *f) { put_pmess(80, 0, f); }},
        {"put_pmess: msgnr", [](FILE *f) { put_pmess(0, 20, f); }},
        {"get_pmess: from", [](FILE *f) { get_pmess(80, 0, f); }},
        {"get_pmess: from", [](FILE *f) { get_pmess(-1, 0, f); }},
        {"get_pmess: msgnr", [](FILE *f) { get_pmess(0, 20, f); }},
        {"get_pmess: msgnr", [](FILE *f) { get_pmess(0, -1, f); }},
        {"put_mo", [](FILE *f) { put_mo(15000, f); }},
        {"get_mo", [](FILE *f) { get_mo(15000, f); }},
        {"get_mo", [](FILE *f) { get_mo(-1, f); }},
        {"put_mb", [](FILE *f) { put_mb(100, f); }},
        {"get_mb", [](FILE *f) { get_mb(100, f); }},
    };
    for (const Case &c : cases) {
        Scratch s;
        // The stream has bytes to read, so a reader is not stopped by an empty file. The exact
        // message then shows that it was the index that was refused.
        s.fill(bytes(64, 0));
        // The call runs in a child process that is expected to end with code 1, so neither the
        // exit nor changes to the global tables reach the following cases.
        EXPECT_EXIT(c.call(s.f), testing::ExitedWithCode(1), fatalmsg(c.msg)) << c.msg;
    }
}

// Files that a writer of this program never makes.
TEST(RecordsDeath, ReaderChecks)
{
    // This test does not use the Records fixture, so the version must be set here for the files
    // built below to be read in the current form.
    fileversion = 302;
    setland(1, 60);
    Scratch ls;
    put_land(1, ls.f);
    bytes good = ls.contents();
    // Overwrites bytes in a copy of a good record and keeps its length, so everything up to the
    // patched place is read normally.
    auto patched = [&](size_t at, std::initializer_list<int> v) {
        bytes b = good;
        for (int x : v) b[at++] = uint8_t(x);
        return b;
    };
    // Eight shorts precede the queue count, which puts it at 11 + 16 = 27. 101 is one more than
    // the reader accepts.
    bytes uque101 = patched(LANDROW2 + 16, {101, 0});
    uque101.resize(LANDSEARCH);  // the count is refused before the rows after it

    // put_com writes the number without checking it, which makes a file with an own unit one past
    // the end of the table; get_com refuses it.
    setcom(1, 61, 100000);
    Scratch cs;
    put_com(1, cs.f);

    setgameinfo(0, 0);
    bytes gi = gameinfobytes(302);
    gameinfo.hghmod = 100;
    bytes gimods = gameinfobytes(302);
    // The cut falls just after the mod count, 35 bytes in, so the refusal has to come from the
    // count of 100 itself.
    gimods.resize(11 + 12 + 2 + 4 + 4 + 2);

    // The patched triples use 80 and 9, one past the last valid indices, and FE, which unlike FF
    // does not end the list. The shortened province breaks off after one whole triple, where the
    // next one or the end byte should follow. The marker cases include a sovrant number past the
    // nations: the marker is checked even for a record that would be dropped.
    struct Case {
        const char *msg;
        bytes file;
        std::function<void(FILE *)> read;
    } cases[] = {
        {"getland: bad p", patched(LANDSEARCH, {80, 0, 1}), [](FILE *f) { getland(1, f); }},
        {"getland: bad p", patched(LANDSEARCH, {0xFE, 0, 1}), [](FILE *f) { getland(1, f); }},
        {"getland: bad a", patched(LANDSEARCH, {0, 9, 1}), [](FILE *f) { getland(1, f); }},
        {"getland: bad uque count", uque101, [](FILE *f) { getland(1, f); }},
        {"getland: end of file in searched levels", bytes(good.begin(), good.begin() + LANDSEARCH + 3),
         [](FILE *f) { getland(1, f); }},
        {"get_com: bad unr", cs.contents(), [](FILE *f) { get_com(1, f, 0); }},
        {"get_kingdom: corrupted file", Bytes().i16(12346).b, [](FILE *f) { get_kingdom(0, f); }},
        {"get_sovrants: corrupted file", Bytes().i16(0).b, [](FILE *f) { get_sovrants(0, f); }},
        {"get_sovrants: corrupted file", Bytes().i16(1).b, [](FILE *f) { get_sovrants(80, f); }},
        {"get_ench: corrupted file", Bytes().i16(-12345).b, [](FILE *f) { get_ench(0, f); }},
        {"get_gameinfo: se", Bytes().add(bytes(gi.begin(), gi.begin() + 11)).i16(100).b,
         [](FILE *f) { get_gameinfo(f); }},
        {"get_gameinfo: mm", gimods, [](FILE *f) { get_gameinfo(f); }},
        {"get_history: too many turns", Bytes().i32(251).b, [](FILE *f) { get_history(f); }},
    };
    for (const Case &c : cases) {
        Scratch s;
        s.fill(c.file);
        EXPECT_EXIT(c.read(s.f), testing::ExitedWithCode(1), fatalmsg(c.msg)) << c.msg;
    }
}

}  // namespace
