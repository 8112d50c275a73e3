/*
 * Fills the global game tables with hand-picked values, copies them into snapshots, and compares
 * or blends those snapshots. fillgame wipes the state first and then writes lands, kingdoms,
 * units, commanders and the smaller lists; many values are worked out from the slot index, so a
 * record read into the wrong slot shows. A GameSnap copies the globals at the moment it is
 * constructed, so a test can take one before and one after the step it checks and hand both to
 * samegame. mixsnap builds an expected state out of two snapshots and leaves the globals alone.
 */
#include "core/tests/gamestate.h"

#include <cstring>
#include <gtest/gtest.h>

#include "core/state/cleargame.h"
#include "core/base/str.h"
#include "core/files/worldfile.h"

// These sizes reach past the filled records (units end at 40, provinces at 12, reports at 5), so a
// snapshot also catches stray writes in the slots just behind them. If a FILL constant grew to its
// limit here, the last slot would drop out of the comparison.
constexpr int SNAPUNITS = 64, SNAPCOMS = 16, SNAPLANDS = 16, SNAPMESS = 16;

// The unit has no commander until setcom sets its cnr, so this has to run first. For u = 7 and n =
// 2 it gives snr 10002, lnr 8, home 11, and effects 207 and 208 with values 7 and 6.
void setunit(int u, int n, int hp)
{
    unitrec &r = unit[u];
    r.aff = 0x1000u * uint32_t(u + 1);
    r.ben = uint32_t(u) << 3;
    r.ben2 = uint32_t(u & 3);
    r.snr = n * 5000 + u % 5;
    r.type = int16_t(100 + u);
    r.hp = int16_t(hp);
    // Adding 1 after the remainder keeps both provinces in 1..12 and off 0: unit 12 gets province
    // 1 and home 4.
    r.lnr = int16_t(1 + u % FILLLANDS);
    r.home = int16_t(1 + (u + 3) % FILLLANDS);
    r.xp = int16_t(u * 3);
    for (int i = 0; i < 4; i++) {
        r.fxid[i] = int16_t(i < 2 ? 200 + u + i : 0);
        r.fxval[i] = int16_t(i < 2 ? u - i : 0);
    }
    r.age = int16_t(20 + u);
    r.owner = int8_t(n);
    r.order = int8_t(u % 11);
    r.a1 = -u * 1000;
    r.tmp = 0;
    r.x = r.y = -1;
    r.cnr = -1;
}

// The unit must be filled already, because its owner gives the squad numbers: commander 1 with
// unit 4 of nation 4 gets squads 20000 and 20001, then -1 three times. The last line links the
// unit back to the commander, but a unit he led before keeps its old cnr.
void setcom(int c, int u)
{
    comrec &m = com[c];
    snprintf(m.name, sizeof m.name, "Commander %d", c);
    m.unr = u;
    for (int i = 0; i < 5; i++) m.sqd[i] = i < 2 ? unit[u].owner * 5000 + i : -1;
    // One item each, in a slot that follows c and wraps after 8: commander 3 holds item 43 in slot
    // 3.
    for (int i = 0; i < 8; i++) m.items[i] = int16_t(i == c % 8 ? 40 + c : 0);
    m.hosta1 = c + 1;
    m.hosta2 = -c;
    m.hosta3 = 70000 + c;
    m.hosta4 = 3;
    m.kills = int16_t(c * 2);
    for (int i = 0; i < 5; i++) m.script[i] = int16_t(i + c);
    m.heroab = int16_t(c % 3);
    m.hlvl = int16_t(c % 2);
    m.armynr = int16_t(c + 100);
    m.extra = 1;
    m.sovstr = int8_t(c % 4);
    for (int i = 0; i < 9; i++) m.paths[i] = int8_t((i + c) % 4);
    m.hostord = int8_t(c % 7);
    for (int i = 0; i < 9; i++) m.gems[i] = int8_t(i * c % 5);
    m.deathcount = 0;
    for (int i = 0; i < 5; i++) {
        m.sqdxpos[i] = int8_t(i);
        m.sqdypos[i] = int8_t(4 - i);
        m.sqdord[i] = int8_t(c % 3);
        m.sqdtarg[i] = int8_t(i % 2);
    }
    m.cxpos = 3;
    m.cypos = 4;
    m.cord = 1;
    m.ctarg = 2;
    unit[u].cnr = c;
}

