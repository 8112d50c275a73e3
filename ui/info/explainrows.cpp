/*
 * Turns the game tables and a unit's state into exbox values, plain lists of rows with a title,
 * picture and description, and draws nothing itself. Each box builder checks its number, then
 * fills the rows through line() and fmt(). The statistic box takes two steps: dsmods sends one
 * dsunit and one dsout through a fixed run of helpers that append modifier lines, and dsbox sets
 * those lines between the basic and the current values. Many modifier lines work out their amounts
 * here beside the getters that give the current values, so a changed rule has to be changed in
 * both places.
 */
#include "ui/info/explainrows.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/abilityhelp.h"
#include "core/content/armor.h"
#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/grammar.h"
#include "core/content/item.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/pathnames.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/content/weapon.h"
#include "core/rules/building.h"
#include "core/rules/combat.h"
#include "core/rules/combatterms.h"
#include "core/rules/comlists.h"
#include "core/rules/gemcosts.h"
#include "core/rules/getters.h"
#include "core/rules/landweather.h"
#include "core/rules/leadership.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/armies.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/scales.h"
#include "core/state/units.h"
#include "ui/info/unitrows.h"
#include "world/gods/bless.h"

// Weapon flag bits the boxes explain besides those of the weapon table.
constexpr uint32_t WF_MRNEGATES = 1u << 12;
constexpr uint32_t WF_MRNEGATESEASILY = 1u << 24;
// The 1u matters here: bit 31 does not fit in a signed int.
constexpr uint32_t WF_CHARGE = 1u << 31;

constexpr int EN_SOLAR = 21;  // the enchantment of the province's blazing sun

// The attribute lets the compiler check the arguments against a literal format. Formats handed on
// through a variable, as in protlines, escape that check.
static std::string fmt(const char *f, ...) __attribute__((format(printf, 1, 2)));
static std::string fmt(const char *f, ...)
{
    char t[600];
    va_list a;
    va_start(a, f);
    // Longer text is cut at 599 characters, not written past the buffer.
    vsnprintf(t, sizeof t, f, a);
    va_end(a);
    return t;
}

// Sprite cells have no text and drop out, so a site's gem row reads "Produces 3 per turn" although
// a picture stands in the middle.
std::string exrow::text() const
{
    std::string s;
    for (const excell &c : cells) {
        if (c.text.empty()) continue;
        if (!s.empty()) s += ' ';
        s += c.text;
    }
    return s;
}

// Searches the joined text of each row, so a match may span two cells. Returns the index of the
// first matching row, or -1.
int exbox::find(const std::string &s) const
{
    for (size_t i = 0; i < rows.size(); i++)
        if (rows[i].text().find(s) != std::string::npos) return int(i);
    return -1;
}

// Separators give an empty string and are not left out, so an index here is also an index into
// rows.
std::vector<std::string> exbox::texts() const
{
    std::vector<std::string> v;
    for (const exrow &r : rows) v.push_back(r.text());
    return v;
}

// Makes a row of one text cell; the -1 is the sprite file, which addcell takes as "text, not
// picture".
static exrow line(const std::string &t, float scale = 0.85f, int id = 0, const std::string &tip = "")
{
    exrow r;
    r.scale = scale;
    r.cells.push_back({id, -1, 0, 1, t, tip});
    return r;
}

// w is unsigned so that bit 31 can be tested like the others; b must lie in 0 to 31.
static bool bit(uint32_t w, int b) { return (w >> b) & 1u; }

// ---- The detailed statistic box.

static const char *const stattitle[NSTATS] = {
    "Hit Points", "Action Points", "Strength", "Attack Skill", "Magic Resistance", "Protection",
    "Encumbrance", "Fatigue", "Precision", "Defence Skill", "Morale", "Leadership",
};

