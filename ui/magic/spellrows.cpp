/*
 * Turns the spell, commander and nation tables into text and row records, without drawing.
 * cardlines splits a spell's effect into a duration and a base effect, scales its numbers by the
 * first path's level and adds the lines that apply. schoolrows walks the whole table by level,
 * path and spell number, while choicerows reads the item spells and then goes through the owner's
 * book once per group. Both lists test a spell's first path against flags that filterkey changes,
 * so the rows must be built again after a filter key. The row ids carry the spell number plus an
 * offset that tells book lines from item lines.
 */
#include "ui/magic/spellrows.h"

#include <cstdarg>
#include <cstdio>

#include "battle/spells/castspell.h"
#include "battle/spells/spellchoice.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/gemnames.h"
#include "core/content/grammar.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/rules/combat.h"
#include "core/rules/equip.h"
#include "core/rules/schools.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

namespace {

constexpr int RESTRICTED = 278;   // the spell attribute: only the nation value - 100 casts it
constexpr int NATIONBASE = 100;
constexpr int SPEC_ARMOURNEG = 0x80, SPEC_ARMOURPIERCE = 0x40;
constexpr int SPEC_MRNEGATES = 0x1000, SPEC_MREASY = 0x1000000;
constexpr int SPEC_UNDERWATER = 0x800000, SPEC_ONLYWATER = 0x2000000;
constexpr int AREA_FIELD = 660;      // from here on the whole battlefield
constexpr int AREA_NOPRECISION = 666;
constexpr int AREA_OFFSET = 10000;   // an area written 10,000 + a
constexpr int EFF_SUMMON = 1, EFF_COMMANDER = 21, EFF_HEAL = 13, EFF_STUN = 3, EFF_HOLY = 24;
constexpr int EFF_PARALYSE = 66, EFF_MAGICBEINGS = 73, EFF_ILLUSIONS = 105, EFF_DEMONS = 107, EFF_ONEHP = 109;
constexpr int EFF_BATTLEENCH = 81;
// Effects in this range hold their duration in the thousands and the base effect in the rest: 3066
// is effect 66 for 3 battle rounds.
constexpr int EFF_LASTING = 1000, EFF_LASTINGEND = 9999;
constexpr int DEATH = 999;
constexpr int MAXITEMLINES = 99;
constexpr int LEVELS = 10;        // research levels 0..9
constexpr int LISTPATHS = 10;     // first paths 0..9 in turn
constexpr int GROUPS = 9;         // the schools and Divine, then the rest
// The last group index; its heading is written out in choicerows, while the groups before it take
// theirs from schoolname.
constexpr int OTHER = 8;

// Indexed by research level. A null entry means the level has no note, so schoolrows must test it
// before making a string of it.
const char *const construction[LEVELS] = {
    "Construction of magic trinkets", nullptr, "Construction of lesser magic items", nullptr,
    "Construction of greater magic items", nullptr, "Construction of very powerful magic items", nullptr,
    "Construction of unique magic artifacts", nullptr};

// The attribute lets the compiler check the arguments against the format at each call.
std::string format(const char *f, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *f, ...)
{
    // Longer text is cut at 299 characters. The string is returned by value, so the local buffer
    // may go.
    char t[300];
    va_list ap;
    va_start(ap, f);
    vsnprintf(t, sizeof t, f, ap);
    va_end(ap);
    return t;
}

// The value as the battle engine reads it with the level, and the mark
// that says the level counts in it.
struct scaled {
    int v;
    char mark;
};
scaled scale(int v, int level)
{
    int s = scaledval(v, level);
    // The mark goes by the table value, not by the scaled result, so it must be taken from v and
    // not from s.
    return {s, v >= 1000 ? '+' : ' '};
}

// The range is tested before geo is read, so a province number outside the table counts as land.
bool sealand(int lnr) { return lnr >= 0 && lnr < MAXLANDS && (geo[lnr].spec & GEO_SEA); }

// The spell cannot be cast in the province as its water rules stand.
bool wrongwater(int s, int lnr)
{
    // In the sea a spell needs the underwater bit; on land it is refused only when it carries the
    // only-water bit. A spell with neither bit can thus be cast on land alone.
    int spec = spell[s].spec;
    if (sealand(lnr)) return !(spec & SPEC_UNDERWATER);
    return (spec & SPEC_ONLYWATER) != 0;
}

// The first match wins, so the order of the tests decides the wording. With both armor bits set,
// negating is named and piercing is not. The effect notes in the switch are reached only when
// neither bit is set.
std::string damageline(int eff, int spec, scaled d)
{
    // Tested on the scaled value and before the effect, so a death spell shows no stun or armor
    // wording.
    if (d.v == DEATH) return "Damage: Death";
    if (eff == EFF_STUN) {
        if (spec & SPEC_ARMOURNEG) return format("Damage: %d%c (stun, armor negating)", d.v, d.mark);
        if (spec & SPEC_ARMOURPIERCE) return format("Damage: %d%c (stun, armor piercing)", d.v, d.mark);
        return format("Damage: %d%c (stun)", d.v, d.mark);
    }
    if (eff == EFF_PARALYSE && (spec & SPEC_ARMOURNEG))
        return format("Damage: %d%c (paralyzation, armor negating)", d.v, d.mark);
    if (eff == EFF_HOLY && (spec & SPEC_ARMOURPIERCE))
        return format("Damage: %d%c (armor piercing, undead/demon x3)", d.v, d.mark);
    if (spec & SPEC_ARMOURNEG) return format("Damage: %d%c (armor negating)", d.v, d.mark);
    if (spec & SPEC_ARMOURPIERCE) return format("Damage: %d%c (armor piercing)", d.v, d.mark);
    switch (eff) {
    case EFF_HOLY: return format("Damage: %d%c (undead/demon x3)", d.v, d.mark);
    case EFF_DEMONS: return format("Damage: %d%c (demon x2)", d.v, d.mark);
    case EFF_MAGICBEINGS: return format("Damage: %d%c (magic beings x2)", d.v, d.mark);
    case EFF_ILLUSIONS: return format("Damage: %d%c (vs illusions only)", d.v, d.mark);
    case EFF_ONEHP: return format("Damage: %d%c (max 1 HP damage)", d.v, d.mark);
    default: return format("Damage: %d%c", d.v, d.mark);
    }
}

// Decides whether the card has a damage line at all. Healing is not among these effects, as its
// damage value is printed on a line of its own.
bool damaging(int eff)
{
    switch (eff) {
    case 2: case 3: case 24: case 66: case 73: case 74: case 96: case 99:
    case 103: case 105: case 106: case 107: case 109: return true;
    default: return false;
    }
}

// The name of the first path's gems for the count, "" for a path of none.
std::string gemsfor(int path, int n)
{
    // The path indexes gemword, so it is checked first. A count of 1 takes the word as it stands
    // and other counts, 0 included, go through pluralname. The result is copied into a string
    // before the local buffer ends.
    if (path < 0 || path >= NGEMKINDS) return "";
    char t[PLURALLEN];
    if (n == 1) return gemword[path];
    return pluralname(n, gemword[path], t);
}

// Headers have alpha 1 even for levels beyond the research reached; the lines below them carry the
// fading.
listrow header(const std::string &text) { return {LR_HEADER, 0, -1, text, 1, false, false, false, ""}; }

// A path outside the flags, negative ones included, is never filtered out, and the range test
// keeps the array read in bounds.
bool filteredout(int path, const int filter[NFILTERS]) { return path >= 0 && path < NFILTERS && !filter[path]; }

}  // namespace

