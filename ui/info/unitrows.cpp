/*
 * Turns the record of one unit, and of its commander when it has one, into plain cells, strings
 * and numbers that can be laid out on screen. The functions share the unit, com, monster, item,
 * weapon and armor tables, read them by index and keep no state of their own between calls.
 * Whatever belongs to a commander goes through comof first, and a soldier then gets an empty
 * result or a shorter one. The ability strip is driven by a table: abilitystrip hands one
 * stripunit to the test of each row and turns the answer into icons. Weapon and armour names are
 * gathered by number first and then cut into rows by measured text width.
 */
#include "ui/info/unitrows.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/pathnames.h"
#include "core/content/weapon.h"
#include "core/content/armor.h"
#include "core/rules/combat.h"
#include "core/rules/comlists.h"
#include "core/rules/getters.h"
#include "core/rules/leadership.h"
#include "core/rules/research.h"
#include "core/rules/slots.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/text/font.h"

// Unit flag bits the box reads.
enum {
    // Bit positions in a unit's aff word, not masks: they go through bit(), so 1 here means the
    // mask 0x2.
    AFF_CURSEDBIT = 1, AFF_STARVINGBIT = 2, AFF_STONES = 5, AFF_DECAYING = 8, AFF_BROKEN = 10, AFF_RUSTY = 11,
};
// Bit positions in the ben word. The same number means something else in aff or ben2 (bit 1 is
// cursed in aff and lucky here), so each constant must be tested against its own word.
enum {
    BEN_LUCKY = 1, BEN_BERSERK = 8, BEN_SHARPNESS = 19, BEN_ASTRALWPN = 20, BEN_FIREMISSILES = 23, BEN_PROPHET = 25,
    BEN_FLYING = 17, BEN_ETHEREAL = 27,
};
// Bit positions in the ben2 word, read through stripunit::ben2 and by godsentence.
enum {
    BEN2_TWISTFATE = 0, BEN2_MOSSBODY = 3, BEN2_TRAMPLE = 6, BEN2_GOD = 10, BEN2_CHARGEBODY = 14, BEN2_MISTFORM = 16,
    BEN2_TWICEBORN = 22, BEN2_RETURNING = 23, BEN2_INNERSUN = 26, BEN2_ASTRALSHIELD = 28,
};
// The afflictions the "Affliction" icon counts: the battle wounds of the
// ability help box (disease, a lost part, blindness, limp, a lost eye,
// weakness, fright, muteness, a chest wound, crippling, feeble mind, a
// never healing wound, a lost arm or head). Curses, starving, decay and
// spoiled armour have icons of their own.
constexpr uint32_t WOUNDS = (1u << 0) | (1u << 4) | (1u << 12) | (0x1ffu << 18) | (1u << 30) | (1u << 31);

// A unit type number: the Skin Shifter icon goes by the type alone, not by a flag.
constexpr int SKINSHIFTER = 400;
// Compared for equality with the morale in the type's row, so neither a higher morale nor the
// unit's own changed morale brings up the Mindless icon.
constexpr int MINDLESSMORALE = 50;
// Upper bound for an owner before godsentence looks up the pretender's title.
constexpr int GODNATIONS = 80;
constexpr int NOBLEBLESS = 8;  // a bless above this arms the blessed
// Path indexes handed to getbless for the Fire Weapons and Death Weapons icons.
constexpr int PATH_FIREBLESS = 0, PATH_DEATHBLESS = 5;

// b must be 0..31, as a shift by 32 or more is undefined. Example: bit(0x402, 10) is true, since
// 0x402 is bits 10 and 1.
static bool bit(uint32_t w, int b) { return (w >> b) & 1u; }

// Takes at most two whole numbers, so fmt may hold no other conversions than two %d. Numbers the
// text does not ask for are ignored, which lets strip tooltips with none, one or two of them share
// this call. Text past 299 characters is cut.
static std::string format(const char *fmt, int a = 0, int b = 0)
{
    char t[300];
    snprintf(t, sizeof t, fmt, a, b);
    return t;
}

// Example: with base UB_ITEM (150) and n 8, id 157 gives slot 7, while 158 and 149 give -1.
int rowof(int id, int base, int n) { return id >= base && id < base + n ? id - base : -1; }