namespace {

// The unit as the getters see it, with the same primitives they read.
struct dsunit {
    // All three name the same unit. u and m are references into the unit and monster tables, not
    // copies.
    int unr;
    const unitrec &u;
    const monsterrow &m;
    // The heroic ability and its level, filled in by unithero in dsmods before the helpers run.
    // The helpers compare ab with fixed ability numbers, none of which is 0.
    int ab = 0, lvl = 0;
    int fx(int id) const { return getunitfx(unr, id, 1); }
    bool onland() const { return inland(u.lnr); }
    // For such a type the eye loss and blindness lines read "no effect" and the darkness lines are
    // left out.
    bool blindtype() const { return fx(UFX_BLIND) > 0; }
    // Gives 0 for a unit that is not blessed, so the callers' test for 4 or more also covers "is
    // it blessed at all".
    int blessof(int path) const { return isblessed(unr) ? getbless(u.owner, path) : 0; }
    // Sovrant flags: a god and a prophet each take the Sovrant once.
    int sovtimes() const { return int(bit(u.ben2, 10)) + int(bit(u.ben, 25)); }
    // Deep mud, where the type is not at home in it.
    bool bogged() const
    {
        // onland() has to be asked first, since geo is indexed by the unit's province further
        // down.
        if (!onland() || seaprov(u.lnr) || (m.mflags & MF_SWAMPSURVIVAL)) return false;
        // Either the enchantment or swampy ground is enough.
        return findench(EN_QUAGMIRE, u.lnr, -1) >= 0 || (geo[u.lnr].spec & GEO_SWAMP);
    }
};

// A statistic's lines collected in table order.
struct dsout {
    int stat;
    // The order of add() calls is the order in which the rows appear in the box.
    std::vector<std::string> v;
    bool is(std::initializer_list<int> stats) const
    {
        return std::find(stats.begin(), stats.end(), stat) != stats.end();
    }
    void add(const std::string &s) { v.push_back(s); }
};

void experience(const dsunit &d, dsout &o)
{
    // Strength has fixed steps of its own: 99 experience gives nothing, 100 gives +1 and 400 gives
    // +2. The other four statistics take their bonus from xplevel.
    if (o.stat == ST_STR) {
        if (d.u.xp >= 400) o.add("Experience bonus: +2");
        else if (d.u.xp >= 100) o.add("Experience bonus: +1");
    } else if (o.is({ST_ATT, ST_PREC, ST_DEF, ST_MORALE})) {
        int n = xplevel(d.u.xp);
        if (n > 0) o.add(fmt("Experience bonus: +%d", n));
    }
}

// The Sovrant of a god or prophet: hit points, strength, magic resistance.
void sovrant(const dsunit &d, dsout &o)
{
    int k = d.sovtimes();
    // onland() guards the land index below; without a Sovrant flag k is 0 and no line is added.
    if (k == 0 || !d.onland() || !o.is({ST_HP, ST_STR, ST_MR})) return;
    const landrec &l = land[d.u.lnr];
    int amount = 0;
    if (o.stat == ST_HP) {
        // The owner's own Sovrant counts in full, another nation's counts against the unit by 4 at
        // most. That cap keeps dd + 5 at 1 or more, so the hit point factor never reaches zero or
        // turns negative.
        int dd = l.sovnation == d.u.owner ? l.sovstr : -std::min<int>(l.sovstr, 4);
        int h = d.m.hp;
        // Each round multiplies by (dd + 5) / 5 and feeds the next. With 10 hit points, dd 5 gives
        // 20, a bonus of 10; a unit with both flags goes on to 40, a bonus of 30. With dd -4 the
        // 10 become 2, a penalty of 8.
        for (int i = 0; i < k; i++) h = (dd + 5) * h * 2 / 10;
        amount = h - d.m.hp;
    } else if (o.stat == ST_STR) {
        amount = k * sovvalue(d.unr);
    } else {
        // The halving comes before the multiplication: a sovvalue of 3 taken twice gives 2, not 3.
        amount = k * (sovvalue(d.unr) / 2);
    }
    if (amount > 0) o.add(fmt("Sovrant Bonus: +%d", amount));
    else if (amount < 0) o.add(fmt("Sovrant Penalty: -%d", -amount));
}

// Storms, cold and heat, darkness and sun: the weather rule of attack,
// defence, strength and action points.
void weather(const dsunit &d, dsout &o)
{
    if (!o.is({ST_AP, ST_STR, ST_ATT, ST_DEF}) || !d.onland()) return;
    // The scale at SC_HEAT is positive for cold. At scale -3 a unit with a power of 2 gets -6 from
    // cold power or +6 from heat power, hence the minus sign in the heat line.
    int a, cold = land[d.u.lnr].scale[SC_HEAT];
    if ((a = d.fx(UFX_STORMBONUS)) > 0 && stormench(d.u.lnr)) o.add(fmt("Storm: +%d", a));
    if ((a = d.fx(UFX_COLDPOWER)) > 0 && cold != 0) o.add(fmt("Cold: %+d", a * cold));
    if ((a = d.fx(UFX_HEATPOWER)) > 0 && cold != 0) o.add(fmt("Heat: %+d", -a * cold));
    if ((a = d.fx(UFX_DARKPOWER)) > 0) {
        if (isdark(d.u.lnr)) o.add(fmt("Darkness: +%d", a));
        if (issunlit(d.u.lnr)) o.add(fmt("Solar Brilliance: -%d", a));
    }
}

// What hinders attack and defence alike.
void hindrances(const dsunit &d, dsout &o)
{
    if (!o.is({ST_ATT, ST_DEF})) return;
    const unitrec &u = d.u;
    // The divided amount is tested, not the level, so a level of 99 prints no "+0" line. The other
    // heroic lines with a divided amount do the same.
    if (d.ab == 12 && d.lvl / 100 > 0) o.add(fmt("Heroic Ability: +%d", d.lvl / 100));
    if (bit(u.ben, 18)) o.add("Quickness: +3");
    if (bit(u.aff, 27)) o.add("Slimed: -half");
    if (bit(u.aff, 28)) o.add("Frozen: -3");
    // Crippled takes the place of Limp: a unit with both flags gets the heavier line alone.
    if (bit(u.aff, 24)) o.add("Crippled: -4");
    else if (bit(u.aff, 18)) o.add("Limp: -1");
    // A UFX_EYES of -1 stands for a one-eyed body, as in wounds(), so losing that eye costs the
    // whole skill. ownlines repeats this choice for precision with -3 in place of -2.
    if (bit(u.aff, 19)) o.add(d.blindtype() ? "Eye Loss: no effect" : d.fx(UFX_EYES) == -1 ? "Eye Loss: -all" : "Eye Loss: -2");
    if (seaprov(u.lnr) && !watertype(u.type)) o.add("Underwater penalty: -3");
    if (d.bogged()) o.add("Swamp penalty: -1");
}

// The darkness rule of attack and defence: the share a sighted being loses.
int darkloss(const dsunit &d, int base)
{
    // The undead and blind types lose nothing in the dark. onland() is tested before the province
    // number is used.
    if (!d.onland() || !isdark(d.u.lnr) || (d.m.mflags & MF_UNDEAD) || d.blindtype()) return 0;
    // A being without darkvision keeps half and one with 100 keeps all. A base of 12 loses 6 at
    // darkvision 0 and 3 at 50. The kept share is rounded down, so a base of 11 keeps 5 and loses
    // 6.
    return base - base * (d.fx(UFX_DARKVISION) / 2 + 50) / 100;
}

// Adds the lines that belong to one statistic alone, after the shared helpers have added theirs.
// Statistics without a case here, such as fatigue and leadership, get nothing from it.
void ownlines(const dsunit &d, dsout &o)
{
    const unitrec &u = d.u;
    const monsterrow &m = d.m;
    const int ab = d.ab, lvl = d.lvl;
    int a;
    switch (o.stat) {
    case ST_HP:
        // Multiplying before dividing keeps small levels from vanishing: 10 hit points at level 60
        // give 600 / 200, so +3.
        if (ab == 7 && m.hp * lvl / 200 > 0) o.add(fmt("Heroic Ability: +%d", m.hp * lvl / 200));
        if (ab == 11 && m.hp * lvl / 250 > 0) o.add(fmt("Heroic Ability: +%d", m.hp * lvl / 250));
        // A fifth of the type's hit points, but at least 2: 25 lose 5, while 6 lose 2 and not 1.
        if (bit(u.aff, 26)) o.add(fmt("Never Healing Wound: -%d", std::max(m.hp / 5, 2)));
        break;
    case ST_AP:
        // Half the level, shown as a percentage: level 30 gives 15 percent.
        if (ab == 8 && lvl * 100 / 200 > 0) o.add(fmt("Heroic Ability: +%d percent", lvl * 100 / 200));
        if (bit(u.aff, 27)) o.add("Slimed: -half");
        if (bit(u.ben2, 25)) o.add("Unholy Power: +4");
        if (bit(u.aff, 28)) o.add("Frozen: -half");
        break;
    case ST_STR:
        if (ab == 1 && m.str * lvl / 200 > 0) o.add(fmt("Heroic Ability: +%d", m.str * lvl / 200));
        if (ab == 11 && lvl * m.str / 400 > 0) o.add(fmt("Heroic Ability: +%d", lvl * m.str / 400));
        // Blessings count from strength 4 and give half of it rounded down: 3 gives no line, 4 and
        // 5 give +2, 6 gives +3. Attack and defence use the same rule with other paths.
        if ((a = d.blessof(PATH_BLOOD)) >= 4) o.add(fmt("Blessed: +%d", a / 2));
        if ((a = d.fx(UFX_STRBONUS)) != 0) o.add(fmt("Magic bonus: %+d", a));
        if (bit(u.aff, 20)) o.add("Weakened: -4");
        if (bit(u.aff, 30)) o.add("Lost one arm: -1");
        break;
    case ST_ATT:
        if (ab == 2 && lvl / 50 > 0) o.add(fmt("Heroic Ability: +%d", lvl / 50));
        if (ab == 105 && lvl / 100 > 0) o.add(fmt("Heroic Ability: +%d", lvl / 100));
        if ((a = d.blessof(PATH_FIRE)) >= 4) o.add(fmt("Blessed: +%d", a / 2));
        if (bit(u.ben2, 25)) o.add("Unholy Power: +4");
        if ((a = unitpath(d.unr, PATH_FIRE)) > 0) o.add(fmt("Fire Magic Bonus: +%d", a));
        // The number is shown without a sign because it lowers the penalty for two weapons and is
        // not added to the skill itself.
        if ((a = d.fx(UFX_AMBIDEXTROUS)) > 0) o.add(fmt("Ambidextrous: %d (reduces 2-weapon penalty)", a));
        if ((a = darkloss(d, m.att)) > 0) o.add(fmt("Darkness: -%d", a));
        break;
    case ST_MR: {
        // Positive on this scale means drain, which raises resistance. The halving rounds toward
        // zero, so a scale of 1 or -1 gives no line and -3 gives a penalty of 1.
        int sc = d.onland() ? land[u.lnr].scale[SC_MAGIC] / 2 : 0;
        if (sc < 0) o.add(fmt("Magic Scale: -%d", -sc));
        if (sc > 0) o.add(fmt("Drain Scale: +%d", sc));
        if ((ab == 4 || ab == 105) && lvl / 50 > 0) o.add(fmt("Heroic Ability: +%d", lvl / 50));
        if (ab == 104 && lvl / 100 > 0) o.add(fmt("Heroic Ability: +%d", lvl / 100));
        // The bonus is (a - 2) / 2 but may not lift the resistance above 18. With a blessing of 8
        // a base of 12 gains 3, while a base of 17 gains 1; from 18 on the line is left out.
        if ((a = d.blessof(PATH_ASTRAL)) >= 4 && m.mr < 18)
            o.add(fmt("Blessed: +%d", std::min(m.mr + (a - 2) / 2, 18) - m.mr));
        if (bit(u.ben2, 17)) o.add("Hell Power: +2");
        // The bonus from effects and the 4 from the flag share one line, which disappears when
        // they cancel out. Precision does the same with a flag worth 5.
        a = d.fx(UFX_MRBONUS) + (bit(u.ben, 26) ? 4 : 0);
        if (a != 0) o.add(fmt("Magic Bonus: %+d", a));
        if (bit(u.aff, 25)) o.add("Feeble Minded: -5");
        break;
    }
    case ST_PROT:
        if ((a = unitpath(d.unr, PATH_EARTH)) > 0) o.add(fmt("Earth Magic: +%d", a));
        if (ab == 6 && lvl / 33 > 0) o.add(fmt("Heroic Ability: +%d", lvl / 33));
        break;
    case ST_ENC: {
        if ((a = oldage(d.unr)) > 0) o.add(fmt("Old Age: +%d", a));
        int cold = d.onland() ? land[u.lnr].scale[SC_HEAT] : 0;
        // Only the two ends of the scale tire a unit, and a type with no encumbrance of its own is
        // spared.
        if ((cold == 3 || cold == -3) && m.enc > 0) {
            // Resistance below 1 costs 2, and below the bound it costs 1. The bounds differ by
            // one: a resistance of 25 still costs 1 in cold but nothing in heat.
            int res = d.fx(cold == 3 ? UFX_COLDRES : UFX_FIRERES), bound = cold == 3 ? 26 : 25;
            const char *what = cold == 3 ? "Severe Cold" : "Severe Heat";
            if (res < 1) o.add(fmt("%s: +2", what));
            else if (res < bound) o.add(fmt("%s: +1", what));
        }
        // The penalty starts at a neutral scale: 0 gives +1 and 2 gives +7. Warm provinces have a
        // negative scale and give no line.
        if ((m.mflags & MF_COLDBLOOD) && d.onland() && cold >= 0)
            o.add(fmt("Cold Blooded in cold climate: +%d", 3 * cold + 1));
        if (ab == 11) o.add("Heroic Ability: +3");
        if (d.bogged()) o.add("Swamp penalty: +2");
        break;
    }
    case ST_PREC:
        if (ab == 9 && lvl / 50 > 0) o.add(fmt("Heroic Ability: +%d", lvl / 50));
        if (ab == 104 && lvl / 75 > 0) o.add(fmt("Heroic Ability: +%d", lvl / 75));
        if ((a = unitpath(d.unr, PATH_AIR)) > 0) o.add(fmt("Air Magic Bonus: +%d", a));
        a = d.fx(UFX_PRECBONUS) + (bit(u.ben, 2) ? 5 : 0);
        if (a != 0) o.add(fmt("Magic Bonus: %+d", a));
        if (bit(u.aff, 19)) o.add(d.blindtype() ? "Eye Loss: no effect" : d.fx(UFX_EYES) == -1 ? "Eye Loss: -all" : "Eye Loss: -3");
        // Precision has a darkness rule of its own: demons are exempt along with the undead, and
        // the share kept starts lower than in darkloss.
        if (d.onland() && isdark(u.lnr) && !(m.mflags & (MF_UNDEAD | MF_DEMON)) && !d.blindtype()) {
            // Without darkvision a quarter is kept: a precision of 12 falls to 3, a loss of 9.
            // Darkvision 50 keeps 37 + 25 = 62 percent, so 12 falls to 7, a loss of 5; darkvision
            // 100 loses nothing.
            int loss = m.prec - m.prec * (d.fx(UFX_DARKVISION) * 75 / 100 + 25) / 100;
            if (loss > 0) o.add(fmt("Darkness: -%d", loss));
        }
        break;
    case ST_DEF: {
        if (m.mflags & MF_MOUNTED) o.add("Mounted: +3");
        if (ab == 3 && lvl / 50 > 0) o.add(fmt("Heroic Ability: +%d", lvl / 50));
        if ((a = d.blessof(PATH_WATER)) >= 4) o.add(fmt("Blessed: +%d", a / 2));
        // The same amount that dsmods adds to strength, attack and protection is taken from
        // defence here.
        if (raging(u)) o.add(fmt("Berserk: -%d", berserkbonus(d.unr)));
        if (bit(u.ben2, 5) && seaprov(u.lnr)) o.add("Water Shield: +5");
        // Orders 3 and 5 give the penalty, unless the unit is raging or of an immobile type.
        if ((u.order == 5 || u.order == 3) && !raging(u) && !(m.mflags & MF_IMMOBILE)) o.add("Routing: -4");
        if ((a = darkloss(d, m.def)) > 0) o.add(fmt("Darkness: -%d", a));
        // The defence getter's modes: with the weapons, with a shield's
        // defence, with its weight only, without any armour.
        int withweapons = getdef(d.unr, 2), withshield = getdef(d.unr, 1), weighed = getdef(d.unr, 0),
            bare = getdef(d.unr, 3);
        if (withweapons != withshield) o.add(fmt("Weapon Defence Modifiers: %+d", withweapons - withshield));
        if (weighed != bare) o.add(fmt("Armor+Shield Defence Modifiers: %+d", weighed - bare));
        if (withshield != weighed) o.add(fmt("Shield Parry: %+d", withshield - weighed));
        break;
    }
    case ST_MORALE:
        // A home of 0 or less is no province and must not match the unit's own.
        if (u.home > 0 && u.lnr == u.home) o.add("Home Province: +1");
        if ((ab == 5 || ab == 105) && lvl / 25 > 0) o.add(fmt("Heroic Ability: +%d", lvl / 25));
        if (bit(u.ben, 15)) o.add("Divine spell: +2");
        if (isblessed(d.unr)) o.add("Blessed: +2");
        if (bit(u.aff, 21)) o.add("Battle Fright: -5");
        if (bit(u.aff, 2)) o.add("Starving: -4");
        break;
    default: break;
    }
}

}  // namespace