// Sets only chosen elements of the arrays and leaves the others as they were, so the game has to
// be wiped before this runs. Province 0 is filled as well, but with site -1 and cque 0.
static void fillland(int l)
{
    landrec &r = land[l];
    snprintf(r.name, sizeof r.name, "Vale of %d", l);
    r.kept0 = int16_t(l);
    r.site[0] = int16_t(l ? 300 + l : -1);
    r.sovstr = int16_t(l % 3);
    r.unrest = int16_t(l * 10);
    r.ncque = int16_t(l % 2);
    r.nuque = int16_t(l % 4);
    r.incbonus = int16_t(l - 5);
    r.bres = int16_t(l * 7);
    r.owner = int8_t(l % 5);
    r.castle = int8_t(l % 5);
    r.lab = int8_t(l % 2);
    r.temple = 1;
    r.fort = int8_t(l % 3);
    r.defence = int8_t(l * 2);
    r.fortdef = int8_t(l);
    r.sovnation = int8_t(l % 5);
    r.scale[l % 6] = int8_t(l % 3 - 1);
    r.poptype = int8_t(l % 7);
    r.sitefound[0] = 1;
    r.searched[l % 80][l % 9] = int8_t(l + 1);
    r.searched[79][8] = 2;
    r.cque = int16_t(l ? 50 + l : 0);
    // Fills as many entries as nuque says: province 7 gets 100, 101 and 102, province 8 gets none.
    for (int i = 0; i < r.nuque; i++) r.uque[i] = int16_t(100 + i);
    r.recres = int16_t(-l);
    r.tax = int16_t(100 + l);
    r.pop = int16_t(1000 * l);
    r.walls = int16_t(l % 2);
    r.flags = int16_t(l % 8);
    r.corpses[0] = int16_t(l);
    r.fortbuild = int8_t(l % 2);
    for (int i = 0; i < 4; i++) r.abil[i] = i == l % 4 ? l * 1000 : 0;
    georec &g = geo[l];
    g.x = int16_t(10 * l);
    g.y = int16_t(20 * l);
    // Both neighbours stay in 1..12 and differ from the province itself: 3 borders 4 and 9, while
    // 12 wraps round to 1 and 6.
    g.nbor[0] = int16_t(l % FILLLANDS + 1);
    g.nbor[1] = int16_t((l + 5) % FILLLANDS + 1);
    g.spec = 0x40u << (l % 4);
}