// One unit wider for every two characters past 400, up to 700. A text of 600 characters gives 450
// + 100 = 550, and the limit is reached at 900 characters.
float unitboxwidth(int desclen)
{
    if (desclen <= 400) return 450;
    return std::min(700.0f, 450.0f + float((desclen - 400) / 2));
}

// Fourteen icons at 30 fill 420, and a longer strip is squeezed into the same length: 20 icons
// stand 21 apart. Whole division rounds down, so the strip never grows past 420. A count of 0
// takes the 30 branch and divides nothing.
int stripspacing(int count) { return count > 14 ? 420 / count : 30; }

// The unit's commander number, or -1 when it has none or the number lies outside com[]. Callers
// must test for -1 before they index com[].
static int comof(int unr) { return unit[unr].cnr >= 0 && unit[unr].cnr < MAXCOMS ? unit[unr].cnr : -1; }

// The prophet flag hides the type's name altogether; the commander's own name is unithead's part.
std::string unittitle(int unr)
{
    const unitrec &u = unit[unr];
    if (bit(u.ben, BEN_PROPHET)) return "Prophet";
    return monster[u.type].name;
}

// The mode values 0, 1 and 2 are UB_NORMAL, UB_RECRUIT and UB_GODDESIGN of ui/info/unitbox.h and
// have to stay in step with them. Fields the mode does not ask for stay empty.
ubhead unithead(int unr, int mode)
{
    ubhead h;
    const unitrec &u = unit[unr];
    int c = comof(unr);
    if (c >= 0 && mode == 0) h.name = com[c].name;
    // Depends on the unit and not on the mode: only a unit without a commander has this line, and
    // only when its home is a land in use. Home 0 means no line.
    if (c < 0 && u.home >= 1 && u.home <= nbrlands) h.garrison = std::string("home garrison ") + land[u.home].name;
    if (mode == 1) {
        h.gold = format("Gold %d", monster[u.type].gcost);
        h.resources = format("Resources %d", monrescost(u.type));
    }
    if (mode == 2) h.cost = format("Cost %d", monster[u.type].gcost);
    return h;
}

// Screen order differs from the order of the ST_ numbers, so every cell carries its own id and a
// line can be moved without opening the wrong box. Protection stands third, yet its id is UB_STAT
// + ST_PROT = 15.
std::vector<ubcell> statlines(int unr)
{
    const unitrec &u = unit[unr];
    // File -1 marks the cell as text, not a sprite.
    auto cell = [](int stat, const std::string &t) { return ubcell{UB_STAT + stat, -1, 0, 1, t, ""}; };
    std::vector<ubcell> v = {
        cell(ST_HP, format("Hit points %d", u.hp)),
        cell(ST_STR, format("Strength %d", getstr(unr))),
        cell(ST_PROT, format("Protection %d", getprot(unr))),
        cell(ST_ATT, format("Attack skill %d", getatt(unr))),
        cell(ST_MORALE, format("Morale %d", getmaxmorale(unr))),
        cell(ST_DEF, format("Defence skill %d", getdef(unr, 2))),
        cell(ST_MR, format("Magic resistance %d", getmr(unr))),
        cell(ST_PREC, format("Precision %d", getprec(unr))),
        cell(ST_ENC, format("Encumbrance %d", getenc(unr, 1))),
        cell(ST_AP, format("Move %d / %d", getmapmove(unr), getmaxap(unr, 1))),
        cell(ST_FATIGUE, format("Fatigue %d", u.fatigue)),
    };
    int c = comof(unr);
    // Comes last so that a soldier, who lacks it, leaves only the right half of the last row empty
    // and shifts no other pair.
    if (c >= 0) v.push_back(cell(ST_LEADER, format("Leadership %d", maxcomunits(c, nullptr, nullptr))));
    return v;
}

static const char *slotname(int kind)
{
    // Indexed by slot kind, so the order must follow the SLOT_ numbers; the empty first entry
    // keeps the place below the first kind.
    static const char *const names[] = {"", "Hand", "Head", "Body", "Feet", "Misc"};
    return kind >= SLOT_HAND && kind <= SLOT_MISC ? names[kind] : "";
}

// The slot kind an item's class needs, for an item in a slot the body no
// longer has.
static int classslot(int cls)
{
    // Weapons for one hand, two hands or both, and shields, all count as hand items; a class not
    // listed here falls to Misc.
    switch (cls) {
    case ICLASS_ONEHAND:
    case ICLASS_TWOHAND:
    case ICLASS_BOTHHANDS:
    case ICLASS_SHIELD: return SLOT_HAND;
    case ICLASS_ARMOR: return SLOT_BODY;
    case ICLASS_HELMET: return SLOT_HEAD;
    case ICLASS_BOOTS: return SLOT_FEET;
    default: return SLOT_MISC;
    }
}

