/*
 * Moves a cursor over record bytes by adding up field lengths, and reads values where they decide
 * a length, name an owner or prove a marker. All movement goes through skip, which checks the
 * bounds. The first failure sets err; from then on the cursor stands still and reads give 0, so
 * the record walkers run on without testing each step. version chooses between field lengths and
 * must be right before a record is walked.
 */
#include "core/files/formwalk.h"

#include <cstring>

#include "core/base/binio.h"
#include "core/content/monster.h"
#include "core/state/messages.h"
#include "core/files/rstring.h"

bool formwalk::fail(const char *why)
{
    if (!err) err = why;
    return false;
}

bool formwalk::skip(long k)
{
    if (err) return false;
    // Comparing k with what is left, not at + k with n, keeps a huge k from overflowing the sum. A
    // negative k fails too, so the cursor never goes back.
    if (k < 0 || k > n - at) {
        at = n;
        return fail("the file ends inside a record");
    }
    at += k;
    return true;
}

int formwalk::i32()
{
    if (!skip(4)) return 0;
    return int(peek_u32_le(p + at - 4));
}

int formwalk::i16()
{
    if (!skip(2)) return 0;
    return int(int16_t(peek_u16_le(p + at - 2)));
}

int formwalk::u8()
{
    if (!skip(1)) return 0;
    return p[at - 1];
}

void formwalk::mstr(int cap)
{
    // The room includes the end mark: in a room of 36 a name has at most 35 characters, and the
    // 36th byte must be the mark.
    int room = cap < MAXSTRREAD + 1 ? cap : MAXSTRREAD + 1;
    for (int i = 0;; i++) {
        if (i >= room) {
            fail("a name is too long");
            return;
        }
        int c = u8();
        if (err) return;
        if ((c ^ STRMASK) == 0) return;
    }
}

void formwalk::rstr(int size)
{
    unsigned char key = RSTRINGKEY;
    for (int i = 0; i < size; i++) {
        int b = u8();
        if (err) return;
        unsigned char c = uint8_t(b ^ key);
        if (c == 0) return;
        // The key grows by each decoded character, so the bytes must be taken in order. Unlike
        // mstr, running out of size without an end is no failure.
        key = uint8_t(key + c);
    }
}

int formwalk::land()
{
    mstr(36);
    int s[11];
    for (int &v : s) v = i16();
    int nuque = s[8];
    if (nuque > 100) fail("a province queues too many units");
    int owner = s8();
    skip(18);
    // Each searched level takes three bytes, and a nation byte of 0xFF ends the list. A failed
    // read gives 0, never 0xFF, so err must be tested to leave the loop.
    for (;;) {
        int nat = u8();
        if (err || nat == 0xFF) break;
        int path = u8();
        u8();
        if (nat >= 80) fail("a searched level names a nation that cannot be");
        if (path >= 9) fail("a searched level names a path that cannot be");
        if (err) break;
    }
    i16();
    if (nuque > 0) skip(2L * nuque);
    skip(9 * 2);
    skip(version >= 259 ? 2 : 1);
    skip(4 + 22 * 2);
    if (version >= 281) skip(4 * 4);
    return owner;
}

void formwalk::kingdom()
{
    if (i16() != 12345) fail("a kingdom has lost its marker");
    skip(4 + 108 * 2);
    mstr(36);
    skip(9 + 81 * 2);
    if (version >= 285) skip(2);
}

void formwalk::splstf() { skip((version < 254 ? 600 : 1000) * 2 + 24 * 2); }

int formwalk::unit(int *type)
{
    // The type stands 16 bytes into the record and the owner 44. walkgod reads the type at the
    // same offset, so the two must agree.
    skip(16);
    int t = i16();
    if (type) *type = t;
    skip(26);
    int owner = s8();
    skip(6);
    return owner;
}

int formwalk::com()
{
    mstr(36);
    int own = i32();
    if (own >= 100000) fail("a commander's body cannot be");
    skip(5 * 4);
    // This stretch takes 42 bytes before version 287, 34 in 287 and 288, and 50 from 289.
    if (version < 287) {
        skip(21 * 2);
    } else {
        if (version >= 289) skip(8 * 2);
        skip(4 * 4 + 9 * 2);
    }
    skip(46);
    return own;
}