int natrestricted(int s, int nation)
{
    if (s < 0 || s >= MAXSPELL) return 0;
    const spellrow &sp = spell[s];
    bool carries = false, names = false;
    // The attributes end at the first zero id or at SPELLFX. A spell may carry several
    // restrictions, so the scan goes on after a mismatch: nation 5 is let in by any one entry with
    // value 105.
    for (int i = 0; i < SPELLFX && sp.fxid[i] != 0; i++) {
        if (sp.fxid[i] != RESTRICTED) continue;
        carries = true;
        if (nation >= 0 && sp.fxval[i] == nation + NATIONBASE) names = true;
    }
    return carries && (nation < 0 || !names) ? 1 : 0;
}

bool spellinrange(int s, const char *who)
{
    if (s >= 0 && s < MAXSPELL) return true;
    dbgprint("***** Warning: %s: spell %d outside the spell table\n", who, s);
    return false;
}

std::vector<std::string> cardlines(int s)
{
    std::vector<std::string> v;
    if (!spellinrange(s, "spellcard")) return v;
    const spellrow &sp = spell[s];
    // All scaled numbers on the card use the first path's level; the second path plays no part
    // here.
    const int L = sp.pathlevel[0];
    int eff = sp.effect, rounds = 0;
    // The duration is split off first because the tests below compare the base effect. For 3066,
    // rounds becomes 3 and eff becomes 66, which then gets its paralyzation wording.
    if (eff >= EFF_LASTING && eff <= EFF_LASTINGEND) rounds = eff / 1000, eff %= 1000;
    const bool ritual = eff >= EFF_RITUAL;
    scaled range = scale(sp.range, L);
    // The offset comes off before scaling, so 10005 is read as a plain area of 5. Left on, it
    // would be taken for a value of 1000 or more and marked as growing with the level.
    scaled aoe = scale(sp.aoe >= AREA_OFFSET ? sp.aoe - AREA_OFFSET : sp.aoe, L);
    scaled nreff = scale(sp.nreff, L);
    scaled dmg = scale(sp.damage, L);
    int precision = scaledval(sp.precision, L);

    if (ritual) {
        v.push_back("Ritual");
    } else if (eff == EFF_BATTLEENCH) {
        v.push_back("Battle Enchantment (Affects the entire battlefield for the duration of the battle)");
    } else {
        // A range of 0 gets no line; the area line below says Caster instead when the area is 0
        // too.
        if (range.v > 0) v.push_back(format("Range: %d%c", range.v, range.mark));
        // Summoning effects have no area line, even when the table gives them an area.
        if (eff != EFF_SUMMON && eff != EFF_COMMANDER) {
            if (aoe.v >= AREA_FIELD) v.push_back("Area of Effect: The entire battlefield");
            else if (range.v == 0 && aoe.v == 0) v.push_back("Area of Effect: Caster");
            else if (aoe.v == 0) v.push_back("Area of Effect: One person");
            else v.push_back(format("Area of Effect: %d%c", aoe.v, aoe.mark));
        }
    }
    // A plain count of 1 goes unsaid, but a count of 1 that grows with the level is shown as 1+.
    if (nreff.v > 1 || nreff.mark == '+') v.push_back(format("Number of Effects: %d%c", nreff.v, nreff.mark));
    if (!ritual) {
        // Precision is left out at range 0 or 1 and for areas from 666 up.
        if (range.v > 1 && aoe.v < AREA_NOPRECISION) v.push_back(format("Precision: %d", precision));
        v.push_back(format("Fatigue Cost: %d-", sp.fatiguecost));
    }
    // Each full hundred of fatigue is one gem, so 250 asks for 2 and 99 for none. The path test
    // guards the gemname index.
    if (sp.fatiguecost > 99 && sp.path[0] >= 0 && sp.path[0] < NGEMKINDS)
        v.push_back(format("%s Required: %d", gemname[sp.path[0]], sp.fatiguecost / 100));
    if (damaging(eff)) v.push_back(damageline(eff, sp.spec, dmg));
    if (eff == EFF_HEAL) {
        if (sp.spec & SPEC_ARMOURNEG) v.push_back(format("Heal: %d%c (armor negating)", dmg.v, dmg.mark));
        else if (sp.spec & SPEC_ARMOURPIERCE) v.push_back(format("Heal: %d%c (armor piercing)", dmg.v, dmg.mark));
        else v.push_back(format("Heal: %d%c", dmg.v, dmg.mark));
    }
    if (rounds > 0) v.push_back(format("Effect remains for %d battle rounds", rounds));
    // The easy form takes precedence when both resistance bits are set, so the card never shows
    // both lines.
    if (sp.spec & SPEC_MREASY) v.push_back("Magic resistance negates easily");
    else if (sp.spec & SPEC_MRNEGATES) v.push_back("Magic resistance negates");
    if (!(sp.spec & SPEC_UNDERWATER)) v.push_back("Cannot be cast under water");
    return v;
}

