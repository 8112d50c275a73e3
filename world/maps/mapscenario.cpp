// The scenario pass of a map file: province names, owners, forts, sites,
// gods and commanders with their troops, and the nations' settings.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/str.h"
#include "core/content/fort.h"
#include "core/content/monster.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/mods/modscan.h"
#include "core/mods/tokenize.h"
#include "core/rules/create.h"
#include "core/rules/population.h"
#include "core/rules/recruit.h"
#include "core/rules/unitcheck.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/popstate.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "world/maps/mapfault.h"
#include "world/maps/mapfile.h"
#include "world/maps/mapinfo.h"
#include "world/newgame/godpaths.h"

static bool inmap(int l) { return l >= 1 && l <= MAXMAPLAND; }
static bool nationok(int n) { return n >= 0 && n < MAXNATIONS; }

// A unit type a map may name: a row of the table that is in use.
static bool montype(int t) { return t >= 0 && t < monsterend() && monster[t].name[0]; }
static bool forttype(int t) { return t >= 0 && t < FORTS && fort[t].name && fort[t].name[0]; }
// Sites count from 1, since 0 in a province's site slot means empty.
static bool sitetype(int s) { return s >= 1 && s < siteend() && site[s].name[0]; }

// n must already be a valid nation, as it indexes kingdom unchecked.
static bool hasgod(int n)
{
    int c = kingdom[n].king_cnr;
    return c >= 0 && c < MAXCOMS && !comfree(c);
}

// Guards the follow-up commands: there is no commander before the first #god or #commander, and a
// slot that has been freed since counts as none too.
static bool havecom() { return popcur.cnr >= 0 && popcur.cnr < MAXCOMS && !comfree(popcur.cnr); }

// A unit type given as a quoted name or as a number, behind nnum leading
// numbers (read into num). The type, or -1 after the log line for a type
// that is not there; -2 when the line holds too few numbers.
static int typearg(const char *args, int nnum, int *num, const char *what)
{
    // Only this line is searched for a quote, so a quoted name further down the text cannot be
    // taken for this command's.
    char line[RESTOFLINELEN];
    restofline(args, line);
    // Room for one leading number and the type, so nnum may be 0 or 1; num may be null when it is
    // 0.
    int v[2];
    if (strchr(line, '"')) {
        if (nnum > 0 && mapints(line, v, 1) != 1) return -2;
        // The leading number is handed back even when the type turns out not to exist, so callers
        // must test the result before they use it.
        if (nnum > 0) *num = v[0];
        char name[500];
        getlongquote(line, name);
        int t = name2mon(name);
        if (t < 0 || !montype(t)) {
            dbgprint("Nonexisting %s type: %s\n", what, name);
            return -1;
        }
        return t;
    }
    // With nnum 1, "5 120" gives the number 5 and type 120; with nnum 0, "120" alone is the type.
    if (mapints(line, v, nnum + 1) != nnum + 1) return -2;
    if (nnum > 0) *num = v[0];
    int t = v[nnum];
    if (!montype(t)) {
        dbgprint("Nonexisting %s type: %d\n", what, t);
        return -1;
    }
    return t;
}

// A name of at most 35 characters with every '%' made a blank.
static void takename(const char *args, char *dst)
{
    char name[500];
    getlongquote(args, name);
    // 35 characters and the terminator fill the 36 bytes that dst must provide.
    name[35] = 0;
    nopercent(name);
    strcpyn(dst, name, 36);
}

static bool spellnamed(const char *name)
{
    for (int i = 0; i < MAXSPELL; i++) {
        // The row named "end" closes the table, so the search stops there and that name itself is
        // never found.
        if (nocasecmp(spell[i].name, "end") == 0) return false;
        if (nocasecmp(spell[i].name, name) == 0) return true;
    }
    return false;
}

// A site given as a quoted name or a number into the province; the slot, or
// -1 when there is no such site.
static int featarg(int lnr, const char *args)
{
    char line[RESTOFLINELEN];
    restofline(args, line);
    if (strchr(line, '"')) {
        char name[500];
        getlongquote(line, name);
        return addfeatname(lnr, name);
    }
    int s;
    // A missing number or one below 1 is passed over silently; only a positive number without a
    // site gets a log line.
    if (mapints(line, &s, 1) != 1 || s < 1) return -1;
    if (!sitetype(s)) {
        dbgprint("***** Warning: Nonexisting site type: %d\n", s);
        return -1;
    }
    return addfeatnr(lnr, s);
}

