// The GUI toolkit's cost: building and laying out the boxes the screens
// build most (the main menu, a 2,000-row message list, a long report as
// text) and one draw of the list. Run under Xvfb for the font:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/layout_bench
// Screens add their own boxes here.
#include <benchmark/benchmark.h>

#include <SDL_opengl.h>
#include <string>

#include "bench/framebench.h"
#include "bench/statsgame.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/content.h"
#include "core/content/descr.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/messages.h"
#include "core/state/units.h"
#include "ui/army/setup.h"
#include "ui/info/unitbox.h"
#include "ui/info/unitrows.h"
#include "ui/magic/choosespell.h"
#include "ui/magic/schoolspells.h"
#include "ui/messages/messages.h"
#include "ui/stats/stats.h"
#include "ui/toolkit/gui.h"

namespace {

bool window(benchmark::State &state)
{
    strcpyn(datapath, SOV3_DATA_DIR, PATHLEN);
    return BenchWindow(state);
}

void mainmenu()
{
    NewBox();
    SetBoxTitle("%s", "Main Menu");
    static const char *entries[] = {"Play a Game", "Create a New Game", "Network Game", "Design a God",
                                    "Preferences", "Hall of Fame", "Credits", "Quit"};
    int id = 1;
    for (const char *e : entries) {
        AddBoxText(id++, "%s", e);
        AddGap(2);
    }
    AddShortcut(8, 27);
    PlaceBox(-1, -1);
}

void messagelist()
{
    NewBox();
    SetBoxTitle("%s", "Messages");
    SetBoxMaxWidth(700);
    for (int i = 0; i < 2000; i++)
        AddListRowEx(1000 + i, i == 5, i % 7 == 0, "Turn %d: the province of Vellatria %s", 1 + i / 40,
                     i % 3 ? "was taken by the armies of the north" : "pays its taxes");
    AddBoxText(999, "Close");
    PlaceBox(-1, -1);
}

std::string report()
{
    std::string t;
    while (t.size() < 1499)
        t += "The scouts report an army of some size gathering beyond the river, with banners of red. ";
    t.resize(1499);
    return t;
}

void reportbox(const std::string &t)
{
    NewBox();
    SetBoxTitle("%s", "Report");
    AddBoxText(0, "%s", t.c_str());
    AddBoxText(1, "Ok");
    PlaceBox(-1, -1);
}

void BM_MainMenu(benchmark::State &state)
{
    if (!window(state)) return;
    for (auto _ : state) mainmenu();
    state.counters["areas"] = areas + 1;
}
BENCHMARK(BM_MainMenu)->Unit(benchmark::kMicrosecond);

void BM_MessageList2000(benchmark::State &state)
{
    if (!window(state)) return;
    for (auto _ : state) messagelist();
    state.counters["areas"] = areas + 1;
}
BENCHMARK(BM_MessageList2000)->Unit(benchmark::kMicrosecond);

void BM_Report1499(benchmark::State &state)
{
    if (!window(state)) return;
    std::string t = report();
    for (auto _ : state) reportbox(t);
    state.counters["areas"] = areas + 1;
}
BENCHMARK(BM_Report1499)->Unit(benchmark::kMicrosecond);

// The message screen's own list of 2,000 reports to one player: the rows
// worked out from the store (once as the screen opens), and the box built
// from them and placed (at every rebuild).
void fillreports()
{
    resetmsgstores();
    for (int i = 0; i < MAXMSG; i++)
        t2msg(newmsg(-1, 0, i % 3 ? MSG_PLAIN : MSG_RESEARCH, 0),
              "Turn %d: the province of Vellatria %s\n\nWhat the scouts saw.", 1 + i / 40,
              i % 3 ? "was taken by the armies of the north" : "pays its taxes");
}

void BM_MessageRows2000(benchmark::State &state)
{
    if (!window(state)) return;
    fillreports();
    for (auto _ : state) benchmark::DoNotOptimize(msgrows(0));
    resetmsgstores();
}
BENCHMARK(BM_MessageRows2000)->Unit(benchmark::kMicrosecond);

void BM_MessageScreen2000(benchmark::State &state)
{
    if (!window(state)) return;
    fillreports();
    std::vector<msgrow> rows = msgrows(0);
    for (auto _ : state) msglistbox(0, rows);
    state.counters["areas"] = areas + 1;
    resetmsgstores();
}
BENCHMARK(BM_MessageScreen2000)->Unit(benchmark::kMicrosecond);

// The unit box of a commander with everything to show: eight items, thirty
// gems, nine paths and forty icons, its rows worked out and the box built
// and placed (every rebuild after a click does this).
int fullcommander()
{
    if (!descr[0]) loadcontent();
    clearallunits();
    clearallcoms();
    constexpr int T = 2990;
    monsterrow &m = monster[T];
    m = monsterrow{};
    snprintf(m.name, sizeof m.name, "%s", "Archmage of the Eight Winds");
    m.hp = 30, m.size = 2, m.mor = 12, m.mr = 16, m.str = 10, m.att = 10, m.def = 10, m.prec = 10, m.ap = 12;
    m.mapmove = 2;
    m.fxid[0] = UFX_ITEMSLOTS, m.fxval[0] = 0x7c86;  // two hands, head, body, feet, three misc
    m.weapons[0] = 1;
    m.armors[0] = 6;
    m.mflags2 = MF2_GOODLEADER;
    unit[0].type = T, unit[0].owner = 0, unit[0].hp = 30, unit[0].lnr = 1, unit[0].home = 1, unit[0].cnr = 0;
    unit[0].xp = 400;                            // five stars
    unit[0].aff = 0xc7fc1d37u;                   // six marks of their own and fourteen wounds
    unit[0].ben = (1u << 1) | (1u << 8) | (1u << 17) | (1u << 19) | (1u << 20) | (1u << 23);
    unit[0].ben2 = (1u << 0) | (1u << 3) | (1u << 6) | (1u << 14) | (1u << 16) | (1u << 22) | (1u << 23) |
                   (1u << 26) | (1u << 28);
    highestunit = 0;
    comrec &c = com[0];
    snprintf(c.name, sizeof c.name, "%s", "Ardath");
    c.unr = 0;
    const char *items[8] = {"Fire Sword", "Enchanted Shield", "Stone Helm", "Copper Plate",
                            "Vine Whip", "Blood Knife", "Raw Hide Shield", "Bear Claw Talisman"};
    for (int i = 0; i < 8; i++) c.items[i] = int16_t(name2item(items[i]));
    for (int p = 0; p < 9; p++) c.paths[p] = int8_t(1 + p % 3), c.gems[p] = 4;
    highestcom = 0;
    nbrlands = 10;
    return 0;
}

void BM_UnitBoxFullCommander(benchmark::State &state)
{
    if (!window(state)) return;
    int u = fullcommander();
    state.counters["icons"] = double(abilitystrip(u).size());
    for (auto _ : state) unitboxlayout(u, nullptr, 0);
    state.counters["areas"] = areas + 1;
    clearallunits();
    clearallcoms();
    highestunit = highestcom = -1;
}
BENCHMARK(BM_UnitBoxFullCommander)->Unit(benchmark::kMicrosecond);

// The statistics screens on the largest game: each box built and laid
// out, the graphs with their plot worked out from 250 turns of 24 nations.
void BM_StatsScreen(benchmark::State &state)
{
    if (!window(state)) return;
    largeststatsgame();
    for (short &s : graphnation) s = 1;
    graphshown = 7;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: halllayout(); break;
        case 1: pretenderslayout(); break;
        default: graphslayout(0); break;
        }
    }
    state.counters["areas"] = areas + 1;
    state.SetLabel(state.range(0) == 0 ? "Hall of Fame" : state.range(0) == 1 ? "pretenders" : "score graphs");
    clearallunits();
    clearallcoms();
    highestunit = highestcom = -1;
}
BENCHMARK(BM_StatsScreen)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// One draw of the list's areas, finished by the renderer.
void BM_DrawMessageList(benchmark::State &state)
{
    if (!window(state)) return;
    messagelist();
    for (auto _ : state) {
        guiinput(-1, -1);
        glFinish();
    }
}
BENCHMARK(BM_DrawMessageList)->Unit(benchmark::kMicrosecond);