// Walks the eight slots by number. An item is listed even when the body lacks its slot, so it does
// not vanish from the box; an empty slot is listed only when the body has it. A soldier gets no
// cells.
std::vector<ubcell> itemslots(int unr)
{
    std::vector<ubcell> v;
    int c = comof(unr);
    if (c < 0) return v;
    for (int s = 0; s < 8; s++) {
        // A number of 0 or below, or one past the item table, counts as no item and falls through
        // to the empty slot branch.
        int it = com[c].items[s], kind = unitslot(unr, s);
        if (it > 0 && it < MAXITEM) {
            // Only the tooltip needs this kind; without it the tip would start with an empty slot
            // name.
            if (kind == SLOT_NONE) kind = classslot(item[it].type);
            // The name may be null, and building a std::string from null is undefined.
            std::string tip = std::string(slotname(kind)) + ", " + (item[it].name ? item[it].name : "");
            v.push_back({UB_ITEM + s, SPR_ITEMS, item[it].pic, 1, "", tip});
        } else if (kind != SLOT_NONE) {
            // The id carries the slot number s, which tells two hands apart, while the sprite goes
            // by kind: kind 2 draws sprite 124.
            v.push_back({UB_SLOT + s, SPR_MISC, MISC_SLOT + kind, 1, "", std::string(slotname(kind)) + ", no magic item"});
        }
    }
    return v;
}

// Repeats each path number once a gem, in path order: 3 gems of path 0 and 2 of path 4 give 0, 0,
// 0, 4, 4.
std::vector<int> gemsprites(int cnr)
{
    std::vector<int> v;
    if (cnr < 0 || cnr >= MAXCOMS) return v;
    // Once MAXGEMSPRITES is reached the inner loop adds nothing more, so the gems of the highest
    // paths are the ones left out.
    for (int p = 0; p < 9; p++)
        for (int g = 0; g < com[cnr].gems[p] && int(v.size()) < MAXGEMSPRITES; g++) v.push_back(p);
    return v;
}

// Builds pairs of a sprite and its number, both with the same tooltip, so pointing at either
// explains it. Paths come first, then random magic, then research; a part with nothing to show
// adds no cells.
std::vector<ubcell> magicline(int cnr, int r)
{
    std::vector<ubcell> v;
    if (cnr < 0 || cnr >= MAXCOMS) return v;
    for (int p = 0; p < 9; p++) {
        int lvl = getpathlvl(cnr, p);
        // Skipped before any cell is made, so a commander without magic gets no zeros here.
        if (lvl <= 0) continue;
        char tip[100];
        snprintf(tip, sizeof tip, "%s level %d", pathnameof(p), lvl);
        v.push_back({0, SPR_MISC, MISC_PATH + p, 1, "", tip});
        v.push_back({0, -1, 0, 1, format("%d", lvl), tip});
    }
    // r counts in hundredths of the number shown: 350 shows 3, and 50 still shows the sprite, with
    // a 0. Only the sprite carries UB_RANDMAGIC; the number has id 0.
    if (r > 0) {
        v.push_back({UB_RANDMAGIC, SPR_MISC, MISC_RANDMAGIC, 1, "", "random magic skill"});
        v.push_back({0, -1, 0, 1, format("%d", r / 100), "random magic skill"});
    }
    // Stands outside the random magic test because research can exist without it. getresearch
    // takes the same whole number that is shown above, not r itself.
    int rs = getresearch(cnr, r / 100);
    if (rs > 0) {
        std::string tip = format("Research ability: %d", rs);
        v.push_back({0, SPR_MISC, MISC_RESEARCH, 1, "", tip});
        v.push_back({0, -1, 0, 1, format("%d", rs), tip});
    }
    return v;
}

// ---- The ability strip.

