/*
 * Turns the free text of a wish into a code and a value, and later carries that wish out.
 * parsewish has readwish find the first rule that fits and stores the pair in the commander's
 * hosta3 and hosta4; fulfilwish reads the pair back, has grantable check it and hands it to the
 * matching helper. labwish is the entry for the ritual and passes on the cast's report message,
 * which most helpers add to. labevent and removeitem take items out of play, and a granted item
 * goes through labevent first.
 */
#include "host/magic/wishes.h"

#include <algorithm>
#include <cstring>

#include "battle/damage/btlfx.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/create.h"
#include "core/rules/equip.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/magic/globalench.h"
#include "host/events/horrors.h"
#include "host/magic/labeffects.h"
#include "host/events/stage.h"
#include "core/state/messages.h"

namespace {

constexpr int MILITIAMAN = 30;
constexpr int PEOPLETRIES = 5000;

// Values beyond 16 bits stop at the limit instead of wrapping: 32000 plus 1000 gives 32767.
int16_t saturate(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

// True when one of the words occurs somewhere in the text, even inside a longer word.
bool contains(const char *text, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (wishmatch(text, w)) return true;
    return false;
}
// The whole text must equal one of the words, apart from case; this suits short words that would
// match too much as fragments.
bool is(const char *text, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (nocasecmp(text, w) == 0) return true;
    return false;
}

// The wish's code and value, or code 0 when no rule matches.
struct wish {
    // Code 0 is what parsewish takes as an unreadable wish.
    int code = 0, value = 0;
};

// The first rule that fits wins, so the order carries meaning: exact phrases and names come before
// the loose words that could also match them. A new rule has to be placed with those below it in
// mind.
wish readwish(const char *t)
{
    if (contains(t, {"nothing", "exit", "cancel"})) return {WISH_NOTHING, 0};
    if (is(t, {"death", "to die", "a swift death"})) return {WISH_DEATH, 1};
    // Item names are tried early, so an item whose name holds a word such as sword or staff is
    // granted itself and not the stock choice below.
    if (int it = name2item(t); it > 0) return {WISH_ITEM, it};
    if (contains(t, {"death match", "arena match", "arena game", "death game"})) return {WISH_DEATHMATCH, 1};
    if (contains(t, {"sovrant", "divine power", "divine authority"})) return {WISH_SOVRANT, 20};
    if (contains(t, {"strength", "physic", "hitpoint", "hit point", "defense", "defence", "attack", "stronger"}) ||
        is(t, {"power"}))
        return {WISH_STRENGTH, 0};
    // These phrases get this far because the rule above takes plain power only when it is the
    // whole text.
    if (contains(t, {"magical power", "magic power", "magic skill", "magic master", "magic might", "ultimate power"}))
        return {WISH_MAGIC, 0};
    if (contains(t, {"armageddon", "genocide"}) ||
        (contains(t, {"death", "end"}) && contains(t, {"world", "everyone", "everything"})))
        return {WISH_WORLDSEND, 0};
    if (contains(t, {"blood slave"}) || is(t, {"slaves", "blood"})) return {WISH_SLAVES, 250};
    // Horrors are caught before the monster lookup, so naming one leads to the horror wish with
    // its risk and not to a plain gift of the creature.
    if (contains(t, {"horror", "eater of gods", "eater of dreams", "slave to unreason", "king of the world",
                     "hunter of heroes", "maker of ruins"}))
        return {WISH_HORROR, 0};
    // Whatever name2mon recognises is settled here, ahead of the general words for gems, troops,
    // people or gold.
    if (int m = name2mon(t); m >= 0) return {WISH_MONSTER, m};
    if (contains(t, {"gems", "vis"})) return {WISH_GEMS, 25};
    if (contains(t, {"troops", "military", "units"}) || is(t, {"army", "militia"})) return {WISH_TROOPS, 300};
    if (contains(t, {"provinces", "lands"}) || (contains(t, {"large", "huge"}) && contains(t, {"nation"})))
        return {WISH_PROVINCES, 20};
    if (contains(t, {"food", "supply", "supplies", "broth", "wine"}) ||
        (contains(t, {"no", "stop", "end"}) && contains(t, {"starv"})))
        return {WISH_FOOD, 1};
    if (contains(t, {"population", "people", "populace", "enemies", "friends", "peasants", "commoners"}))
        return {WISH_PEOPLE, 1};
    // The nation must be named in the text, and its number becomes the value. Unnamed nations are
    // skipped because wishmatch accepts an empty word. With no nation found, the later rules are
    // still tried.
    if (contains(t, {"death", "kill", "die"}) && contains(t, {"pretender", "god", "leader"}))
        for (int n = 0; n < MAXNATIONS; n++)
            if (nation[n].name[0] && wishmatch(t, nation[n].name)) return {WISH_GODSDEATH, n};
    if (contains(t, {"fame", "experience", "combat skill", "fighting skill"})) return {WISH_FAME, 500};
    // The random item is drawn while the wish is read and its number stored, so fulfilment makes
    // no new draw.
    if (contains(t, {"artefact", "artifact"})) return {WISH_ITEM, randitem(4)};
    if (contains(t, {"sword"})) return {WISH_ITEM, name2item("Enchanted Sword")};
    if (contains(t, {"staff"})) return {WISH_ITEM, name2item("Staff of Storms")};
    if (contains(t, {"weapon"})) return {WISH_ITEM, name2item("Sword of Sharpness")};
    if (contains(t, {"gold", "money", "wealth", "riches"})) return {WISH_GOLD, 3000};
    if (contains(t, {"silver", "copper", "dough"})) return {WISH_GOLD, 1500};
    if (contains(t, {"item"})) return {WISH_ITEM, randitem(rnd(3))};
    if (contains(t, {"something", "anything", "whatever"})) {
        // The draws 0 to 32 give an item, 33 in 100; the rest is split evenly between gold and the
        // wisher's death.
        if (rnd(100) <= 32) return {WISH_ITEM, randitem(rnd(5))};
        if (rnd(100) < 50) return {WISH_GOLD, 3500};
        return {WISH_DEATH, 1};
    }
    return {};
}

// Whether the parser could have stored the wish: its code, and the value
// where the code reads one.
bool grantable(int code, int v)
{
    switch (code) {
    // The name pointer is tested before its first character, since it may be null.
    case WISH_ITEM: return v >= 1 && v < MAXITEM && item[v].name && item[v].name[0];
    case WISH_MONSTER: return v >= 1 && v < 3000 && v < MAXMONSTER && monster[v].name[0];
    // The fixed amounts here repeat those in readwish. Changing one there without changing it here
    // makes the wish grant nothing.
    case WISH_SLAVES: return v == 250;
    case WISH_GOLD: return v == 1500 || v == 3000 || v == 3500;
    case WISH_GEMS: return v == 25;
    case WISH_SOVRANT: case WISH_PROVINCES: return v == 20;
    case WISH_TROOPS: return v == 300;
    case WISH_GODSDEATH: return v >= 0 && v < MAXNATIONS;
    case WISH_FAME: return v == 500;
    // Codes without a checked value pass by range, which relies on WISH_NOTHING being the lowest
    // code and WISH_HORROR the highest.
    default: return code >= WISH_NOTHING && code <= WISH_HORROR;
    }
}

// Who wishes, and where he stood when the wish began; the helpers share this copy, so it does not
// follow later moves.
struct wisher {
    int cnr, body, nation, lnr, report;
    const char *name() const { return com[cnr].name; }
    // The :: is needed because this method's own name hides the global land array.
    const char *land() const { return lnr >= 0 && lnr < MAXLANDS ? ::land[lnr].name : ""; }
};

// The format must take exactly one string, since who is the sole argument passed with it.
void tellall(const char *fmt, const char *who)
{
    for (int n = 0; n < MAXNATIONS; n++) {
        int m = newmsg(-1, n, MSG_PLAIN, 0);
        t2msg(m, fmt, who);
    }
}

void giveitem(const wisher &w, int it)
{
    // The item is first taken from a commander or laboratory that has it, so the wish moves it and
    // does not leave that copy behind. This must come before the handover, or the new copy could
    // be the one removed.
    labevent(it, 1);
    // An item the commander refuses goes to his nation's laboratory.
    if (getitemf(w.cnr, it, 1) == GI_REFUSED) item2lab(w.nation, it, 1);
}

void givemonster(const wisher &w, int type)
{
    // Only a unique type is looked up among existing units; other types go straight to a new
    // creature.
    int u = monfx(type, UFX_UNIQUE, -1) > 0 ? findmonunit(type) : -1;
    int c = u >= 0 && unit[u].hp > 0 ? unit[u].cnr : -1;
    // Commander and unit must point at each other; a stale link or a dead unit leads to a new
    // creature instead.
    if (c >= 0 && c < MAXCOMS && com[c].unr == u) {
        int m = newmsg(-1, unit[u].owner, MSG_COM, c);
        // The owner is told before the move, and nothing here changes whose commander it is: it is
        // brought to the wisher's province, not handed over.
        t2msg(m, "Suddenly %s the %s was teleported to %s (%d).", com[c].name, monster[type].name, w.land(), w.lnr);
        t2msg(w.report, "Suddenly %s the %s appeared outside.", com[c].name, monster[type].name);
        movetoland(c, unit[u].lnr, w.lnr, 1);
        return;
    }
    popgang(type, -1, 1, w.nation, w.lnr);
    t2msg(w.report, "Suddenly a %s appeared in the laboratory.", monster[type].name);
}

void worldsend()
{
    // A fifth of the people die, rounded against the living: 100 leaves 80 and 9 leaves 7.
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) land[l].pop = int16_t(land[l].pop * 8 / 10);
    for (int n = 0; n < MAXNATIONS; n++) {
        int killed = 0;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            unitrec &r = unit[u];
            // Units are gone through once per nation so that each nation is told its own losses;
            // those outside the map are spared.
            if (r.owner != n || r.hp <= 0 || r.lnr < 1 || r.lnr > nbrlands) continue;
            // One unit in five is struck, and only those the hit brings to 0 are counted.
            if (rnd(100) < 20) {
                hitunit(-1, u, 15, 2, 0x40, 1, 3, 0);
                if (r.hp <= 0) killed++;
            }
        }
        int m = newmsg(-1, n, MSG_PLAIN, 0);
        t2msg(m,
              "The entire earth trembled in the most powerful earthquake every seen. After the earthquake meteors fell "
              "from the skies, surely hundreds of thousands of people must have died. %d of our military units died.",
              killed);
    }
}

