// The loader of the built-in content. Each table is a text file (see
// content/README); the loader is strict: anything it does not understand,
// any value out of range and any name that names no row ends the program
// with the file and line of the fault.
#include "core/content/content.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/content/armor.h"
#include "core/content/descr.h"
#include "core/base/fatal.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/base/mem.h"
#include "core/content/monster.h"
#include "core/content/namelist.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/base/str.h"
#include "core/content/weapon.h"

// Goes into slot 0 of both description tables. It is a literal outside the text store, so it stays
// valid across reloads.
static const char *const nodescription = "no description available";

// ---------------------------------------------------------------- errors

static const char *curfile = "";
// The position that FAIL reports, together with curfile. eachline advances it; code that checks
// something after its line has passed sets it back for a while, as finishrow and placerec do.
static int curline = 0;

// Formats the fault first and then puts "file:line:" in front. Both buffers are bounded, so a
// fault text longer than 399 characters is cut, not overrun.
void contentfail(const char *file, int line, const char *format, ...)
{
    char what[400], msg[600];
    va_list ap;
    va_start(ap, format);
    vsnprintf(what, sizeof what, format, ap);
    va_end(ap);
    snprintf(msg, sizeof msg, "%s:%d: %s", file, line, what);
    fatal(msg);
    abort();  // fatal returns only when it is already failing five times over
}

// Reports at the current position. Work that is put off until later must save its own file and
// line and call contentfail directly, as resolvefixups does.
#define FAIL(...) contentfail(curfile, curline, __VA_ARGS__)

// ---------------------------------------------------------------- text store

// Every text the tables point to lives in one block, replaced on each load.
static char *store = nullptr;
// storeused is the offset of the next free byte. The block does not grow during a load, because
// moving it would break the pointers already placed in table rows and fix-ups.
static int storesize = 0, storeused = 0;

// Copies n bytes, which need no terminator in the source, and adds one. A name of 5 characters
// kept at offset 0 moves storeused to 6. The result lives until the next load frees the block.
static const char *keep(const char *s, int n)
{
    if (storeused + n + 1 > storesize) FAIL("content text store overflow");
    char *d = store + storeused;
    memcpy(d, s, size_t(n));
    d[n] = 0;
    storeused += n + 1;
    return d;
}

static const char *keepf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The formatted text must stay below 100 characters, since vsnprintf returns the full length even
// when it cuts. The caller, natblank, needs at most 7 characters for "nation_" and 11 for an int.
static const char *keepf(const char *format, ...)
{
    char buf[100];
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    return keep(buf, n);
}

// ---------------------------------------------------------------- values

// One item of a field's value: a number or symbol (bare) or a row name (quoted).
struct item_t {
    bool quoted;
    // Points into the source text and has no terminator, so it must be used together with len. For
    // a quoted item the quotes are left out of both.
    const char *s;
    int len;
};

// Compares the length before the characters, so a word does not match its own beginning. A quoted
// item does not match: quotes mark a row name, even one spelled like a symbol.
static bool same(const item_t &v, const char *word)
{
    return !v.quoted && int(strlen(word)) == v.len && strncmp(v.s, word, size_t(v.len)) == 0;
}

// Accepts decimal or 0x digits with an optional minus sign and returns false for everything else,
// without a fault. The limit of 20 characters keeps the copy and its terminator inside buf.
static bool tonumber(const item_t &v, long *out)
{
    if (v.quoted || v.len == 0 || v.len > 20) return false;
    char buf[24];
    memcpy(buf, v.s, size_t(v.len));
    buf[v.len] = 0;
    char *end;
    const char *digits = buf[0] == '-' ? buf + 1 : buf;
    // The base is given outright so that a leading zero does not mean octal: 010 is 10, 0x10 is 16
    // and -0x10 is -16.
    int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
    // strtol itself would skip leading blanks and take a plus sign; asking for a digit first
    // refuses "+5" as well as a lone "-".
    if (!(digits[0] >= '0' && digits[0] <= '9')) return false;
    *out = strtol(buf, &end, base);
    // Characters left over make the item no number, so 12abc is refused instead of read as 12.
    return *end == 0;
}

// Both bounds are inclusive. FAIL does not come back, so the range test runs with n set.
static long number(const item_t &v, long lo, long hi, const char *what)
{
    long n;
    if (!tonumber(v, &n)) FAIL("%s: '%.*s' is not a number", what, v.len, v.s);
    if (n < lo || n > hi) FAIL("%s: %ld is outside %ld..%ld", what, n, lo, hi);
    return n;
}

static double decimal(const item_t &v, const char *what)
{
    char buf[32];
    // The empty item has to be refused here: strtod would give 0 for it with nothing left over,
    // and the test below would let it pass.
    if (v.quoted || v.len == 0 || v.len >= int(sizeof buf)) FAIL("%s: '%.*s' is not a number", what, v.len, v.s);
    memcpy(buf, v.s, size_t(v.len));
    buf[v.len] = 0;
    char *end;
    double d = strtod(buf, &end);
    if (*end) FAIL("%s: '%s' is not a number", what, buf);
    return d;
}

// Writes the low bytes of v in the field's width; any width other than 1 or 2 means 4 bytes. The
// caller must have checked the range. A 4-byte field given 4294967295 keeps all 32 bits and reads
// back as -1.
static void store_int(void *dest, int width, long v)
{
    switch (width) {
    case 1: *static_cast<int8_t *>(dest) = int8_t(v); break;
    case 2: *static_cast<int16_t *>(dest) = int16_t(v); break;
    default: *static_cast<int32_t *>(dest) = int32_t(v); break;
    }
}

// The counterpart of store_int, sign included. setfx uses it to look for a free slot in attribute
// lists whose ids are 2 or 4 bytes wide.
static long load_int(const void *src, int width)
{
    switch (width) {
    case 1: return *static_cast<const int8_t *>(src);
    case 2: return *static_cast<const int16_t *>(src);
    default: return *static_cast<const int32_t *>(src);
    }
}

// What a reference names. A quoted value is looked up once every table is read.
enum refkind { REF_NONE, REF_MON, REF_WPN, REF_ARM, REF_SITE, REF_SPELL, REF_NATION, REF_SPELLNAME };

// Indexed by refkind, so the entries must keep the order of that enum.
static const char *const refwhat[] = {"", "unit type", "weapon", "armour", "site", "spell", "nation", "spell"};

// Attribute kinds without a case here give REF_NONE, for which putref refuses a quoted name and
// takes numbers only.
static refkind fxref(fxvalkind k)
{
    switch (k) {
    case FXV_MON: return REF_MON;
    case FXV_WPN: return REF_WPN;
    case FXV_SITE: return REF_SITE;
    case FXV_SPELL: return REF_SPELL;
    case FXV_NATION: return REF_NATION;
    default: return REF_NONE;
    }
}

// A reference by name that waits until all tables are read, so a row may name one further down or
// in a later table. It carries its own file and line, because the current position has moved on by
// the time the name is looked up.
struct fixup {
    refkind kind;
    const char *name;
    // Points into a table row, which stays in place because the tables are fixed arrays. It is
    // null for REF_SPELLNAME, which asks only whether the spell exists.
    void *dest;
    int width;
    int sign;    // -1 stores the row negated
    int offset;  // added to the row found
    const char *file;
    int line;
};

// A limit for one whole load, over all tables; resolvefixups and the start of a load set the count
// back to 0.
constexpr int MAXFIXUPS = 30000;
static fixup fixups[MAXFIXUPS];
static int nfixups = 0;

// Stores a value that may be a quoted row name: a number goes in at once, a
// name when the tables are complete.
static void putref(void *dest, int width, refkind kind, const item_t &v, long lo, long hi, const char *what,
                   int sign = 1, int offset = 0)
{
    // A quoted value is queued and a bare one is stored now, and both get the same arithmetic,
    // sign * (row + offset). With sign -1 row 12 becomes -12; with offset 100 row 5 becomes 105.
    if (v.quoted) {
        if (kind == REF_NONE) FAIL("%s takes a number, not a name", what);
        if (v.len == 0) FAIL("%s: empty name", what);
        if (nfixups >= MAXFIXUPS) FAIL("too many references");
        fixups[nfixups++] = {kind, keep(v.s, v.len), dest, width, sign, offset, curfile, curline};
        // The field holds 0 until resolvefixups writes the row. setfx relies on this when it tells
        // a pending name from a number 0.
        store_int(dest, width, 0);
        return;
    }
    // The range applies to the number as written, before offset and sign are applied.
    long n = number(v, lo, hi, what);
    store_int(dest, width, sign * (n + offset));
}

