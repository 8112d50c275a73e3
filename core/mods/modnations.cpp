// The nation commands of mod files. A block changes one nation row; naming
// an empty row makes it a new playable nation.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/mods/moddescr.h"
#include "core/mods/modfile.h"
#include "core/mods/modpasses.h"
#include "core/mods/modtables.h"
#include "core/mods/modvalue.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/mods/nationattr.h"
#include "core/base/paths.h"
#include "core/content/site.h"
#include "core/base/str.h"
#include "core/mods/tokenize.h"
#include "core/mods/sprites.h"

namespace {

constexpr int RS_FLAG = 8;
constexpr int NATDESCRLEN = 2500, NATSHORTDESCRLEN = 500;
constexpr int DESCRKEYBUF = 80;

// Passes RS the path made of modpath and the file name. A name that insidemoddir refuses is
// reported through modfault, and the slot keeps the image it had.
void setflag(int slot, const char *file)
{
    // A flag image is a file in the mod directory, like every mod image.
    if (!insidemoddir(file)) {
        char msg[RESTOFLINELEN + 100];
        snprintf(msg, sizeof msg, "flag %s: the image must be a file in the mod directory", file);
        modfault(msg);
        return;
    }
    char path[PATHLEN];
    snprintf(path, sizeof path, "%s/%s", modpath, file);
    RS(RS_FLAG, slot, 0, path);
}

// Outside a block: `selectnation` opens a row, `indepflag` replaces the
// flag of the independents and the special rows. Returns the row opened,
// -1 when none.
int opennation(const char *w)
{
    if (modkeyword(w, "selectnation")) {
        int n = -1;
        // modint runs first, since n means something only when it returns 1. The table is opened
        // after all the checks, so a refused number never reaches openmodtable.
        if (modint(modargs(w, "selectnation"), &n) != 1 || n < 0 || n >= MAXNATION || specialnation(n)) {
            fatal("Bad #selectnation command");
            return -1;
        }
        openmodtable(MT_NATION);
        return n;
    }
    if (modkeyword(w, "indepflag")) {
        char file[PATHLEN];
        getquote(modargs(w, "indepflag"), file, PATHLEN);
        dbgprint1("  #indepflag %s\n", file);
        if (!file[0]) {
            fatal("#indepflag, no filename");
            return -1;
        }
        // The flag slot of a nation row is its number plus one, as in the flag command of a block,
        // so slot 0 belongs to no row. No row is opened here, and the next command is again read
        // as standing outside a block.
        for (int slot : {0, SPECIALMON1 + 1, SPECIALMON2 + 1, INDEPENDENTS + 1}) setflag(slot, file);
    }
    return -1;
}

// Keeps an absent argument apart from a name that was looked up in vain. UT_GIVEN promises no
// valid row: a number comes through unchecked, which is how the hero commands can receive -1.
enum montypearg { UT_MISSING, UT_GIVEN, UT_UNKNOWN };

// A unit type given by quoted name or by number.
montypearg montype(const char *args, int *v)
{
    char name[NAMELEN];
    switch (modnameornum(args, name, NAMELEN, v)) {
    case MARG_NAME:
        *v = name2mon(name);
        // The units pass runs before the nations pass, so names that the same mod gave to its unit
        // types are found here. On failure *v keeps the negative lookup result, which startcom and
        // the start units then log.
        if (*v >= 0) return UT_GIVEN;
        dbgprint1("Nonexisting unit type: %s\n", name);
        return UT_UNKNOWN;
    case MARG_NUM: return UT_GIVEN;
    case MARG_NONE: break;
    }
    return UT_MISSING;
}

bool ismontype(int v) { return v >= 0 && v < MAXMONSTER; }

// A unit type that must be given and valid; anything else ends the program
// with the command's message. Returns false when it did.
bool needmontype(const char *w, const char *kw, const char *bad, int *v)
{
    // montype has to run first because it fills the *v that ismontype tests.
    if (montype(modargs(w, kw), v) == UT_GIVEN && ismontype(*v)) return true;
    fatal(bad);
    return false;
}

// Keys that take a unit type, in the order they are tried: the longer
// keywords before the ones that are their beginnings.
struct montypekey {
    // The keyword is matched by modkeyword, key is the attribute written, and bad is the text for
    // fatal when the type is missing or invalid.
    const char *kw;
    int key;
    const char *bad;
};
constexpr montypekey defkeys[] = {
    {"defcom1", LFX_DEFCOM1, "Bad #defcom1 command"},       {"defcom2", LFX_DEFCOM2, "Bad #defcom2 command"},
    {"defunit1b", LFX_DEFUNIT1B, "Bad #defunit1b command"}, {"defunit1", LFX_DEFUNIT1, "Bad #defunit1 command"},
    {"defunit2b", LFX_DEFUNIT2B, "Bad #defunit2b command"}, {"defunit2", LFX_DEFUNIT2, "Bad #defunit2 command"},
};

// The start units and the scout; these log the type they read.
constexpr montypekey startkeys[] = {
    {"startscout", LFX_STARTSCOUT, "Bad #startscout command"},
    {"startunittype1", LFX_STARTUNITTYPE1, "Bad #startunittype1 command"},
    {"startunittype2", LFX_STARTUNITTYPE2, "Bad #startunittype command"},
};

// Holds no limits for the value: each loop in nationblock that walks such a table applies its own
// range.
struct numkey {
    const char *kw;
    int key;
};
// The order matters because modkeyword compares over the keyword's length only. If defmult1 were
// tried first, "defmult1b 15" would match it, leave "b 15" as arguments, and modint would find no
// number there.
constexpr numkey multkeys[] = {
    {"defmult1b", LFX_DEFMULT1B},
    {"defmult1", LFX_DEFMULT1},
    {"defmult2b", LFX_DEFMULT2B},
    {"defmult2", LFX_DEFMULT2},
};
constexpr numkey herokeys[] = {
    {"hero1", LFX_HERO1},           {"hero2", LFX_HERO2},           {"hero3", LFX_HERO3}, {"hero4", LFX_HERO4},
    {"hero5", LFX_HERO5},           {"multihero1", LFX_MULTIHERO1}, {"multihero2", LFX_MULTIHERO2},
};
constexpr numkey countkeys[] = {
    {"startunitnbrs1", LFX_STARTUNITNBRS1},
    {"startunitnbrs2", LFX_STARTUNITNBRS2},
};
// These commands take no argument; their presence alone sets the attribute.
constexpr numkey flagkeys[] = {
    {"sacrificesov", LFX_SACRIFICESOV}, {"dyingsov", LFX_DYINGSOV},       {"nopreach", LFX_NOPREACH},
    {"nodeathsupply", LFX_NODEATHSUPPLY}, {"bloodnation", LFX_BLOODNATION}, {"uwnation", LFX_UWNATION},
};
constexpr numkey fortkeys[] = {
    {"startfort", LFX_STARTFORT},       {"defaultfort", LFX_DEFAULTFORT}, {"farmfort", LFX_FARMFORT},
    {"mountainfort", LFX_MOUNTAINFORT}, {"forestfort", LFX_FORESTFORT},   {"swampfort", LFX_SWAMPFORT},
    {"uwfort", LFX_UWFORT},             {"deepfort", LFX_DEEPFORT},
};

// The final true is the difference from startsite, which passes false to get a new entry every
// time.
void setattr(int n, int key, int value) { setnationattr(n, key, value, true); }

// A description text under a key made of the nation's era and name.
void nationdescr(const char *w, const char *kw, int size, const char *keyformat, const char *bad, const nationrow &r)
{
    // The buffer has the size of the longest text, so the size passed in must not exceed
    // NATDESCRLEN. Summary and brief pass the smaller NATSHORTDESCRLEN.
    char text[NATDESCRLEN] = "";
    if (getquote(modargs(w, kw), text, size) == 0) {
        fatal(bad);
        return;
    }
    char key[DESCRKEYBUF];
    // The key uses the era and name the row has at this moment, for example ":era2 Abc" for era 2
    // and the name Abc. In a block, name and era therefore have to come before the texts, or these
    // stay under the old key.
    snprintf(key, sizeof key, keyformat, int(r.era), r.name);
    adddescr(key, text);
}

// Collects all three numbers in c before touching the row, so a line with fewer than three leaves
// the colour as it was. Each is cut to 0..1: "0.5 2 -1" gives 0.5, 1 and 0.
void setcolor(const char *args, nationrow &r)
{
    char line[RESTOFLINELEN];
    restofline(args, line);
    float c[3];
    const char *p = line;
    for (float &x : c) {
        char *end;
        double d = strtod(p, &end);
        if (end == p) return;
        x = float(d < 0 ? 0 : d > 1 ? 1 : d);
        p = end;
    }
    for (int i = 0; i < 3; i++) r.color[i] = c[i];
}

// Inside a block on row cur; returns the row still open (-1 after `end`).
int nationblock(const char *w, int cur)
{
    // The index needs no check here, as opennation lets only rows from 0 to MAXNATION - 1 through.
    nationrow &r = nation[cur];
    int v = 0;
    // Reads into the shared v. A command may use v only after this returned true, so the range
    // tests always stand behind it in the condition.
    auto num = [w, &v](const char *kw) { return modint(modargs(w, kw), &v) == 1; };

    if (modkeyword(w, "end")) return -1;
    // Has to be tested before name, which is its beginning; otherwise the word would be taken as a
    // name command with "type" at the start of its arguments.
    if (modkeyword(w, "nametype")) {
        fatal("#nametype cannot be used for nations");
        return cur;
    }
    if (modkeyword(w, "name")) {
        char name[NAMELEN];
        getquote(modargs(w, "name"), name, NAMELEN);
        dbgprint1("  #name for nation %d\n", cur);
        if (!name[0]) {
            fatal("#name, empty name");
            return cur;
        }
        strcpyn(r.name, name, NAMELEN);
        // Only a row marked NATIONUNUSED is put into use. Renaming a nation that is already there
        // keeps its inuse value and its era, while a row without an era gets the middle one.
        if (r.inuse == NATIONUNUSED) r.inuse = 0;
        if (r.era == 0) r.era = ERA_MIDDLE;
        return cur;
    }
    if (modkeyword(w, "epithet")) {
        getquote(modargs(w, "epithet"), r.epithet, NAMELEN);
        dbgprint1("  #epithet for nation %d\n", cur);
        return cur;
    }
    if (modkeyword(w, "flag")) {
        char file[PATHLEN];
        getquote(modargs(w, "flag"), file, PATHLEN);
        dbgprint1("  #flag %s\n", file);
        if (!file[0]) {
            fatal("#flag, no filename");
            return cur;
        }
        setflag(cur + 1, file);
        return cur;
    }
    if (modkeyword(w, "color")) {
        setcolor(modargs(w, "color"), r);
        return cur;
    }
    if (modkeyword(w, "era")) {
        if (num("era") && v >= ERA_EARLY && v <= ERA_LATE) r.era = v;
        return cur;
    }
    if (modkeyword(w, "descr")) {
        nationdescr(w, "descr", NATDESCRLEN, ":era%d %s", "bad #descr for nation", r);
        return cur;
    }
    if (modkeyword(w, "summary")) {
        nationdescr(w, "summary", NATSHORTDESCRLEN, ":summary%d %s", "bad #summary for nation", r);
        return cur;
    }
    if (modkeyword(w, "brief")) {
        nationdescr(w, "brief", NATSHORTDESCRLEN, ":brief%d %s", "bad #brief for nation", r);
        return cur;
    }
    if (modkeyword(w, "clearnation")) {
        // Clears only the effect pairs. Name, epithet, era and colour stay, and so does the
        // recruitment list, which has clearrec.
        for (int i = 0; i < NATFX; i++) r.fxid[i] = r.fxval[i] = 0;
        return cur;
    }
    if (modkeyword(w, "clearrec")) {
        for (int32_t &x : r.rec) x = 0;
        // An emptied list is not all zeros: it consists of the two markers, REC_COMS before
        // REC_END.
        r.rec[0] = REC_COMS;
        r.rec[1] = REC_END;
        return cur;
    }
    if (modkeyword(w, "addrecunit")) {
        // The last argument of addrecruit is what separates the two commands: false for a unit,
        // true for a commander.
        if (needmontype(w, "addrecunit", "Bad #addrecunit command", &v)) addrecruit(cur, v, false);
        return cur;
    }
    if (modkeyword(w, "addreccom")) {
        if (needmontype(w, "addreccom", "Bad #addreccom command", &v)) addrecruit(cur, v, true);
        return cur;
    }
    if (modkeyword(w, "idealcold")) {
        // A number outside -3..3 is ignored rather than cut to the nearest bound, so 4 leaves the
        // attribute unchanged.
        if (num("idealcold") && v >= -3 && v <= 3) setattr(cur, LFX_IDEALCOLD, v);
        return cur;
    }
    // The loop leaves at the first match, which keeps "defunit1b" from being handled a second time
    // as defunit1.
    for (const montypekey &k : defkeys)
        if (modkeyword(w, k.kw)) {
            if (needmontype(w, k.kw, k.bad, &v)) {
                setattr(cur, k.key, v);
                if (k.key == LFX_DEFCOM1) dbgprint1("Defcom1 %d\n", v);
            }
            return cur;
        }
    // Numbers above 99 are stored as 100, so 99 stays 99 and 150 becomes 100. A negative or
    // missing number changes nothing.
    for (const numkey &k : multkeys)
        if (modkeyword(w, k.kw)) {
            // 20 is refused as a multiplier.
            if (num(k.kw) && v >= 0 && v != 20) setattr(cur, k.key, v > 99 ? 100 : v);
            return cur;
        }
    for (const numkey &k : herokeys)
        if (modkeyword(w, k.kw)) {
            // A name that no unit type has is logged and changes nothing;
            // only the number -1 takes the hero away.
            montypearg got = montype(modargs(w, k.kw), &v);
            // The result of montype must be tested along with v, because a failed name lookup also
            // leaves a negative number in v and would otherwise look like a request to remove the
            // hero.
            if (got == UT_GIVEN && v == -1)
                delnationattr(cur, k.key);
            else if (got == UT_GIVEN && ismontype(v))
                setattr(cur, k.key, v);
            return cur;
        }
    // Deletes the start unit types and their numbers, so in a block startcom has to come before
    // startunittype1, startunittype2, startunitnbrs1 and startunitnbrs2. The scout is kept.
    if (modkeyword(w, "startcom")) {
        int got = montype(modargs(w, "startcom"), &v);
        if (got != UT_MISSING) dbgprint1("startcom %d\n", v);
        if (got != UT_GIVEN || !ismontype(v)) {
            fatal("Bad #startcom command");
            return cur;
        }
        // A new commander comes without the old start units.
        for (int key : {LFX_STARTUNITTYPE1, LFX_STARTUNITTYPE2, LFX_STARTUNITNBRS1, LFX_STARTUNITNBRS2})
            delnationattr(cur, key);
        setattr(cur, LFX_STARTCOM, v);
        return cur;
    }
    for (const montypekey &k : startkeys)
        if (modkeyword(w, k.kw)) {
            int got = montype(modargs(w, k.kw), &v);
            // Logged before the check, so that a refused number is in the log when fatal is
            // called.
            if (got != UT_MISSING) dbgprint1("%s %d\n", k.kw, v);
            if (got != UT_GIVEN || !ismontype(v)) {
                fatal(k.bad);
                return cur;
            }
            setattr(cur, k.key, v);
            return cur;
        }
    for (const numkey &k : countkeys)
        if (modkeyword(w, k.kw)) {
            // Zero and negative counts are ignored, so this command cannot store an empty group.
            // Large ones are cut: 499 stays, 750 becomes 500.
            if (num(k.kw) && v >= 1) setattr(cur, k.key, v > 499 ? 500 : v);
            return cur;
        }
    if (modkeyword(w, "castleprod")) {
        // Zero is a valid value here, unlike for the start unit counts; the upper cut at 500 is
        // the same.
        if (num("castleprod") && v >= 0) setattr(cur, LFX_CASTLEPROD, v > 499 ? 500 : v);
        return cur;
    }
    for (const numkey &k : flagkeys)
        if (modkeyword(w, k.kw)) {
            // Whatever follows the keyword is not read: "nopreach 0" sets the attribute to 1 as
            // well.
            setattr(cur, k.key, 1);
            return cur;
        }
    if (modkeyword(w, "templepic")) {
        if (num("templepic") && v >= 1 && v <= 299) setattr(cur, LFX_TEMPLEPIC, v);
        return cur;
    }
    for (const numkey &k : fortkeys)
        if (modkeyword(w, k.kw)) {
            // Only a fortress type that exists: a number past the table
            // would send construction and battles to a row that is not there.
            if (num(k.kw) && v >= 1 && v <= 49) {
                // The comparison with FORTS must come first, as it guards the two reads of
                // fort[v]. A number outside 1..49 is skipped silently, while one inside it without
                // a named fortress type gets a message.
                if (v < FORTS && fort[v].name && fort[v].name[0]) {
                    setattr(cur, k.key, v);
                } else {
                    char msg[200];
                    snprintf(msg, sizeof msg, "#%s %d: there is no fortress type %d", k.kw, v, v);
                    modfault(msg);
                }
            }
            return cur;
        }
    if (modkeyword(w, "clearsites")) {
        // As startsite only adds entries, a mod that wants to replace the start sites puts
        // clearsites before its own.
        delnationattr(cur, LFX_STARTSITE);
        return cur;
    }
    if (modkeyword(w, "startsite")) {
        char name[NAMELEN];
        if (getquote(modargs(w, "startsite"), name, NAMELEN) == 0) {
            fatal("bad #startsite");
            return cur;
        }
        // Sites are parsed before nations, so a site that this mod has created and named can be
        // found by that name.
        int s = sitename2nr(name);
        if (s < 0 || s > 9999) {
            fatal("Bad #startsite command");
            return cur;
        }
        // A nation may have several start sites: always a new entry.
        setnationattr(cur, LFX_STARTSITE, s, false);
        dbgprint1("startsite %d\n", s);
        return cur;
    }
    // A word that matches no keyword leaves the row open. This includes selectnation, so a block
    // has to be closed with end before the next row can be selected.
    return cur;
}

}  // namespace

// Gives every command word to nationblock while a row is open and to opennation otherwise; what
// either returns is the open row for the next word. Since cur starts at -1, a block left open at
// the end of one text does not run on into the next.
void parsenations(const char *text, int len, const char *modname)
{
    int cur = -1;
    eachmodcommand(text, len, [&cur](const char *w) { cur = cur >= 0 ? nationblock(w, cur) : opennation(w); });
}