void sovrantwish(const wisher &w, int chance, const char *god)
{
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        if (rnd(100) >= chance) continue;
        landrec &r = land[l];
        // A chosen province gains a point if it already follows the wisher's nation and loses one
        // otherwise. At strength 1 a rival's hold drops to 0 and the province is left to nobody,
        // not turned to the wisher.
        int s = r.sovstr + (r.sovnation == w.nation ? 1 : -1);
        if (s <= 0) {
            s = 0;
            r.sovnation = -1;
        }
        r.sovstr = int16_t(std::min(s, 10));
    }
    tellall("The has been a major disturbance in the divine sovrants of the world. %s's sovrant has grown stronger at "
            "the cost of all other pretender gods.",
            god);
}

// A province drawn up to 5000 times until it passes; -1 when the last draw
// fails too.
template <class Test>
int drawland(Test ok)
{
    int l = -1;
    for (int k = 0; k < PEOPLETRIES; k++) {
        l = rnd(nbrlands - 1) + 1;
        if (ok(l)) return l;
    }
    return -1;
}

void movepeople(const wisher &w)
{
    // With a single province drawland would call rnd(0).
    if (nbrlands < 2) return;
    int n = w.nation;
    // The source must be wholly outside the wisher's hands and hold more than 24 people; the
    // destination must be his in both ownership and castle.
    int from = drawland([n](int l) { return land[l].owner != n && land[l].castle != n && land[l].pop > 24; });
    int to = drawland([n](int l) { return land[l].owner == n && land[l].castle == n; });
    // When no pair is found the wish ends here without a message.
    if (from < 0 || to < 0 || from == to) return;
    landrec &s = land[from], &d = land[to];
    // The sum is taken before the source is emptied; 20000 plus 15000 is held at 32767.
    d.pop = saturate(d.pop + s.pop);
    s.pop = 0;
    s.unrest = 0;
    s.defence = 0;
    d.unrest = int16_t(std::min(d.unrest + rolls(100, 2), 500));
    // All living units in the source go along, whoever owns them.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr == from) unit[u].lnr = int16_t(to);
    int m = newmsg(-1, s.owner, MSG_LAND, from);
    t2msg(m, "Suddenly everyone in %s was teleported away.", s.name);
    t2msg(w.report, "Suddenly a whole bunch of people appeared in %s.", d.name);
    // The wisher's report is pointed at the province that received the people.
    if (w.report >= 0 && w.report < MAXMSG) {
        mess[w.report].kind = MSG_LAND;
        mess[w.report].value[0] = to;
    }
}