std::vector<std::string> dsmods(int unr, int stat)
{
    // These limits come before the unit table is read, and the check of the type before the
    // monster table is.
    fatalif(unr < 0 || unr >= MAXUNITS || unr > highestunit, "ds: bad unr");
    const unitrec &u = unit[unr];
    fatalif(u.type < 0 || u.type >= MAXMONSTER, "ds: bad mnr");
    dsunit d{unr, u, monster[u.type]};
    // The helpers below read ab and lvl, so this has to run before them.
    unithero(unr, &d.ab, &d.lvl);
    dsout o{stat, {}};
    // At a maximum morale of 30 or more no modifiers are listed at all, and dsbox shows the basic
    // value alone.
    if (stat == ST_MORALE && getmaxmorale(unr) >= 30) return {};
    experience(d, o);
    if (stat == ST_FATIGUE && d.fx(UFX_REINVIGORATION) != 0)
        o.add(fmt("Extra Reinvigoration: %d", d.fx(UFX_REINVIGORATION)));
    int c = unit2com(unr);
    // Leadership has neither a basic nor a current value in dsbox, so these lines are all the
    // figures that box has. A unit that commands nobody gets none of them.
    if (stat == ST_LEADER && c >= 0) {
        int undead = 0, magic = 0;
        int normal = maxcomunits(c, &undead, &magic);
        o.add("Leadership Limits");
        o.add(fmt("Normal Units: %d", normal));
        o.add(fmt("Undead Units: %d", undead));
        o.add(fmt("Magic Units: %d", magic));
    }
    // The morale line looks at whose Sovrant holds the province, not at how strong it is, as long
    // as it is above 0.
    if (stat == ST_MORALE && d.onland() && land[u.lnr].sovstr > 0 && land[u.lnr].sovnation >= 0)
        o.add(land[u.lnr].sovnation == u.owner ? "Friendly Sovrant: +1" : "Hostile Sovrant: -1");
    // The sequence of calls from here on is the sequence of rows in the box.
    sovrant(d, o);
    if (o.is({ST_ATT, ST_PREC, ST_DEF}) && bit(u.ben, 25)) o.add("Prophet Bonus: +2");
    if (o.is({ST_STR, ST_ATT, ST_PROT}) && raging(u)) o.add(fmt("Berserk: +%d", berserkbonus(unr)));
    if (o.is({ST_STR, ST_ATT, ST_PROT, ST_PREC, ST_DEF, ST_MORALE}) && bit(u.ben2, 17)) o.add("Hell Power: +4");
    int old = oldage(unr);
    if (o.is({ST_STR, ST_ATT, ST_DEF}) && old > 0) o.add(fmt("Old Age: -%d", old));
    // Precision suffers half the old age figure, rounded down: a figure of 3 costs 3 in attack but
    // 1 in precision, and a figure of 1 costs no precision.
    if (stat == ST_PREC && old / 2 > 0) o.add(fmt("Old Age: -%d", old / 2));
    weather(d, o);
    hindrances(d, o);
    ownlines(d, o);
    if (o.is({ST_ATT, ST_PREC, ST_DEF}) && bit(u.aff, 12)) o.add(d.blindtype() ? "Blind: no effect" : "Blind: -all");
    return o.v;
}

