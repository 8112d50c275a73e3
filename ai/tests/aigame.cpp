/*
 * Builds a small fixed world for tests of the computer players, and saves, reloads and dumps it.
 * The world is a grid of 6 by 5 provinces with one sea, where each nation gets a capital, up to
 * two neighbouring provinces, two commanders and their troops. Building and loading both clear the
 * global game state first, so each replaces whatever world was there before.
 */
#include "ai/tests/aigame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/base/paths.h"
#include "core/content/loadall.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/content/monmagic.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/worldfile.h"
#include "core/mods/general.h"
#include "core/rules/create.h"
#include "core/rules/getters.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "core/state/messages.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 6, H = 5;
// The capitals, and the two provinces each nation holds beside its own.
const int capitals[AINATIONS] = {1, 4, 13, 18, 26, 29};
const int lake = 15;

// The first unit type and the first commander type of the nation's roster.
void roster(int n, int *troop, int *leader)
{
    *troop = *leader = -1;
    // The roster lists troops first and commanders after the REC_COMS marker, so the flag decides
    // which of the two an entry can fill.
    bool coms = false;
    for (int r : nation[n].rec) {
        if (r == REC_END) break;
        if (r == REC_COMS) coms = true;
        else if (!coms && *troop < 0) *troop = r;
        else if (coms && *leader < 0) *leader = r;
    }
}

int placecom(int type, int n, int lnr)
{
    int c = newcom(type, n);
    unit[com[c].unr].lnr = int16_t(lnr);
    unit[com[c].unr].home = int16_t(lnr);
    return c;
}

void addnbor(int a, int b)
{
    // Appends at the first slot that is not positive, so the list must have been cleared
    // beforehand and have room left.
    int i = 0;
    while (geo[a].nbor[i] > 0) i++;
    geo[a].nbor[i] = int16_t(b);
}

}  // namespace

void aigame()
{
    // Content is loaded once per process, while the game state is cleared and built anew on every
    // call.
    static bool loaded = false;
    if (!loaded) {
        loadgamecontent();
        defaultgeneral();
    }
    loaded = true;
    cleargame(1);
    // The fixed seed makes the commanders and units created below come out the same each time.
    seedrnd(19970401);

    gameinfo.era = 1;
    gameinfo.hofsize = 10;
    gameinfo.indepstr = 5;
    gameinfo.sitefreq = 40;
    gameinfo.eventrarity = 1;
    gameinfo.startprovs = 1;
    gameinfo.goldmult = gameinfo.resmult = gameinfo.supplymult = 100;
    strcpyn(gameinfo.mappic, "grid.tga", sizeof gameinfo.mappic);
    strcpyn(gamemasterpass, "", PASSLEN);

    nbrlands = W * H;
    for (int l = 1; l <= nbrlands; l++) {
        landrec &r = land[l];
        snprintf(r.name, sizeof r.name, "Field %d", l);
        r.owner = r.castle = INDEPS;
        r.pop = 1000;
        r.tax = 100;
        r.bres = 10;
        r.poptype = 1;
        r.sovnation = -1;
        int x = (l - 1) % W, y = (l - 1) / W;
        geo[l].x = int16_t(100 * x + 50);
        geo[l].y = int16_t(100 * y + 50);
        // Each province links only to its right and lower neighbour, but in both directions, so
        // every pair is joined exactly once. Province 1 gets 2 and 7.
        if (x + 1 < W) addnbor(l, l + 1), addnbor(l + 1, l);
        if (y + 1 < H) addnbor(l, l + W), addnbor(l + W, l);
    }
    geo[lake].spec |= GEO_SEA;

    for (int n = 0; n < AINATIONS; n++) {
        kingdomrec &k = kingdom[n];
        int cap = capitals[n];
        k.controller = 2;
        k.capital = int16_t(cap);
        k.gold = 300;
        k.treasury[0] = 5;
        k.ailevel = int16_t(1 + n % 5);
        k.aggression = int16_t(n % 4);  // 0: chosen on the first turn
        // The capital and the first two land neighbours, poorly peopled.
        int held = 0;
        // Pass -1 takes the capital itself, later ones its neighbours in list order. Land already
        // given away is skipped: the capital 13 finds 7 held by the first nation and takes 14 and
        // 19 instead.
        for (int i = -1; i < 20 && held < 3; i++) {
            int l = i < 0 ? cap : geo[cap].nbor[i];
            if (l <= 0) break;
            if ((geo[l].spec & GEO_SEA) || (l != cap && land[l].owner != INDEPS)) continue;
            land[l].owner = land[l].castle = int8_t(n);
            land[l].pop = 60;
            land[l].sovnation = int8_t(n);
            land[l].sovstr = 2;
            held++;
        }
        land[cap].fort = 1;
        int troop, leader;
        roster(n, &troop, &leader);
        int god = placecom(leader, n, cap);
        int second = placecom(leader, n, cap);
        k.king_cnr = int16_t(god);
        com[god].sovstr = 3;  // a god's Sovrant, which keeps its provinces its own
        unit[com[god].unr].ben2 |= 1u << 10;  // the pretender god, reborn when he falls
        snprintf(sovrant[n].title, sizeof sovrant[n].title, "the Lord of %s", nation[n].shortname);
        // The squad must exist before the troops, which are created with its number.
        int sqd = newsquad(n);
        com[god].sqd[0] = sqd;
        addunits(troop, n, 40, cap, sqd);
        com[second].sqd[0] = newsquad(n);
        addunits(troop, n, 30, cap, com[second].sqd[0]);
        nationpass[n][0] = 0;
    }
    kingdom[INDEPS].controller = 3;
}

void writeaigame(const char *gname)
{
    aigame();
    // The game's directory is made first, so that the file has a place to be written.
    fs::create_directories(fs::path(savepath) / gname);
    writefather(gname, AIGNUMBER, AITURN);
}

void loadaigame(const char *gname)
{
    cleargame(1);
    int turn = -1;
    FILE *f = readfileheader(gname, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    // A failed assertion returns from this function only, leaving the world cleared; the caller
    // runs on unless it checks for the failure.
    ASSERT_NE(f, nullptr);
    getfather(f);
    fclose(f);
    curturn = turn;
    clearmsgs();
}

std::string worldbody()
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    putfather(f);
    // The buffer and its length are final only after the stream is closed, and the buffer then
    // belongs to this function, which frees it.
    fclose(f);
    // The length is passed because the bytes may contain zeros, which would otherwise cut the
    // string short.
    std::string s(buf, len);
    free(buf);
    return s;
}