struct stripunit {
    // The view of one unit that every strip test receives. u and m refer straight into the game's
    // tables, so it is meant to live no longer than one abilitystrip call. Keep unr and u on the
    // same unit, as some tests use the number and others the record.
    int unr;
    const unitrec &u;
    const monsterrow &m;
    // Passes 1 as the last argument of getunitfx; the Awe row calls getunitfx itself because it
    // needs 0 there.
    int fx(int id) const { return getunitfx(unr, id, 1); }
    // Takes a mask (the MF_ flags), unlike aff, ben and ben2 below, which take bit positions.
    bool has(uint32_t f) const { return m.mflags & f; }
    bool aff(int b) const { return bit(u.aff, b); }
    bool ben(int b) const { return bit(u.ben, b); }
    bool ben2(int b) const { return bit(u.ben2, b); }
    // The larger of the unit's value and its type's.
    int unitortype(int id) const { return std::max(fx(id), monfx(u.type, id, u.lnr)); }
    // Needs both: the unit is blessed now, and its owner's bless on the path is above 8. At 8
    // there is no icon, at 9 there is.
    bool blessedfor(int path) const { return isblessed(unr) && getbless(u.owner, path) > NOBLEBLESS; }
};

// For icons whose tooltip holds no number: one icon when true, none when false.
static stripshow when(bool b) { return {b ? 1 : 0}; }
// Shown while above 0, with the value.
static stripshow above0(int v) { return {v > 0 ? 1 : 0, false, v}; }
// A resistance: its first face with the value, its second with the
// weakness; nothing at 0.
static stripshow resist(int v) { return v > 0 ? stripshow{1, false, v} : v < 0 ? stripshow{1, true, -v} : stripshow{}; }