exbox dsbox(int unr, int stat)
{
    // stat indexes several tables below, so it is checked before anything else.
    fatalif(stat < 0 || stat >= NSTATS, "ds: bad stat");
    // dsmods also checks the unit's number and type, so it has to run before the two references
    // below are taken.
    std::vector<std::string> mods = dsmods(unr, stat);
    const unitrec &u = unit[unr];
    const monsterrow &m = monster[u.type];
    exbox b;
    b.title = stattitle[stat];
    b.exitid = 9;
    b.width = 400;
    // The entries stand in the order of the ST_ constants, as they do in stattitle and in base.
    // The nullptr for leadership suppresses its basic row.
    static const char *const basic[NSTATS] = {
        "Basic Hit Points: %d", "Basic Action Points: %d", "Basic Strength: %d", "Basic Attack Skill: %d",
        "Basic Magic Resistance: %d", "Basic Protection: %d", "Basic Encumbrance: %d", "Current Fatigue: %d",
        "Basic Precision: %d", "Basic Defence Skill: %d", "Basic Morale: %d", nullptr,
    };
    // Fatigue is the one value taken from the unit and not from its type, which is why its label
    // says "Current".
    const int base[NSTATS] = {m.hp, m.ap, m.str, m.att, m.mr, m.prot, m.enc, u.fatigue, m.prec, m.def, m.mor, 0};
    if (basic[stat]) b.rows.push_back(line(fmt(basic[stat], base[stat])));
    for (const std::string &s : mods) b.rows.push_back(line(s, 0.75f));
    std::vector<exrow> now;
    int c = unit2com(unr);
    switch (stat) {
    case ST_HP:
        now.push_back(line(fmt("Current Hit Points: %d", u.hp)));
        now.push_back(line(fmt("Size: %d", getsize(unr))));
        break;
    case ST_AP:
        now.push_back(line(fmt("Current Action Points: %d", getmaxap(unr, 1))));
        now.push_back(line(fmt("Map Movement Speed: %d", getmapmove(unr))));
        if (c >= 0) now.push_back(line(fmt("Army Map Movement Speed: %d", armymove(c))));
        break;
    case ST_STR: now.push_back(line(fmt("Current Strength: %d", getstr(unr)))); break;
    case ST_ATT:
        now.push_back(line(fmt("Current Attack Skill: %d", getatt(unr))));
        // Stops at the first empty weapon slot, or after ten weapons.
        for (int n = 0; n < 10 && gmw(unr, n) > 0; n++) now.push_back(line(fmt("Attack nr %d: %d", n + 1, gwa(unr, n)), 0.75f));
        break;
    case ST_MR: now.push_back(line(fmt("Current Magic Resistance: %d", getmr(unr)))); break;
    case ST_PROT: {
        int p = getprot(unr);
        now.push_back(line(fmt("Total Protection: %d", p)));
        // Without any total protection the rows for head and body are left out.
        if (p > 0) {
            now.push_back(line(fmt("Total Protection, Head: %d", getheadprot(unr))));
            now.push_back(line(fmt("Total Protection, Body: %d", getbodyprot(unr))));
        }
        break;
    }
    case ST_ENC:
        now.push_back(line(fmt("Melee Encumbrance: %d", getenc(unr, 1))));
        now.push_back(line(fmt("Spell Casting Encumbrance: %d", getenc(unr, 0))));
        break;
    case ST_FATIGUE: now.push_back(line(fmt("Age: %d (%d)", u.age, getmaxage(unr)))); break;
    case ST_PREC: now.push_back(line(fmt("Current Precision: %d", getprec(unr)))); break;
    case ST_DEF: now.push_back(line(fmt("Current Defence and Parry Skill: %d", getdef(unr, 2)))); break;
    default: break;
    }
    // Half a gap sets the current values off from the modifiers. Morale and leadership have no
    // such rows, hence the test.
    if (!now.empty()) now[0].gap = 0.5f;
    b.rows.insert(b.rows.end(), now.begin(), now.end());
    // The description is looked up by the box's title, so a reworded title also needs its entry in
    // the description table changed.
    int k = getdscr("%s", stattitle[stat]);
    if (k > 0) b.desc = descr[k];
    return b;
}

// ---- The ability help box.

// The afflictions of the "Battle Wounds" row, one line each.
static std::vector<std::string> wounds(int unr)
{
    const unitrec &u = unit[unr];
    std::vector<std::string> v;
    auto has = [&](int b) { return bit(u.aff, b); };
    if (has(0)) v.push_back("Diseased (never heals, loses one HP each month and gets additional afflictions)");
    // The value tells the body's eyes apart from an ordinary pair: 0 is two eyes, -1 is one, less
    // is none and more is several.
    int eyes = getunitfx(unr, UFX_EYES, 1);
    // Bit 19 is a lost eye and bit 12 blindness. Together they are worded as the loss of the
    // remaining eyes; bit 12 without bit 19 gives the plain "Blind" line.
    if (has(19)) {
        if (eyes < -1) v.push_back("Lost some unimportant body part (No effect)");
        else if (eyes == -1) v.push_back(fmt("Lost %s only eye (Att 0, Def 0, Prec 0)", hisher(unr)));
        else if (eyes == 0) {
            v.push_back("Lost one eye (Att -2, Def -2, Prec -3)");
            if (has(12)) v.push_back("Lost the other eye as well (Att 0, Def 0, Prec 0)");
        } else {
            v.push_back(has(12) ? "Lost all those eyes (Att 0, Def 0, Prec 0)" : "Lost a couple of eyes (Att -2, Def -2, Prec -3)");
        }
    } else if (has(12)) {
        v.push_back("Blind (Att 0, Def 0, Prec 0)");
    }
    if (has(20)) v.push_back("Weakened (Str -4)");
    if (has(23)) v.push_back("Chest Wound (Enc +5, Str -1)");
    if (has(18)) v.push_back("Limp (AP -4, Att -1, Def -1)");
    if (has(24)) v.push_back("Crippled (AP 2, Att -4, Def -4)");
    if (has(26)) v.push_back("Never Healing Wound (20 percent HP reduction)");
    if (has(22)) v.push_back("Mute (Ldr divided by four, halved magic skills)");
    if (has(21)) v.push_back("Battle Fright (Morale -5)");
    if (has(25)) v.push_back("Feeble Minded (Att -1, Def -1, Prec -1, MR -5, Ldr divided by four, magic skill 0)");
    // The slots the type's body has, whatever it has lost since.
    int mask = getunitfx(unr, UFX_ITEMSLOTS, 0);
    // A mask of 0 means an ordinary body with two hands and one head.
    int hands = 2, heads = 1;
    if (mask != 0) {
        hands = 0;
        // Bits 1 to 6 are one hand each. A mask of 134 has bits 1, 2 and 7 set: two hands and one
        // head.
        for (int b = 1; b <= 6; b++) hands += bit(uint32_t(mask), b);
        // Bit 8 is tried before bit 7, because it means two heads whether or not bit 7 is set.
        heads = bit(uint32_t(mask), 8) ? 2 : bit(uint32_t(mask), 7) ? 1 : 0;
    }
    if (has(30)) v.push_back(hands > 1 ? "Lost an arm (Str -1, cannot use as many items as before)" : "Lost the arm (Str -1, unable to wield weapons)");
    if (has(4)) {
        char t[UASTEXT] = "";
        // t is read only after uas has reported success, and an empty text also falls back to the
        // general line.
        if (uas(unr, nullptr, nullptr, nullptr, nullptr, t) && t[0]) v.push_back(t);
        else v.push_back("It feels like something is missing (No effect)");
    }
    if (has(31)) v.push_back(heads >= 2 ? "Lost a head (pity, you cannot use as many helmets)" : "Lost the head (pity, you cannot use helmets any longer)");
    return v;
}