void fillgame()
{
    wipegame();
    gameinforec &g = gameinfo;
    g.hofsize = 7;
    g.indepstr = 6;
    g.victorycond = 1;
    g.victoryvalue = 12;
    g.era = 2;
    g.options = OPT_RENAMING;
    g.extraint = 44;
    g.hghmod = 0;
    g.mod[0] = gamemodrec{1, 2, "wolves.sm", 99, 1};
    strcpyn(g.mappic, "isles.tga", sizeof g.mappic);
    g.textcolor[0] = 0.5f;
    g.textcolor[1] = 0.25f;
    g.textcolor[2] = 1;
    g.textcolor[3] = 1;
    mapdefaultzoom = 1.75f;

    nbrlands = FILLLANDS;
    for (int l = 0; l <= FILLLANDS; l++) fillland(l);

    for (int k = 0; k < MAXKINGDOMS; k++) {
        kingdomrec &r = kingdom[k];
        r.gold = 1000 + k;
        if (k < 5) r.controller = 1;
        // Nations 0..4 get capitals 5..9, which they own because province l belongs to l % 5:
        // nation 3 sits in province 8.
        r.capital = int16_t(k < 5 ? k + 5 : -1);
        r.treasury[k % 9] = int16_t(k);
        r.store[0] = int16_t(k);
        r.aitarget = int16_t(k % 3);
        r.bid[k % 5] = int16_t(k);
        r.armymem[k % 10].kind = 1;
        r.vp = int16_t(k % 4);
        snprintf(r.godname, sizeof r.godname, "God of %d", k);
        r.godpaths[k % 9] = 3;
        spellstuff[k].spellbook[0] = int16_t(k);
        spellstuff[k].spellbook[1] = int16_t(k + 200);
        spellstuff[k].research.level[k % 8] = int16_t(k);
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        sovrantrec &s = sovrant[n];
        snprintf(s.title, sizeof s.title, "The Sovrant of %d", n);
        s.scale[n % 6] = int8_t(n % 3);
        s.awake = n % 3;
        s.extra = n;
        snprintf(nationpass[n], sizeof nationpass[n], "word%d", n);
    }

    // The last index in use, not a count, so the loop includes it and fills 41 slots.
    highestunit = FILLUNITS;
    for (int u = 0; u <= FILLUNITS; u++) {
        // Only the 0 hit points set a free slot apart; its other fields are filled like those of a
        // live unit.
        bool free = u == 6 || u == 19 || u == 37;
        setunit(u, u % 5, free ? 0 : 10 + u);
    }
    unit[35].home = -2;  // a mercenary band's commander for hire
    // Must be set before setcom takes unit 35, since the squad numbers come from the owner: 24 *
    // 5000 gives 120000 and 120001.
    unit[35].owner = 24;
    highestcom = FILLCOMS;
    for (int c = 0; c < FILLCOMS; c++) setcom(c, 4 * c);
    // The loop gave commander 7 unit 28, and this moves him to unit 35. Unit 28 would still point
    // at him, so its cnr goes back to -1.
    setcom(FILLCOMS - 1, 35);
    unit[28].cnr = -1;

    mercslot[0].cnr = FILLCOMS - 1;
    strcpyn(mercslot[0].name, "The Grey Wolves", sizeof mercslot[0].name);
    mercslot[0].owner = -1;
    mercslot[0].minprice = 80;
    mercslot[2].cnr = 2;
    strcpyn(mercslot[2].name, "Ironhands", sizeof mercslot[2].name);
    mercslot[2].owner = 2;
    mercslot[2].turnsleft = 3;
    mercbandused[3] = 1;
    mercbandused[77] = 1;

    highestench = 4;
    // Slots 2 and 3 stay empty below highestench, so the list has a hole. The unr values 4 and 16
    // are the units of commanders 1 and 4.
    for (int i : {1, 4}) {
        enchrec &e = ench[i];
        e.unr = i * 4;
        e.id = int16_t(500 + i);
        e.nation = int16_t(i);
        e.lnr = int16_t(i == 1 ? -1 : 4);
        e.value = 1000;
        e.might = int16_t(i * 10);
        e.data[i] = 9;
    }
    score[0] = 1;
    score[1] = 3;
    itemsinplay[10] = 1;
    itemsinplay[399] = 2;
    // The two directions differ, so exchanged indices would show.
    relations[3][4] = 10;
    relations[4][3] = -1;
    hghusedheroes = 2;
    for (int i = 0; i <= 2; i++) usedheroes[i] = int16_t(50 + i);
    endstats.lastturn = 3;
    // Within a series each cell has its own number, as n stays below 100: series 1, turn 2, nation
    // 5 holds 1205.
    for (int s = 0; s < NSTATSERIES; s++)
        for (int t = 0; t <= 3; t++)
            for (int n = 0; n < 80; n++) endstats.series[s][t][n] = int16_t(s * 1000 + t * 100 + n);

    struct {
        int to, kind;
        const char *text;
    } reports[] = {{3, MSG_PLAIN, "Rain fell on Vale of 3."},
                   {4, MSG_LAND, "Rebels in Vale of 4."},
                   {-2, MSG_PLAIN, "A comet was seen."},
                   {3, MSG_FREE, "a freed report"},
                   {3, MSG_SCOUT, "scouts"},
                   {1, MSG_BATTLE, "A battle"}};
    // Report 3 is freed but keeps its recipient and text and lies below highestmsg, so its kind is
    // what marks it.
    for (int m = 0; m < 6; m++) {
        messrec &r = mess[m];
        r.sender = -1;
        r.recipient = int8_t(reports[m].to);
        r.kind = int8_t(reports[m].kind);
        r.value[0] = m;
        r.value[3] = -m;
        strcpyn(r.text, reports[m].text, sizeof r.text);
    }
    highestmsg = 5;
    pmess[3][0] = pmessrec{4, PM_TEXT, "Peace, neighbour?", 0};
    pmess[3][5] = pmessrec{1, PM_GOLD, "", 150};
}

void wipegame()
{
    cleargame(1);
    for (sovrantrec &s : sovrant) s = sovrantrec{};
    for (georec &g : geo) g = georec{};
    for (mercslotrec &m : mercslot) {
        m = mercslotrec{};
        // 0 is a real commander's index, so an empty slot needs -1 to name nobody.
        m.cnr = -1;
    }
    for (int16_t &h : usedheroes) h = 0;
    memset(endstats.series, 0, sizeof endstats.series);
    mapdefaultzoom = 1;
}

// The table must hold at least n records. The copy is independent of it, so later changes to the
// game do not reach the snapshot.
template <class T>
static std::vector<T> part(const T *table, int n)
{
    return std::vector<T>(table, table + n);
}

