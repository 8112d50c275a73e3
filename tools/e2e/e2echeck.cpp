// e2echeck: the game's own view of the end-to-end road's game, read from its
// files with the game's routines (SOV3_SAVE and SOV3_DATA as the program
// takes them).
//
//   e2echeck plan GAME
//     The human nation's first turn as its map screen opens it, at the
//     capital at the map's default zoom: the commander to move (the one
//     leading the most units), the provinces he may be ordered to with the
//     screen point of each (800 x 600 units, y upwards), the weakest held
//     first, and another commander to keep at home, with the provinces he
//     may be ordered to before Defend undoes it. Lines:
//       nation N capital L
//       mover C TOKEN NAME    (TOKEN: the id of his token on the screen)
//       target L X Y strength S  (one a province, in order of preference;
//                                S: the hit points of other nations' units there
//                                in the world, the weakest first)
//       defender C TOKEN NAME (none when the capital holds no other that may
//                             move to a neighbour on screen)
//       away L X Y strength S (where the defender may be ordered first)
//   e2echeck reports GAME TURN
//     "reports K": the reports the human's turn file of that turn holds (the
//     map screen shows their list first when there are any); exit 3 while
//     the file is at another turn or the game has no world file yet.
//   e2echeck turn2 GAME MOVER TARGET DEFENDER
//     After one hosting: the world file is at turn 2, so is the human's turn
//     file, the mover stands in the target province and the defender (or -1)
//     still in the capital. One line a finding; exit 0 when all hold.
// Exit 2 on bad arguments or a game that cannot be read.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/content/loadall.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/files/worldfile.h"
#include "core/mods/general.h"
#include "core/mods/mods.h"
#include "core/rules/getters.h"
#include "core/state/armies.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/messages.h"
#include "core/state/units.h"
#include "host/orders/moverules.h"
#include "ui/map/mapscreen.h"
#include "ui/map/mapview.h"
#include "world/maps/bigmap.h"

namespace {

int human()
{
    for (int n = 0; n < MAXNATIONS; n++)
        if (kingdom[n].controller == 1) return n;
    return -1;
}

bool alive(int c) { return c >= 0 && c <= highestcom && com[c].unr >= 0 && unit[com[c].unr].hp > 0; }
int where(int c) { return unit[com[c].unr].lnr; }

// The world file of the game, read as hosting reads it; its turn, -1 when
// there is none.
int readworld(const char *gname)
{
    cleargame(1);
    int turn = -1;
    FILE *f = readfileheader(gname, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    if (!f) return -1;
    getfather(f);
    fclose(f);
    curturn = turn;
    return turn;
}

// The nation's turn file as its player's client reads it; its turn or -1.
int readturn(const char *gname, int n)
{
    cleargame(1);
    int turn = -1;
    FILE *f = readfileheader(gname, 0, -1, 1, n, &turn, nullptr, nullptr, nullptr);
    if (!f) return -1;
    gettrndta(n, f);
    fclose(f);
    return turn;
}

// Units of other nations in the province, by hit points.
int strength(int lnr, int n)
{
    int hp = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner != n) hp += unit[u].hp;
    return hp;
}

int following(int c)
{
    int k = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && u != com[c].unr && unit2leader(u) == c) k++;
    return k;
}