exbox abilitybox(int unr, int icon)
{
    fatalif(unr < 0 || unr >= MAXUNITS || unr > highestunit, "abilityhelp: bad unr");
    const unitrec &u = unit[unr];
    exbox b;
    b.exitid = 9;
    b.width = 450;
    b.picfile = SPR_ABILITIES;
    b.picnr = icon;
    b.picscale = 1.25f;
    b.picleft = true;
    // The title is the strip's tooltip for the unit, where it shows the icon.
    std::string title = icontitle(icon);
    // The general title stays when the unit's strip lacks this icon; the first matching icon
    // decides.
    for (const stripicon &s : abilitystrip(unr))
        if (s.icon == icon) {
            title = s.tip;
            break;
        }
    // The figure shown is what exceeds 5, so a fear effect of 7 reads +2. The next two titles also
    // replace the one from the strip.
    if (icon == 6) title = fmt("Causes Fear (+%d)", getunitfx(unr, UFX_FEAR, 1) - 5);
    // Adding 99 rounds the share up: 10 percent of 25 hit points is shown as 3 per turn.
    if (icon == 8) title = fmt("Regenerates (%d hp per turn)", (getunitfx(unr, UFX_REGENERATION, 1) * getmaxhp(unr) + 99) / 100);
    // Stealth is shown above a base of 40, so 50 reads +10.
    if (icon == 30) title = fmt("Stealthy (+%d)", getstealth(unr) - 40);
    std::string text = icontext(icon);
    int c = unit2com(unr);
    // A case that lists its facts as rows empties text, so that the icon's general help is not put
    // above them.
    switch (icon) {
    case 0:
        title = "Battle Wounds";
        text = "";
        for (const std::string &s : wounds(unr)) b.rows.push_back(line(s, 0.85f));
        break;
    case 12: {
        title = "Blessed";
        // At most 399 characters of blessings and 169 of fixed wording make 568, which still fits
        // the 600 of fmt.
        char t[400] = "";
        blesstext(u.owner, t, sizeof t);
        text = fmt("Blessed troops get increased morale and other abilities depending on the magic skills of the Pretender "
                   "God. Only sacred troops can be blessed. Bless effects: %s, +2 morale",
                   t);
        break;
    }
    case 22: {
        // Heroic abilities are kept with the commander, so a unit without one is looked up as kind
        // 0.
        int kind = c >= 0 ? com[c].heroab : 0;
        title = herotitle(kind);
        text = herotext(kind);
        // The first "{his}" in the text is replaced to suit the unit; a text without it stays as
        // it is.
        size_t at = text.find("{his}");
        if (at != std::string::npos) text.replace(at, 5, hisher(unr));
        if (title.empty()) title = "Heroic Ability";
        break;
    }
    case 67:
        title = "Global Enchantment";
        text = fmt("This unit has created %d global enchantments. The enchantments will fall if this unit dies.", nbrofglobals(unr));
        break;
    case 99: {
        title = "Old Age";
        int k = oldage(unr);
        text = "";
        b.rows.push_back(line(fmt("Current Age: %d", u.age), 0.85f));
        b.rows.push_back(line(fmt("Start of old age: %d", getmaxage(unr)), 0.85f));
        // With a figure of 3 the row shows Str -3, Prec -1, Enc +3, HP -15% and AP -15%. These
        // factors are written out here and have to follow the real penalties.
        b.rows.push_back(line(fmt("Penalties: Str -%d, Att  -%d, Def -%d, Prec -%d, Enc +%d, HP -%d%%, AP -%d%%", k, k, k,
                                  k / 2, k, 5 * k, 5 * k),
                              0.85f));
        break;
    }
    default: break;
    }
    b.title = title;
    // The text goes in last but in front of the rows, so a case can push its rows without minding
    // the order.
    if (!text.empty()) b.rows.insert(b.rows.begin(), line(text, 0.85f));
    return b;
}

// ---- Random magic.

exbox randmagicrows(int mnr)
{
    fatalif(mnr < 0 || mnr >= MAXMONSTER, "randmagicbox: bad mnr");
    exbox b;
    b.title = "Random magic";
    b.width = 360;
    b.exitid = 9;
    exrow head;
    // The tabs at 150 and 200 are repeated in each row below, which keeps the columns under their
    // headings.
    head.cells = {{0, -1, 0, 1, "Possible paths", ""}, {0, -1, 0, 1, "Level", "", 150}, {0, -1, 0, 1, "Chance", "", 200}};
    b.rows.push_back(head);
    int n = 0;
    // The table ends at a row with mnr -1; the count is tested first so that a full table is not
    // read past its end.
    for (int i = 0; i < MAXMONMAGIC && monmagictab[i].mnr != -1; i++) {
        const monmagicrow &r = monmagictab[i];
        if (r.mnr != mnr) continue;
        int mask, chance;
        if (r.path == MM_RANDOM || r.path == MM_ELEMENTAL || r.path == MM_SORCERY) {
            // One bit per path: all eight, the first four for elemental, the last four for
            // sorcery. These entries always succeed, and their level becomes hundreds of percent.
            mask = r.path == MM_RANDOM ? 0xff : r.path == MM_ELEMENTAL ? 0x0f : 0xf0;
            chance = r.level * 100;
        } else if (r.path >= MM_MASK) {
            // The bits above the lowest seven say which paths are possible, so a shifted value of
            // 5 means paths 0 and 2. Here level is already a percentage.
            mask = r.path >> 7;
            chance = r.level;
        } else {
            // What remains is a fixed path, which is not random and gets no row.
            continue;
        }
        exrow row;
        // n counts the rows shown and not the table entries, so the bands alternate evenly.
        row.band = n++ % 2 == 0;
        float x = 0;
        for (int p = 0; p < 8; p++)
            if (mask >> p & 1) {
                // Icons stand 16 apart without holes for missing paths. All eight put the last at
                // 112, clear of the level column at 150.
                row.cells.push_back({0, SPR_MISC, MISC_PATH + p, 0.5f, "", pathnameof(p), x});
                x += 16;
            }
        // Rounded up to whole levels: a chance of 200 shows +2 at 100 percent, and a chance of 50
        // shows +1 at 50 percent.
        row.cells.push_back({0, -1, 0, 1, fmt("+%d", (chance + 99) / 100), "", 150});
        row.cells.push_back({0, -1, 0, 1, fmt("%d percent", std::min(chance, 100)), "", 200});
        b.rows.push_back(row);
    }
    return b;
}