// The table is scanned once for each level and shown path, which orders the rows by level, then
// first path, then spell number. A spell whose first path is outside 0..9 matches no pass and does
// not appear.
std::vector<listrow> schoolrows(int nation, int school, int limit, const int filter[NFILTERS])
{
    std::vector<listrow> v;
    const int end = countspells();
    for (int level = 0; level < LEVELS; level++) {
        // With limit 4, levels 0 to 3 are at full alpha and 4 to 9 at half.
        const float alpha = level < limit ? 1 : 0.5f;
        v.push_back(header(format("Level %d", level)));
        if (school == SCH_CONSTRUCTION && construction[level])
            v.push_back({LR_NOTE, 0, -1, construction[level], alpha, false, false, false, ""});
        // The count restarts at each level and runs on across the paths, so the first spell under
        // a header is unbanded and the bands alternate from there.
        int line = 0;
        for (int p = 0; p < LISTPATHS; p++) {
            if (filteredout(p, filter)) continue;
            for (int s = 0; s < end && s < MAXSPELL; s++) {
                const spellrow &sp = spell[s];
                if (sp.school != school || sp.researchlevel != level || sp.path[0] != p) continue;
                // A negative nation hides nothing. The blue flag below asks with -1 instead, which
                // tells whether the spell carries a restriction at all.
                if (nation >= 0 && natrestricted(s, nation) > 0) continue;
                v.push_back({LR_SPELL, ROW_SPELL + s, s, sp.name, alpha, line++ % 2 == 1, natrestricted(s, -1) > 0,
                             false, ""});
            }
        }
    }
    return v;
}

