#include "world/gods/design.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/fxids.h"
#include "core/content/monmagic.h"
#include "core/content/spell.h"
#include "core/files/fileheader.h"
#include "core/files/godfile.h"
#include "core/files/newlords.h"
#include "core/rules/unitcheck.h"
#include "core/rules/unitfx.h"
#include "core/state/kingdoms.h"
#include "core/state/scales.h"
#include "core/state/units.h"
#include "world/gods/cost.h"
#include "world/gods/forms.h"
#include "world/gods/random.h"
#include "world/gods/save.h"
#include "world/gods/title.h"

godesignrec godesign = {-1, -1, {}, 1, DEFAULTPATHCOST, "", 0, 0, 0};

namespace {

// The Sovrant record a god is finished and saved with: its unit's owner's,
// which the epithet rules read. A form made for the design belongs to
// nation 0, whose record is then the design's working one; a random god
// belongs to its nation.
int godsov()
{
    int o = unit[com[godesign.cnr].unr].owner;
    return o >= 0 && o < MAXNATIONS ? o : 0;
}
constexpr int WORKSOV = 0;

// What the design works in, kept to be put back: it is scratch for the
// records of the game being made.
struct {
    int16_t kingcnr;
    int8_t godpaths[9];
    int16_t ownnumber;  // kingdom 0's
    sovrantrec sov, worksov;
    int highunit, highcom;
} kept;

bool active() { return godesign.nation >= 0; }

// A commander of the design and its unit go whole; the table counts come
// back down over free slots to where they stood.
void dropgod(int c)
{
    if (c < 0 || c >= MAXCOMS || comfree(c)) return;
    int u = com[c].unr;
    if (u >= 0 && u < MAXUNITS) clearunit(u);
    clearcom(c);
    while (highestcom > kept.highcom && comfree(highestcom)) highestcom--;
    while (highestunit > kept.highunit && unitfree(highestunit) && unit[highestunit].cnr < 0) highestunit--;
}

// The commander c becomes the design's god, the one before it goes.
void takegod(int c, int8_t const *base)
{
    int n = godesign.nation;
    int old = godesign.cnr;
    godesign.cnr = c;
    kingdom[n].king_cnr = int16_t(c);
    for (int k = 0; k < 9; k++) {
        godesign.base[k] = base[k];
        kingdom[n].godpaths[k] = com[c].paths[k];
    }
    godesign.basestr = basesovstr(c);
    godesign.pathcost = newpathcost(c);
    if (old != c) dropgod(old);
}

// A change made: a god loaded from a file is the player's own design from
// now on, saved as shown when it is finished.
int changed()
{
    godesign.loaded = 0;
    godesign.random = 0;
    return 1;
}

int8_t &level(int k) { return com[godesign.cnr].paths[k]; }

void setlevel(int k, int v)
{
    com[godesign.cnr].paths[k] = int8_t(v);
    kingdom[godesign.nation].godpaths[k] = int8_t(v);
}

void need(const char *what)
{
    if (!active() || godesign.cnr < 0 || comfree(godesign.cnr)) fatal(what);
}

}  // namespace

void begindesign(int n)
{
    if (n < 0 || n >= MAXNATIONS) fatal("dg: bad r");
    if (active()) enddesign();
    kept.kingcnr = kingdom[n].king_cnr;
    memcpy(kept.godpaths, kingdom[n].godpaths, sizeof kept.godpaths);
    kept.ownnumber = kingdom[0].spare0;
    kept.sov = sovrant[n];
    kept.worksov = sovrant[WORKSOV];
    kept.highunit = highestunit;
    kept.highcom = highestcom;
    godesign = godesignrec{n, -1, {}, 1, DEFAULTPATHCOST, "", 0, 0, 0};
    kingdom[0].spare0 = int16_t(n);
}

void newdesign()
{
    if (!active()) fatal("dg: bad r");
    int n = godesign.nation;
    godesign.password[0] = 0;
    godesign.loaded = godesign.locked = godesign.random = 0;
    dropgod(godesign.cnr);
    godesign.cnr = -1;
    int p = DEFAULTPATHCOST;
    int c = cgu(randgodtype(n), &p);
    dbgprint("magicthres=%d\n", p);
    takegod(c, com[c].paths);
    for (int8_t &s : sovrant[n].scale) s = 0;
    fsds(n);
}