// ---- Weapons and armour.

static bool weaponok(int w)
{
    // Number 0 means no weapon. A bad number is logged and leaves weaponlines with an empty box,
    // which runexbox does not show.
    if (w >= 1 && w < MAXWEAPON) return true;
    dbgprint("***** Warning: no weapon %d to show\n", w);
    return false;
}

static bool armorok(int a)
{
    if (a >= 1 && a < MAXARMOR) return true;
    dbgprint("***** Warning: no armor %d to show\n", a);
    return false;
}

exbox weaponlines(int w)
{
    exbox b;
    if (!weaponok(w)) return b;
    const weaponrow &r = weapon[w];
    b.title = r.name;
    const float s = 0.8f;
    auto add = [&](const std::string &t, const char *tip) { b.rows.push_back(line(t, s, 0, tip)); };
    int k = r.dt;
    // These kinds come before the test for 999, so their dmg value is never shown as a number.
    if (k == 4 || k == 7 || k == 11 || (k >= 500 && k <= 699)) {
        add("Damage: special", "The weapon's effect is not measured in hit points");
    } else if (r.dmg == 999) {
        add("Damage: death", "Anyone struck and not resisting dies");
    } else {
        // When both flags are set, armor negating wins.
        std::string t = fmt(r.wflags & WF_ARMORNEGATING  ? "Damage: %d (armor negating)"
                            : r.wflags & WF_ARMORPIERCING ? "Damage: %d (armor piercing)"
                                                          : "Damage: %d",
                            r.dmg);
        static const struct {
            int kind;
            const char *note;
        } notes[] = {
            {3, "(stun damage)"}, {24, "(x3 vs undead/demons)"}, {32, "(x3 vs larger beings)"},
            {33, "(x2 vs smaller beings)"}, {66, "(paralyze damage)"}, {73, "(x2 vs magic beings)"},
            {103, "(life drain)"}, {104, "(partial life drain)"}, {107, "(x2 vs demons)"}, {109, "(max 1 HP damage)"},
        };
        // The kinds in the table are all different, so at most one note is added.
        for (const auto &n : notes)
            if (n.kind == k) t += std::string(" ") + n.note;
        if (!(r.wflags & WF_STR)) t += " (strength of wielder not added)";
        if (r.wflags & WF_CHARGE) t += " (charge bonus for first strike)";
        add(t, "The damage of a hit, before protection");
    }
    // With both flags set only the stronger wording appears.
    if (r.wflags & WF_MRNEGATESEASILY) add("(magic resistance negates easily)", "A magic resistance check avoids the effect");
    else if (r.wflags & WF_MRNEGATES) add("(magic resistance negates)", "A magic resistance check avoids the effect");
    // A negative count is a pause between attacks: -2 reads "1 every 2 rounds". Counts of 1 and 0
    // give no row.
    if (r.nratt > 1) add(fmt("Nbr of attacks: %d", r.nratt), "Attacks in each round");
    else if (r.nratt < 0) add(fmt("Nbr of attacks: 1 every %d rounds", -r.nratt), "Rounds between attacks");
    if (r.spare2 > 0) add(fmt("Area of effect: %d", r.spare2), "Squares the hit strikes");
    // A range of 0 is a melee weapon. Otherwise a positive value is a distance, -1 the wielder's
    // strength and -3 a third of it. The meaning of att depends on this as well: precision for
    // ranged weapons, attack skill for melee.
    if (r.range != 0) {
        if (r.range > 0) add(fmt("Range: %d", r.range), "How far the weapon reaches");
        else if (r.range == -1) add("Range: strength", "How far the weapon reaches");
        else add(fmt("Range: strength / %d", -r.range), "How far the weapon reaches");
        add(fmt("Precision: %d", r.att), "Added to the precision of the wielder");
        add(fmt("Ammunition: %d", r.ammo), "Shots in each battle");
    } else {
        add(fmt("Attack: %d", r.att), "Added to the attack skill of the wielder");
        add(fmt("Defence: %d", r.def), "Added to the defence skill of the wielder");
        add(fmt("Length: %d", r.len), "Longer weapons strike first and are harder to pass");
        // For a melee weapon an ammo of 1 marks a single use in each battle.
        if (r.ammo == 1) add("This weapon can only be used once in each battle", "");
    }
    if (!(r.wflags & WF_MUNDANE)) add("This weapon is considered magic", "It can strike ethereal beings");
    // The sign tells when the second weapon acts: positive needs a wound, negative acts wherever
    // the weapon strikes. Either way the size is the weapon's number.
    int sec = r.secondaryeffect;
    if (sec > 0 && sec < MAXWEAPON) {
        b.rows.push_back(line(weapon[sec].name, s, UB_WEAPON + sec, "The secondary effect"));
        add("Anyone wounded by the weapon will also be struck by this.", "");
    } else if (sec < 0 && -sec < MAXWEAPON) {
        // Subtracting the negative sec adds its size: -12 gives UB_WEAPON + 12, the same id a
        // positive 12 would have.
        b.rows.push_back(line(weapon[-sec].name, s, UB_WEAPON - sec, "The secondary effect"));
        add("This effect will be unleashed where the weapon strikes.", "");
    }
    return b;
}

namespace {
struct protsum {
    std::vector<std::string> lines;  // head, shield, all: in list order
    int body = 0;                    // (2 x body + arms + legs) / 4
    // Set when the first entry of the protection list is a shield; both boxes then read def and
    // enc in another way.
    bool shield = false;
};
// The armour's protection list as both boxes show it.
protsum protlines(const armorrow &r, const char *head, const char *shield, const char *all)
{
    protsum p;
    int sum = 0;
    // The list ends at a location of 0 or at its full length. Each format passed in must hold
    // exactly one %d.
    for (int i = 0; i < ARMPROT && r.prot[i].loc != 0; i++) {
        int loc = r.prot[i].loc, v = r.prot[i].val;
        if (i == 0 && loc == LOC_SHIELD) p.shield = true;
        if (loc == LOC_HEAD) p.lines.push_back(fmt(head, v));
        else if (loc == LOC_SHIELD) p.lines.push_back(fmt(shield, v));
        else if (loc == LOC_ALL) p.lines.push_back(fmt(all, v));
        else if (loc == LOC_BODY) sum += 2 * v;
        else if (loc == LOC_ARMS || loc == LOC_LEGS) sum += v;
    }
    // The body weighs double: body 10, arms 8 and legs 6 give 34 / 4, shown as 8.
    p.body = sum / 4;
    return p;
}
}  // namespace

exbox armorlines(int a)
{
    exbox b;
    if (!armorok(a)) return b;
    const armorrow &r = armor[a];
    b.title = r.name;
    protsum p = protlines(r, "Protection, Head: %d", "Protection, Shield: %d", "Protection: %d");
    for (const std::string &s : p.lines) b.rows.push_back(line(s, 0.8f, 0, "Protection where a blow lands"));
    // A piece covering none of body, arms and legs has a sum of 0 and gets no body row.
    if (p.body > 0) b.rows.push_back(line(fmt("Protection, Body: %d", p.body), 0.8f, 0, "Protection where a blow lands"));
    if (p.shield) {
        // A shield's def is split in two: its weight lowers defence and the parry makes up for it.
        // With def 5 and enc 2 the rows read -2 and 7, which add up to 5.
        b.rows.push_back(line(fmt("Defence: %d", -r.enc), 0.8f, 0, "Added to the defence skill of the wearer"));
        b.rows.push_back(line(fmt("Parry: %d", r.def + r.enc), 0.8f, 0, "Blows the shield turns aside"));
    } else {
        b.rows.push_back(line(fmt("Defence: %d", r.def), 0.8f, 0, "Added to the defence skill of the wearer"));
    }
    b.rows.push_back(line(fmt("Encumbrance: %d", r.enc), 0.8f, 0, "Fatigue the armour adds each round"));
    return b;
}

