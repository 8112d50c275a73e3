// The GUI toolkit's cost: building and laying out the boxes the screens
// build most (the main menu, a 2,000-row message list, a long report as
// text) and one draw of the list. Run under Xvfb for the font:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/layout_bench
// Screens add their own boxes here.
#include <benchmark/benchmark.h>

#include <SDL_opengl.h>
#include <string>

#include "bench/framebench.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/state/messages.h"
#include "ui/messages/messages.h"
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

}  // namespace