void thunderbolt(const wisher &w, int code, int value)
{
    // A wish for death strikes the wisher himself; the other wish strikes the god of the nation
    // held in value.
    int target = code == WISH_DEATH ? w.cnr : value >= 0 && value < MAXKINGDOMS ? kingdom[value].king_cnr : -1;
    if (target < 0 || target >= MAXCOMS || com[target].unr < 0 || com[target].unr >= MAXUNITS) return;
    int b = com[target].unr;
    int at = unit[b].lnr;
    if (unit[b].hp <= 0 || at < 1) return;
    // The name is copied before the blows, so the survival text does not depend on what they do to
    // the commander record.
    char name[sizeof comrec::name];
    strcpyn(name, com[target].name, sizeof name);
    int other = -1;
    if (code == WISH_DEATH) {
        t2msg(w.report, "Suddenly %s was hit by a giant thunder bolt followed by a hundred spears and a soul slay from "
                        "hell.", name);
    } else {
        t2msg(w.report, "%s the god of %s was hit by a giant thunder bolt followed by a hundred spears and a soul slay "
                        "from hell.", name, value < MAXNATION ? nation[value].name : "");
        // The victim's owner gets a message of his own only when he is not the wisher, who already
        // reads it in the report.
        if (unit[b].owner != w.nation) {
            other = newmsg(-1, unit[b].owner, MSG_LAND, at);
            t2msg(other, "Suddenly %s was hit by a giant thunder bolt followed by a hundred spears and a soul slay "
                         "from hell.", name);
        }
    }
    // One heavy hit, 25 lesser ones and a last blow of 999 are all dealt; survival is judged only
    // after the last.
    hitunit(-1, b, 50, 2, 0x880, 1, 1, 0);
    for (int i = 0; i < 25; i++) hitunit(-1, b, 12, 2, 0x300000, 0, 0, 0);
    hitunit(-1, b, 999, 2, 0x21000, 5, 4, 0);
    if (unit[b].hp <= 0) {
        // The dead wisher can no longer anchor his report, so it is tied to the province where he
        // fell.
        if (code == WISH_DEATH && w.report >= 0 && w.report < MAXMSG) {
            mess[w.report].kind = MSG_LAND;
            mess[w.report].value[0] = at;
        }
        return;
    }
    t2msg(w.report, "\n\nBut what the...  %s survived....", name);
    // A surviving victim's message changes from the province to the commander.
    if (other >= 0) {
        t2msg(other, "\n\nBut what the...  %s survived....", name);
        mess[other].kind = MSG_COM;
        mess[other].value[0] = target;
    }
}