// ---- Sites.

static const char *const mageword[9] = {"fire mage",  "air mage",    "water mage",  "earth mage", "astral mage",
                                        "death mage", "nature mage", "blood mage",  "priest"};

exbox sitelines(int snr)
{
    // The table holds MAXSITE rows: a larger number would be read past it.
    fatalif(snr < 0 || snr >= MAXSITE, "featbox: bad fnr");
    const siterow &s = site[snr];
    exbox b;
    b.title = s.name;
    b.picfile = SPR_MISC;
    // There are three pictures for each path, chosen by level: path 2 at level 1 is picture 7 of
    // the set. Values outside the ranges take the nearest picture.
    b.picnr = MISC_SITE + 3 * std::clamp<int>(s.path, 0, 8) + std::clamp<int>(s.level, 0, 2);
    b.picscale = 3.5f;
    const char *mage = s.path >= 0 && s.path < 9 ? mageword[s.path] : "mage";
    const float sc = 0.85f;
    // The first effect id of 0 ends the list.
    for (int i = 0; i < SITEFX && s.fxid[i] != 0; i++) {
        int k = s.fxid[i], v = s.fxval[i];
        // A run of equal entries gives one row, from its first entry.
        if (i > 0 && s.fxid[i - 1] == k && s.fxval[i - 1] == v) continue;
        // Looks ahead within the run, so that the summoning line can speak of several monsters.
        bool nextsame = i + 1 < SITEFX && s.fxid[i + 1] == k && s.fxval[i + 1] == v;
        // v is a monster number for some effects and an amount for others; the range test keeps
        // amounts from indexing past the table.
        const char *mon = v >= 0 && v < MAXMONSTER ? monster[v].name : "";
        // Effects 1 to 8 are gem income for paths 0 to 7, hence the k - 1 for both picture and
        // tooltip.
        if (k >= 1 && k <= 8) {
            exrow r;
            r.scale = sc;
            r.cells = {{0, -1, 0, 1, fmt("Produces %d", v), ""},
                       {0, SPR_MISC, MISC_GEM + k - 1, 0.75f, "", pathnameof(k - 1)},
                       {0, -1, 0, 1, "per turn", ""}};
            b.rows.push_back(r);
            continue;
        }
        std::string t;
        static const char *const bonus[7] = {"Conjuration Bonus: %d", "Alteration Bonus: %d", "Evocation Bonus: %d",
                                             "Construction Bonus: %d", "Enchantment Bonus: %d",
                                             "Thaumaturgy Bonus: %d", "Blood Magic Bonus: %d"};
        static const char *const up[6] = {"Order", "Productivity", "Heat", "Growth", "Luck", "Magic"};
        static const char *const down[6] = {"Turmoil", "Sloth", "Cold", "Death", "Misfortune", "Drain"};
        switch (k) {
        case 13: t = fmt("Brings %d gold per turn", v); break;
        case 14: t = fmt("Produces %d resources", v); break;
        case 20: t = fmt("Provides %d supply points", v); break;
        case 11:
        case 12:
        case 29:
        case 30: t = fmt("Enables recruitment of %s", mon); break;
        // The sign is turned round: a negative value raises unrest, and is shown without its
        // minus.
        case 19: t = v < 0 ? fmt("Increases unrest by %d", -v) : fmt("Decreases unrest by %d", v); break;
        case 21: t = "Spreads deadly diseases"; break;
        case 22: t = "Enter for combat training"; break;
        case 57: t = "Enter to summon void monsters"; break;
        case 192: t = "Enter to hunt for treasures and fame"; break;
        case 18:
            if (nextsame) {
                char plural[PLURALLEN];
                pluralname(2, mon, plural);
                t = fmt("%s %s may enter to summon %s", aan_cap(mage), mage, plural);
            } else {
                t = fmt("%s %s may enter to summon %s %s", aan_cap(mage), mage, aan(mon), mon);
            }
            break;
        case 72:
            t = v < 2 ? fmt("%s %s may enter to scry", aan_cap(mage), mage)
                      : fmt("%s %s may enter to scry (duration %d months)", aan_cap(mage), mage, v);
            break;
        case 31:
            // A scale outside 0 to 5 leaves t empty and so gives no row.
            if (v >= 0 && v < 6) t = fmt("Increases %s", up[v]);
            break;
        case 32:
            if (v >= 0 && v < 6) t = fmt("Increases %s", down[v]);
            break;
        default:
            if (k >= 60 && k <= 66) t = fmt(bonus[k - 60], v);
            break;
        }
        // Effects without a text here are passed over silently.
        if (!t.empty()) b.rows.push_back(line(t, sc));
    }
    return b;
}

// ---- Forts.

exbox fortlines(int nation, int lnr, int type)
{
    fatalif(type < 0 || type >= MAXFORT, "castlebox: bad type");
    const fortrow &f = fort[type];
    exbox b;
    b.title = f.name ? f.name : "";
    b.exitid = 9;
    // Without a picture number the picture fields keep the defaults of exbox.
    if (f.pic > 0) {
        b.picfile = SPR_MISC2;
        b.picnr = MISC2_FORT + f.pic;
        b.picscale = 3.5f;
    }
    // A key without a description gives an empty string, for which addcell makes no tooltip.
    auto tip = [](const char *key) {
        int k = getdscr("%s", key);
        return k > 0 ? std::string(descr[k]) : std::string();
    };
    const float sc = 0.85f;
    b.rows.push_back(line(fmt("Administration %d", f.admin), sc, 0, tip("fortadmin")));
    b.rows.push_back(line(fmt("Supply storage %d", f.supply), sc, 0, tip("fortsupply")));
    b.rows.push_back(line(fmt("Time to build %d", f.buildtime), sc, 0, tip("forttime")));
    b.rows.push_back(line(fmt("Cost %d", fortcost(nation, type)), sc, 0, tip("fortcost")));
    b.rows.push_back(line(fmt("Defence value %d", fortdef(type, lnr)), sc, 0, tip("fortdef")));
    // A province number outside the map leaves out the siege part but still shows the fort's
    // general figures.
    if (lnr > 0 && lnr < MAXLANDS) {
        const landrec &l = land[lnr];
        // A siege shows as a split between who holds the castle and who owns the province. The
        // nation inside also sees the defence left, the one outside does not. If it has both or
        // neither, nothing is added.
        bool holds = l.castle == nation, owns = l.owner == nation;
        if (holds && !owns) {
            exrow sep;
            // layoutexbox draws a row with a negative gap as a line and skips its cells.
            sep.gap = -1;  // a separator
            b.rows.push_back(sep);
            b.rows.push_back(line("Fort is under siege", sc));
            b.rows.push_back(line(fmt("Defence left %d", l.walls), sc));
        } else if (owns && !holds) {
            exrow sep;
            sep.gap = -1;
            b.rows.push_back(sep);
            b.rows.push_back(line("Fort is under siege", sc));
        }
    }
    return b;
}

// ---- Magic items.

int itemgemcost(int inr, int which)
{
    fatalif(inr < 0 || inr >= MAXITEM, "mibox: bad mi");
    const itemrow &r = item[inr];
    // which is 0 for the main path and anything else for the secondary one.
    int path = which ? r.secondarypath : r.mainpath, level = which ? r.secondarylevel : r.mainlevel;
    // An unused path costs nothing, so pathgemcost is asked for levels above 0 only.
    if (path < 0 || level <= 0) return 0;
    return pathgemcost(level);
}

