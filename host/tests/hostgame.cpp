#include "host/tests/hostgame.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/paths.h"
#include "core/content/loadall.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/content/monmagic.h"
#include "core/content/item.h"
#include "core/content/nation.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/worldfile.h"
#include "core/rules/getters.h"
#include "core/mods/general.h"
#include "core/rules/create.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/state/messages.h"

namespace fs = std::filesystem;

FixNation fixnations[3] = {{0, 1, -1, -1}, {1, 3, -1, -1}, {2, 5, -1, -1}};

// The first unit type and the first commander type of the nation's roster.
static void roster(int n, int *troop, int *leader)
{
    *troop = *leader = -1;
    bool coms = false;
    for (int r : nation[n].rec) {
        if (r == REC_END) break;
        if (r == REC_COMS) coms = true;
        else if (!coms && *troop < 0) *troop = r;
        else if (coms && *leader < 0) *leader = r;
    }
}

static int placecom(int type, int n, int lnr)
{
    int c = newcom(type, n);
    unit[com[c].unr].lnr = int16_t(lnr);
    unit[com[c].unr].home = int16_t(lnr);
    return c;
}

void fixturegame()
{
    static bool loaded = false;
    if (!loaded) {
        // As the program loads its content at start-up.
        loadgamecontent();
        defaultgeneral();
    }
    loaded = true;
    cleargame(1);
    seedrnd(20240601);

    gameinfo.era = 1;
    gameinfo.hofsize = 10;
    gameinfo.indepstr = 5;
    gameinfo.sitefreq = 40;
    gameinfo.eventrarity = 1;
    gameinfo.startprovs = 1;
    gameinfo.goldmult = gameinfo.resmult = gameinfo.supplymult = 100;
    strcpyn(gameinfo.mappic, "ring.tga", sizeof gameinfo.mappic);
    strcpyn(gamemasterpass, "", PASSLEN);

    nbrlands = 8;
    for (int l = 1; l <= nbrlands; l++) {
        landrec &r = land[l];
        snprintf(r.name, sizeof r.name, "Province %d", l);
        int owner = l <= 6 ? (l - 1) / 2 : INDEPS;
        r.owner = r.castle = int8_t(owner);
        r.pop = 1000;
        r.tax = 100;
        r.bres = 10;
        r.poptype = 1;
        // The nations' gods hold their provinces with their Sovrant.
        r.sovnation = int8_t(owner < 3 ? owner : -1);
        r.sovstr = int16_t(owner < 3 ? 2 : 0);
        // The map is not the game's: a larger one loaded before in the same
        // process leaves no neighbours behind.
        geo[l] = georec{};
        geo[l].x = int16_t(100 * l);
        geo[l].y = 100;
        geo[l].nbor[0] = int16_t(l == 1 ? nbrlands : l - 1);
        geo[l].nbor[1] = int16_t(l == nbrlands ? 1 : l + 1);
    }

    for (FixNation &f : fixnations) {
        kingdomrec &k = kingdom[f.n];
        k.controller = f.n == 2 ? 2 : 1;
        k.capital = int16_t(f.capital);
        k.gold = 500 + 100 * f.n;
        k.treasury[0] = 10;
        k.treasury[4] = 5;
        k.ailevel = f.n == 2 ? 2 : 0;
        k.aggression = f.n == 2 ? 1 : 0;
        int troop, leader;
        roster(f.n, &troop, &leader);
        f.god = placecom(leader, f.n, f.capital);
        f.second = placecom(leader, f.n, f.capital);
        k.king_cnr = int16_t(f.god);
        snprintf(sovrant[f.n].title, sizeof sovrant[f.n].title, "the Lord of %s", nation[f.n].shortname);
        int sqd = newsquad(f.n);
        com[f.god].sqd[0] = sqd;
        addunits(troop, f.n, 6, f.capital, sqd);
        addunits(troop, f.n, 3, f.capital, -1);
        land[f.capital].fort = 1;
    }
    kingdom[INDEPS].controller = 3;
    strcpyn(nationpass[0], "alpha", sizeof nationpass[0]);
    nationpass[1][0] = 0;
    nationpass[2][0] = 0;

    // Something for the orders to move: an item and a unit queue.
    com[fixnations[0].second].items[0] = int16_t(name2item("alchemist's stone") > 0 ? name2item("alchemist's stone") : 1);
    land[1].nuque = 1;
    land[1].uque[0] = int16_t(unit[com[fixnations[0].god].unr].type);
}

// The nation's units in its capital that are neither commanders nor in a squad.
static std::vector<int> freeunits(int n)
{
    std::vector<int> free;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].owner == n && unit[u].lnr == fixnations[n].capital && unit[u].snr == -1 &&
            unit[u].cnr < 0)
            free.push_back(u);
    return free;
}

void battlefixture()
{
    fixturegame();
    gameinfo.gametype = 2;
    gameinfo.wraparound = 1;
    kingdom[2].controller = 1;
    int att = com[fixnations[1].second].unr;
    unit[att].lnr = 2;
    int sqd = newsquad(1);
    com[fixnations[1].second].sqd[0] = sqd;
    for (int u : freeunits(1)) {
        unit[u].lnr = 2;
        unit[u].snr = sqd;
    }
    for (int u : freeunits(0)) unit[u].lnr = 2;
    unit[com[fixnations[0].second].unr].lnr = 4;
    land[4].defence = 1;
    // Too few people for a random event to bring it a defender.
    land[4].pop = 9;
}