int plan(const char *gname)
{
    // Who plays comes from the world; what the screen shows, from the turn.
    if (readworld(gname) < 0) {
        printf("no world file\n");
        return 2;
    }
    int n = human();
    if (n < 0) {
        printf("no human nation\n");
        return 2;
    }
    // What stands in each province, the independents too, which the
    // player's turn does not show.
    std::vector<int> held(MAXLANDS, 0);
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) held[l] = strength(l, n);
    if (readturn(gname, n) < 0) {
        printf("no turn file of nation %d\n", n);
        return 2;
    }
    int cap = kingdom[n].capital;
    printf("nation %d capital %d\n", n, cap);
    for (int c = 0; c <= highestcom; c++)
        if (alive(c) && unit[com[c].unr].owner == n)
            printf("commander %d %s in %d leads %d\n", c, com[c].name, where(c), following(c));
    std::vector<int> here;
    for (int c = 0; c <= highestcom; c++)
        if (alive(c) && unit[com[c].unr].owner == n && where(c) == cap) here.push_back(c);
    std::stable_sort(here.begin(), here.end(), [](int a, int b) { return following(a) > following(b); });

    // The screen's entry view: centred on the capital at the default zoom.
    if (!LoadBigMap(gname, gameinfo.mappic)) {
        printf("no map picture %s\n", gameinfo.mappic);
        return 2;
    }
    if (mapdefaultzoom > 0) mapview.zoom = mapdefaultzoom;
    mapview.cx = geo[cap].x, mapview.cy = geo[cap].y;
    fitmapview();
    SetMapViewport(0, 0, 800, 600);

    noquestions quiet;
    // The neighbours on screen the commander may be ordered to, the weakest
    // held first.
    auto reach = [&](int c) {
        std::vector<int> to;
        for (int i = 0; i < 20 && geo[cap].nbor[i] > 0; i++) {
            int l = geo[cap].nbor[i];
            float x = L2SxNear(l, 400, 300), y = L2SyNear(l, 400, 300);
            bool onscreen = x > 4 && x < 796 && y > 4 && y < 596;
            if (onscreen && S2L(x, y, gameinfo.wraparound) == l && mapmove(c, l)) to.push_back(l);
        }
        std::stable_sort(to.begin(), to.end(), [&](int a, int b) { return held[a] < held[b]; });
        return to;
    };
    auto targets = [&](const char *what, const std::vector<int> &to) {
        for (int l : to)
            printf("%s %d %g %g strength %d\n", what, l, L2SxNear(l, 400, 300), L2SyNear(l, 400, 300), held[l]);
    };
    for (int c : here) {
        std::vector<int> to = reach(c);
        if (to.empty()) continue;
        printf("mover %d %d %s\n", c, ROW_TOKEN + c, com[c].name);
        targets("target", to);
        // The other one is ordered away first, so that Defend has an order
        // to undo.
        for (int d : here) {
            std::vector<int> away = d != c ? reach(d) : std::vector<int>{};
            if (away.empty()) continue;
            printf("defender %d %d %s\n", d, ROW_TOKEN + d, com[d].name);
            targets("away", away);
            return 0;
        }
        printf("defender none\n");
        return 0;
    }
    printf("no commander in the capital may move to a neighbour on screen\n");
    return 1;
}

int reports(const char *gname, int turn)
{
    // A game still being made has no world file yet: asked again later.
    if (readworld(gname) < 0) {
        printf("no world file yet\n");
        return 3;
    }
    int n = human();
    if (n < 0) {
        printf("no human nation\n");
        return 2;
    }
    int t = readturn(gname, n);
    if (t != turn) {
        printf("the turn file is at turn %d\n", t);
        return 3;
    }
    printf("reports %d\n", nbrofmsg(n));
    return 0;
}

int turn2(const char *gname, int mover, int target, int defender)
{
    int bad = 0;
    auto say = [&](bool ok, const std::string &what) {
        printf("%s: %s\n", ok ? "ok" : "FAULT", what.c_str());
        bad += !ok;
    };
    int wturn = readworld(gname);
    say(wturn == 2, "the world file is at turn " + std::to_string(wturn));
    int n = human();
    if (n < 0) {
        say(false, "the world has no human nation");
        return 1;
    }
    int cap = kingdom[n].capital;
    if (alive(mover))
        say(where(mover) == target, std::string("the moved commander ") + com[mover].name + " stands in province " +
                                        std::to_string(where(mover)) + ", ordered to " + std::to_string(target));
    else
        say(false, "the moved commander " + std::to_string(mover) + " is gone");
    if (defender >= 0) {
        if (alive(defender))
            say(where(defender) == cap, std::string("the defender ") + com[defender].name + " stands in province " +
                                            std::to_string(where(defender)) + ", the capital is " +
                                            std::to_string(cap));
        else
            say(false, "the defender " + std::to_string(defender) + " is gone");
    }
    int tturn = readturn(gname, n);
    say(tturn == 2, "the human's turn file is at turn " + std::to_string(tturn));
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv)
{
    bool planning = argc == 3 && !strcmp(argv[1], "plan");
    bool checking = argc == 6 && !strcmp(argv[1], "turn2");
    bool counting = argc == 4 && !strcmp(argv[1], "reports");
    if (!planning && !checking && !counting) {
        fprintf(stderr, "usage: e2echeck plan GAME | e2echeck reports GAME TURN | "
                        "e2echeck turn2 GAME MOVER TARGET DEFENDER\n");
        return 2;
    }
    dbglevel = 0;
    defaultsettings();
    dbgreset();
    setpaths();
    settings.textonly = 1;
    settings.soundsystem = 0;
    utilinit();
    loadgamecontent();
    defaultgeneral();
    scanmods();
    if (planning) return plan(argv[2]);
    if (counting) return reports(argv[2], atoi(argv[3]));
    return turn2(argv[2], atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
}