// The player messages are flattened row by row, so pmess[3][5] becomes index 3 * NPMESS + 5.
// history is allocated here and deleted by the destructor; a copied snapshot would delete it
// twice, hence the deleted copy constructor.
GameSnap::GameSnap()
    : units(part(unit, SNAPUNITS)), coms(part(com, SNAPCOMS)), lands(part(land, SNAPLANDS)),
      geos(part(geo, SNAPLANDS)), kingdoms(part(kingdom, MAXKINGDOMS)), sovrants(part(sovrant, MAXNATIONS)),
      books(part(spellstuff, MAXKINGDOMS)), enchs(part(ench, MAXENCH)), mercs(part(mercslot, MAXMERCSLOTS)),
      messes(part(mess, SNAPMESS)), pmesses(part(&pmess[0][0], 80 * NPMESS)), history(new endstatsrec(endstats)),
      info(gameinfo), zoom(mapdefaultzoom)
{
    // The order of appending fixes the index that failures and pick show: item 10 is byte
    // MAXMERCBANDS + 10, and the relations follow the items.
    bytes.insert(bytes.end(), mercbandused, mercbandused + MAXMERCBANDS);
    bytes.insert(bytes.end(), itemsinplay, itemsinplay + MAXITEMS);
    auto rel = reinterpret_cast<const uint8_t *>(relations);
    bytes.insert(bytes.end(), rel, rel + sizeof relations);
    shorts.insert(shorts.end(), score, score + HOFLEN);
    shorts.insert(shorts.end(), usedheroes, usedheroes + MAXUSEDHEROES);
    passwords.assign(&nationpass[0][0], &nationpass[0][0] + sizeof nationpass);
    counters = {highestunit, highestcom, highestench, highestmsg, nbrlands, hghusedheroes};
}

GameSnap::~GameSnap() { delete history; }

// Compares raw bytes, so leftovers behind a string's terminator count as a difference too. It
// stops at the first one, giving at most one failure per table. got must be as long as want, which
// the fixed sizes in GameSnap's constructor ensure.
template <class T>
static bool sametable(const char *name, const std::vector<T> &got, const std::vector<T> &want)
{
    for (size_t i = 0; i < want.size(); i++)
        if (memcmp(&got[i], &want[i], sizeof(T)) != 0) {
            ADD_FAILURE() << name << " " << i << " differs";
            return false;
        }
    return true;
}

bool samegame(const GameSnap &got, const GameSnap &want)
{
    bool same = sametable("unit", got.units, want.units);
    // &= always runs its right side, where && would skip the remaining tables after the first
    // mismatch and hide their failures.
    same &= sametable("com", got.coms, want.coms);
    same &= sametable("land", got.lands, want.lands);
    same &= sametable("geo", got.geos, want.geos);
    same &= sametable("kingdom", got.kingdoms, want.kingdoms);
    same &= sametable("sovrant", got.sovrants, want.sovrants);
    same &= sametable("spellstuff", got.books, want.books);
    same &= sametable("ench", got.enchs, want.enchs);
    same &= sametable("mercslot", got.mercs, want.mercs);
    same &= sametable("mess", got.messes, want.messes);
    same &= sametable("pmess", got.pmesses, want.pmesses);
    same &= sametable("band, item and relation byte", got.bytes, want.bytes);
    same &= sametable("Hall of Fame and used-hero short", got.shorts, want.shorts);
    same &= sametable("password character", got.passwords, want.passwords);
    same &= sametable("counter", got.counters, want.counters);
    // Compares what the pointers lead to; the addresses differ between any two snapshots.
    if (memcmp(got.history, want.history, sizeof *want.history) != 0) {
        ADD_FAILURE() << "history differs";
        same = false;
    }
    if (memcmp(&got.info, &want.info, sizeof want.info) != 0) {
        ADD_FAILURE() << "gameinfo differs";
        same = false;
    }
    if (got.zoom != want.zoom) {
        ADD_FAILURE() << "zoom " << got.zoom << " != " << want.zoom;
        same = false;
    }
    return same;
}

template <class T>
static void mixtable(const char *name, std::vector<T> &a, const std::vector<T> &b,
                     const std::function<bool(const std::string &, int)> &pick)
{
    for (size_t i = 0; i < a.size(); i++)
        if (pick(name, int(i))) a[i] = b[i];
}

// Changes a in place. Mercenary slots, passwords, history, gameinfo and zoom are not offered to
// pick and so stay a's. The names passed here are what pick must test for; the last two, "byte"
// and "short", are not the labels samegame prints.
void mixsnap(GameSnap &a, const GameSnap &b, const std::function<bool(const std::string &, int)> &pick)
{
    mixtable("unit", a.units, b.units, pick);
    mixtable("com", a.coms, b.coms, pick);
    mixtable("spellstuff", a.books, b.books, pick);
    mixtable("mess", a.messes, b.messes, pick);
    mixtable("pmess", a.pmesses, b.pmesses, pick);
    mixtable("land", a.lands, b.lands, pick);
    mixtable("geo", a.geos, b.geos, pick);
    mixtable("kingdom", a.kingdoms, b.kingdoms, pick);
    mixtable("sovrant", a.sovrants, b.sovrants, pick);
    mixtable("ench", a.enchs, b.enchs, pick);
    mixtable("counter", a.counters, b.counters, pick);
    mixtable("byte", a.bytes, b.bytes, pick);
    mixtable("short", a.shorts, b.shorts, pick);
}