void landgrab(const wisher &w, int chance, const char *god)
{
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        landrec &r = land[l];
        // Provinces with a defence of 10 or more, or with units in them, cannot be taken, and no
        // chance is rolled for them.
        if (r.owner == w.nation || r.defence >= 10 || nbrofunits(l, -1) != 0) continue;
        if (rnd(100) >= chance) continue;
        // Castle and ownership change together, so the province is fully held, but its defence,
        // temple and unrest are wiped.
        r.owner = r.castle = int8_t(w.nation);
        r.defence = 0;
        r.temple = 0;
        r.unrest = 0;
    }
    tellall("The has been a major disturbance in ownership of the world's provinces. %s suddenly owns provinces that "
            "had other rulers just a few minutes ago.",
            god);
}

void horror(const wisher &w)
{
    int type = greathorror();
    // An even chance decides whether the horror attacks the wisher or joins his nation as a
    // commander.
    if (rnd(100) < 50) {
        t2msg(w.report, "A horror appeared and attacked without hesitation.");
        horrorattack(w.cnr, type, 1);
        return;
    }
    int c = newcom(type, w.nation);
    // Position and home can be set only when newcom returned a record.
    if (c >= 0) {
        unit[com[c].unr].lnr = int16_t(w.lnr);
        unit[com[c].unr].home = int16_t(w.lnr);
    }
    t2msg(w.report, "Suddenly a horror appeared in the laboratory.");
}

}  // namespace