// Table order is screen order.
static const striprow strip[] = {
    {42, -1, "Cursed", nullptr, [](const stripunit &s) { return when(s.aff(AFF_CURSEDBIT)); }},
    {12, -1, "Blessed", nullptr, [](const stripunit &s) { return when(isblessed(s.unr)); }},
    {17, -1, "Sacred", nullptr, [](const stripunit &s) { return when(!isblessed(s.unr) && s.has(MF_HOLY)); }},
    {8, -1, "Regenerates", nullptr, [](const stripunit &s) { return when(s.fx(UFX_REGENERATION) > 0); }},
    {15, -1, "Amphibian", nullptr, [](const stripunit &s) { return when(s.has(MF_AMPHIBIAN)); }},
    {16, -1, "Poor Amphibian", nullptr, [](const stripunit &s) { return when(s.has(MF_POORAMPHIBIAN)); }},
    {14, -1, "Aquatic", nullptr, [](const stripunit &s) { return when(s.has(MF_AQUATIC)); }},
    {6, -1, "Fear", nullptr, [](const stripunit &s) { return when(s.fx(UFX_FEAR) > 4); }},
    {40, -1, "Awe (+%d)", nullptr,
     [](const stripunit &s) {
         // The tooltip shows one less than the value: 1 reads "Awe (+0)" and 4 reads "Awe (+3)".
         int v = getunitfx(s.unr, UFX_AWE, 0);
         return stripshow{v > 0 ? 1 : 0, false, v - 1};
     }},
    {41, -1, "Standard", nullptr, [](const stripunit &s) { return when(s.fx(UFX_STANDARD) > 0); }},
    {4, 110, "Shock Resistant (%d)", "Susceptible to Shock (%d)",
     [](const stripunit &s) { return resist(s.fx(UFX_SHOCKRES)); }},
    {1, 75, "Fire Resistant (%d)", "Susceptible to Fire (%d)",
     [](const stripunit &s) { return resist(s.fx(UFX_FIRERES)); }},
    {2, 76, "Cold Resistant (%d)", "Susceptible to Cold (%d)",
     [](const stripunit &s) { return resist(s.fx(UFX_COLDRES)); }},
    {3, 109, "Poison Resistant (%d)", "Susceptible to Poison (%d)",
     [](const stripunit &s) { return resist(s.fx(UFX_POISONRES)); }},
    {5, -1, "Undead", nullptr, [](const stripunit &s) { return when(s.has(MF_UNDEAD)); }},
    {36, -1, "Magic Being", nullptr, [](const stripunit &s) { return when(s.m.mflags2 & MF2_MAGICBEING); }},
    {38, -1, "Lifeless", nullptr, [](const stripunit &s) { return when(s.has(MF_INANIMATE)); }},
    {43, -1, "Need not Eat", nullptr, [](const stripunit &s) { return when(s.has(MF_NEEDNOTEAT)); }},
    {9, -1, "Immortal", nullptr, [](const stripunit &s) { return when(s.has(MF_IMMORTAL)); }},
    {10, -1, "Chill (%d)", nullptr, [](const stripunit &s) { return above0(s.unitortype(UFX_CHILL)); }},
    {11, -1, "Heat (%d)", nullptr, [](const stripunit &s) { return above0(s.unitortype(UFX_HEATAURA)); }},
    {19, -1, "Cold Blooded", nullptr, [](const stripunit &s) { return when(s.has(MF_COLDBLOOD)); }},
    {21, 92, "Ethereal", "Truly Ethereal",
     [](const stripunit &s) {
         // The second face only replaces the first: true etherealness without the flag or the ben
         // bit leaves times at 0 and shows nothing.
         bool e = s.has(MF_ETHEREAL) || s.ben(BEN_ETHEREAL);
         return stripshow{e ? 1 : 0, s.fx(UFX_TRULYETHEREAL) > 0};
     }},
    {23, -1, "Pretender God", nullptr, [](const stripunit &s) { return when(s.ben2(BEN2_GOD)); }},
    {24, -1, "Prophet", nullptr, [](const stripunit &s) { return when(s.ben(BEN_PROPHET)); }},
    {25, -1, "Trample", nullptr, [](const stripunit &s) { return when(s.has(MF_TRAMPLE) || s.ben2(BEN2_TRAMPLE)); }},
    {26, -1, "Skin Shifter", nullptr, [](const stripunit &s) { return when(s.u.type == SKINSHIFTER); }},
    {27, -1, "Mindless", nullptr, [](const stripunit &s) { return when(s.m.mor == MINDLESSMORALE); }},
    {28, -1, "Flying", nullptr, [](const stripunit &s) { return when(s.has(MF_FLYING) || s.ben(BEN_FLYING)); }},
    {30, -1, "Stealthy", nullptr, [](const stripunit &s) { return when(getstealth(s.unr) > 0); }},
    {29, -1, "Horror Marked", nullptr, [](const stripunit &s) { return when(s.fx(UFX_HORRORMARKED) > 0); }},
    {46, -1, "Weapon of Sharpness", nullptr, [](const stripunit &s) { return when(s.ben(BEN_SHARPNESS)); }},
    {47, -1, "Astral Weapon", nullptr, [](const stripunit &s) { return when(s.ben(BEN_ASTRALWPN)); }},
    {48, -1, "Rusty Armor", nullptr, [](const stripunit &s) { return when(s.aff(AFF_RUSTY)); }},
    {49, -1, "Broken Armor", nullptr, [](const stripunit &s) { return when(s.aff(AFF_BROKEN)); }},
    {50, -1, "Fire Missiles", nullptr, [](const stripunit &s) { return when(s.ben(BEN_FIREMISSILES)); }},
    {51, -1, "Glamour", nullptr, [](const stripunit &s) { return when(s.has(MF_ILLUSION)); }},
    {52, -1, "Lucky", nullptr, [](const stripunit &s) { return when(s.ben(BEN_LUCKY)); }},
    {53, -1, "Mistform", nullptr, [](const stripunit &s) { return when(s.ben2(BEN2_MISTFORM)); }},
    {54, -1, "Paralyzed (%d)", nullptr, [](const stripunit &s) { return above0(s.fx(UFX_PARALYZED)); }},
    {57, -1, "Demon", nullptr, [](const stripunit &s) { return when(s.has(MF_DEMON)); }},
    {58, -1, "Charge Body", nullptr, [](const stripunit &s) { return when(s.ben2(BEN2_CHARGEBODY)); }},
    {59, -1, "Fire Shield", nullptr, [](const stripunit &s) { return when(s.fx(UFX_FIRESHIELD) > 0); }},
    {60, -1, "Astral Shield", nullptr, [](const stripunit &s) { return when(s.ben2(BEN2_ASTRALSHIELD)); }},
    {61, -1, "Never Heals", nullptr, [](const stripunit &s) { return when(s.has(MF_NOHEAL)); }},
    {62, -1, "Berserker", nullptr, [](const stripunit &s) { return when(s.fx(UFX_BERSERK) > 0); }},
    {63, -1, "Gone Berserk", nullptr, [](const stripunit &s) { return when(s.ben(BEN_BERSERK)); }},
    {68, -1, "Blood Vengeance", nullptr, [](const stripunit &s) { return when(s.fx(UFX_BLOODVENGEANCE) > 0); }},
    {69, -1, "Summoning Skill", nullptr, [](const stripunit &s) { return when(s.fx(UFX_SUMMONINGSKILL) > 0); }},
    {70, -1, "Air Shield", nullptr, [](const stripunit &s) { return when(s.fx(UFX_AIRSHIELD) > 0); }},
    {71, -1, "Wasteland Survival", nullptr, [](const stripunit &s) { return when(s.has(MF_WASTESURVIVAL)); }},
    {72, -1, "Mountain Survival", nullptr, [](const stripunit &s) { return when(s.has(MF_MOUNTAINSURVIVAL)); }},
    {73, -1, "Forest Survival", nullptr, [](const stripunit &s) { return when(s.has(MF_FORESTSURVIVAL)); }},
    {74, -1, "Swamp Survival", nullptr, [](const stripunit &s) { return when(s.has(MF_SWAMPSURVIVAL)); }},
    {77, -1, "Twist Fate", nullptr, [](const stripunit &s) { return when(s.ben2(BEN2_TWISTFATE)); }},
    {78, -1, "Curse of Stones", nullptr, [](const stripunit &s) { return when(s.aff(AFF_STONES)); }},
    {79, -1, "Banefire Shield", nullptr, [](const stripunit &s) { return when(s.fx(UFX_BANEFIRESHIELD) > 0); }},
    {80, -1, "Fire Weapons", nullptr, [](const stripunit &s) { return when(s.blessedfor(PATH_FIREBLESS)); }},
    {81, -1, "Siege Bonus", nullptr, [](const stripunit &s) { return when(s.fx(UFX_SIEGEBONUS) > 0); }},
    {82, -1, "Pillage Bonus", nullptr, [](const stripunit &s) { return when(s.fx(UFX_PILLAGEBONUS) > 0); }},
    {83, -1, "Recuperation", nullptr, [](const stripunit &s) { return when(s.has(MF_HEAL)); }},
    {84, -1, "Inquisitor", nullptr, [](const stripunit &s) { return when(s.fx(UFX_INQUISITOR) > 0); }},
    {85, -1, "Sailing", nullptr, [](const stripunit &s) { return when(s.fx(UFX_SAILING) > 0); }},
    {86, -1, "Animal", nullptr, [](const stripunit &s) { return when(s.has(MF_ANIMAL)); }},
    // Gluttony keeps its negative value; a supply bonus shows its own.
    {111, 87, "Gluttony (%d)", "Supply Bonus (%d)",
     [](const stripunit &s) {
         // The sign picks the face and is kept in the number: -3 gives icon 111 with "Gluttony
         // (-3)", 5 gives icon 87 with "Supply Bonus (5)".
         int v = s.fx(UFX_SUPPLYBONUS);
         return stripshow{v != 0 ? 1 : 0, v > 0, v};
     }},
    {88, -1, "Castle Defence Bonus", nullptr, [](const stripunit &s) { return when(s.fx(UFX_CASTLEDEF) > 0); }},
    {89, -1, "Forge Bonus", nullptr, [](const stripunit &s) { return when(s.fx(UFX_FORGEBONUS) > 0); }},
    {90, -1, "Patrol Bonus", nullptr, [](const stripunit &s) { return when(s.fx(UFX_PATROLBONUS) > 0); }},
    {91, -1, "Cursed Luck", nullptr, [](const stripunit &s) { return when(s.fx(UFX_CURSEDLUCK) > 0); }},
    {94, -1, "Insane (%d)", nullptr, [](const stripunit &s) { return above0(s.fx(UFX_INSANE)); }},
    {95, -1, "Seduction", nullptr, [](const stripunit &s) { return when(s.fx(UFX_SEDUCTION) > 0); }},
    {95, -1, "Seduction", nullptr, [](const stripunit &s) { return when(s.fx(UFX_SEDUCECAPITAL) > 0); }},
    {96, -1, "Darkvision (%d)", nullptr, [](const stripunit &s) { return above0(s.fx(UFX_DARKVISION)); }},
    {97, -1, "Blind", nullptr, [](const stripunit &s) { return when(s.fx(UFX_BLIND) > 0); }},
    {98, -1, "Decaying", nullptr, [](const stripunit &s) { return when(s.aff(AFF_DECAYING)); }},
    {99, -1, "Old Age, %d (%d)", nullptr,
     [](const stripunit &s) { return stripshow{oldage(s.unr) > 0 ? 1 : 0, false, s.u.age, getmaxage(s.unr)}; }},
    {100, -1, "Lost in Time and Space", nullptr, [](const stripunit &s) { return when(invoid(s.unr)); }},
    {101, -1, "Poison Cloud", nullptr, [](const stripunit &s) { return when(s.fx(UFX_POISONCLOUD) > 0); }},
    {102, -1, "Petrification", nullptr, [](const stripunit &s) { return when(s.fx(UFX_PETRIFY) > 0); }},
    {103, -1, "Strength of the Spring", nullptr, [](const stripunit &s) { return when(s.fx(UFX_SPRINGPOWER) > 0); }},
    {104, -1, "Strength of the Summer", nullptr, [](const stripunit &s) { return when(s.fx(UFX_SUMMERPOWER) > 0); }},
    {105, -1, "Strength of the Autumn", nullptr, [](const stripunit &s) { return when(s.fx(UFX_AUTUMNPOWER) > 0); }},
    {106, -1, "Strength of the Winter", nullptr, [](const stripunit &s) { return when(s.fx(UFX_WINTERPOWER) > 0); }},
    {107, -1, "Mossbody", nullptr, [](const stripunit &s) { return when(s.ben2(BEN2_MOSSBODY)); }},
    {108, -1, "Death Weapons", nullptr, [](const stripunit &s) { return when(s.blessedfor(PATH_DEATHBLESS)); }},
    {34, -1, "Ritual of Returning", nullptr, [](const stripunit &s) { return when(s.ben2(BEN2_RETURNING)); }},
    {35, -1, "Inner Sun", nullptr, [](const stripunit &s) { return when(s.ben2(BEN2_INNERSUN)); }},
    {33, -1, "Twiceborn", nullptr, [](const stripunit &s) { return when(s.ben2(BEN2_TWICEBORN)); }},
    {93, -1, "Dragon Master", nullptr, [](const stripunit &s) { return when(s.fx(UFX_DRAGONMASTER) > 0); }},
    {67, -1, "Global Enchantment", nullptr, [](const stripunit &s) { return when(nbrofglobals(s.unr) > 0); }},
    {20, -1, "Starving", nullptr, [](const stripunit &s) { return when(s.aff(AFF_STARVINGBIT)); }},
    {0, -1, "Affliction", nullptr, [](const stripunit &s) { return stripshow{std::popcount(s.u.aff & WOUNDS)}; }},
    {18, -1, "Experience", nullptr, [](const stripunit &s) { return stripshow{xplevel(s.u.xp)}; }},
    {22, -1, "Heroic Ability", nullptr,
     [](const stripunit &s) {
         // The ability is stored with the commander, so a soldier must be turned away before com[]
         // is read.
         int c = comof(s.unr);
         return when(c >= 0 && com[c].heroab > 0);
     }},
};