// A mage of nation 0 with level 9 in every path, in province 1 on land,
// whose nation's book holds every spell of the content.
int archmage()
{
    static bool loaded = false;
    if (!loaded) loadcontent(), loaded = true;
    nbrlands = 1;
    geo[1].spec = 0;
    unit[0] = unitrec{};
    unit[0].type = 1;
    unit[0].owner = 0;
    unit[0].hp = 10;
    unit[0].lnr = 1;
    highestunit = 0;
    com[0] = comrec{};
    com[0].unr = 0;
    for (int8_t &p : com[0].paths) p = 9;
    highestcom = 0;
    int n = 0;
    for (int s = 1; s < countspells() && n < BOOKSIZE - 1; s++) spellstuff[0].spellbook[n++] = int16_t(s);
    spellstuff[0].spellbook[n] = -1;
    return 0;
}

// The caster's battle spells over the whole book: rows, box and layout.
void BM_SpellChoiceWholeBook(benchmark::State &state)
{
    if (!window(state)) return;
    int c = archmage();
    const int all[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (auto _ : state) buildspellchoice("Choose a spell", c, 0, all);
    state.counters["items"] = box.items + 1;
    state.counters["areas"] = areas + 1;
}
BENCHMARK(BM_SpellChoiceWholeBook)->Unit(benchmark::kMicrosecond);

// The Construction school's list, every spell of it at every level.
void BM_ConstructionList(benchmark::State &state)
{
    if (!window(state)) return;
    archmage();
    for (auto _ : state) buildschoolspells(-1, SCH_CONSTRUCTION, 100);
    state.counters["items"] = box.items + 1;
    state.counters["areas"] = areas + 1;
}
BENCHMARK(BM_ConstructionList)->Unit(benchmark::kMicrosecond);

// A province at the set-up screen's limits: 500 units in garrison and 40
// commanders of nation 0, each with five squads of 20.
void crowdedprovince()
{
    static bool loaded = false;
    if (!loaded) loadcontent(), loaded = true;
    clearallunits();
    clearallcoms();
    nbrlands = 1;
    snprintf(land[1].name, sizeof land[1].name, "%s", "Crowded Vale");
    land[1].fort = 0;
    int u = 0;
    auto add = [&](int snr) {
        unitrec &r = unit[u];
        r = unitrec{};
        r.type = int16_t(1 + u % 20), r.owner = 0, r.hp = 10, r.lnr = 1, r.home = 1, r.snr = snr, r.cnr = -1;
        return u++;
    };
    for (int i = 0; i < 500; i++) add(-1);
    for (int c = 0; c < 40; c++) {
        comrec &k = com[c];
        k = comrec{};
        snprintf(k.name, sizeof k.name, "Marshal %d", c);
        k.unr = add(-1);
        unit[k.unr].cnr = c;
        for (int s = 0; s < 5; s++) {
            k.sqd[s] = c * 5 + s;
            k.sqdxpos[s] = int8_t(s * 3 - 6), k.sqdypos[s] = int8_t(c % 15 - 7);
            for (int i = 0; i < 20; i++) add(k.sqd[s]);
        }
        k.cord = 1, k.ctarg = 5;
        for (int16_t &e : k.script) e = -1;
    }
    highestunit = u - 1;
    highestcom = 39;
}

// The set-up screen built and laid out for that province.
void BM_ArmySetup(benchmark::State &state)
{
    if (!window(state)) return;
    crowdedprovince();
    for (auto _ : state) tulayout(0, 1, -1);
    state.counters["items"] = box.items + 1;
    state.counters["areas"] = areas + 1;
    clearallunits();
    clearallcoms();
    highestunit = highestcom = -1;
}
BENCHMARK(BM_ArmySetup)->Unit(benchmark::kMicrosecond);

// One frame of the positioning box over all 240 squares of that province.
void BM_PositionBoxFrame(benchmark::State &state)
{
    if (!window(state)) return;
    crowdedprovince();
    setposlayout(0, 0, -1);
    for (auto _ : state) {
        guiinput(-1, -1);
        glFinish();
    }
    clearallunits();
    clearallcoms();
    highestunit = highestcom = -1;
}
BENCHMARK(BM_PositionBoxFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
