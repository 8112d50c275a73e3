// The unit-type commands of mod files.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/content/armor.h"
#include "core/base/dbg.h"
#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/mods/moddescr.h"
#include "core/mods/modfile.h"
#include "core/mods/modpasses.h"
#include "core/mods/modrow.h"
#include "core/mods/mods.h"
#include "core/mods/modscan.h"
#include "core/mods/modtables.h"
#include "core/mods/monedit.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/base/paths.h"
#include "core/mods/tokenize.h"
#include "core/content/weapon.h"
#include "core/mods/sprites.h"

namespace {

constexpr int UNITSPRITES = 11;  // the army numbering of the sprite archives
constexpr int HALFSIZE = 1;

// What a keyword does; the numbers a, b and c of its entry are explained
// with each kind.
enum ukind {
    U_END,
    U_NAME,
    U_SPR1,
    U_SPR2,
    U_COPYSTATS,
    U_COPYSPR,
    U_STAT,       // the field, taken when a..b, else ignored
    U_MAPMOVE,
    U_WEAPON,
    U_ARMOR,
    U_DESCR,
    U_FLAGS,      // sets bits a of mflags and b of mflags2
    U_RES,        // attribute a below 100, immunity bit b from 100 on
    U_FIXED,      // attribute a set to b
    U_ABOVE,      // n above a: attribute b set to min(n, c)
    U_CLAMP,      // attribute a set to n clamped b..c
    U_INRANGE,    // n in b..c: attribute a set to n + the entry's add
    U_FEAR,
    U_STEALTHY,
    U_NOITEM,
    U_EYES,
    U_CLEARMAGIC,
    U_CLEARSPEC,
    U_CLEAR,
    U_MAGICSKILL,
    U_CUSTOMMAGIC,
    U_GEMPROD,
    U_LEADER,     // clears group a of mflags2, then sets bits b
    U_SHAPE,      // attribute a, the other way too when c is 1
    U_MAGICBOOST,
    U_STARTAGE,
};

// One keyword's entry. Only the fields its kind reads are filled in; the rest keep their defaults,
// which is why entries such as restrictedgod pass nullptr twice to reach add.
struct unitkw {
    const char *kw;  // matched over its length
    ukind kind;
    int a = 0, b = 0, c = 0;
    int16_t monsterrow::*stat = nullptr;
    const char *msg = nullptr;  // for U_SHAPE: the message of a bad argument
    int add = 0;
};

constexpr uint32_t bit(int n) { return 1u << n; }

// In the order they are tested: a keyword that begins another one comes
// after it.
const unitkw unitkws[] = {
    {"end", U_END},
    {"name", U_NAME},  // "nametype" is told apart where it is matched
    {"spr1", U_SPR1},
    {"spr2", U_SPR2},
    {"copystats", U_COPYSTATS},
    {"copyspr", U_COPYSPR},
    {"ap", U_STAT, 2, 99, 0, &monsterrow::ap},
    {"gcost", U_STAT, 0, 9999, 0, &monsterrow::gcost},
    {"rcost", U_STAT, 0, 9999, 0, &monsterrow::rcost},
    {"mapmove", U_MAPMOVE},
    {"size", U_STAT, 1, 6, 0, &monsterrow::size},
    {"hp", U_STAT, 1, 9999, 0, &monsterrow::hp},
    {"prot", U_STAT, 0, 99, 0, &monsterrow::prot},
    {"str", U_STAT, 1, 99, 0, &monsterrow::str},
    {"enc", U_STAT, 0, 99, 0, &monsterrow::enc},
    {"prec", U_STAT, 0, 99, 0, &monsterrow::prec},
    {"att", U_STAT, 0, 99, 0, &monsterrow::att},
    {"def", U_STAT, 0, 99, 0, &monsterrow::def},
    {"mr", U_STAT, 1, 99, 0, &monsterrow::mr},
    {"mor", U_STAT, 0, 99, 0, &monsterrow::mor},
    {"mcost", U_STAT, 0, 4999, 0, &monsterrow::gcost},
    {"weapon", U_WEAPON},
    {"armor", U_ARMOR},
    {"descr", U_DESCR},
    {"coldblood", U_FLAGS, int(MF_COLDBLOOD)},
    {"fireres", U_RES, UFX_FIRERES, int(MF_FIREIMMUNE)},
    {"coldres", U_RES, UFX_COLDRES, int(MF_COLDIMMUNE)},
    {"poisonres", U_RES, UFX_POISONRES, int(MF_POISONIMMUNE)},
    {"shockres", U_RES, UFX_SHOCKRES, int(MF_SHOCKIMMUNE)},
    {"mounted", U_FLAGS, int(MF_MOUNTED)},
    {"amphibian", U_FLAGS, int(MF_AMPHIBIAN)},
    {"aquatic", U_FLAGS, int(MF_AQUATIC)},
    {"pooramphibian", U_FLAGS, int(MF_POORAMPHIBIAN)},
    {"forestsurvival", U_FLAGS, int(MF_FORESTSURVIVAL)},
    {"swampsurvival", U_FLAGS, int(MF_SWAMPSURVIVAL)},
    {"wastesurvival", U_FLAGS, int(MF_WASTESURVIVAL)},
    {"mountainsurvival", U_FLAGS, int(MF_MOUNTAINSURVIVAL)},
    {"flying", U_FLAGS, int(MF_FLYING)},
    {"female", U_FLAGS, int(MF_FEMALE)},
    {"need", U_FLAGS, int(MF_NEEDNOTEAT)},  // neednoteat
    {"heat", U_FLAGS, int(MF_HEAT)},
    {"cold", U_FLAGS, int(MF_COLD)},
    {"trample", U_FLAGS, int(MF_TRAMPLE)},
    {"immobile", U_FLAGS, int(MF_IMMOBILE)},
    {"immortal", U_FLAGS, int(MF_IMMORTAL)},
    {"iceprot", U_FIXED, UFX_ICEPROT, 2},
    {"regeneration", U_ABOVE, 0, UFX_REGENERATION, 100},
    {"fear", U_FEAR},
    {"holy", U_FLAGS, int(MF_HOLY)},
    {"berserk", U_ABOVE, 0, UFX_BERSERK, 10},
    {"illusion", U_FLAGS, int(MF_ILLUSION)},
    {"ethereal", U_FLAGS, int(MF_ETHEREAL)},
    {"stealthy", U_STEALTHY},
    {"spy", U_FIXED, UFX_SPY, 1},
    {"assassin", U_FIXED, UFX_ASSASSIN, 1},
    {"noitem", U_NOITEM},
    {"poisonarmor", U_FIXED, UFX_POISONARMOR, 5},
    {"inanimate", U_FLAGS, int(MF_INANIMATE)},
    {"magicbeing", U_FLAGS, 0, int(MF2_MAGICBEING)},
    {"undead", U_FLAGS, int(MF_UNDEAD), int(MF2_UNHOLY)},
    {"demon", U_FLAGS, int(MF_DEMON), int(MF2_UNHOLY)},
    {"noheal", U_FLAGS, int(MF_NOHEAL)},
    {"blind", U_FIXED, UFX_BLIND, 1},
    {"eyeloss", U_FIXED, UFX_EYELOSS, 1},
    {"horrormark", U_FIXED, UFX_HORRORMARK, 5},
    {"entangle", U_FIXED, UFX_ENTANGLE, 1},
    {"sailing", U_FIXED, UFX_SAILING, 999},
    {"eyes", U_EYES},
    {"fireshield", U_ABOVE, 0, UFX_FIRESHIELD, 100},
    {"poisoncloud", U_ABOVE, 0, UFX_POISONCLOUD, 100},
    {"diseasecloud", U_ABOVE, 0, UFX_DISEASECLOUD, 100},
    {"awe", U_ABOVE, 0, UFX_AWE, 10},
    {"animalawe", U_ABOVE, 0, UFX_ANIMALAWE, 10},
    {"animal", U_FLAGS, int(MF_ANIMAL)},
    {"douse", U_ABOVE, 0, UFX_DOUSE, 10},
    {"ambidextrous", U_ABOVE, 0, UFX_AMBIDEXTROUS, 25},
    {"supplybonus", U_CLAMP, UFX_SUPPLYBONUS, -10000, 10000},
    {"pillagebonus", U_CLAMP, UFX_PILLAGEBONUS, 0, 10000},
    {"researchbonus", U_CLAMP, UFX_RESEARCHBONUS, -25, 25},
    {"forgebonus", U_CLAMP, UFX_FORGEBONUS, -500, 100},
    {"healer", U_CLAMP, UFX_HEALER, 0, 100},
    {"heal", U_FLAGS, int(MF_HEAL)},
    {"standard", U_ABOVE, 0, UFX_STANDARD, 100},
    {"clearmagic", U_CLEARMAGIC},
    {"clearspec", U_CLEARSPEC},
    {"clear", U_CLEAR},
    {"magicskill", U_MAGICSKILL},
    {"custommagic", U_CUSTOMMAGIC},
    {"gemprod", U_GEMPROD},
    {"pathcost", U_ABOVE, 9, UFX_PATHCOST, 1000},
    {"startsov", U_ABOVE, 0, UFX_STARTSOV, 10},
    {"restrictedgod", U_INRANGE, UFX_RESTRICTEDGOD, 0, 79, nullptr, nullptr, 100},
    {"nametype", U_INRANGE, UFX_NAMETYPE, 100, 149},
    {"itemslots", U_INRANGE, UFX_ITEMSLOTS, 0, INT32_MAX},
    {"noleader", U_LEADER, int(MF2_LEADERS), int(MF2_NOLEADER)},
    {"poorleader", U_LEADER, int(MF2_LEADERS), int(MF2_POORLEADER)},
    {"okleader", U_LEADER, int(MF2_LEADERS), 0},
    {"goodleader", U_LEADER, int(MF2_LEADERS), int(MF2_GOODLEADER)},
    {"expertlead", U_LEADER, int(MF2_LEADERS), int(MF2_EXPERTLEADER)},
    {"superiorle", U_LEADER, int(MF2_LEADERS), int(MF2_SUPERIORLEADER)},
    {"nomagicleader", U_LEADER, int(MF2_MAGICLEADERS), 0},
    {"poormagicleader", U_LEADER, int(MF2_MAGICLEADERS), int(MF2_POORMAGICLEADER)},
    {"okmagicleader", U_LEADER, int(MF2_MAGICLEADERS), int(MF2_OKMAGICLEADER)},
    {"goodmagicleader", U_LEADER, int(MF2_MAGICLEADERS), int(MF2_GOODMAGICLEADER)},
    {"expertmagicleader", U_LEADER, int(MF2_MAGICLEADERS), int(MF2_EXPERTMAGICLEADER)},
    {"superiormagicleader", U_LEADER, int(MF2_MAGICLEADERS), int(MF2_SUPERIORMAGICLEADER)},
    {"noundeadleade", U_LEADER, int(MF2_UNDEADLEADERS), 0},
    {"poorundeadleade", U_LEADER, int(MF2_UNDEADLEADERS), int(MF2_POORUNDEADLEADER)},
    {"okundeadleade", U_LEADER, int(MF2_UNDEADLEADERS), int(MF2_OKUNDEADLEADER)},
    {"goodundeadleade", U_LEADER, int(MF2_UNDEADLEADERS), int(MF2_GOODUNDEADLEADER)},
    {"expertundeadleade", U_LEADER, int(MF2_UNDEADLEADERS), int(MF2_EXPERTUNDEADLEADER)},
    {"superiorundeadleade", U_LEADER, int(MF2_UNDEADLEADERS), int(MF2_SUPERIORUNDEADLEADER)},
    {"shapechange", U_SHAPE, UFX_SHAPECHANGE, 0, 1, nullptr, "Bad #shapechange command"},
    {"secondshape", U_SHAPE, UFX_SECONDSHAPE, 0, 0, nullptr, "Bad #secondshape command"},
    {"firstshape", U_SHAPE, UFX_FIRSTSHAPE, 0, 0, nullptr, "Bad #firstshape command"},
    {"secondtmpshape", U_SHAPE, UFX_SECONDTMPSHAPE, 0, 0, nullptr, "Bad #secondtmpshape command"},
    {"magicboost", U_MAGICBOOST},
    {"castledef", U_CLAMP, UFX_CASTLEDEF, -1000, 1000},
    {"maxage", U_CLAMP, UFX_MAXAGE, 1, 30000},
    {"startage", U_STARTAGE},
    {"older", U_CLAMP, UFX_OLDER, -30000, 30000},
    {"ressize", U_CLAMP, UFX_RESSIZE, 1, 100},
};

// Returns the first entry whose keyword begins the word, or null for an unknown command. Because
// the first match wins, moving an entry can change what a command does: were "heal" put before
// "healer", it would take #healer as well.
const unitkw *findunitkw(const char *word)
{
    for (const unitkw &k : unitkws) {
        if (!modkeyword(word, k.kw)) continue;
        // "name" also matches the start of #nametype, so that word is passed over here and the
        // search goes on to its own entry further down.
        if (k.kind == U_NAME && modkeyword(word, "nametype")) continue;
        return &k;
    }
    return nullptr;
}

struct unitblock {
    int nr = -1;      // the open row, -1 outside a block
    int nweapons = 0; // weapons and armours added in this block
    int narmors = 0;
};

// Starts the counts at zero even when the row already has equipment, so the block's first weapon
// overwrites slot 0. A selected row with weapons 5 and 7 that gets a single #weapon 9 ends up with
// 9 and 7.
void openunit(unitblock &b, int nr)
{
    b.nr = nr;
    b.nweapons = b.narmors = 0;
}

// The file of a #spr1 or #spr2 command as a path in the mod directory;
// false (after a message) when the name is refused.
bool spritepath(const char *cmd, const char *file, int mnr, char *path)
{
    // On refusal path is left unwritten, so callers must test the result before they use it. On
    // success path needs room for PATHLEN characters.
    if (!insidemoddir(file)) {
        char msg[RESTOFLINELEN + 100];
        snprintf(msg, sizeof msg, "#%s %s for unit type %d: the image must be a file in the mod directory", cmd,
                 file, mnr);
        modfault(msg);
        return false;
    }
    snprintf(path, PATHLEN, "%s/%s", modpath, file);
    return true;
}

// A unit type named by number 0..2999 or by quoted name; -1 for anything else.
int unitarg(const char *args)
{
    char name[RESTOFLINELEN];
    // Quotes are tried first, so a quoted number counts as a name. The result of name2mon is
    // passed on as it is, and callers treat negative as not found.
    if (getquote(args, name, sizeof name) > 0) return name2mon(name);
    int v;
    if (modint(args, &v) != 1 || v < 0 || v >= MAXMONSTER) return -1;
    return v;
}

// Adds one weapon to the open row, given by quoted name or by number. A number outside
// 0..MAXWEAPON-1 leaves nr at -1 and changes nothing.
void addweapon(unitblock &b, const char *args)
{
    monsterrow &m = monster[b.nr];
    char text[RESTOFLINELEN];
    int nr = -1;
    if (getquote(args, text, sizeof text) > 0) {
        nr = name2wpn(text);
    } else {
        // Fills text for the debug line below as well as checking that there is an argument at
        // all; an empty rest of line stops the program.
        if (restofline(args, text) == 0) fatal("bad weapon for new monster");
        int v;
        if (modint(args, &v) == 1 && v >= 0 && v < MAXWEAPON) nr = v;
    }
    dbgprint1("  Adding weapon %s = nr %d\n", text, nr);
    // Weapon 0 starts the list over: slot 0 is emptied and the next #weapon goes there. Slots 1 to
    // 3 keep what they had until they are overwritten.
    if (nr == 0) {
        m.weapons[0] = 0;
        b.nweapons = 0;
    } else if (nr > 0 && b.nweapons < 4) {
        // Reached only while fewer than four have been added in this block; a fifth is dropped
        // without a message.
        m.weapons[b.nweapons++] = int16_t(nr);
    }
}

// Works like addweapon, with 0 starting the list over, but accepts only a quoted name and stops
// the program without one. At most MONARM pieces are taken per block.
void addarmor(unitblock &b, const char *args)
{
    monsterrow &m = monster[b.nr];
    char text[RESTOFLINELEN];
    if (getquote(args, text, sizeof text) == 0) fatal("bad armor for new monster");
    int nr = name2armor(text);
    dbgprint1("  Adding armor %s = nr %d\n", text, nr);
    if (nr == 0) {
        m.armors[0] = 0;
        b.narmors = 0;
    } else if (nr > 0 && b.narmors < MONARM) {
        m.armors[b.narmors++] = int16_t(nr);
    }
}

// An attribute command's number; a missing or non-numeric one is ignored.
bool attrint(const char *args, long long *n)
{
    int v;
    if (modint(args, &v) != 1) return false;
    *n = v;
    return true;
}

// Compares in long long and narrows last, so the result fits an int whenever both bounds do.
int clampll(long long v, long long lo, long long hi) { return int(v < lo ? lo : v > hi ? hi : v); }

// Handles one command. While no row is open only #selectmonster and #newmonster have an effect;
// once one is open the word is looked up in unitkws and applied to that row, and unknown words are
// skipped.
void unitcommand(const char *word, unitblock &b)
{
    int v;
    if (b.nr < 0) {
        if (modkeyword(word, "selectmonster")) {
            openmodtable(MT_MONSTER);
            // Copied directly because openmodtable has no case for this table and would stop the
            // program. Both copies have to exist before a command in the block changes a row.
            backuptable(MT_MONMAGIC, monmagictab, int(sizeof monmagictab));
            v = modrowarg(modargs(word, "selectmonster"), name2mon, "Nonexisting unit type: %s\n");
            if (v < 0 || v >= MAXMONSTER) fatal("Bad #selectmonster command");
            openunit(b, v);
        } else if (modkeyword(word, "newmonster")) {
            // A missing number becomes -1, which is below FIRSTNEWMONSTER and so ends in the same
            // fatal error as a number out of range.
            if (modint(modargs(word, "newmonster"), &v) != 1) v = -1;
            dbgprint1("New monster %d\n", v);
            if (v < FIRSTNEWMONSTER || v >= MAXMONSTER) fatal("Bad #newmonster command");
            openmodtable(MT_MONSTER);
            backuptable(MT_MONMAGIC, monmagictab, int(sizeof monmagictab));
            // Must follow the backup, or the cleared row would be what restoretables puts back.
            clearmonster(v, MONDEF_ALL);
            // Each unit type takes two sprite numbers, its own and the next one, as #spr1 and
            // #spr2 use them. With highsprite at 3000 the new type gets 3002 and 3003, and the one
            // after it starts at 3004.
            highsprite += 2;
            monster[v].sprite = int16_t(highsprite);
            dbgprint1("  New sprite %d\n", highsprite);
            openunit(b, v);
        }
        return;
    }

    const unitkw *k = findunitkw(word);
    if (!k) return;
    const char *args = modargs(word, k->kw);
    const int nr = b.nr;
    monsterrow &m = monster[nr];
    char text[RESTOFLINELEN];
    long long n;
    int two[2];
    switch (k->kind) {
    // Only #end closes a block. A #selectmonster or #newmonster before it matches no entry in
    // unitkws and is ignored, so the commands after it still go to the old row.
    case U_END: b.nr = -1; break;
    case U_NAME:
        modname(args, m.name);
        dbgprint1("  #name monster %d '%s'\n", nr, m.name);
        break;
    case U_SPR1: {
        if (getquote(args, text, sizeof text) == 0) fatal("#spr1, no filename");
        dbgprint1("#spr1 %s for %d (%d)\n", text, nr, m.sprite);
        char path[PATHLEN];
        if (!spritepath("spr1", text, nr, path)) break;
        // Both sprite numbers get the same image, so a type without a #spr2 has one in its second
        // number too. A #spr2 belongs after #spr1, which writes that number as well.
        RS(UNITSPRITES, m.sprite, HALFSIZE, path);
        RS(UNITSPRITES, m.sprite + 1, HALFSIZE, path);
        break;
    }
    case U_SPR2: {
        if (getquote(args, text, sizeof text) == 0) fatal("#spr2, no filename");
        dbgprint1("#spr2 %s\n", text);
        char path[PATHLEN];
        if (spritepath("spr2", text, nr, path)) RS(UNITSPRITES, m.sprite + 1, HALFSIZE, path);
        break;
    }
    case U_COPYSTATS:
        if (modneedint(args, &v, "bad copystats") && v >= 0 && v < MAXMONSTER) {
            // Descriptions are kept apart from the row, so they are carried over separately below.
            // A source with no description (0) leaves the one this type already has.
            copystats(nr, v);
            int d = getmondscr(v);
            if (d != 0) {
                char key[30];
                // Descriptions are filed by row number: type 2500 has the key ":mon2500". #descr
                // builds the same key.
                snprintf(key, sizeof key, ":mon%d", nr);
                adddescr(key, descr[d]);
            }
        }
        break;
    // Takes over the sprite number, not a copy of the image. A later #spr1 or #spr2 in this block
    // therefore changes the picture of the type copied from as well.
    case U_COPYSPR:
        // The end row's marker is no sprite to copy.
        if (modneedint(args, &v, "bad copyspr") && v >= 0 && v < MAXMONSTER && monster[v].sprite >= 0)
            m.sprite = monster[v].sprite;
        break;
    case U_STAT:
    case U_MAPMOVE: {
        char msg[60];
        // The message is made from the table's keyword, so a new U_STAT entry needs no text of its
        // own.
        snprintf(msg, sizeof msg, "bad %s for new monster", k->kw);
        if (!modneedint(args, &v, msg)) break;
        if (k->kind == U_MAPMOVE) {
            // Large values are capped here instead of ignored: #mapmove 250 stores 100. A negative
            // one changes nothing.
            if (v >= 0) m.mapmove = int16_t(v > 99 ? 100 : v);
        } else if (v >= k->a && v <= k->b) {
            // The entry's member pointer picks the field. Out of range means unchanged, not
            // clamped: #ap 120 keeps the old value, because ap takes 2..99.
            m.*(k->stat) = int16_t(v);
        }
        break;
    }
    case U_WEAPON: addweapon(b, args); break;
    case U_ARMOR: addarmor(b, args); break;
    case U_DESCR: {
        if (getquote(args, text, sizeof text) == 0) fatal("bad descr for new monster");
        char key[30];
        snprintf(key, sizeof key, ":mon%d", nr);
        adddescr(key, text);
        break;
    }
    case U_FLAGS:
        // Bits are only ever added here, so repeating a command is harmless. An entry that names a
        // single set of bits adds 0 to the other word.
        m.mflags |= uint32_t(k->a);
        m.mflags2 |= uint32_t(k->b);
        break;
    case U_RES:
        if (!attrint(args, &n)) break;
        // Everything below -999 is stored as -1000.
        if (n < -999) n = -1000;
        // Below 100 the number is a resistance and the immunity bit is taken away; from 100 on the
        // bit is set and the attribute stays as it was. #fireres 50 stores 50 and clears
        // MF_FIREIMMUNE, while #fireres 100 only sets that bit.
        if (n < 100) {
            setmonattr(nr, k->a, int(n));
            m.mflags &= ~uint32_t(k->b);
        } else {
            m.mflags |= uint32_t(k->b);
        }
        break;
    case U_FIXED: setmonattr(nr, k->a, k->b); break;
    case U_ABOVE:
        // The lower limit is exclusive and ignores, the upper one caps. For pathcost (a 9, c
        // 1000), 9 does nothing, 10 is stored as 10 and 5000 as 1000.
        if (attrint(args, &n) && n > k->a) setmonattr(nr, k->b, n < k->c ? int(n) : k->c);
        break;
    case U_CLAMP:
        if (attrint(args, &n)) setmonattr(nr, k->a, clampll(n, k->b, k->c));
        break;
    case U_INRANGE:
        // The range is tested on the number as written, before add is applied: #restrictedgod 5
        // stores 105, and 80 is ignored.
        if (attrint(args, &n) && n >= k->b && n <= k->c) setmonattr(nr, k->a, int(n) + k->add);
        break;
    case U_FEAR:
        // The stored value is five more than the number given, at most 20: #fear 0 stores 5 and
        // #fear 30 stores 20. From -5 down nothing is stored.
        if (attrint(args, &n) && n + 5 > 0) setmonattr(nr, UFX_FEAR, n + 5 < 20 ? int(n + 5) : 20);
        break;
    case U_STEALTHY:
        // A missing number, or one outside 0..1000, counts as 0 instead of cancelling the command,
        // so the stealthy flag is set in every case.
        if (!attrint(args, &n) || n < 0 || n > 1000) n = 0;
        setmonattr(nr, UFX_STEALTH, int(n));
        m.mflags |= MF_STEALTHY;
        break;
    case U_NOITEM:
        // The slots attribute and the flag are set together, so that code asking for either one
        // gets the same answer.
        setmonattr(nr, UFX_ITEMSLOTS, 0);
        m.mflags |= MF_NOITEM;
        break;
    case U_EYES:
        // Stored as the difference from two: #eyes 2 gives 0, #eyes 1 gives -1, and 1000 or more
        // gives 998. Numbers below -2 are ignored.
        if (attrint(args, &n) && n >= -2) setmonattr(nr, UFX_EYES, (n < 1000 ? int(n) : 1000) - 2);
        break;
    case U_CLEARMAGIC: deltriples(nr); break;
    case U_CLEARSPEC:
        // Clears mflags and the row's effect arrays but not mflags2, so leadership levels and
        // MF2_MAGICBEING outlast a #clearspec. Anything set earlier in the block through the
        // cleared fields is lost, so this command goes first.
        m.mflags = 0;
        memset(m.fxid, 0, sizeof m.fxid);
        memset(m.fxval, 0, sizeof m.fxval);
        break;
    case U_CLEAR:
        deltriples(nr);
        // Resets only the stats and equipment groups, where #newmonster resets everything with
        // MONDEF_ALL.
        clearmonster(nr, MONDEF_STATS | MONDEF_EQUIP);
        break;
    case U_MAGICSKILL:
        // The path must be 0..8 or lie between MM_RANDOM and MM_SORCERY, otherwise the command is
        // ignored. The level is clamped to 1..10, so #magicskill 2 0 gives level 1 and does not
        // remove the path.
        if (modints(args, two, 2) == 2 &&
            ((two[0] >= 0 && two[0] <= 8) || (two[0] >= MM_RANDOM && two[0] <= MM_SORCERY)))
            settriple(nr, two[0], clampi(two[1], 1, 10));
        break;
    case U_CUSTOMMAGIC:
        if (modints(args, two, 2) != 2 || two[0] < MM_MASK || two[0] > 65535 || two[1] < 1) break;
        // The constant covers bits 7 to 14 of the mask. 32768 has none of them and is refused with
        // a message; 33024, which is 32768 + 256, has bit 8 and passes.
        if ((two[0] & 0x7f80) == 0) {
            // No path would ever be drawn from such a mask.
            char msg[120];
            snprintf(msg, sizeof msg, "#custommagic %d for unit type %d names no magic path", two[0], nr);
            modfault(msg);
            break;
        }
        // The second number was checked to be at least 1 above and is capped at 100 here, so 250
        // is stored as 100.
        settriple(nr, two[0], two[1] > 99 ? 100 : two[1]);
        break;
    case U_GEMPROD:
        if (modints(args, two, 2) == 2 && two[0] >= 0 && two[0] <= 7)
            setmonattr(nr, ufxgems(two[0]), clampi(two[1], 0, 10));
        break;
    case U_LEADER:
        // The whole group is emptied first so that two levels never stand side by side. #okleader
        // and #nomagicleader add no bit: an empty group is how those levels are stored.
        m.mflags2 &= ~uint32_t(k->a);
        m.mflags2 |= uint32_t(k->b);
        break;
    case U_SHAPE: {
        int other = unitarg(args);
        // Unlike most bad arguments, an unknown shape stops the program, with the message from the
        // entry.
        if (other < 0) fatal(k->msg);
        setmonattr(nr, k->a, other);
        // Only #shapechange has c set, which links both ways: naming 2010 in the block of 2500
        // gives row 2500 the value 2010 and row 2010 the value 2500. This writes to a row other
        // than the open one, which the whole-table backup covers. Type 0 gets no link back.
        if (k->c && other >= 1) setmonattr(other, k->a, nr);
        break;
    }
    // Numbers 0 to 9 pick a path's own attribute through ufxboost, and 10 or more all go to
    // UFX_MAGICBOOST. The boost is clamped to -5..5.
    case U_MAGICBOOST:
        if (modints(args, two, 2) == 2 && two[0] >= 0)
            setmonattr(nr, two[0] <= 9 ? ufxboost(two[0]) : UFX_MAGICBOOST, clampi(two[1], -5, 5));
        break;
    case U_STARTAGE:
        // Every negative number becomes -1, and anything above 29999 becomes 30000.
        if (attrint(args, &n)) setmonattr(nr, UFX_STARTAGE, n < 0 ? -1 : n > 29999 ? 30000 : int(n));
        break;
    }
}

}  // namespace

void parseunits(const char *text, int len, const char *modname)
{
    dbgprint1(" Parsing Units %d %s\n", len, modname);
    // Lives for one call and is shared by all its commands through the reference capture. A block
    // left without #end therefore ends with this text and can't swallow commands of the next one.
    unitblock b;
    eachmodcommand(text, len, [&](const char *word) { unitcommand(word, b); });
}