int wishmatch(const char *text, const char *word)
{
    int n = int(strlen(word)), len = int(strlen(text));
    // An empty word matches any text, so callers with possibly empty names must check first.
    if (n == 0) return 1;
    // The last start is where the word still fits: with 4 letters in a text of 7, positions 0 to 3
    // are tried.
    for (int i = 0; i + n <= len; i++)
        if (nocasencmp(text + i, word, n) == 0) return 1;
    return 0;
}

int parsewish(int cnr, const char *text)
{
    dbgprint("wish: %s\n", text);
    wish w = readwish(text);
    // Unreadable text leaves the commander's stored values as they were.
    if (w.code == 0) return -1;
    com[cnr].hosta3 = w.code;
    com[cnr].hosta4 = w.value;
    return 1;
}

void fulfilwish(int cnr, int report)
{
    fatalif(cnr < 0 || cnr > highestcom || cnr >= MAXCOMS, "fulfilwish: bad cnr");
    int b = com[cnr].unr;
    if (b < 0 || b >= MAXUNITS) return;
    dbgprint("Fulfilling wish for %s\n", com[cnr].name);
    wisher w{cnr, b, unit[b].owner, unit[b].lnr, report};
    int code = com[cnr].hosta3, v = com[cnr].hosta4;
    // The stored pair is checked again because the helpers use the value directly as an index or
    // an amount.
    if (!grantable(code, v)) {
        dbgprint("***** Warning: wish %d (%d) of commander %d grants nothing\n", code, v, cnr);
        return;
    }
    if (w.nation < 0 || w.nation >= MAXKINGDOMS) return;
    kingdomrec &k = kingdom[w.nation];
    int god = k.king_cnr;
    // Without a valid god the announcements carry an empty name.
    const char *godname = god >= 0 && god < MAXCOMS ? com[god].name : "";
    switch (code) {
    case WISH_ITEM: giveitem(w, v); break;
    case WISH_MONSTER: givemonster(w, v); break;
    case WISH_SLAVES:
        // Slot 7 of the treasury holds blood slaves, which is why the gem wish below stops at slot
        // 6.
        k.treasury[7] = saturate(k.treasury[7] + v);
        t2msg(report, "Suddenly a huge amount of girls appeared in the laboratory.");
        break;
    case WISH_GOLD: k.gold += v; break;
    case WISH_GEMS:
        // Seven kinds of gem get 25 each, 175 in all.
        for (int p = 0; p <= 6; p++) k.treasury[p] = saturate(k.treasury[p] + v);
        t2msg(report, "Suddenly huge amounts of magic gems appeared in the laboratory.");
        break;
    case WISH_MAGIC:
        // Paths 0 to 7 each gain one level, but a path already at 10 or more is left alone.
        for (int p = 0; p <= 7; p++)
            if (com[cnr].paths[p] < 10) com[cnr].paths[p]++;
        break;
    // The first such wish gives 10; once some giant strength is present, further ones add 5.
    case WISH_STRENGTH: addunitfx(b, UFX_GIANTSTRENGTH, unitfx(b, UFX_GIANTSTRENGTH) > 0 ? 5 : 10, 1); break;
    case WISH_WORLDSEND: worldsend(); break;
    case WISH_SOVRANT: sovrantwish(w, v, godname); break;
    case WISH_TROOPS:
        addunits(MILITIAMAN, w.nation, v, w.lnr, -1);
        t2msg(report, "Suddenly an army of %d militias appeared in the laboratory.", v);
        break;
    case WISH_FOOD:
        for (int i = 0; i < 2; i++) item2lab(w.nation, name2item("Enormous Cauldron of Broth"), 1);
        for (int i = 0; i < 5; i++) item2lab(w.nation, name2item("Endless Bag of Wine"), 1);
        t2msg(report, "Suddenly the laboratory was filled with large cauldrons and wine bags.");
        break;
    case WISH_PEOPLE: movepeople(w); break;
    case WISH_DEATH: case WISH_GODSDEATH: thunderbolt(w, code, v); break;
    case WISH_PROVINCES: landgrab(w, v, godname); break;
    // Only a request is set here; no match is fought during the wish.
    case WISH_DEATHMATCH: arenarequest = 1; break;
    case WISH_FAME: unit[b].xp = saturate(unit[b].xp + v); break;
    case WISH_HORROR: horror(w); break;
    default: break;
    }
}