std::vector<listrow> choicerows(int c, int ritual, const int filter[NFILTERS])
{
    // Each index comes out of the record found by the one before it, so each is checked before it
    // is used: commander, unit, then owner.
    fatalif(c < 0 || c >= MAXCOMS, "choosespell: bad cnr");
    const int u = com[c].unr;
    fatalif(u < 0 || u >= MAXUNITS, "choosespell: bad unr");
    const int owner = unit[u].owner;
    fatalif(owner < 0 || owner >= MAXKINGDOMS, "choosespell: bad owner");
    const int lnr = unit[u].lnr;
    std::vector<listrow> v;

    // What the items grant comes first, whatever the caster's own skill.
    bool items = ritual ? getitemrit(c, 0) > 0 : gispl(c, 0) > 0;
    if (items) {
        v.push_back(header("Item spells"));
        // A number of 0 or less ends the item spells, while one above the table is logged and
        // skipped without ending them.
        for (int n = 0, line = 0; n < MAXITEMLINES; n++) {
            int s = ritual ? getitemrit(c, n) : gispl(c, n);
            if (s <= 0) break;
            if (!spellinrange(s, "choosespell")) continue;
            // Item lines ignore the path filters and are never grey. Their own id offset keeps
            // them apart from the same spell in the book: spell 7 is 10007 here and 107 there.
            v.push_back({LR_SPELL, ROW_ITEMSPELL + s, s, spell[s].name, 1, line++ % 2 == 1, false, false, ""});
        }
    }

    const int16_t *book = spellstuff[owner].spellbook;
    // One pass of the book per group keeps the book's own order inside each school.
    for (int g = 0; g < GROUPS; g++) {
        int line = 0;
        for (int i = 0; i < BOOKSIZE && book[i] != -1; i++) {
            int s = book[i];
            if (!spellinrange(s, "choosespell")) continue;
            const spellrow &sp = spell[s];
            // The list holds either rituals or battle spells, never both, and a spell with range
            // -1 is in neither.
            if ((sp.effect >= EFF_RITUAL) != (ritual != 0) || sp.range == -1) continue;
            bool inschool = sp.school >= 0 && sp.school <= SCH_HOLY;
            if (g == OTHER ? inschool : sp.school != g) continue;
            // A path the caster lacks hides the spell, while too low a level only greys it. If
            // level 3 is needed, a caster with 2 sees it grey and one with 0 does not see it. A
            // negative path is not required.
            bool knows = true, able = true;
            for (int k = 0; k < 2; k++) {
                if (sp.path[k] < 0) continue;
                int have = getpathlvl(c, sp.path[k]);
                if (have <= 0) knows = false;
                if (have < sp.pathlevel[k]) able = false;
            }
            if (!knows || filteredout(sp.path[0], filter)) continue;
            // The heading waits for the first spell that passes the tests, so a group with nothing
            // to show has none.
            if (line == 0) v.push_back(header(g == OTHER ? "Other" : schoolname[g]));
            std::string tip;
            if (sp.path[0] >= 0 && sp.path[0] < NGEMKINDS) {
                int n = sp.fatiguecost / 100;
                tip = format("%s, %d %s", sp.name, n, gemsfor(sp.path[0], n).c_str());
            }
            v.push_back({LR_SPELL, ROW_SPELL + s, s, sp.name, 1, line++ % 2 == 1, false, !able || wrongwater(s, lnr),
                         tip});
        }
    }
    return v;
}

int filterkey(int filter[NFILTERS], int id)
{
    if (id == ID_ALLPATHS) {
        for (int p = 0; p < NFILTERS; p++) filter[p] = 1;
        return 1;
    }
    int path = id - ID_PATHONLY;
    if (path < 0 || path >= NFILTERS) return 0;
    // True at the end only if this path is shown and no other is. Pressing the key of path 2 when
    // it is alone turns all the flags on; in any other state it leaves path 2 alone, even if it
    // was hidden before.
    bool alone = filter[path];
    for (int p = 0; p < NFILTERS; p++)
        if (p != path && filter[p]) alone = false;
    for (int p = 0; p < NFILTERS; p++) filter[p] = alone || p == path;
    return 1;
}