// Makes the commander current for the follow-up commands, with the squad
// links it has already counted as filled.
static void makecurrent(int cnr)
{
    // The commander's unit number must be valid before the call, as it indexes unit unchecked.
    const comrec &c = com[cnr];
    popcur.cnr = cnr;
    popcur.snr = -1;
    popcur.nation = unit[c.unr].owner;
    popcur.lnr = unit[c.unr].lnr;
    // Counts the filled links up to the first negative one: links 12, 40, -1, -1 give 2.
    popcur.nsquads = 0;
    while (popcur.nsquads < 4 && c.sqd[popcur.nsquads] >= 0) popcur.nsquads++;
}

// path is the index into a commander's paths. No word here is the beginning of another, so the
// order of the rows does not matter.
static const struct {
    const char *word;
    int path;
} magcmds[] = {{"mag_astral", 4}, {"mag_nature", 6}, {"mag_death", 5}, {"mag_blood", 7}, {"mag_fire", 0},
               {"mag_water", 2},  {"mag_air", 1},    {"mag_earth", 3},  {"mag_priest", 8}};

// The position in the list is the scale's index, so the order is fixed: scale_cold sets scale[2].
static const char *const scalecmds[] = {"scale_chaos", "scale_lazy", "scale_cold",
                                        "scale_death", "scale_unluck", "scale_unmagic"};

// The map's own units need more room than the world has left: creation
// stops at the first that does not fit.
static void unitsdonotfit()
{
    mapfatal("The unit table is full: the units this map places (#commander, #units, #bodyguards) do not fit "
             "in its 100000 units and 6000 commanders beside the nations and the independents. Give the map "
             "fewer units, or lower the independents' strength (--indepstr).");
}