void enddesign()
{
    if (!active()) return;
    int n = godesign.nation;
    dropgod(godesign.cnr);
    kingdom[n].king_cnr = kept.kingcnr;
    memcpy(kingdom[n].godpaths, kept.godpaths, sizeof kept.godpaths);
    kingdom[0].spare0 = kept.ownnumber;
    sovrant[n] = kept.sov;
    sovrant[WORKSOV] = kept.worksov;
    godesign = godesignrec{-1, -1, {}, 1, DEFAULTPATHCOST, "", 0, 0, 0};
}

int designpoints() { return GODPOINTS - gdp(godesign.nation); }

int pathprice(int k)
{
    int l = level(k);
    return l == 0 ? godesign.pathcost : (l - godesign.base[k] + 1) * 8;
}

int raisepath(int k)
{
    need("fel i magidesign");
    if (k < PATH_FIRE || k > PATH_BLOOD || level(k) >= GODMAXPATH || designpoints() < pathprice(k)) return 0;
    setlevel(k, level(k) + 1);
    return changed();
}

int lowerpath(int k)
{
    need("fel i magidesign");
    if (k < PATH_FIRE || k > PATH_BLOOD || level(k) <= godesign.base[k]) return 0;
    setlevel(k, level(k) - 1);
    return changed();
}

int stepstrength(int dir)
{
    need("DD: bad god");
    int8_t &s = com[godesign.cnr].sovstr;
    if (dir > 0 ? s >= GODMAXSOVSTR : s <= godesign.basestr) return 0;
    s = int8_t(s + (dir > 0 ? 1 : -1));
    return changed();
}

int stepscale(int k, int dir)
{
    need("DD: bad god");
    if (k < 0 || k >= NSCALES) return 0;
    int n = godesign.nation;
    int8_t &s = sovrant[n].scale[k];
    int was = s;
    if (dir < 0 && s > -SCALEMAX) s--;
    if (dir > 0 && s < SCALEMAX) s++;
    fsds(n);
    return s != was ? changed() : 0;
}

int setawakening(int state)
{
    need("DD: bad god");
    if (state < GOD_AWAKE || state > GOD_IMPRISONED) return 0;
    int32_t &a = sovrant[godesign.nation].awake;
    if (a == state) return 0;
    a = state;
    return changed();
}

int setform(int t)
{
    if (!active()) fatal("dg: bad r");
    if (!validgod(godesign.nation, t)) return 0;
    // The old god goes first, so that the new one may take its slots.
    dropgod(godesign.cnr);
    godesign.cnr = -1;
    int p = DEFAULTPATHCOST;
    int c = cgu(t, &p);
    takegod(c, com[c].paths);
    // The scales stay; a new form only brings its own limits' check.
    fsds(godesign.nation);
    return changed();
}

void randomdesign()
{
    if (!active()) fatal("dg: bad r");
    int n = godesign.nation;
    dropgod(godesign.cnr);
    godesign.cnr = -1;
    int c = randgod(n, GODPOINTS);
    takegod(c, com[c].paths);
    godesign.password[0] = 0;
    godesign.loaded = godesign.locked = 0;
    godesign.random = 1;
}