// A view onto the static table, not a copy; it stays valid as long as the program runs.
std::span<const striprow> striptable() { return strip; }

// Asks each row in turn and adds as many equal icons as its test returns. Cold resistance -5 comes
// back from resist as {1, true, 5}, so the strip gets icon 76 with "Susceptible to Cold (5)". Two
// wounds in aff make the Affliction row answer 2 and give two icons side by side.
std::vector<stripicon> abilitystrip(int unr)
{
    std::vector<stripicon> v;
    const unitrec &u = unit[unr];
    stripunit s{unr, u, monster[u.type]};
    for (const striprow &r : strip) {
        stripshow sh = r.show(s);
        for (int i = 0; i < sh.times; i++) {
            // A row without a second icon has a null tip2 as well, so this test also keeps null
            // away from format.
            bool second = sh.second && r.icon2 >= 0;
            v.push_back({second ? r.icon2 : r.icon, format(second ? r.tip2 : r.tip, sh.a, sh.b)});
        }
    }
    return v;
}

// ---- The rest of the box.

std::string godsentence(int unr)
{
    const unitrec &u = unit[unr];
    // The owner is checked here because it indexes sovrant[] below; a pretender without a valid
    // owner gets no sentence.
    if (!bit(u.ben2, BEN2_GOD) || u.owner < 0 || u.owner >= GODNATIONS) return "";
    int c = comof(unr);
    // A god shown without a commander record, as a bare unit, is called by the name of its type.
    const char *name = c >= 0 ? com[c].name : monster[u.type].name;
    // A longer sentence is cut at 599 characters and does not overrun.
    char t[600];
    snprintf(t, sizeof t,
             (monster[u.type].mflags & MF_FEMALE)
                 ? "%s, %s is a Pretender Goddess trying to banish all other Pretenders and become a true God."
                 : "%s, %s is a Pretender God trying to banish all other Pretenders and become a true God.",
             name, sovrant[u.owner].title);
    return t;
}