// Looks at the whole array, as the nation table is not closed by an end row. Rows without a name
// are passed by, and of two rows with the same name the lower one wins.
static int findnation(const char *name)
{
    for (int i = 0; i < MAXNATION; i++)
        if (nation[i].name[0] && nocasecmp(nation[i].name, name) == 0) return i;
    return -1;
}

// Stops at the row whose effect is EFF_END, so the end row must be in place before names are
// resolved. Case does not matter, and the lowest matching row wins.
static int findspell(const char *name)
{
    for (int i = 0; i < MAXSPELL && spell[i].effect != EFF_END; i++)
        if (spell[i].name[0] && nocasecmp(spell[i].name, name) == 0) return i;
    return -1;
}

// Works like findspell, but the end row is known by its path, ENDPATH, which placeendrows sets.
static int findsite(const char *name)
{
    for (int i = 0; i < MAXSITE && site[i].path != ENDPATH; i++)
        if (site[i].name[0] && nocasecmp(site[i].name, name) == 0) return i;
    return -1;
}

// Runs once, after placeendrows, since the searches for armour, sites and spells look for an end
// row. Each name is replaced by its row number in the waiting field.
static void resolvefixups()
{
    for (int i = 0; i < nfixups; i++) {
        const fixup &f = fixups[i];
        int row = -1;
        switch (f.kind) {
        case REF_MON: row = name2mon(f.name); break;
        case REF_WPN: row = name2wpn(f.name); break;
        case REF_ARM: row = name2armor(f.name); break;
        case REF_SITE: row = findsite(f.name); break;
        case REF_SPELL:
        case REF_SPELLNAME: row = findspell(f.name); break;
        case REF_NATION: row = findnation(f.name); break;
        case REF_NONE: break;
        }
        // Reports the place where the name was written, saved in the fix-up, not the line the
        // loader has reached.
        if (row < 0) contentfail(f.file, f.line, "no %s called \"%s\"", refwhat[f.kind], f.name);
        // For REF_SPELLNAME the text pointer was stored when the field was read, so finding the
        // row is the whole check and there is nowhere to write.
        if (f.kind != REF_SPELLNAME) store_int(f.dest, f.width, f.sign * (row + f.offset));
    }
    nfixups = 0;
}

// ---------------------------------------------------------------- symbols

struct symbol {
    // A null word ends a table of symbols, so each table needs that last entry for lookup to stop.
    const char *word;
    long value;
};

// The values are the path numbers that the bare numbers 0..8 would give too, with -1 standing for
// no path.
static const symbol pathwords[] = {{"fire", 0}, {"air", 1},    {"water", 2}, {"earth", 3}, {"astral", 4},
                                   {"death", 5}, {"nature", 6}, {"blood", 7}, {"holy", 8},  {"none", -1},
                                   {nullptr, 0}};
static const symbol schoolwords[] = {{"national", SCH_NATIONAL},
                                     {"none", SCH_NONE},
                                     {"conjuration", SCH_CONJURATION},
                                     {"alteration", SCH_ALTERATION},
                                     {"evocation", SCH_EVOCATION},
                                     {"construction", SCH_CONSTRUCTION},
                                     {"enchantment", SCH_ENCHANTMENT},
                                     {"thaumaturgy", SCH_THAUMATURGY},
                                     {"blood", SCH_BLOOD},
                                     {"holy", SCH_HOLY},
                                     {nullptr, 0}};
static const symbol dtwords[] = {{"normal", DT_NORMAL},     {"stun", DT_STUN},         {"poison", DT_POISON},
                                 {"holy", DT_HOLY},         {"vslarger", DT_VSLARGER}, {"vssmaller", DT_VSSMALLER},
                                 {"paralyse", DT_PARALYSE}, {"vsmagic", DT_VSMAGIC},   {"demon", DT_DEMON},
                                 {"capped", DT_CAPPED},     {nullptr, 0}};
static const symbol armtypewords[] = {
    {"shield", ARMTYPE_SHIELD}, {"body", ARMTYPE_BODY}, {"helmet", ARMTYPE_HELMET}, {nullptr, 0}};
static const symbol classwords[] = {{"onehand", ICLASS_ONEHAND}, {"twohand", ICLASS_TWOHAND},
                                    {"bothhands", ICLASS_BOTHHANDS}, {"shield", ICLASS_SHIELD},
                                    {"armor", ICLASS_ARMOR},     {"helmet", ICLASS_HELMET},
                                    {"boots", ICLASS_BOOTS},     {"misc", ICLASS_MISC},
                                    {nullptr, 0}};
static const symbol erawords[] = {{"early", ERA_EARLY}, {"middle", ERA_MIDDLE}, {"late", ERA_LATE}, {nullptr, 0}};

// setflags joins the named bits with OR, so flags=undead,holy sets two of them. Bare numbers are
// not accepted in a flags field.
static const symbol mflagwords[] = {
    {"heal", MF_HEAL},
    {"mounted", MF_MOUNTED},
    {"animal", MF_ANIMAL},
    {"amphibian", MF_AMPHIBIAN},
    {"wastesurvival", MF_WASTESURVIVAL},
    {"undead", MF_UNDEAD},
    {"coldimmune", MF_COLDIMMUNE},
    {"heat", MF_HEAT},
    {"neednoteat", MF_NEEDNOTEAT},
    {"fireimmune", MF_FIREIMMUNE},
    {"poisonimmune", MF_POISONIMMUNE},
    {"aquatic", MF_AQUATIC},
    {"flying", MF_FLYING},
    {"trample", MF_TRAMPLE},
    {"immobile", MF_IMMOBILE},
    {"immortal", MF_IMMORTAL},
    {"cold", MF_COLD},
    {"forestsurvival", MF_FORESTSURVIVAL},
    {"shockimmune", MF_SHOCKIMMUNE},
    {"swampsurvival", MF_SWAMPSURVIVAL},
    {"demon", MF_DEMON},
    {"holy", MF_HOLY},
    {"mountainsurvival", MF_MOUNTAINSURVIVAL},
    {"illusion", MF_ILLUSION},
    {"noheal", MF_NOHEAL},
    {"ethereal", MF_ETHEREAL},
    {"pooramphibian", MF_POORAMPHIBIAN},
    {"stealthy", MF_STEALTHY},
    {"noitem", MF_NOITEM},
    {"coldblood", MF_COLDBLOOD},
    {"inanimate", MF_INANIMATE},
    {"female", MF_FEMALE},
    {nullptr, 0},
};
// Several words may be combined, but mondone refuses a row that ends up with more than one bit out
// of the magic, undead or ordinary leadership group.
static const symbol mflag2words[] = {
    {"magicbeing", MF2_MAGICBEING},
    {"poormagicleader", MF2_POORMAGICLEADER},
    {"okmagicleader", MF2_OKMAGICLEADER},
    {"goodmagicleader", MF2_GOODMAGICLEADER},
    {"expertmagicleader", MF2_EXPERTMAGICLEADER},
    {"superiormagicleader", MF2_SUPERIORMAGICLEADER},
    {"poorundeadleader", MF2_POORUNDEADLEADER},
    {"okundeadleader", MF2_OKUNDEADLEADER},
    {"goodundeadleader", MF2_GOODUNDEADLEADER},
    {"expertundeadleader", MF2_EXPERTUNDEADLEADER},
    {"superiorundeadleader", MF2_SUPERIORUNDEADLEADER},
    {"uncontrolled", MF2_UNCONTROLLED},
    {"markhunter", MF2_MARKHUNTER},
    {"wanderer", MF2_WANDERER},
    {"frenzied", MF2_FRENZIED},
    {"noleader", MF2_NOLEADER},
    {"poorleader", MF2_POORLEADER},
    {"goodleader", MF2_GOODLEADER},
    {"expertleader", MF2_EXPERTLEADER},
    {"superiorleader", MF2_SUPERIORLEADER},
    {nullptr, 0},
};
static const symbol wflagwords[] = {
    {"str", WF_STR},           {"twohanded", WF_TWOHANDED}, {"flail", WF_FLAIL}, {"fire", WF_FIRE},       {"armorpiercing", WF_ARMORPIERCING},
    {"armornegating", WF_ARMORNEGATING},            {"cold", WF_COLD},       {"shock", WF_SHOCK},
    {"poison", WF_POISON},     {"mundane", WF_MUNDANE},                      {"bonus", WF_BONUS},
    {nullptr, 0},
};
static const symbol fortflagwords[] = {
    {"notuw", FORT_NOTUW}, {"uwonly", FORT_UWONLY}, {"special", FORT_SPECIAL}, {nullptr, 0}};