// One pass in which each command works on what earlier ones chose: cur is the province from the
// last #land or #setland, popcur the commander from the last #god or #commander. Lines therefore
// take effect in the order of the text, and a command without its province or commander is mostly
// passed over.
int mapscenario(const char *text, int len, int withoutgods)
{
    int found = 0;
    // Compared with the count after each creation, so refusals from before this pass do not end
    // it.
    int refused = unitsrefused;
    int cur = -1;
    // The god replaced last and its nation, kept so that #comname can tell when it is naming that
    // god.
    int godcnr = -1, godnation = -1;
    // Commands before the first #god or #commander have no commander to
    // work on, whatever an earlier pass left current.
    popcur.cnr = -1;

    eachmodcommand(text, len, [&](const char *w) {
        int v[2];
        bool land = inmap(cur);
        // Null while cur is no valid province, so every use of l is behind a test of land. The
        // local name hides the global table, hence ::land.
        landrec *l = land ? &::land[cur] : nullptr;
        auto is = [&](const char *word) { return modkeyword(w, word); };
        auto args = [&](const char *word) { return modargs(w, word); };

        if (is("sov2title")) {
            found = 1;
        } else if (is("imagefile")) {
            takepicname(args("imagefile"), mapinfo.imagefile);
        } else if (is("wraparound")) {
            gameinfo.wraparound = 1;
        } else if (is("sovversion")) {
            mapversion(args("sovversion"));
        } else if (is("landname")) {
            // This test must stay ahead of "land": by prefix, "#landname 12" would otherwise reach
            // that branch and run killand on province 12.
            char name[36];
            if (mapints(args("landname"), v, 1) == 1 && inmap(v[0])) {
                takename(args("landname"), name);
                // An empty name leaves the province's present one.
                if (name[0]) strcpyn(::land[v[0]].name, name, sizeof ::land[v[0]].name);
            }
        } else if (is("setland")) {
            // Unlike #land, this keeps what the province holds. A number outside the map is stored
            // too, and the province commands then do nothing until another one is chosen.
            if (mapints(args("setland"), v, 1) == 1) cur = v[0];
        } else if (is("land")) {
            if (mapints(args("land"), v, 1) == 1) {
                cur = v[0];
                if (inmap(cur)) killand(cur);
            }
        } else if (is("god")) {
            // The return leaves only this command's handler; the pass goes on with the next
            // command.
            if (withoutgods) return;
            int n = -1;
            int t = typearg(args("god"), 1, &n, "god");
            if (t < 0 || !nationok(n)) return;
            dbgprint("Replacing god: %d %d\n", n, t);
            if (kingdom[n].controller == 0) mapfatal("#god: this nation is not in play");
            int c = kingdom[n].king_cnr;
            // Both indexes are tested before makecurrent, which follows them unchecked.
            if (c < 0 || c >= MAXCOMS) mapfatal("bad god cnr");
            if (com[c].unr < 0 || com[c].unr >= MAXUNITS) mapfatal("bad god unr");
            makecurrent(c);
            unitrec &u = unit[com[c].unr];
            // The god keeps its commander and unit slots, so what refers to them stays valid;
            // type, hit points and paths are what change.
            u.type = int16_t(t);
            u.hp = monster[t].hp;
            // Eight bytes, with one-byte entries paths 0 to 7, start again from zero for the #mag_
            // lines that follow; index 8, which #mag_priest sets, is not touched.
            memset(com[c].paths, 0, 8);
            godcnr = c;
            godnation = n;
        } else if (is("commander")) {
            if (!land) return;
            int t = typearg(args("commander"), 0, nullptr, "unit");
            // The castle's owner is read at this moment, so an #owner line counts for the
            // commanders behind it and not for those ahead of it.
            if (t >= 0) popgang(0, t, 0, l->castle, cur);
            if (unitsrefused > refused) unitsdonotfit();
        } else if (is("comname")) {
            if (!havecom()) return;
            takename(args("comname"), com[popcur.cnr].name);
            // The nation keeps its own copy of the god's name, which must follow. Once another
            // commander is current, #comname leaves that copy alone.
            if (popcur.cnr == godcnr && nationok(godnation))
                strcpyn(kingdom[godnation].godname, com[popcur.cnr].name, sizeof kingdom[godnation].godname);
        } else if (is("bodyguards")) {
            int count = 0;
            int t = typearg(args("bodyguards"), 1, &count, "unit");
            // Larger numbers are cut, not refused: 250 bodyguards become 100.
            if (count > 99) count = 100;
            if (t < 0 || count < 1) return;
            // Without a commander this ends the program; the map is named first.
            if (!havecom()) mapfaultline();
            addbodyguards(t, count);
            if (unitsrefused > refused) unitsdonotfit();
        } else if (is("units")) {
            int count = 0;
            int t = typearg(args("units"), 1, &count, "unit");
            if (count > 998) count = 999;
            // Without a commander the line is passed over, where #bodyguards would end the
            // program.
            if (t >= 0 && count >= 1 && havecom()) popsquad(t, count);
            if (unitsrefused > refused) unitsdonotfit();
        } else if (is("clearmagic")) {
            if (havecom()) memset(com[popcur.cnr].paths, 0, 8);
        } else if (is("mag_")) {
            // The prefix "mag_" leads to the table; a word that is not in it changes nothing.
            for (const auto &m : magcmds) {
                if (!is(m.word)) continue;
                if (havecom() && mapints(args(m.word), v, 1) == 1) {
                    // High values are cut and negative ones ignored: 25 is stored as 19, and -1
                    // leaves the path as it was.
                    if (v[0] > 18) v[0] = 19;
                    if (v[0] >= 0) com[popcur.cnr].paths[m.path] = int8_t(v[0]);
                }
                break;
            }
        } else if (is("xp")) {
            if (havecom() && mapints(args("xp"), v, 1) == 1) {
                if (v[0] > 899) v[0] = 900;
                if (v[0] >= 0) unit[com[popcur.cnr].unr].xp = int16_t(v[0]);
            }
        } else if (is("randomequip")) {
            // Outside 0 to 4 the line is ignored, not cut to the nearest value.
            if (havecom() && mapints(args("randomequip"), v, 1) == 1 && v[0] >= 0 && v[0] <= 4) addequip(v[0]);
        } else if (is("additem")) {
            char name[500];
            if (havecom()) {
                getlongquote(args("additem"), name);
                additem(name, 100);
            }
        } else if (is("knownfeature")) {
            if (!land) return;
            int s = featarg(cur, args("knownfeature"));
            // featarg gives the slot the site went into, so the mark belongs to that very site.
            if (s >= 0) l->sitefound[s] = 1;
        } else if (is("features")) {
            // The map chooser's command.
        } else if (is("feature")) {
            // "#features" is caught just above; by prefix it would otherwise come here, and
            // "#features 3" would place site 3.
            if (land) featarg(cur, args("feature"));
        } else if (is("killfeatures")) {
            if (!land) return;
            // The found marks go with the sites, or a site put into the slot later would count as
            // found already.
            for (int i = 0; i < 4; i++) {
                l->site[i] = 0;
                l->sitefound[i] = 0;
            }
        } else if (is("fort")) {
            if (!land || mapints(args("fort"), v, 1) != 1 || v[0] < 0 || v[0] > 49) return;
            // Numbers outside 0 to 49 were dropped silently above; one within them that has no
            // named fort is logged.
            if (!forttype(v[0])) {
                dbgprint("Nonexisting fort type: %d\n", v[0]);
                return;
            }
            l->fort = int8_t(v[0]);
        } else if (is("temple")) {
            if (land) l->temple = 1;
        } else if (is("lab")) {
            if (land) l->lab = 1;
        } else if (is("owner")) {
            if (land && mapints(args("owner"), v, 1) == 1 && nationok(v[0])) {
                // Owner and castle change together and the defence falls to 0, so #defence must
                // come after #owner to last.
                l->owner = l->castle = int8_t(v[0]);
                l->defence = 0;
            }
        } else if (is("unrest")) {
            if (land && mapints(args("unrest"), v, 1) == 1 && v[0] >= 0 && v[0] <= 500) l->unrest = int16_t(v[0]);
        } else if (is("population")) {
            // Population is stored in tens: 12340 becomes 1234, and the upper limit of 250000
            // becomes 25000, which fits 16 bits.
            if (land && mapints(args("population"), v, 1) == 1 && v[0] >= 0 && v[0] <= 250000)
                l->pop = int16_t(v[0] / 10);
        } else if (is("poptype")) {
            if (land && mapints(args("poptype"), v, 1) == 1 && v[0] >= 25 && v[0] <= 99) l->poptype = int8_t(v[0]);
        } else if (is("defence") || is("defense")) {
            // The owner is tested as it stands now, so the result depends on the #owner lines
            // already read.
            if (land && l->owner < 80 && mapints(args(is("defence") ? "defence" : "defense"), v, 1) == 1 && v[0] >= 0 && v[0] <= 125)
                l->defence = int8_t(v[0]);
        } else if (is("sovrantstr")) {
            // The strength is kept on the god's commander, so a nation without a god is passed
            // over.
            if (mapints(args("sovrantstr"), v, 2) == 2 && nationok(v[0]) && v[1] >= 1 && v[1] <= 10 && hasgod(v[0]))
                com[kingdom[v[0]].king_cnr].sovstr = int8_t(v[1]);
        } else if (is("scale_")) {
            for (int i = 0; i < 6; i++) {
                if (!is(scalecmds[i])) continue;
                if (mapints(args(scalecmds[i]), v, 2) == 2 && nationok(v[0]) && v[1] >= -3 && v[1] <= 3)
                    sovrant[v[0]].scale[i] = int8_t(v[1]);
                break;
            }
        } else if (is("victorypoints")) {
            // The value is added as bits to the flags, which leaves the others set: flags 8 with
            // value 5 give 13.
            if (mapints(args("victorypoints"), v, 2) == 2 && inmap(v[0]) && v[1] >= 1 && v[1] <= 7)
                ::land[v[0]].flags = int16_t(::land[v[0]].flags | v[1]);
        } else if (is("victorycondition")) {
            if (mapints(args("victorycondition"), v, 2) == 2 && v[0] >= 0 && v[0] <= 5) {
                gameinfo.victorycond = int16_t(v[0]);
                gameinfo.victoryvalue = int16_t(v[1]);
            }
        } else if (is("cannotwin")) {
            if (mapints(args("cannotwin"), v, 1) == 1 && nationok(v[0])) kingdom[v[0]].maywin = 0;
        } else if (is("allies")) {
            // Written in both directions, so one line makes the alliance mutual.
            if (mapints(args("allies"), v, 2) == 2 && nationok(v[0]) && nationok(v[1]))
                relations[v[0]][v[1]] = relations[v[1]][v[0]] = -1;
        } else if (is("nostart")) {
            if (mapints(args("nostart"), v, 1) == 1 && inmap(v[0])) geo[v[0]].spec |= GEO_NOSTART;
        } else if (is("nonamefilter")) {
            gameinfo.options |= OPT_NONAMEFILTER;
        } else if (is("startspell")) {
            char line[RESTOFLINELEN], name[500];
            restofline(args("startspell"), line);
            // Both parts are needed, the nation's number and then a quoted spell name; the line is
            // dropped if either is missing.
            if (mapints(line, v, 1) != 1 || !nationok(v[0]) || getlongquote(line, name) == 0) return;
            // An unknown spell ends the program in the look-up; the map is named first.
            if (!spellnamed(name)) mapfaultline();
            addtospellbook(name2spell(name), v[0]);
        }
    });

    // Done after the whole text, because #mag_ lines behind a #god still change its paths. Nations
    // whose god the map did not replace are included.
    for (int n = 0; n < MAXNATIONS; n++)
        if (hasgod(n)) copygodpaths(n);
    return found;
}
