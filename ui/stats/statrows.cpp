// What the statistics screens show, worked out from the game's tables
// without the toolkit (whose item table shares a name with the game's
// lists): the Hall of Fame's entries, the pretenders and the score graph's
// plot.
#include <algorithm>
#include <cstdio>

#include "core/base/dbg.h"
#include "core/content/nation.h"
#include "core/rules/provcounts.h"
#include "core/state/enchlist.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "core/files/sections.h"
#include "ui/stats/stats.h"

static std::string format(const char *f, const char *a, const char *b)
{
    char s[200];
    snprintf(s, sizeof s, f, a, b);
    return s;
}

std::vector<hofrow> hallrows()
{
    std::vector<hofrow> rows;
    for (int i = 0; i < hoflength(gameinfo.hofsize); i++) {
        hofrow r;
        r.cnr = score[i];
        rows.push_back(r);
        if (r.cnr < 0 || r.cnr >= MAXCOMS || com[r.cnr].unr < 0) continue;
        int u = com[r.cnr].unr;
        // The list comes from a turn file: an entry naming a unit past the
        // table is shown as no one rather than read past it.
        if (u >= MAXUNITS) {
            dbgprint("***** Warning: halloffame: bad u %d of commander %d\n", u, r.cnr);
            continue;
        }
        const unitrec &b = unit[u];
        if (b.hp <= 0) continue;
        const comrec &c = com[r.cnr];
        hofrow &h = rows.back();
        h.unr = u;
        h.name = c.name;
        h.owner = b.owner;
        h.stars = c.deathcount;
        h.kills = c.kills;
        h.xp = b.xp;
        if (b.owner < 0 || b.owner >= MAXNATIONS) h.tip = c.name;
        else if (b.ben2 & 0x400) h.tip = format("%s. God of %s", c.name, nation[b.owner].name);
        else if (b.ben & 0x2000000) h.tip = format("%s. Prophet of %s", c.name, kingdom[b.owner].godname);
        else h.tip = format("%s of %s", c.name, nation[b.owner].name);
    }
    return rows;
}

bool mayinspect(int nation, int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return false;
    return unit[unr].owner == nation || findench(15, -1, nation) >= 0;
}

float starx(int stars, int j)
{
    if (stars <= 0) return 200;
    return 200.0f - float(std::min(100 / stars, 15) * j);
}

const char *controllertext(int controller)
{
    switch (controller) {
    case 1: return "Human";
    case 2: return "AI";
    case -1:
    case -2: return "Defeated";
    default: return "???";
    }
}

std::vector<pretenderrow> pretenderrows()
{
    std::vector<pretenderrow> rows;
    if (gameinfo.options & OPT_NOINFO) return rows;
    for (int n = 0; n < MAXNATIONS; n++) {
        int c = kingdom[n].controller;
        if (c == 0 || c == 3) continue;
        rows.push_back({n, kingdom[n].godname, format("Nation info for %s", nation[n].name, ""), controllertext(c)});
    }
    return rows;
}

const char *const graphtitle[NGRAPHS] = {"Provinces", "Forts",     "Income",    "Gem Income",
                                         "Research",  "Sovrant",   "Army Size", "Victory Points"};

int graphshown = 0;
short graphnation[80];

int graphcount() { return gameinfo.victorycond == 1 || gameinfo.victorycond == 5 ? 8 : 7; }

// The series whose scale a victory condition raises to its value.
static bool victoryseries(int graph)
{
    switch (gameinfo.victorycond) {
    case 3: return graph == 0;
    case 4: return graph == 4;
    case 2: return graph == 5;
    case 5: return graph == 7;
    default: return false;
    }
}

static bool ingame(int n) { return kingdom[n].controller == 1 || kingdom[n].controller == 2; }

graphplot plotgraph(int own)
{
    graphplot p;
    p.graphs = graphcount();
    if (graphshown < 0 || graphshown >= p.graphs) graphshown = 0;
    p.graph = graphshown;
    int last = std::min<int>(endstats.lastturn, MAXSTATTURNS - 1);
    p.points = last + 1;
    if (p.points <= 0) {
        p.points = 0;
        return p;
    }
    int n = p.points;
    p.step = std::max(1, n / 70);
    const auto &series = endstats.series[p.graph];
    int m = 0;
    for (int k = 0; k < MAXNATIONS; k++)
        if (ingame(k) && graphnation[k])
            for (int t = 0; t < n; t++) m = std::max<int>(m, series[t][k]);
    bool line = victoryseries(p.graph);
    if (p.graph == 7) {
        m = std::max(m, victpoints(-1));
        line = true;
    }
    if (line) m = std::max<int>(m, gameinfo.victoryvalue);
    // An empty history (every value 0) still has a scale to draw against.
    p.m = float(std::max(m, 1));
    p.victoryline = line;
    p.victoryy = float(gameinfo.victoryvalue) * PLOTH / p.m;
    auto add = [&](int k, float width) {
        plotline l{k, width, nation[k].color[0], nation[k].color[1], nation[k].color[2], {}, {}};
        for (int t = 0; t < n; t += p.step) {
            // A single stored turn stands at the plot's left edge.
            l.x.push_back(n > 1 ? float(t) * PLOTW / float(n - 1) : 0);
            l.y.push_back(float(series[t][k]) * PLOTH / p.m);
        }
        p.lines.push_back(std::move(l));
    };
    for (int k = 0; k < MAXNATIONS; k++)
        if (k != own && ingame(k) && graphnation[k]) add(k, 2);
    if (own >= 0 && own < MAXNATIONS && ingame(own) && graphnation[own]) add(own, 2.5f);
    return p;
}