const char *unitdescription(int unr)
{
    // A missing text becomes "", so the caller can measure or print the result without a null
    // test. The pointer leads into the description table and is not the caller's to free.
    const char *d = descr[getmondscr(unit[unr].type)];
    return d ? d : "";
}

// The names cut into rows: a name that would carry the row past the width
// starts the next, the first row begins after its heading.
static std::vector<std::vector<ubcell>> namerows(const char *heading, const std::vector<ubcell> &names)
{
    // Starts with one empty row, so rows.back() is valid from the outset. An empty list therefore
    // returns one empty row, not zero rows.
    std::vector<std::vector<ubcell>> rows(1);
    float sep = TextWidth(", ");
    // The heading takes room in the first row only; later rows start from 0.
    float w = TextWidth(heading);
    for (const ubcell &n : names) {
        float nw = TextWidth(n.text.c_str());
        bool first = rows.back().empty();
        // Example with a heading of 5, a separator of 0.5 and names of 8, 8 and 6: the first two
        // reach 21.5 and fit in 22, the third would make 28 and starts a new row. A name wider
        // than the limit is still placed, alone in its row, because an empty row is never broken.
        if (!first && w + sep + nw > NAMEROWWIDTH) {
            rows.emplace_back();
            w = 0;
            first = true;
        }
        // The separator is counted between two names only, not before the name that begins a row.
        w += (first ? 0 : sep) + nw;
        rows.back().push_back(n);
    }
    return rows;
}