// The commander's first squad, made when he has none, with count more of
// the nation's first troop type.
static void reinforce(int c, int count)
{
    int n = unit[com[c].unr].owner;
    if (com[c].sqd[0] == -1) com[c].sqd[0] = newsquad(n);
    int troop, leader;
    roster(n, &troop, &leader);
    addunits(troop, n, count, unit[com[c].unr].lnr, com[c].sqd[0]);
}

void marchfixture()
{
    fixturegame();
    gameinfo.gametype = 2;
    gameinfo.wraparound = 1;
    // Armies strong enough that both always see each other on the road.
    int x = fixnations[0].second, y = fixnations[1].second;
    unit[com[x].unr].lnr = 2;
    reinforce(x, 24);
    com[x].hostord = 1;
    com[x].hosta1 = 3;
    reinforce(y, 24);
    com[y].hostord = 1;
    com[y].hosta1 = 2;
    // Nation 0's god leaves his men at home and sneaks alone into the
    // independents' province 8; nation 1's three men guard province 4.
    int god = fixnations[0].god;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].snr == com[god].sqd[0]) unit[u].snr = -1;
    com[god].sqd[0] = -1;
    com[god].hostord = 2;
    com[god].hosta1 = 8;
    for (int u : freeunits(1)) unit[u].lnr = 4;
    // Nation 2 attacks them there: played by hand this turn (without an
    // orders file the order in the world stands), so that no computer
    // player's choice replaces it.
    kingdom[2].controller = 1;
    int z = fixnations[2].second;
    unit[com[z].unr].lnr = 5;
    reinforce(z, 10);
    com[z].hostord = 1;
    com[z].hosta1 = 4;
}

void writemarchfixture(const char *gname)
{
    marchfixture();
    fs::create_directories(fs::path(savepath) / gname);
    writefather(gname, FIXGNUMBER, FIXTURN);
    for (int n = 0; n < 2; n++) write2h(n, gname, FIXTURN, FIXGNUMBER, 555);
}

void writebattlefixture(const char *gname)
{
    battlefixture();
    fs::create_directories(fs::path(savepath) / gname);
    writefather(gname, FIXGNUMBER, FIXTURN);
    for (int n = 0; n < 3; n++) write2h(n, gname, FIXTURN, FIXGNUMBER, 555);
}

void writefixture(const char *gname)
{
    fixturegame();
    fs::create_directories(fs::path(savepath) / gname);
    writefather(gname, FIXGNUMBER, FIXTURN);
    for (int n = 0; n < 2; n++) write2h(n, gname, FIXTURN, FIXGNUMBER, 555);
}

void writeturn(const std::function<void()> &world, const std::function<void()> &player)
{
    fixturegame();
    world();
    fs::create_directories(fs::path(savepath) / FIXGAME);
    writefather(FIXGAME, FIXGNUMBER, FIXTURN);
    player();
    write2h(0, FIXGAME, FIXTURN, FIXGNUMBER, 555);
}

void loadworld(const char *gname)
{
    cleargame(1);
    int turn = -1;
    FILE *f = readfileheader(gname, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    getfather(f);
    fclose(f);
    curturn = turn;
    clearmsgs();
}

std::string withcrc(std::string body)
{
    int sum = calccrc(reinterpret_cast<const unsigned char *>(body.data()), int(body.size()), 0);
    body += char(sum & 0xFF);
    body += char(sum >> 8);
    return body;
}

std::string reports(int n)
{
    std::string all;
    for (int m = 0; m <= highestmsg; m++)
        if (mess[m].kind != MSG_FREE && mess[m].recipient == n) all += std::string(mess[m].text) + "|";
    return all;
}

std::vector<std::pair<std::string, std::string>> dirfiles(const std::string &dir)
{
    std::vector<std::pair<std::string, std::string>> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto &e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.emplace_back(e.path().filename().string(), slurp(e.path()));
    std::sort(files.begin(), files.end());
    return files;
}

std::string firstdifference(const std::string &a, const std::string &b)
{
    auto fa = dirfiles(a), fb = dirfiles(b);
    size_t i = 0, j = 0;
    while (i < fa.size() || j < fb.size()) {
        if (j >= fb.size() || (i < fa.size() && fa[i].first < fb[j].first)) return fa[i].first + " only in " + a;
        if (i >= fa.size() || fb[j].first < fa[i].first) return fb[j].first + " only in " + b;
        const std::string &x = fa[i].second, &y = fb[j].second;
        size_t k = 0;
        while (k < x.size() && k < y.size() && x[k] == y[k]) k++;
        if (k < x.size() || k < y.size()) return fa[i].first + " differs at offset " + std::to_string(k);
        i++;
        j++;
    }
    return "";
}

RunResult hostrun(const std::string &save, const std::string &args, const std::string &env)
{
    std::string here = fs::current_path().string();
    fs::create_directories(here + "/home");
    // The data the build generated beside the program: the battle maps.
    std::string data = std::string(SOV3_BINARY).substr(0, std::string(SOV3_BINARY).rfind('/')) + "/data";
    // A set seed unless the test gives its own (a later one wins): a hosted
    // turn's outcome then never depends on the clock, so no run fails by chance.
    std::string base = "HOME=" + here + "/home SOV3_DATA=" + data + " SOV3_CONF=" + here + " SOV3_SAVE=" + save +
                       " TMPDIR=" + here + " SDL_AUDIODRIVER=dummy SOV3_SEED=1 ";
    return runsov3(args, base + env);
}
