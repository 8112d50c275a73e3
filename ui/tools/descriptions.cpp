// What the console tells about the content: a unit type's statistics and
// abilities, the rows without a description, and the compressor's round
// trip over a file of the data directory.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/dialogs.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/content/armor.h"
#include "core/content/descrlookup.h"
#include "core/content/item.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/content/weapon.h"
#include "core/rules/combat.h"
#include "core/rules/combatterms.h"
#include "core/rules/create.h"
#include "core/rules/wpnarm.h"
#include "core/state/units.h"
#include "net/lzh/lzhuf.h"
#include "ui/info/unitbox.h"
#include "ui/tools/console.h"
#include "ui/tools/consolecmds.h"

namespace {

// mondesc hands 25 to newunit for the unit it measures; describe hands 37 to newcom for the
// commander it shows.
constexpr int INDEPENDENTS = 25, SHOWNATION = 37;
// Serves as the largest file accepted, the space reserved for the packed data and the size of the
// output block, so a file that passes the size test also fits when unpacked.
constexpr int LZHBLOCK = 2000000;

struct flagtext {
    uint32_t bit;
    const char *text;
};
// The left column of the description, then the right.
constexpr flagtext flagtexts[] = {
    {MF_FORESTSURVIVAL, "FS, "},
    {MF_WASTESURVIVAL, "WS, "},
    {MF_MOUNTAINSURVIVAL, "MS, "},
    {MF_SWAMPSURVIVAL, "SS, "},
    {MF_IMMORTAL, "Immortal, "},
    {MF_ETHEREAL, "Ethereal, "},
    {MF_COLD, "Chill 3, "},
    {MF_HEAT, "Hot 3, "},
    {MF_STEALTHY, "Stealthy, "},
    {MF_DEMON, "Demon, "},
    {MF_INANIMATE, "Inanimate, "},
    {MF_UNDEAD, "Und, "},
    {MF_TRAMPLE, "Trample, "},
    {MF_HEAL, "Recup, "},
    {MF_FLYING, "Fly, "},
    {MF_AQUATIC, "Aqua, "},
    {MF_AMPHIBIAN, "Amph, "},
    {MF_POORAMPHIBIAN, "PAmph, "},
    {MF_HOLY, "Sacred, "},
    {MF_NEEDNOTEAT, "NNEat, "},
    {MF_FIREIMMUNE, "FR 100%, "},
    {MF_COLDIMMUNE, "CR 100%, "},
    {MF_SHOCKIMMUNE, "SR 100%, "},
    {MF_POISONIMMUNE, "PR 100%, "},
};

struct abilitytext {
    int id;
    const char *text;
    int offset;  // taken from the value before it is written
};
// The first row with the id wins. Each text takes at most one number, and a text without %d, such
// as "Sailing, ", leaves the passed value unused. With the offset of 5, a Fear value of 8 is
// written as "Fear +3, ".
constexpr abilitytext abilitytexts[] = {
    {201, "CR %d%%, ", 0},          {198, "FR %d%%, ", 0},       {200, "PR %d%%, ", 0},
    {199, "SR %d%%, ", 0},          {118, "Forge Bonus %d%%, ", 0}, {157, "LDR +%d, ", 0},
    {158, "Magic LDR +%d, ", 0},    {159, "Undead LDR +%d, ", 0}, {183, "Fear +%d, ", 5},
    {150, "Att +%d, ", 0},          {181, "Prec +%d, ", 0},      {114, "XP +%d/turn, ", 0},
    {121, "RP +%d, ", 0},           {161, "Penetration +%d, ", 0}, {111, "Water breathing %d, ", 0},
    {110, "Water breathing 1, ", 0}, {21, "Sorcery +%d, ", 0},    {22, "Magic +%d, ", 0},
    {20, "Elements +%d, ", 0},      {10, "Fire +%d, ", 0},       {11, "Air +%d, ", 0},
    {12, "Water +%d, ", 0},         {13, "Earth +%d, ", 0},      {14, "Astral +%d, ", 0},
    {15, "Death +%d, ", 0},         {16, "Nature +%d, ", 0},     {17, "Blood +%d, ", 0},
    {18, "Holy +%d, ", 0},          {174, "Increased prowess during storm, ", 0},
    {154, "Corpse Man Construction bonus +%d, ", 0}, {112, "Sailing, ", 0}, {184, "Sovrant drain %d, ", 0},
    {189, "Regeneration +%d, ", 0}, {221, "UW Regeneration +%d, ", 0}, {281, "DV %d%%, ", 0},
    {103, "Standard +%d, ", 0},     {113, "Map movement fly %d people, ", 0}, {125, "Siege +%d, ", 0},
    {213, "Assassin, ", 0},         {214, "Spy, ", 0},           {215, "Fort def bonus +%d, ", 0},
    {217, "Ambidextrous %d, ", 0},  {220, "Chill %d, ", 0},      {316, "Hot %d, ", 0},
    {306, "Sleep cloud %d, ", 0},   {106, "Poison cloud %d, ", 0}, {172, "Disease cloud %d, ", 0},
    {202, "Blood Vengeance +%d, ", 1}, {212, "Healer %d, ", 0},  {211, "Inquisitor, ", 0},
    {210, "Seducer, ", 0},          {247, "Seducer, ", 0},
};

// The attributes written as a bonus or a penalty by their sign.
struct signedtext {
    int id;
    const char *plus, *minus;
};
// The penalty texts hold no sign of their own, because %d writes the minus: a value of -2 under id
// 160 becomes "MR -2, ".
constexpr signedtext signedtexts[] = {{160, "MR +%d, ", "MR %d, "},
                                      {151, "Str +%d, ", "Str %d, "},
                                      {122, "Supply +%d, ", "Supply %d, "},
                                      {117, "Reinvig +%d, ", "Reinvig %d, "}};

// Writes the title and then the names, separated by commas. The list ends at n entries or at the
// first number below first, so anything behind such a gap is not shown.
void names(const char *title, const int16_t *list, int n, int first, bool weapons)
{
    dbgprint1("%s", title);
    bool any = false;
    for (int i = 0; i < n; i++) {
        int k = list[i];
        if (k < first) break;
        // A number past the end of its table must not index it; it yields an empty name but still
        // counts as an entry, so "none" is not written for it.
        const char *name = weapons ? (k < MAXWEAPON ? weapon[k].name : "") : (k < MAXARMOR ? armor[k].name : "");
        dbgprint1("%s%s", any ? ", " : "", name);
        any = true;
    }
    if (!any) dbgprint1("none");
}

}  // namespace