// Lists what gmw returns and then what grw returns, each read from 0 until a number of 0 or below
// ends it. Both share the limit of MAXNAMES, so ten names from the first leave no place for the
// second.
std::vector<std::vector<ubcell>> weaponrows(int unr)
{
    std::vector<ubcell> names;
    // A number past the weapon table is dropped without ending the list or using up a place. The
    // id is UB_WEAPON + w, so weapon numbers must stay below 1000 to keep clear of UB_ARMOR.
    auto add = [&](int w) {
        if (w > 0 && w < MAXWEAPON && int(names.size()) < MAXNAMES)
            names.push_back({UB_WEAPON + w, -1, 0, 1, weapon[w].name, ""});
    };
    for (int n = 0; int(names.size()) < MAXNAMES; n++) {
        int w = gmw(unr, n);
        if (w <= 0) break;
        add(w);
    }
    for (int n = 0; int(names.size()) < MAXNAMES; n++) {
        int w = grw(unr, n);
        if (w <= 0) break;
        add(w);
    }
    return namerows("Weapons: ", names);
}

// Here the limit counts the pieces asked for, not the names kept, so a number outside the armour
// table does use up one of the ten.
std::vector<std::vector<ubcell>> armorrows(int unr)
{
    std::vector<ubcell> names;
    for (int n = 0; n < MAXNAMES; n++) {
        int a = getarmor(unr, n);
        if (a <= 0) break;
        if (a < MAXARMOR) names.push_back({UB_ARMOR + a, -1, 0, 1, armor[a].name, ""});
    }
    return namerows("Armor: ", names);
}

// Whole numbers throughout, so each value is multiplied by 30 before the division; the other way
// round a part of the whole would round to 0.
selbars selectionbars(int unr)
{
    const unitrec &u = unit[unr];
    int maxhp = getmaxhp(unr);
    // 7 of 10 hit points gives 3 * 30 / 10 = 9. Hit points at or above the maximum give no bar,
    // which also keeps the result from going negative.
    int damage = u.hp < maxhp ? (maxhp - u.hp) * 30 / maxhp : 0;
    // 100 fatigue is the full length: 10 gives 3 and 50 gives 15.
    int fatigue = u.fatigue > 9 ? u.fatigue * 30 / 100 : 0;
    // Full at 20: 10 gives 15, and more than 20 stays at 30. The lower bound of 0 is applied in
    // the return.
    int poison = std::min(30, u.psn * 30 / 20);
    return {damage, fatigue, std::max(0, poison)};
}