int loaddesign(int slot, const char *gname, const char **why)
{
    static char reason[200];
    *why = reason;
    reason[0] = 0;
    if (!active()) fatal("dg: bad r");
    int n = godesign.nation;
    char path[PATHLEN];
    snprintf(path, sizeof path, "%s/newlords/%s_%d.2h", savepath, nationstem(n), slot);
    if (slot < 0 || slot >= MAXNEWLORDS || !fileexists("%s", path)) {
        snprintf(reason, sizeof reason, "there is no saved god in slot %d", slot);
        return 0;
    }
    if (const char *fault = godfilefault(path, n)) {
        snprintf(reason, sizeof reason, "%s", fault);
        return 0;
    }
    sovrantrec before = sovrant[n];
    int c = highestcom + 1, u = highestunit + 1;
    if (c >= MAXCOMS || u >= MAXUNITS) {
        snprintf(reason, sizeof reason, "there is no room for the god");
        return 0;
    }
    char password[PASSLEN] = "";
    if (lnl("newlords", n, c, u, password, slot) != 1) {
        sovrant[n] = before;
        snprintf(reason, sizeof reason, "it cannot be read");
        return 0;
    }
    highestcom = c;
    highestunit = u;
    int t = unit[u].type;
    int shape = getunitfx(u, UFX_SHAPECHANGE, 0);
    if (!validgod(n, t) && !(shape > 0 && validgod(n, shape))) {
        sovrant[n] = before;
        dropgod(c);
        snprintf(reason, sizeof reason, "its form is not one this nation may take");
        return 0;
    }
    char to[PATHLEN + 100];
    snprintf(to, sizeof to, "%s/%s", savepath, gname);
    if (!direxists("%s", to)) mkdirs(to);
    snprintf(to, sizeof to, "%s/%s/%s.2h", savepath, gname, nationstem(n));
    if (copyfile(path, to) < 0) {
        sovrant[n] = before;
        dropgod(c);
        snprintf(reason, sizeof reason, "it could not be copied into the game");
        return 0;
    }
    // The reader put the god's owner and the file's Sovrant record in place;
    // the floors of a god made elsewhere are its form's.
    int8_t base[9];
    for (int k = 0; k < 9; k++) base[k] = int8_t(monmagic(t, k));
    takegod(c, base);
    strcpyn(godesign.password, password, sizeof godesign.password);
    godesign.loaded = 1;
    godesign.random = 0;
    godesign.locked = password[0] != 0;
    return 1;
}

int savedgodname(int n, int slot, char *name, int size)
{
    name[0] = 0;
    if (n < 0 || n >= MAXNATIONS || slot < 0 || slot >= MAXNEWLORDS) return -1;
    char path[PATHLEN];
    snprintf(path, sizeof path, "%s/newlords/%s_%d.2h", savepath, nationstem(n), slot);
    if (!fileexists("%s", path)) return -1;
    if (godfilefault(path, n)) return 0;
    int c = highestcom + 1, u = highestunit + 1;
    if (c >= MAXCOMS || u >= MAXUNITS) return 0;
    // Read into slots past the last in use, then let go again.
    sovrantrec sov = sovrant[n];
    int16_t self = kingdom[n].selfnr;
    comrec keptcom = com[c];
    unitrec keptunit = unit[u];
    int got = lnl("newlords", n, c, u, nullptr, slot);
    if (got == 1) strcpyn(name, com[c].name, size);
    com[c] = keptcom;
    unit[u] = keptunit;
    sovrant[n] = sov;
    kingdom[n].selfnr = self;
    return got == 1 ? 1 : 0;
}

int unlockdesign(const char *typed)
{
    if (!godesign.locked || strcmp(typed, godesign.password) != 0) return 0;
    godesign.locked = 0;
    return 1;
}

void setdesignpassword(const char *typed)
{
    strcpyn(godesign.password, typed, sizeof godesign.password);
    // The password belongs to the file: a loaded god saved again carries it.
    godesign.loaded = 0;
}

const char *namedesign(const char *typed)
{
    need("dg: bad god");
    int n = godesign.nation;
    comrec &g = com[godesign.cnr];
    char name[GODNAMELEN + 1];
    strcpyn(name, typed, sizeof name);
    nopercent(name);
    if (!isblank(name)) strcpyn(g.name, name, sizeof g.name);
    int w = godsov();
    memcpy(sovrant[w].scale, sovrant[n].scale, sizeof sovrant[w].scale);
    sovrant[w].awake = sovrant[n].awake;
    ge(n, godesign.cnr);
    dbgprint("Epitet: %s\n", sovrant[w].title);
    return sovrant[w].title;
}

void savedesign(const char *gname, int standalone)
{
    need("dg: bad god");
    int n = godesign.nation;
    dl(n, gname, standalone, godsov(), godesign.password);
}