// Goes to stdout alone, through its buffer, unlike the dbgprint1 lines around it in mondesc;
// mondesc therefore flushes afterwards.
void flagsdesc(uint32_t flags)
{
    for (const flagtext &f : flagtexts)
        if (flags & f.bit) fputs(f.text, stdout);
}

// An id in signedtexts is settled there, and its value of 0 writes nothing. Other ids are looked
// up in abilitytexts, where 0 is written like any other value; an id in neither table is passed
// over silently.
void abilitydesc(int id, int v)
{
    for (const signedtext &s : signedtexts)
        if (s.id == id) {
            if (v > 0) printf(s.plus, v);
            else if (v < 0) printf(s.minus, v);
            return;
        }
    for (const abilitytext &a : abilitytexts)
        if (a.id == id) {
            printf(a.text, v - a.offset);
            return;
        }
}

void pathsdesc(int path, int level)
{
    static const char letter[] = "FAWESDNBH";
    // The nine letters answer to paths 0 to 8, so path 0 at level 3 gives "F3". Numbers outside
    // that range would index beyond the letters and write nothing.
    if (path >= 0 && path <= 8) printf("%c%d", letter[path], level);
}

// The getters take a unit number, not a type, so a unit of the type is made just to be measured
// and is retired at the end. Nothing between its creation and the last two lines may return early,
// or the unit would stay behind.
void mondesc(int type, int withmagic)
{
    if (!validtype(type)) return;
    int u = newunit(type, INDEPENDENTS, 1);
    if (u < 0) return;
    const monsterrow &m = monster[type];
    dbgprint1("Hit Points %d, Strength %d\n", getmaxhp(u), getstr(u));
    dbgprint1("Protection %d, Attack Skill %d\n", getprot(u), getatt(u));
    dbgprint1("Morale %d, Defence Skill %d\n", getmaxmorale(u), getdef(u, 2));
    dbgprint1("Magic Resistance %d, Precision %d\n", getmr(u), getprec(u));
    dbgprint1("Encumbrance %d, Move %d / %d\n", getenc(u, 0), getmapmove(u), getmaxap(u, 1));
    dbgprint1("Spec: ");
    flagsdesc(m.mflags);
    // The ability list is packed from the front: an id of 0 ends it before MONFX entries are
    // reached.
    for (int i = 0; i < MONFX && m.fxid[i] != 0; i++) abilitydesc(m.fxid[i], m.fxval[i]);
    // Pushes out the text buffered by flagsdesc and abilitydesc before dbgprint1 writes again, to
    // keep the pieces in order.
    fflush(stdout);
    if (m.mflags2 & MF2_MAGICBEING) dbgprint1("MagB, ");
    dbgprint1("\n");
    if (withmagic == 1 && monmagic(type, 55) > 0) {
        dbgprint1("Magic: ");
        int sum = 0;
        for (int p = 0; p <= 8; p++) {
            int l = monmagic(type, p);
            if (l <= 0) continue;
            pathsdesc(p, l);
            sum += l;
        }
        fflush(stdout);
        // What remains after the levels already written is shown with a question mark. If entry 55
        // gives 4, entry 57 gives 150 and the written levels add up to 3, then 4 + 1 - 3 leaves
        // "?2"; the division drops the fraction.
        int r = monmagic(type, 55) + monmagic(type, 57) / 100 - sum;
        if (r > 0) dbgprint1("?%d", r);
        dbgprint1("\n");
    }
    names("Weapon: ", m.weapons, MONWPN, 1, true);
    dbgprint1("\n");
    // Without armor the line stays blank when there is a weapon, and reads "none" when there is
    // neither.
    if (m.armors[0] > 0) names("Armor: ", m.armors, MONARM, 1, false);
    else if (m.weapons[0] <= 0) dbgprint1("none");
    dbgprint1("\n");
    // Retires the measured unit: no hit points left, and an lnr of -1 in place of a province
    // number.
    unit[u].hp = 0;
    unit[u].lnr = -1;
}