int labevent(int it, int tell)
{
    int holder = -1, heldby = -1, result = -1;
    // The search stops at the first holder, so a single copy is taken from the commanders.
    for (int c = 0; c <= highestcom && c < MAXCOMS && holder < 0; c++) {
        int b = com[c].unr;
        if (b < 0 || b >= MAXUNITS) continue;
        for (int16_t &s : com[c].items)
            if (s == it) {
                s = 0;
                holder = c;
                heldby = unit[b].owner;
                result = c;
                break;
            }
    }
    int store = -1;
    // Laboratories are searched even when a commander had the item, so one call can remove two
    // copies. In that case the -2 replaces the commander's number as the result; -1 means it was
    // found nowhere.
    for (int n = 0; n < MAXNATIONS && store < 0; n++)
        for (int16_t &s : kingdom[n].store)
            if (s == it) {
                // An empty laboratory slot is -1, whereas an empty slot on a commander is 0.
                s = -1;
                store = n;
                result = -2;
                break;
            }
    if (tell && it > 0 && it < MAXITEM) {
        const char *name = item[it].name ? item[it].name : "";
        if (store >= 0) {
            int m = newmsg(-1, store, MSG_PLAIN, 0);
            t2msg(m, "Suddenly %s was not found in the laboratory any more.", name);
        }
        if (holder >= 0) {
            const unitrec &b = unit[com[holder].unr];
            // A dead holder, or one in no province, loses the item without a message.
            if (b.hp > 0 && b.lnr >= 1) {
                int m = newmsg(-1, heldby, MSG_COM, holder);
                t2msg(m, "Suddenly %s's %s disappered in a puff of smoke.", com[holder].name, name);
            }
        }
    }
    return result;
}

int removeitem(int cnr, const char *name)
{
    int it = name2item(name);
    if (it <= 0 || cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return 0;
    for (int16_t &s : com[cnr].items)
        if (s == it) {
            s = 0;
            // Both calls come after the slot is emptied, so they work on the commander without the
            // item. Only one copy is removed per call.
            clrbtlfx(com[cnr].unr);
            getiba(cnr);
            return 1;
        }
    return 0;
}

bool labwish(const labcast &c, int)
{
    // The effect number is ignored, since the wish itself was stored on the commander by
    // parsewish.
    fulfilwish(c.cnr, c.report);
    return false;
}