void formwalk::sovrant()
{
    if (i16() != 12345) fail("a Sovrant record has lost its marker");
    skip(6);
    mstr(250);
    skip(2 * 4);
}

void formwalk::merc()
{
    mstr(100);
    skip(7 * 2);
}

void formwalk::ench()
{
    if (i16() != 12345) fail("an enchantment has lost its marker");
    skip(4 + 6 * 2 + 5 * 4);
}

int formwalk::mess(int *last)
{
    skip(3 * 4);
    int v = i32();
    if (last) *last = v;
    skip(1);
    int kind = s8();
    skip(1);
    rstr(1500);
    return kind;
}

void formwalk::pmess()
{
    skip(2 + 4);
    rstr(1500);
}

void formwalk::gameinfo()
{
    skip(11);
    int extra = i16();
    if (extra >= 100) fail("too many extra entries");
    skip(5 * 2);
    // The file holds one less than the number of entries: extra 2 gives k = 3 and -1 gives 0.
    // Lower values are held at 0, since skip refuses a negative length.
    int k = extra + 1 > 0 ? extra + 1 : 0;
    skip(2L * 2 * k);
    skip(2 + 4);
    skip(4L * 4 * k);
    for (int i = 0; i < k && ok(); i++) mstr(500);
    if (version >= 274) skip(4);
    int mods = i16();
    if (mods >= 100) fail("too many mods");
    // mods is the last index, so 0 still walks one entry and -1 none.
    for (int i = 0; i <= mods && ok(); i++) {
        skip(2 * 2);
        mstr(100);
        skip(2 * 4);
    }
    mstr(256);
    if (version >= 280) skip(4 * 4);
}

void formwalk::history()
{
    int turns = i32();
    if (turns > 250) fail("too many turns of history");
    if (turns > 0) skip(8L * turns * 80 * 2);
}

void formwalk::header()
{
    static const unsigned char magic[6] = {1, 2, 4, 'S', 'O', 'V'};
    if (!skip(6)) return;
    if (memcmp(p + at - 6, magic, 6) != 0) {
        fail("not a game file");
        return;
    }
    int head[8];
    for (int &v : head) v = i32();
    // From here the file's own version, not the constructor's, picks the field lengths.
    version = head[1];
    mstr(MAXSTRREAD + 1);
    rstr(50);
    rstr(50);
    if (i32() != 12345) fail("the header has lost its check");
}

// (index, record) pairs up to the index -1.
template <class Each>
static void section(formwalk &w, int lo, int hi, Each each)
{
    while (w.ok()) {
        int i = w.i32();
        if (!w.ok() || i == -1) return;
        if (i < lo || i > hi) {
            w.fail("a record number cannot be");
            return;
        }
        each(i);
    }
}

void formwalk::turnbody()
{
    gameinfo();
    skip(6);  // the map's zoom
    section(*this, 0, 1504, [this](int) { land(); });
    section(*this, 0, 84, [this](int) { kingdom(); });
    // The types a player's game draws and looks up: of its units, and the
    // main type of an army its scouts saw (-1 and below: none seen).
    section(*this, 0, 99999, [this](int) {
        int type = 0;
        unit(&type);
        if (judgetypes && ok() && (type < 0 || type >= MAXMONSTER)) fail("a unit is of a type outside the table");
    });
    section(*this, 0, 5999, [this](int) { com(); });
    section(*this, 0, 0x7FFFFFFF, [this](int) { sovrant(); });
    // At most one spell book stands here: a number from 0 to 84, the book, then -1. A first number
    // of -1 means no book.
    int book = i32();
    if (book != -1) {
        if (book < 0 || book > 84) fail("a record number cannot be");
        splstf();
        if (i32() != -1) fail("the spell book is not alone");
    }
    section(*this, 0, 0x7FFFFFFF, [this](int) { merc(); });
    section(*this, 0, 99, [this](int) { ench(); });
    skip(15 * 2);
    section(*this, 0, 1999, [this](int) {
        int type = 0;
        // mess must run first, because it fills in type for the tests to its right.
        if (mess(&type) == MSG_SCOUT && judgetypes && ok() && type >= MAXMONSTER) fail("a scout report names a type outside the table");
    });
    skip(400 + 6400);
    if (i32() == 1) history();
    if (i32() != 12345) fail("the body has lost its closing check");
}