static bool lookup(const symbol *t, const item_t &v, long *out)
{
    // Fields without symbols pass a null table. The result is false, and setfield then goes on to
    // read the item as a number or a row name.
    if (!t) return false;
    for (; t->word; t++)
        if (same(v, t->word)) {
            *out = t->value;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- fields

enum ftype {
    F_NAME,    // the row's inline name (from the row line)
    F_PNAME,   // the row's name as a pointer (from the row line)
    F_INT,     // integers, one per element; `sym` may name values; `ref` may name rows
    F_NEG,     // a row name or number stored negated (an always-applied secondary effect)
    F_FLOAT,   // float32 elements
    F_FLAGS,   // a uint32 of named bits
    F_INLINE,  // inline text of `count` bytes
    F_TEXT,    // a pointer to text
    F_SPELLTEXT,  // a pointer to a spell's name, checked against the spell table
    F_PROT,    // one (hit location, protection) pair, appended
    F_REC,     // a nation's recruitment list, units or commanders
};

struct fielddef {
    const char *key;
    ftype type;
    size_t offset;
    // F_PROT entries use this for something else: it holds the hit location of the key, since the
    // size of a pair is known from armorprot.
    int width;  // bytes of one element
    // For F_INLINE this is the size of the buffer in bytes, terminator included, so the text may
    // have at most count - 1 characters.
    int count;  // elements
    // Inclusive bounds for numbers. F_FLOAT compares its decimals with them too, so a colour part
    // may be anything from 0 to 1.
    long lo, hi;
    const symbol *sym;
    refkind ref;
};

// Fills a fielddef in the order of its members. In each field table the name must come first,
// because setname uses entry 0 and applytoken starts at entry 1. A table may have at most 64
// entries, one for each bit of seenfields.
#define FLD(row, key, type, member, width, count, lo, hi, sym, ref) \
    {key, type, offsetof(row, member), width, count, lo, hi, sym, ref}
#define I16(row, key, member, lo, hi) FLD(row, key, F_INT, member, 2, 1, lo, hi, nullptr, REF_NONE)
#define I32(row, key, member, lo, hi) FLD(row, key, F_INT, member, 4, 1, lo, hi, nullptr, REF_NONE)

constexpr long S16 = 32767;

static const fielddef monsterfields[] = {
    FLD(monsterrow, "name", F_NAME, name, 1, NAMELEN, 0, 0, nullptr, REF_NONE),
    I16(monsterrow, "sprite", sprite, 0, S16),
    I16(monsterrow, "ap", ap, 1, 99),
    I16(monsterrow, "mapmove", mapmove, 0, 100),
    I16(monsterrow, "size", size, 1, 6),
    I16(monsterrow, "hp", hp, 1, 9999),
    I16(monsterrow, "prot", prot, 0, 99),
    I16(monsterrow, "str", str, 0, 99),
    I16(monsterrow, "enc", enc, 0, 99),
    I16(monsterrow, "prec", prec, 0, 99),
    I16(monsterrow, "att", att, 0, 99),
    I16(monsterrow, "def", def, 0, 99),
    I16(monsterrow, "mr", mr, 0, 99),
    I16(monsterrow, "mor", mor, 0, 99),
    FLD(monsterrow, "weapons", F_INT, weapons, 2, MONWPN, 1, MAXWEAPON - 1, nullptr, REF_WPN),
    FLD(monsterrow, "armors", F_INT, armors, 2, MONARM, 1, MAXARMOR - 1, nullptr, REF_ARM),
    I16(monsterrow, "gcost", gcost, 0, 9999),
    I16(monsterrow, "rcost", rcost, 0, 9999),
    FLD(monsterrow, "flags", F_FLAGS, mflags, 4, 1, 0, 0, mflagwords, REF_NONE),
    FLD(monsterrow, "flags2", F_FLAGS, mflags2, 4, 1, 0, 0, mflag2words, REF_NONE),
};

// "secondary" and "secondaryalways" write the same member, and the sign tells them apart: weapon
// 12 is stored as 12 by the first and as -12 by the second.
static const fielddef weaponfields[] = {
    FLD(weaponrow, "name", F_NAME, name, 1, NAMELEN, 0, 0, nullptr, REF_NONE),
    I32(weaponrow, "dmg", dmg, -998, 999),
    I16(weaponrow, "att", att, -25, 25),
    I16(weaponrow, "def", def, -25, 25),
    FLD(weaponrow, "dt", F_INT, dt, 2, 1, 0, S16, dtwords, REF_NONE),
    I16(weaponrow, "len", len, 0, 7),
    I16(weaponrow, "range", range, -2, S16),
    I16(weaponrow, "nratt", nratt, -3, 100),
    I16(weaponrow, "ammo", ammo, 0, S16),
    FLD(weaponrow, "flags", F_FLAGS, wflags, 4, 1, 0, 0, wflagwords, REF_NONE),
    FLD(weaponrow, "secondary", F_INT, secondaryeffect, 2, 1, 1, MAXWEAPON - 1, nullptr, REF_WPN),
    FLD(weaponrow, "secondaryalways", F_NEG, secondaryeffect, 2, 1, 1, MAXWEAPON - 1, nullptr, REF_WPN),
    I16(weaponrow, "flyspr", flyspr, -1, S16),
    I16(weaponrow, "flyframes", flyframes, 0, S16),
    I16(weaponrow, "explspr", explspr, -1, S16),
    I16(weaponrow, "explframes", explframes, 0, S16),
    I16(weaponrow, "sound", sound, 0, S16),
    I16(weaponrow, "rcost", rcost, 0, S16),
};

// The location keys all point at the start of prot and put their location in the width column.
// setfield appends the pairs in the order in which the row gives them.
static const fielddef armorfields[] = {
    FLD(armorrow, "name", F_NAME, name, 1, NAMELEN, 0, 0, nullptr, REF_NONE),
    FLD(armorrow, "head", F_PROT, prot, LOC_HEAD, 1, 0, 99, nullptr, REF_NONE),
    FLD(armorrow, "body", F_PROT, prot, LOC_BODY, 1, 0, 99, nullptr, REF_NONE),
    FLD(armorrow, "arms", F_PROT, prot, LOC_ARMS, 1, 0, 99, nullptr, REF_NONE),
    FLD(armorrow, "legs", F_PROT, prot, LOC_LEGS, 1, 0, 99, nullptr, REF_NONE),
    FLD(armorrow, "shield", F_PROT, prot, LOC_SHIELD, 1, 0, 99, nullptr, REF_NONE),
    FLD(armorrow, "all", F_PROT, prot, LOC_ALL, 1, 0, 99, nullptr, REF_NONE),
    I16(armorrow, "def", def, -25, 25),
    I16(armorrow, "enc", enc, 0, 99),
    FLD(armorrow, "type", F_INT, type, 2, 1, ARMTYPE_SHIELD, ARMTYPE_HELMET, armtypewords, REF_NONE),
    I16(armorrow, "rcost", rcost, 0, S16),
};

// The three ab fields take -2147483648 to 4294967295, so a 32-bit mask may be written either as a
// signed number or in full, such as 0xffffffff. Both forms store the same bits.
static const fielddef itemfields[] = {
    FLD(itemrow, "name", F_PNAME, name, 1, 1, 0, 0, nullptr, REF_NONE),
    FLD(itemrow, "constlevel", F_INT, constlevel, 1, 1, 0, 9, nullptr, REF_NONE),
    FLD(itemrow, "mainpath", F_INT, mainpath, 1, 1, 0, 8, pathwords, REF_NONE),
    FLD(itemrow, "mainlevel", F_INT, mainlevel, 1, 1, 1, 9, nullptr, REF_NONE),
    FLD(itemrow, "secondarypath", F_INT, secondarypath, 1, 1, -1, 8, pathwords, REF_NONE),
    FLD(itemrow, "secondarylevel", F_INT, secondarylevel, 1, 1, 0, 9, nullptr, REF_NONE),
    FLD(itemrow, "type", F_INT, type, 1, 1, ICLASS_ONEHAND, ICLASS_MISC, classwords, REF_NONE),
    FLD(itemrow, "pic", F_INT, pic, 2, 1, 0, S16, nullptr, REF_NONE),
    FLD(itemrow, "weapon", F_INT, wpn, 2, 1, 1, MAXWEAPON - 1, nullptr, REF_WPN),
    FLD(itemrow, "armor", F_INT, arm, 2, 1, 1, MAXARMOR - 1, nullptr, REF_ARM),
    FLD(itemrow, "spell", F_SPELLTEXT, spell1, 1, 1, 0, 0, nullptr, REF_NONE),
    FLD(itemrow, "battlespell", F_SPELLTEXT, spell2, 1, 1, 0, 0, nullptr, REF_NONE),
    FLD(itemrow, "ben", F_INT, ab[0], 4, 1, -2147483648L, 4294967295L, nullptr, REF_NONE),
    FLD(itemrow, "ben2", F_INT, ab[1], 4, 1, -2147483648L, 4294967295L, nullptr, REF_NONE),
    FLD(itemrow, "aff", F_INT, ab[2], 4, 1, -2147483648L, 4294967295L, nullptr, REF_NONE),
};

static const fielddef sitefields[] = {
    FLD(siterow, "name", F_NAME, name, 1, NAMELEN, 0, 0, nullptr, REF_NONE),
    FLD(siterow, "path", F_INT, path, 2, 1, 0, 8, pathwords, REF_NONE),
    I16(siterow, "level", level, 0, 9),
    I16(siterow, "rarity", rarity, -1, 5),
    I32(siterow, "loc", loc, 0, 0x7fffffff),
};

// "units" and "coms" both name rec, yet setfield does not write there. It only collects the items,
// and natdone lays out both lists once the row is complete.
static const fielddef nationfields[] = {
    FLD(nationrow, "name", F_NAME, name, 1, NAMELEN, 0, 0, nullptr, REF_NONE),
    FLD(nationrow, "epithet", F_INLINE, epithet, 1, NAMELEN, 0, 0, nullptr, REF_NONE),
    FLD(nationrow, "short", F_INLINE, shortname, 1, SHORTNAMELEN, 0, 0, nullptr, REF_NONE),
    FLD(nationrow, "stem", F_TEXT, filestem, 1, 1, 0, 0, nullptr, REF_NONE),
    FLD(nationrow, "era", F_INT, era, 4, 1, 0, 3, erawords, REF_NONE),
    FLD(nationrow, "color", F_FLOAT, color, 4, 3, 0, 1, nullptr, REF_NONE),
    FLD(nationrow, "units", F_REC, rec, 4, NATREC, 1, MAXMONSTER - 1, nullptr, REF_MON),
    FLD(nationrow, "coms", F_REC, rec, 4, NATREC, 1, MAXMONSTER - 1, nullptr, REF_MON),
};

static const fielddef popkindfields[] = {
    FLD(popkindrow, "name", F_NAME, name, 1, NAMELEN, 0, 0, nullptr, REF_NONE),
    FLD(popkindrow, "units", F_REC, rec, 4, NATREC, 1, MAXMONSTER - 1, nullptr, REF_MON),
    FLD(popkindrow, "coms", F_REC, rec, 4, NATREC, 1, MAXMONSTER - 1, nullptr, REF_MON),
};

// path and pathlevel hold two elements each. Giving one value sets the first and leaves the second
// as spellfresh made it.
static const fielddef spellfields[] = {
    FLD(spellrow, "name", F_NAME, name, 1, NAMELEN, 0, 0, nullptr, REF_NONE),
    FLD(spellrow, "school", F_INT, school, 1, 1, SCH_NATIONAL, SCH_HOLY, schoolwords, REF_NONE),
    FLD(spellrow, "researchlevel", F_INT, researchlevel, 1, 1, 0, 99, nullptr, REF_NONE),
    FLD(spellrow, "path", F_INT, path, 1, 2, -1, 8, pathwords, REF_NONE),
    FLD(spellrow, "pathlevel", F_INT, pathlevel, 1, 2, 0, 9, nullptr, REF_NONE),
    I16(spellrow, "fatiguecost", fatiguecost, 0, S16),
    I16(spellrow, "aoe", aoe, 0, S16),
    I16(spellrow, "effect", effect, 0, S16),
    I16(spellrow, "range", range, 0, S16),
    I16(spellrow, "precision", precision, 0, 99),
    // A summoning names the unit type it calls.
    FLD(spellrow, "damage", F_INT, damage, 4, 1, -2147483647L, 2147483647L, nullptr, REF_MON),
    I16(spellrow, "nreff", nreff, 0, S16),
    I16(spellrow, "flightspr", flightspr, -1, S16),
    I16(spellrow, "flightframes", flightframes, 0, S16),
    I16(spellrow, "explspr", explspr, -1, S16),
    I16(spellrow, "explframes", explframes, 0, S16),
    I32(spellrow, "spec", spec, -2147483648L, 4294967295L),
    FLD(spellrow, "nextspell", F_INT, nextspell, 2, 1, 1, MAXSPELL - 1, nullptr, REF_SPELL),
    I16(spellrow, "sound", sound, 0, S16),
};

static const fielddef fortfields[] = {
    FLD(fortrow, "name", F_PNAME, name, 1, 1, 0, 0, nullptr, REF_NONE),
    FLD(fortrow, "map", F_TEXT, mapfile, 1, 1, 0, 0, nullptr, REF_NONE),
    I16(fortrow, "pic", pic, 0, S16),
    I16(fortrow, "admin", admin, 0, 999),
    I16(fortrow, "def", def, 0, 9999),
    I16(fortrow, "supply", supply, 0, 9999),
    I16(fortrow, "buildable", buildable, 0, FORT_NOBUILD),
    I16(fortrow, "buildtime", buildtime, 0, 99),
    I16(fortrow, "unread", unread, 0, 999),
    FLD(fortrow, "flags", F_FLAGS, flags, 2, 1, 0, 0, fortflagwords, REF_NONE),
};

// ---------------------------------------------------------------- tables

struct tabledef {
    const char *file;  // the file name under content/
    void *base;
    size_t rowsize;
    // The first number that is out of range: rows are 0 to rows - 1. In the tables that have an
    // end row, placeendrows puts it at exactly this index, so content cannot overwrite it.
    int rows;  // rows the content may fill, from 0
    const fielddef *fields;
    int nfields;
    bool hasfx;
    fxvocab vocab;
    // Ids and values are two parallel arrays in the row, and slot k of one belongs to slot k of
    // the other. An id of 0 marks a free slot. Ids vary in width from table to table, while values
    // are read as 4 bytes.
    size_t fxid, fxval;  // attribute list offsets
    int fxidwidth, fxcount;
    bool fxrepeat;            // the same key may appear more than once
    void (*blank)(int row);   // an unused row
    void (*fresh)(int row);   // a row the content fills, before its fields
    void (*done)(int row);    // after the row's last field
};

static void monblank(int r)
{
    memset(&monster[r], 0, sizeof monster[r]);
    clearmonster(r, MONDEF_ALL);
    monster[r].sprite = 0;
}
// Row 10 starts with sprite 120 and row 11 with 122. A sprite field in the row replaces this,
// because the fields are read after the fresh step.
static void monfresh(int r)
{
    monblank(r);
    // Each type owns a pair of battle sprites unless its row says otherwise.
    monster[r].sprite = int16_t(100 + 2 * r);
}
static void mondone(int r)
{
    // Undead and demons carry the magic-being group bit, as the mod keywords give it.
    if (monster[r].mflags & (MF_UNDEAD | MF_DEMON)) monster[r].mflags2 |= MF2_UNHOLY;
    uint32_t f2 = monster[r].mflags2;
    for (uint32_t group : {MF2_MAGICLEADERS, MF2_UNDEADLEADERS, MF2_LEADERS}) {
        uint32_t g = f2 & group;
        // g & (g - 1) removes the lowest set bit, so something remains only when two or more were
        // set: 4 & 3 is 0, but 6 & 5 is 4. No bit at all also passes.
        if (g & (g - 1)) FAIL("more than one leadership of a kind");
    }
}

static void wpnblank(int r)
{
    memset(&weapon[r], 0, sizeof weapon[r]);
    clearweapon(r);
}

static void armblank(int r)
{
    // cleararmor leaves rcost and spare as they are, so the whole row is zeroed first; otherwise
    // values from an earlier load would stay.
    memset(&armor[r], 0, sizeof armor[r]);
    cleararmor(r);
}

// The text members point to an empty literal instead of null, so code that reads the name or a
// spell of an unused row finds a valid string.
static void itemblank(int r)
{
    itemrow &it = item[r];
    memset(&it, 0, sizeof it);
    it.name = "";
    it.constlevel = ITEMUNUSED;
    it.secondarypath = -1;
    it.type = ICLASS_MISC;
    it.spell1 = it.spell2 = "";
}
// A row given in the content starts out used, at construction level 0 and main level 1; fields
// that the row leaves out keep these values.
static void itemfresh(int r)
{
    itemblank(r);
    item[r].constlevel = 0;
    item[r].mainlevel = 1;
}
// The secondary path and its level must come together: path -1 with level 0, or a path from 0 up
// with a level of at least 1. This waits for the end of the row because the two fields may stand
// in either order.
static void itemdone(int r)
{
    const itemrow &it = item[r];
    if (it.secondarypath < 0 && it.secondarylevel > 0) FAIL("a secondary level without a secondary path");
    if (it.secondarypath >= 0 && it.secondarylevel < 1) FAIL("a secondary path without its level");
}

static void siteblank(int r)
{
    memset(&site[r], 0, sizeof site[r]);
    clearsite(r);
}

static void natblank(int r)
{
    nationrow &n = nation[r];
    memset(&n, 0, sizeof n);
    n.inuse = NATIONUNUSED;
    // Row 7 gets the stem "nation_7". A row that the content gives is blanked again by natfresh,
    // which takes a second copy from the text store; loadcontentfrom leaves room for that.
    n.filestem = keepf("nation_%d", r);
    n.color[0] = n.color[1] = n.color[2] = 0.5f;
    // The shortest valid list: no units, the separator, no commanders, the end mark. Rows without
    // recruits can then be walked like any other.
    n.rec[0] = REC_COMS;
    n.rec[1] = REC_END;
}

// A nation row gathers its two recruitment lists, then lays them out as
// units, REC_COMS, commanders, REC_END.
static item_t recitems[2][NATREC];
// Index 0 holds the units and index 1 the commanders. Nations and population kinds share these
// arrays, which works because one row is finished before the next begins.
static int nrecitems[2];
static int reclines[2];

static void natfresh(int r)
{
    natblank(r);
    nation[r].inuse = 0;
    // Without this reset a nation that leaves out "units" or "coms" would take over the list of
    // the row read before it.
    nrecitems[0] = nrecitems[1] = 0;
}
static void placerec(int32_t *rec)
{
    // The 2 covers the separator and the end mark, which share the array with the items.
    if (nrecitems[0] + nrecitems[1] + 2 > NATREC)
        FAIL("recruitment list longer than %d entries", NATREC - 2);
    int line = curline;
    // k runs on through both lists. Units A and B with commander C give A, B, REC_COMS, C,
    // REC_END.
    int k = 0;
    for (int list = 0; list < 2; list++) {
        // Lets putref report a fault, or record a reference, at the line where this list was
        // written; the old line is put back after the loop.
        curline = reclines[list];
        for (int i = 0; i < nrecitems[list]; i++)
            putref(&rec[k++], 4, REF_MON, recitems[list][i], 1, MAXMONSTER - 1, list ? "coms" : "units");
        rec[k++] = list ? REC_END : REC_COMS;
    }
    curline = line;
}
static void natdone(int r) { placerec(nation[r].rec); }

static void kindblank(int r)
{
    memset(&popkind[r], 0, sizeof popkind[r]);
    popkind[r].rec[0] = REC_COMS;
    popkind[r].rec[1] = REC_END;
}
static void kindfresh(int r)
{
    kindblank(r);
    nrecitems[0] = nrecitems[1] = 0;
}
static void kinddone(int r) { placerec(popkind[r].rec); }

static void spellblank(int r)
{
    memset(&spell[r], 0, sizeof spell[r]);
    clearspell(r);
    // Keeps the row out of every default spellbook and every research list.
    spell[r].path[0] = -1;
    spell[r].pathlevel[0] = 0;
}
// Does not build on spellblank, whose path of -1 would then remain in a row that names no path.
static void spellfresh(int r)
{
    memset(&spell[r], 0, sizeof spell[r]);
    clearspell(r);
}

static void fortblank(int r)
{
    fortrow &f = fort[r];
    memset(&f, 0, sizeof f);
    f.name = "";
    f.mapfile = "";
}
// Values for a fort whose row leaves out "map" or "unread"; the other numbers start at 0.
static void fortfresh(int r)
{
    fortblank(r);
    fort[r].mapfile = "hillfort.d3m";
    fort[r].unread = 999;
}

// TAB, FX and NOFX expand to runs of tabledef members in their declared order: TAB to the first
// six, FX or NOFX to the next seven. A member added to the struct needs its place here too. The id
// width passed to FX must match the element type of the row's fxid.
#define TAB(file, table, rows, fields) file, table, sizeof table[0], rows, fields, int(sizeof fields / sizeof fields[0])
#define FX(vocab, row, idw, count, repeat) true, vocab, offsetof(row, fxid), offsetof(row, fxval), idw, count, repeat
#define NOFX false, FXVOCAB_UNIT, 0, 0, 0, 0, false

// Quoted names wait for resolvefixups, so a table may refer to one that comes later here, as
// weapons do with nothing and units do with weapons already read. The two callbacks after the
// attribute part are blank and fresh; the last, done, may be null.
static const tabledef tables[] = {
    {TAB("weapon.txt", weapon, WEAPONEND, weaponfields), FX(FXVOCAB_UNIT, weaponrow, 4, WPNFX, false), wpnblank,
     wpnblank, nullptr},
    {TAB("armor.txt", armor, ARMOREND, armorfields), FX(FXVOCAB_UNIT, armorrow, 4, ARMFX, false), armblank,
     armblank, nullptr},
    {TAB("spell.txt", spell, SPELLEND, spellfields), FX(FXVOCAB_SPELL, spellrow, 4, SPELLFX, false), spellblank,
     spellfresh, nullptr},
    {TAB("item.txt", item, ITEMEND, itemfields), FX(FXVOCAB_UNIT, itemrow, 2, ITEMFX, false), itemblank,
     itemfresh, itemdone},
    {TAB("monster.txt", monster, MONSTEREND, monsterfields), FX(FXVOCAB_UNIT, monsterrow, 2, MONFX, false),
     monblank, monfresh, mondone},
    {TAB("site.txt", site, SITEEND, sitefields), FX(FXVOCAB_LAND, siterow, 2, SITEFX, true), siteblank,
     siteblank, nullptr},
    {TAB("nation.txt", nation, NATIONS, nationfields), FX(FXVOCAB_LAND, nationrow, 4, NATFX, true), natblank,
     natfresh, natdone},
    {TAB("fort.txt", fort, FORTS, fortfields), NOFX, fortblank, fortfresh, nullptr},
    {TAB("poptype.txt", popkind, POPKINDS, popkindfields), NOFX, kindblank, kindfresh, kinddone},
};
constexpr int NTABLES = int(sizeof tables / sizeof tables[0]);

// ---------------------------------------------------------------- lines

// A field written as key=value, the value a comma-separated list of items.
constexpr int MAXITEMS = 64;
struct token {
    const char *key;
    int keylen;
    item_t items[MAXITEMS];
    int n;
};

// Keys are made of small letters and digits. A capital or an underscore ends the key, and
// readtoken then reports it unless '=' comes next.
static bool iskeychar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Reads one quoted or bare item at p; returns the position behind it.
static const char *readitem(const char *p, const char *end, item_t *v)
{
    if (p < end && *p == '"') {
        // There is no escape character: the next quote on the same line ends the text. Commas,
        // blanks and '#' inside the quotes belong to it.
        const char *q = p + 1;
        while (q < end && *q != '"') q++;
        if (q >= end) FAIL("unterminated quote");
        *v = {true, p + 1, int(q - p - 1)};
        return q + 1;
    }
    const char *q = p;
    while (q < end && *q != ',' && *q != ' ' && *q != '\t' && *q != '"') q++;
    // Nothing before the comma, blank or line end is a fault, so both a=1,,2 and a=1, are refused.
    if (q == p) FAIL("missing value");
    *v = {false, p, int(q - p)};
    return q;
}

// Reads the next key=value token of a line into t; false at the end of the line.
static bool readtoken(const char *&p, const char *end, token *t)
{
    while (p < end && (*p == ' ' || *p == '\t')) p++;
    // A '#' opens a comment only where a token could start. In hp=10#x it is part of the value,
    // which then fails as a number.
    if (p >= end || *p == '#') return false;
    const char *k = p;
    while (p < end && iskeychar(*p)) p++;
    if (p == k || p >= end || *p != '=') {
        // Only for the message: takes everything up to the next blank, so the fault shows the
        // whole word.
        const char *q = k;
        while (q < end && *q != ' ' && *q != '\t') q++;
        FAIL("expected key=value, found '%.*s'", int(q - k), k);
    }
    t->key = k;
    t->keylen = int(p - k);
    t->n = 0;
    p++;
    for (;;) {
        // Tested before the write, so the 65th value is a fault and items is not overrun.
        if (t->n >= MAXITEMS) FAIL("too many values");
        p = readitem(p, end, &t->items[t->n++]);
        if (p < end && *p == ',') {
            p++;
            continue;
        }
        break;
    }
    // Tokens must be separated by blanks; a letter straight after a closing quote is refused here.
    if (p < end && *p != ' ' && *p != '\t') FAIL("unexpected '%c'", *p);
    return true;
}

// ---------------------------------------------------------------- rows

struct rowstate {
    const tabledef *t;
    int row;  // -1 before the first row
    int line;  // where the row starts
    // Bit i is set once entry i of the field table has been given in this row.
    unsigned long long seenfields;
    // Indexed by attribute id, so ids must lie in 0..511. Tables that allow repeated attributes do
    // not use it.
    bool seenfx[512];
};

// One array serves all tables and is cleared by loadtable for each, so no table may have more than
// MAXMONSTER rows.
static bool rowseen[MAXMONSTER];

static char *rowptr(const rowstate &s) { return static_cast<char *>(s.t->base) + size_t(s.row) * s.t->rowsize; }

static void setname(rowstate &s, const item_t &v)
{
    if (v.len > NAMELEN - 1) FAIL("name \"%.*s\" is longer than %d characters", v.len, v.s, NAMELEN - 1);
    if (v.len == 0) FAIL("empty name");
    // Entry 0 of the field table says where the name goes: F_NAME copies it into the row, while
    // for F_PNAME the row gets a pointer to a copy in the text store.
    const fielddef &f = s.t->fields[0];
    if (f.type == F_NAME) {
        char *d = rowptr(s) + f.offset;
        memcpy(d, v.s, size_t(v.len));
        d[v.len] = 0;
    } else {
        *reinterpret_cast<const char **>(rowptr(s) + f.offset) = keep(v.s, v.len);
    }
}

// Collects all bits before writing, so the list replaces the field's value and does not add to it.
// An unknown word ends the load.
static void setflags(const fielddef &f, const token &t, void *dest)
{
    unsigned long bits = 0;
    for (int i = 0; i < t.n; i++) {
        long b;
        if (t.items[i].quoted || !lookup(f.sym, t.items[i], &b))
            FAIL("%s: unknown flag '%.*s'", f.key, t.items[i].len, t.items[i].s);
        bits |= (unsigned long)b;
    }
    if (f.width == 2)
        *static_cast<int16_t *>(dest) = int16_t(bits);
    else
        *static_cast<uint32_t *>(dest) = uint32_t(bits);
}

static void setfield(rowstate &s, int fi, const token &t)
{
    const fielddef &f = s.t->fields[fi];
    char *dest = rowptr(s) + f.offset;
    const item_t &v0 = t.items[0];
    // F_INLINE has to be listed by name, because its count is a buffer size and not a number of
    // values. F_FLAGS is left out although its count is 1, since it takes a list of words.
    bool single = (f.count == 1 && f.type != F_FLAGS) || f.type == F_INLINE || f.type == F_TEXT || f.type == F_SPELLTEXT ||
                  f.type == F_PROT;
    if (single && t.n != 1) FAIL("%s takes one value", f.key);
    switch (f.type) {
    case F_NAME:
    case F_PNAME: FAIL("the name stands on the row line"); break;
    case F_INT:
        // Fewer values than elements are allowed. For references the rest is set to 0, so
        // weapons=5 gives one weapon; for path=fire, which names no rows, the second element stays
        // as it was.
        if (t.n > f.count) FAIL("%s takes at most %d values", f.key, f.count);
        for (int i = 0; i < f.count; i++) {
            void *d = dest + size_t(i) * size_t(f.width);
            if (i >= t.n) {
                // A list names its first entries; a single value stays put.
                if (f.count > 1 && f.ref != REF_NONE) store_int(d, f.width, 0);
                continue;
            }
            long sv;
            if (lookup(f.sym, t.items[i], &sv))
                store_int(d, f.width, sv);
            else
                putref(d, f.width, f.ref, t.items[i], f.lo, f.hi, f.key);
        }
        break;
    case F_NEG: putref(dest, f.width, f.ref, v0, f.lo, f.hi, f.key, -1); break;
    case F_FLOAT:
        // Unlike F_INT, a short list is a fault here: a colour needs all three parts.
        if (t.n != f.count) FAIL("%s takes %d values", f.key, f.count);
        for (int i = 0; i < f.count; i++) {
            double d = decimal(t.items[i], f.key);
            if (d < double(f.lo) || d > double(f.hi)) FAIL("%s: %g is outside %ld..%ld", f.key, d, f.lo, f.hi);
            reinterpret_cast<float *>(dest)[i] = float(d);
        }
        break;
    case F_FLAGS: setflags(f, t, dest); break;
    case F_INLINE:
        if (!v0.quoted) FAIL("%s takes a quoted text", f.key);
        if (v0.len > f.count - 1) FAIL("%s: \"%.*s\" is longer than %d characters", f.key, v0.len, v0.s, f.count - 1);
        memcpy(dest, v0.s, size_t(v0.len));
        dest[v0.len] = 0;
        break;
    case F_TEXT:
    case F_SPELLTEXT:
        if (!v0.quoted) FAIL("%s takes a quoted text", f.key);
        if (v0.len == 0) FAIL("%s: empty text", f.key);
        *reinterpret_cast<const char **>(dest) = keep(v0.s, v0.len);
        if (f.type == F_SPELLTEXT) {
            if (nfixups >= MAXFIXUPS) FAIL("too many references");
            // Queues a check that the spell exists. The row keeps the name and not a row number,
            // hence the null destination.
            fixups[nfixups++] = {REF_SPELLNAME, *reinterpret_cast<const char **>(dest), nullptr, 0, 1, 0,
                                 curfile, curline};
        }
        break;
    case F_PROT: {
        armorprot *p = reinterpret_cast<armorprot *>(dest);
        // Finds the first pair with location 0. head=10 followed by body=12 gives (1,10), (2,12).
        // Six pairs fill the array and leave no closing 0, so a reader must also stop at ARMPROT.
        int k = 0;
        while (k < ARMPROT && p[k].loc != 0) k++;
        if (k >= ARMPROT) FAIL("more than %d protection values", ARMPROT);
        p[k].loc = int16_t(f.width);
        p[k].val = int16_t(number(v0, f.lo, f.hi, f.key));
        break;
    }
    case F_REC: {
        // Gives 1 for "coms" and 0 for "units", the index used by recitems, nrecitems and
        // reclines.
        int list = strcmp(f.key, "coms") == 0;
        if (t.n > NATREC) FAIL("%s: too many entries", f.key);
        // The items point into the source text, which outlives the row.
        for (int i = 0; i < t.n; i++) recitems[list][i] = t.items[i];
        nrecitems[list] = t.n;
        reclines[list] = curline;
        break;
    }
    }
}

static void setfx(rowstate &s, const fxname *fx, const token &t)
{
    if (t.n != 1) FAIL("attribute %s takes one value", fx->name);
    if (!s.t->fxrepeat) {
        // The check is by id, so two keys that share one id would count as the same attribute.
        if (s.seenfx[fx->id]) FAIL("attribute %s given twice", fx->name);
        s.seenfx[fx->id] = true;
    }
    char *row = rowptr(s);
    char *ids = row + s.t->fxid;
    int32_t *vals = reinterpret_cast<int32_t *>(row + s.t->fxval);
    // Attributes fill the slots in the order written, and the first id of 0 is the next free one.
    // With all fxcount slots taken the row is refused.
    int k = 0;
    while (k < s.t->fxcount && load_int(ids + size_t(k) * size_t(s.t->fxidwidth), s.t->fxidwidth) != 0) k++;
    if (k >= s.t->fxcount) FAIL("more than %d attributes", s.t->fxcount);
    store_int(ids + size_t(k) * size_t(s.t->fxidwidth), s.t->fxidwidth, fx->id);
    const item_t &v = t.items[0];
    refkind ref = fxref(fx->kind);
    if (fx->kind == FXV_NATION)
        putref(&vals[k], 4, ref, v, 0, MAXNATION - 1, fx->name, 1, 100);
    else
        putref(&vals[k], 4, ref, v, -2147483647L, 2147483647L, fx->name);
    // A quoted name is still 0 at this point and must be let through. Nation 0 written as a number
    // passes as well, since it is stored as 100.
    if (vals[k] == 0 && !v.quoted) FAIL("attribute %s: a value of 0 is no attribute", fx->name);
}

static void applytoken(rowstate &s, const token &t)
{
    // Starts at 1 because entry 0 is the name, which belongs to the row line. Table fields are
    // tried before attributes, so a field wins if both use the same key.
    for (int i = 1; i < s.t->nfields; i++) {
        const fielddef &f = s.t->fields[i];
        if (int(strlen(f.key)) == t.keylen && strncmp(f.key, t.key, size_t(t.keylen)) == 0) {
            // Protection pairs append; every other field is given once.
            if (f.type != F_PROT) {
                if (s.seenfields & (1ull << i)) FAIL("%s given twice", f.key);
                s.seenfields |= 1ull << i;
            }
            setfield(s, i, t);
            return;
        }
    }
    if (s.t->hasfx) {
        char key[40];
        // A key too long for the buffer is not looked up as an attribute and ends as an unknown
        // field.
        if (t.keylen < int(sizeof key)) {
            memcpy(key, t.key, size_t(t.keylen));
            key[t.keylen] = 0;
            const fxname *fx = findfxname(s.t->vocab, key);
            if (fx) {
                setfx(s, fx, t);
                return;
            }
        }
    }
    FAIL("unknown field '%.*s'", t.keylen, t.key);
}

// Called when the next row starts and again at the end of the table. While the done step runs,
// faults point to the line where the row began. Setting row to -1 makes a second call do nothing.
static void finishrow(rowstate &s)
{
    if (s.row >= 0 && s.t->done) {
        int line = curline;
        curline = s.line;
        s.t->done(s.row);
        curline = line;
    }
    s.row = -1;
}

static void startrow(rowstate &s, const char *&p, const char *end)
{
    const char *q = p;
    while (q < end && *q >= '0' && *q <= '9') q++;
    // The digits are wrapped as a bare item so that number can do the range check. loadtable has
    // already seen a digit at p, so the item is not empty.
    item_t num = {false, p, int(q - p)};
    long r = number(num, 0, s.t->rows - 1, "row number");
    if (rowseen[r]) FAIL("row %ld given twice", r);
    rowseen[r] = true;
    p = q;
    if (p >= end || (*p != ' ' && *p != '\t')) FAIL("expected a quoted name after the row number");
    while (p < end && (*p == ' ' || *p == '\t')) p++;
    if (p >= end || *p != '"') FAIL("expected a quoted name after the row number");
    item_t name;
    p = readitem(p, end, &name);
    if (p < end && *p != ' ' && *p != '\t') FAIL("unexpected '%c'", *p);
    s.row = int(r);
    s.line = curline;
    s.seenfields = 0;
    memset(s.seenfx, 0, sizeof s.seenfx);
    // Must come before setname and the fields: the fresh step wipes the row, and the name would be
    // lost with it.
    s.t->fresh(s.row);
    setname(s, name);
}

// Calls fn(line start, line end) for every line, keeping curline.
template <typename F> static void eachline(const char *text, F fn)
{
    curline = 0;
    const char *p = text;
    while (*p) {
        const char *e = p;
        while (*e && *e != '\n') e++;
        const char *le = e;
        // Drops the carriage return of a CRLF line end, so it does not become part of the last
        // value.
        if (le > p && le[-1] == '\r') le--;
        curline++;
        fn(p, le);
        // Steps over the newline. A last line without one is still passed to fn, and a newline at
        // the very end adds no empty line.
        p = *e ? e + 1 : e;
    }
}

static void loadtable(const tabledef &t, const char *text)
{
    memset(rowseen, 0, sizeof rowseen);
    rowstate s;
    s.t = &t;
    s.row = -1;
    eachline(text, [&](const char *p, const char *end) {
        const char *q = p;
        while (q < end && (*q == ' ' || *q == '\t')) q++;
        if (q >= end || *q == '#') return;
        // The first column decides: text there begins a new row, while an indented line adds
        // fields to the row that is open.
        if (q == p) {
            if (*p < '0' || *p > '9') FAIL("a row starts with its number");
            finishrow(s);
            // Moves q behind the name, so fields may follow on the row line itself and are read by
            // the loop below.
            startrow(s, q, end);
        } else if (s.row < 0) {
            FAIL("a field before the first row");
        }
        token tok;
        while (readtoken(q, end, &tok)) applytoken(s, tok);
    });
    // The last row has no successor to close it, so its done step runs here.
    finishrow(s);
}

// ---------------------------------------------------------------- name lists

static void loadnames(const char *text)
{
    static bool given[NAMELISTS];
    static int count[NAMELISTS];
    // The arrays are static and still hold the counts of an earlier load.
    memset(given, 0, sizeof given);
    memset(count, 0, sizeof count);
    int list = -1;
    eachline(text, [&](const char *p, const char *end) {
        const char *q = p;
        while (q < end && (*q == ' ' || *q == '\t')) q++;
        if (q >= end || *q == '#') return;
        if (q == p && end - p > 5 && strncmp(p, "list ", 5) == 0) {
            // Everything after "list " has to be the number; a blank or a comment behind it makes
            // the line a fault.
            item_t num = {false, p + 5, int(end - p - 5)};
            list = int(number(num, 0, NAMELISTS - 1, "list"));
            if (given[list]) FAIL("list %d given twice", list);
            given[list] = true;
            return;
        }
        if (list < 0) FAIL("names before the first \"list\" line");
        // Splits at commas and trims each name, so names may contain blanks inside. A comma as the
        // last character of a line is accepted, but two commas in a row give an empty name and a
        // fault.
        while (q < end) {
            const char *e = q;
            while (e < end && *e != ',') e++;
            const char *a = q, *b = e;
            while (a < b && (*a == ' ' || *a == '\t')) a++;
            while (b > a && (b[-1] == ' ' || b[-1] == '\t')) b--;
            if (a == b) FAIL("empty name");
            if (b - a > NAMELEN - 1) FAIL("name \"%.*s\" is longer than %d characters", int(b - a), a, NAMELEN - 1);
            // "end" closes every list, so a name spelled like that would cut the list short for
            // its readers.
            if (b - a == 3 && strncmp(a, "end", 3) == 0) FAIL("\"end\" cannot be a name");
            // Leaves the last slot of the list for the closing "end".
            if (count[list] >= NAMELISTLEN - 1) FAIL("list %d holds more than %d names", list, NAMELISTLEN - 1);
            namelist[list][count[list]++] = keep(a, int(b - a));
            q = e < end ? e + 1 : e;
        }
    });
    // Every list is closed here, including those the text does not mention, which then start with
    // "end".
    for (int i = 0; i < NAMELISTS; i++) namelist[i][count[i]] = "end";
}

// ---------------------------------------------------------------- descriptions

// Keys start with ':' in the first column; the lines after a run of keys are
// its text, lines joined by blanks and paragraphs (blank lines) by "\n\n".
static void loaddescr(const char **table, int size, const char *text)
{
    memset(table, 0, sizeof(const char *) * size_t(size));
    table[0] = nodescription;
    // Slot 0 is taken, so entries start at 1. Two keys with one text give ":a", ":b", the text and
    // then ":end", in slots 1 to 4.
    int n = 1;
    // The length of the source is enough. The blank that joins two lines replaces at least a
    // newline, and a paragraph break of two characters replaces at least two newlines.
    char *buf = static_cast<char *>(mymalloc(int(strlen(text)) + 1));
    int len = 0, pendingbreak = 0;
    bool inkeys = false;
    int keyline = 0;
    auto flush = [&]() {
        if (inkeys) FAIL("a key without a text");
        if (len > 0) {
            if (n >= size - 1) FAIL("more than %d description entries", size - 1);
            table[n++] = keep(buf, len);
            len = 0;
        }
    };
    eachline(text, [&](const char *p, const char *end) {
        // A '#' is a comment only in the first column; behind blanks it is part of the text. A
        // comment line does not break a paragraph.
        if (p < end && *p == '#') return;
        const char *q = p;
        while (q < end && (*q == ' ' || *q == '\t')) q++;
        if (q >= end) {
            // Blank lines between a key and its text leave no mark. Several in a row make one
            // break, which is written only when more text follows.
            if (len > 0) pendingbreak = 1;
            return;
        }
        if (*p == ':') {
            // The first key after a text stores that text. Further keys directly below it do not,
            // so they all stand before the text they share.
            if (!inkeys) flush();
            const char *e = end;
            while (e > p && (e[-1] == ' ' || e[-1] == '\t')) e--;
            if (e - p < 2) FAIL("an empty key");
            if (e - p == 4 && nocasencmp(p, ":end", 4) == 0) FAIL("\":end\" cannot be a key");
            // Keeps one slot free for the closing ":end" written after the last entry.
            if (n >= size - 1) FAIL("more than %d description entries", size - 1);
            table[n++] = keep(p, int(e - p));
            inkeys = true;
            keyline = curline;
            pendingbreak = 0;
            return;
        }
        // n is still 1 as long as no key has been stored.
        if (n == 1) FAIL("a text before the first key");
        const char *e = end;
        while (e > q && (e[-1] == ' ' || e[-1] == '\t')) e--;
        if (len > 0) {
            const char *sep = pendingbreak ? "\n\n" : " ";
            int sl = int(strlen(sep));
            memcpy(buf + len, sep, size_t(sl));
            len += sl;
        }
        memcpy(buf + len, q, size_t(e - q));
        len += int(e - q);
        inkeys = false;
        pendingbreak = 0;
    });
    if (inkeys) {
        // The fault is noticed at the end of the text, so the line of the last key is brought back
        // for the message.
        curline = keyline;
        FAIL("a key without a text");
    }
    // The last text has no key after it that would store it.
    flush();
    myfree(buf);
    table[n] = ":end";
}

// ---------------------------------------------------------------- loading

// The source of the named table, or null; files are matched by their last
// path component.
static const contentsource *findsource(const contentsource *files, int n, const char *name)
{
    for (int i = 0; i < n; i++) {
        // Compares the part behind the last slash, so "content/weapon.txt" answers to
        // "weapon.txt". The first match is used.
        const char *slash = strrchr(files[i].file, '/');
        if (strcmp(slash ? slash + 1 : files[i].file, name) == 0) return &files[i];
    }
    return nullptr;
}

// Makes the named table the current file and returns its text ("" if absent).
static const char *findtext(const contentsource *files, int n, const char *name)
{
    const contentsource *c = findsource(files, n, name);
    // Sets the file for fault messages as a side effect. A table that is absent reads as empty
    // text, which leaves its rows blank and is no fault here, so a caller may pass just some of
    // the tables.
    curfile = c ? c->file : name;
    return c ? c->text : "";
}

// Runs after the tables are read and before names are resolved. Content rows stop below the end
// rows, so nothing given there is lost, except that item 0 gets the level ITEMNONE whatever its
// row said.
static void placeendrows()
{
    strcpyn(monster[MONSTEREND].name, "end", NAMELEN);
    monster[MONSTEREND].sprite = -1;
    strcpyn(weapon[WEAPONEND].name, "end", NAMELEN);
    weapon[WEAPONEND].dmg = ENDDMG;
    strcpyn(armor[ARMOREND].name, "end", NAMELEN);
    armor[ARMOREND].def = ENDDEF;
    item[0].constlevel = ITEMNONE;
    item[ITEMEND].name = "end";
    item[ITEMEND].constlevel = ITEMENDLEVEL;
    strcpyn(site[SITEEND].name, "end", NAMELEN);
    site[SITEEND].path = ENDPATH;
    endspells(SPELLEND);
    fort[FORTS].name = "";
    fort[FORTS].mapfile = "";
    fort[FORTS].pic = -1;
}

void loadcontentfrom(const contentsource *files, int n)
{
    int total = 0;
    for (int i = 0; i < n; i++) total += int(strlen(files[i].text)) + 1;
    // Frees the texts of the load before, so pointers into them that were kept elsewhere become
    // invalid. The tables themselves are reset and refilled below.
    if (store) myfree(store);
    // Texts are copies of parts of the source, each with a terminator, plus
    // the file stems of the nation rows.
    storesize = 2 * total + 3 * MAXNATION * 16 + 64;
    // The sum has slack: a kept text takes its length plus one, no more than it fills in the
    // source with its quotes or separator. The stems need at most two copies per nation, well
    // within the 48 bytes allowed for each.
    store = static_cast<char *>(mymalloc(storesize));
    storeused = 0;
    nfixups = 0;
    curfile = "content";
    curline = 0;

    // Rows behind the end rows stay zero until a mod needs them.
    memset(monster, 0, sizeof monster);
    memset(weapon, 0, sizeof weapon);
    memset(armor, 0, sizeof armor);
    memset(item, 0, sizeof item);
    memset(site, 0, sizeof site);
    memset(spell, 0, sizeof spell);
    memset(fort, 0, sizeof fort);
    // memset left these pointers null; they get an empty text so that rows behind the end rows can
    // be read as strings.
    for (auto &row : item) row.name = row.spell1 = row.spell2 = "";
    for (auto &row : fort) row.name = row.mapfile = "";
    for (const tabledef &t : tables)
        for (int r = 0; r < t.rows; r++) t.blank(r);
    // The table entry covers rows below NATIONS; the rest need their unused mark, stem and empty
    // recruitment list as well.
    for (int r = NATIONS; r < MAXNATION; r++) natblank(r);

    // findtext runs as an argument, before loadtable starts, so curfile already names the table
    // when its first fault can occur.
    for (const tabledef &t : tables) loadtable(t, findtext(files, n, t.file));
    placeendrows();
    // Comes after every table and the end rows, because a name may refer to any of them.
    resolvefixups();

    loadnames(findtext(files, n, "names.txt"));
    loaddescr(descr, MAXDESCR, findtext(files, n, "descr.txt"));
    loaddescr(spelldescr, MAXSPELLDESCR, findtext(files, n, "spelldescr.txt"));
    curfile = "";
    curline = 0;
}

const char *builtintext(const char *name)
{
    for (int i = 0; i < nbuiltincontent; i++) {
        const char *slash = strrchr(builtincontent[i].file, '/');
        if (strcmp(slash ? slash + 1 : builtincontent[i].file, name) == 0) return builtincontent[i].text;
    }
    return nullptr;
}

const char *needbuiltintext(const char *name)
{
    const char *text = builtintext(name);
    // Tells the caller's user which text is missing, since there is no source line to report.
    if (!text) {
        char msg[200];
        snprintf(msg, sizeof msg, "content: no %s built in", name);
        fatal(msg);
    }
    return text;
}

void loadcontent()
{
    static const char *const needed[] = {"weapon.txt", "armor.txt", "spell.txt", "item.txt",  "monster.txt",
                                         "site.txt",   "nation.txt", "fort.txt", "poptype.txt", "names.txt", "descr.txt",
                                         "spelldescr.txt"};
    // Checked up front because findtext would take a missing file for an empty one and leave the
    // table blank without a word. A table added to the loader needs its file name in this list
    // too.
    for (const char *name : needed) {
        if (!findsource(builtincontent, nbuiltincontent, name)) {
            char msg[100];
            snprintf(msg, sizeof msg, "content: no %s built in", name);
            fatal(msg);
        }
    }
    loadcontentfrom(builtincontent, nbuiltincontent);
}