exbox itemlines(int inr)
{
    fatalif(inr < 0 || inr >= MAXITEM, "mibox: bad mi");
    const itemrow &r = item[inr];
    exbox b;
    b.title = r.name ? r.name : "";
    b.picfile = SPR_ITEMS;
    b.picnr = r.pic;
    b.picscale = 3;
    b.width = 450;
    b.maxheight = 500;
    const float sc = 0.8f;
    auto add = [&](const std::string &t) { b.rows.push_back(line(t, sc)); };
    // Indexed by the item's type from 1 to 8. The first entry just fills place 0, since other
    // types are called miscellaneous.
    static const char *const classes[] = {"",       "single handed weapon", "two handed weapon", "two handed weapon",
                                          "shield", "armor",                "helmet",            "boots",
                                          "miscellaneous"};
    add(r.type >= 1 && r.type <= 8 ? classes[r.type] : "miscellaneous");
    if (r.wpn != 0) {
        // From 1000 on, only the last three digits name the weapon: 2045 is weapon 45. The damage
        // kind below is cut down the same way.
        int w = r.wpn >= 1000 ? r.wpn % 1000 : r.wpn;
        if (weaponok(w)) {
            const weaponrow &x = weapon[w];
            int k = x.dt >= 1000 ? x.dt % 1000 : x.dt;
            // For kinds 3 and 7 no damage row is shown, and with it goes the gap that sets the
            // weapon's figures off from the item class.
            if (k != 3 && k != 7) {
                std::string t = fmt(x.wflags & WF_ARMORPIERCING   ? "damage: %d (armor piercing)"
                                    : x.wflags & WF_ARMORNEGATING ? "damage: %d (armor negating)"
                                                                  : "damage: %d",
                                    x.dmg);
                static const struct {
                    int kind;
                    const char *note;
                } notes[] = {{24, "(x3 vs undead/demon)"}, {32, "(x3 vs larger beings)"}, {73, "(x2 vs magic beings)"},
                             {33, "(x2 vs smaller beings)"}, {109, "(max 1 HP damage)"}};
                for (const auto &n : notes)
                    if (n.kind == k) t += std::string(" ") + n.note;
                if (!(x.wflags & WF_STR)) t += " (strength of wielder not added)";
                b.rows.push_back(line(t, sc));
                b.rows.back().gap = 2;
            }
            if (x.range == 0) {
                add(fmt("attack: %d", x.att));
                add(fmt("defence: %d", x.def));
                add(fmt("length: %d", x.len));
            } else {
                add(fmt("precision: %d", x.att));
            }
            // Unlike the weapon box, this one also shows a count of 0; only the usual 1 is left
            // out.
            if (x.nratt < 0) add(fmt("nbr of attacks: 1 per %d turns", -x.nratt));
            else if (x.nratt != 1) add(fmt("nbr of attacks: %d", x.nratt));
            if (x.range != 0) {
                if (x.range == -1) add("range: strength");
                else if (x.range == -2) add("range: strength/2");
                else add(fmt("range: %d", x.range));
                add(fmt("ammunition: %d", x.ammo));
            }
        }
    }
    if (r.arm != 0 && armorok(r.arm)) {
        const armorrow &a = armor[r.arm];
        protsum p = protlines(a, "protection, head: %d", "protection, shield: %d", "protection: %d");
        for (const std::string &s : p.lines) add(s);
        if (p.body > 0) add(fmt("protection, body: %d", p.body));
        // The same split of a shield's def as in armorlines.
        if (p.shield) {
            add(fmt("defence: %d", -a.enc));
            add(fmt("parry: %d", a.def + a.enc));
        } else {
            add(fmt("defence: %d", a.def));
        }
        add(fmt("encumbrance: %d", a.enc));
    }
    // Remembers whether a spell or bonus row was added, which decides the gap above the price.
    bool shown = false;
    if (r.spell1 && r.spell1[0]) {
        // A name that is not found gives a negative number; the row then stays without id and
        // tooltip. The 1000 must equal EX_SPELL in ui/info/explainbox.cpp, where mibox turns the
        // id back into a spell.
        int sp = findspellname(r.spell1);
        exrow row = line(fmt("spell: %s", r.spell1), sc, sp >= 0 ? 1000 + sp : 0, sp >= 0 ? "(click) the spell's card" : "");
        row.gap = 2;
        b.rows.push_back(row);
        shown = true;
    }
    for (int i = 0; i < ITEMFX && r.fxid[i] != 0; i++) {
        int id = r.fxid[i], v = r.fxval[i];
        static const char *const magic[8] = {"fire magic bonus: %d",   "air magic bonus: %d",   "water magic bonus: %d",
                                             "earth magic bonus: %d",  "astral magic bonus: %d", "death magic bonus: %d",
                                             "nature magic bonus: %d", "blood magic bonus: %d"};
        std::string t;
        if (id == UFX_RESEARCHBONUS) t = fmt("research bonus: %d", v);
        else if (id >= UFX_FIREBOOST && id <= UFX_BLOODBOOST) t = fmt(magic[id - UFX_FIREBOOST], v);
        else if (id == UFX_HOLYBOOST) t = fmt("priest bonus: %d", v);
        else if (id == UFX_ELEMENTALBOOST) t = fmt("elemental bonus: %d", v);
        else if (id == UFX_SORCERYBOOST) t = fmt("sorcery bonus: %d", v);
        else if (id == UFX_MAGICBOOST) t = fmt("magic bonus: %d", v);
        else if (id == UFX_REINVIGORATION) t = fmt("reinvigoration: %d", v);
        else if (id == UFX_FORGEBONUS) t = fmt("forge bonus: %d", v);
        else if (id == UFX_FIREASTRALBOOST) {
            // This effect gives two rows: the first is added here, the second goes the usual way
            // through t.
            add("fire magic bonus: 2");
            t = "astral magic bonus: 2";
        } else if (id == UFX_PATHBOOST) t = fmt("%s magic bonus: 1", pathnameof(v));
        else if (id == UFX_PENETRATION) t = fmt("penetration bonus: %d", v);
        // An effect without wording here adds no row and does not count for the gap.
        if (!t.empty()) {
            add(t);
            shown = true;
        }
    }
    exrow price;
    price.scale = sc;
    price.gap = shown ? 1 : 0;
    // Text and gem pictures alternate on one line, as in "Requires 10 (gem) and 5 (gem) to
    // produce". Without a main path the bare word "Requires" keeps the sentence going.
    if (r.mainlevel > 0 && r.mainpath >= 0 && r.mainpath <= 8) {
        price.cells.push_back({0, -1, 0, 1, fmt("Requires %d", itemgemcost(inr, 0)), ""});
        price.cells.push_back({0, SPR_MISC, MISC_GEM + r.mainpath, 0.75f, "", pathnameof(r.mainpath)});
    } else {
        price.cells.push_back({0, -1, 0, 1, "Requires", ""});
    }
    if (r.secondarylevel > 0 && r.secondarypath >= 0 && r.secondarypath <= 8) {
        price.cells.push_back({0, -1, 0, 1, fmt("and %d", itemgemcost(inr, 1)), ""});
        price.cells.push_back({0, SPR_MISC, MISC_GEM + r.secondarypath, 0.75f, "", pathnameof(r.secondarypath)});
    }
    price.cells.push_back({0, -1, 0, 1, "to produce", ""});
    b.rows.push_back(price);
    if (r.name) {
        // The description is found by the item's name, so an unnamed item has none.
        int k = getdscr("%s", r.name);
        if (k > 0) b.desc = descr[k];
    }
    return b;
}