void describe(bool commander)
{
    char name[36] = "";
    inpstr("monster", name, 35, 1);
    int type = name2mon(name);
    // A name is tried first, and only when it matches no type is the text read as a number. strtol
    // leaves end at the start when it finds no digits, which tells "abc" (refused) from "0" (type
    // 0); "12x" is read as 12.
    if (type < 0) {
        char *end = nullptr;
        long v = strtol(name, &end, 10);
        type = end != name ? int(v) : -1;
    }
    if (type < 0 || type >= MAXMONSTER) return;
    if (!commander) {
        dbgprint1("\n%s\n", monster[type].name);
        mondesc(type, 0);
        dbgprint1("\n");
        mstatbox(type, 0);
        return;
    }
    // The commander's box needs a real unit to show, so one is made here. mondesc still measures a
    // separate unit of its own.
    int c = newcom(type, SHOWNATION);
    if (c < 0) return;
    dbgprint1("\n%s\n", monster[type].name);
    mondesc(type, 1);
    dbgprint1("\n");
    int u = com[c].unr;
    ustatbox(u, nullptr, 0, 1);
    // Must come after ustatbox, which is given this unit's number.
    killunit(u);
}

// A lookup that returns 0 counts as a missing description. Monsters are checked from number 0,
// spells and items from 1.
void missingdescriptions()
{
    dbgprint1("-- Monsters --\n");
    int mons = monsterend();
    for (int m = 0; m < mons; m++)
        if (getmondscr(m) == 0) dbgprint1("No description for %d %s\n", m, monster[m].name);
    dbgprint1("-- Spells --\n");
    int spells = 0;
    for (int s = 1, end = countspells(); s < end; s++) {
        // Skipped before the count, so the total covers only spells with a school.
        if (spell[s].school == SCH_NONE) continue;
        spells++;
        if (getspldscr(s) == 0) dbgprint1("No description for %d %s\n", s, spell[s].name);
    }
    dbgprint1("-- Items --\n");
    int items = itemend();
    for (int i = 1; i < items; i++)
        if (getdscr("%s", item[i].name) == 0) dbgprint1("No description for %d %s\n", i, item[i].name);
    // Entry 0 of the items and sites is left out of their totals: an itemend of 301 is reported as
    // 300. Sites are counted but not checked for descriptions.
    dbgprint1("Statistics, Monsters: %d Spells: %d Items: %d Sites: %d\n", mons, spells, items - 1, siteend() - 1);
}

// Packs the file, unpacks the result and compares it with the original, which stays in memory
// until the end.
void lzhtest()
{
    char path[PATHLEN + 40];
    snprintf(path, sizeof path, "%s/guiborder1.tga", datapath);
    int size = filesize("%s", path);
    // The two blocks hold a file of at most their size, plain or packed.
    if (size < 0 || size > LZHBLOCK) {
        dbgprint1("lzhtest: %s does not fit the %d-byte blocks\n", path, LZHBLOCK);
        return;
    }
    auto *data = static_cast<unsigned char *>(myloadmallocf("%s", path));
    if (!data) return;
    bytebuf packed{};
    bbreserve(packed, LZHBLOCK);
    int n = lzhenc(data, size, packed);
    dbgprint1("Compressed %d to %d bytes\n", size, n);
    auto *out = static_cast<unsigned char *>(mymalloc(LZHBLOCK));
    // The decoder gets the packed length held by the buffer, and the block size as the limit of
    // what it may write.
    int back = lzhdec(packed.data, packed.len, out, LZHBLOCK, false);
    dbgprint1("Decompressed %d to %d bytes\n", n, back);
    // Testing back first keeps the comparison from reading bytes the decoder never wrote. A
    // 100-byte file that comes back as 98 bytes reports positions 98 and 99.
    for (int i = 0; i < size; i++)
        if (i >= back || out[i] != data[i]) dbgprint1("Error at %d\n", i);
    myfree(out);
    bbfree(packed);
    myfree(data);
}
