// Thirty hosted turns of games of computer players: a new game made on a
// random map, and the hand-made game with a mage-priest beside each god,
// mercenary bands for hire and an unsuitable item on each god. The nations
// queue recruits, buy defence, build laboratories, temples and fortresses,
// bid at most once a turn, set their taxes by unrest and hand items back.
// Hosting auctions every band whose contract runs out in the turn of the
// bids, so that a bid is seen as the band it bought.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ai/tests/aigame.h"
#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/worldfile.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/create.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/tests/scratchdir.h"
#include "core/rules/mercband.h"
#include "core/rules/unrestpct.h"

namespace fs = std::filesystem;

namespace {

constexpr int TURNS = 30;

class AiSpending : public testing::Test {
public:
    ScratchDir dir;
    char keptsave[PATHLEN];
    void SetUp() override
    {
        strcpyn(keptsave, savepath, PATHLEN);
        strcpyn(savepath, dir.path("save").c_str(), PATHLEN);
    }
    void TearDown() override { strcpyn(savepath, keptsave, PATHLEN); }
};

// The game's state after a turn, as the tests read it.
struct Seen {
    int defence = 0, labs = 0, temples = 0, forts = 0;
    std::vector<int> hired;         // per nation, bands bought this turn
    std::map<int, int> unrest;      // computer-held province -> unrest
    std::map<int, int> holder, tax;
    std::map<int, bool> autotax;    // the tax follows the unrest at the turn's end
    std::map<int, int> defences;
};

constexpr int LAND_AUTOTAX = 0x10;

Seen look()
{
    Seen s;
    s.hired.assign(MAXNATIONS, 0);
    for (int l = 1; l <= nbrlands; l++) {
        const landrec &r = land[l];
        if (r.owner < 0 || r.owner >= MAXNATIONS || r.castle != r.owner || kingdom[r.owner].controller != 2) continue;
        s.defence += r.defence;
        s.labs += r.lab > 0;
        s.temples += r.temple > 0;
        s.forts += r.fort != 0;
        s.unrest[l] = r.unrest;
        s.holder[l] = r.owner;
        s.tax[l] = r.tax;
        s.autotax[l] = (r.flags & LAND_AUTOTAX) != 0;
        s.defences[l] = r.defence;
    }
    // A contract bought this turn runs three months; hosting counts the
    // months of the older ones down before it auctions.
    for (const mercslotrec &m : mercslot)
        if (m.cnr >= 0 && m.owner >= 0 && m.owner < MAXNATIONS && m.turnsleft == 3) s.hired[m.owner]++;
    return s;
}

int taxfor(int n, int unrest)
{
    int dark = nationfx(n, LFX_DEATHS);
    if (dark >= 3) return 200;
    if (dark >= 1) return unrest < 6 ? 100 : 90;
    return unrest >= 51 ? 50 : unrest >= 21 ? 80 : unrest >= 6 ? 90 : 100;
}

// Hosts the game in the save directory TURNS times, checking each turn's
// bands bought and taxes against the turn before; the counts of recruits,
// of bands bought and of items handed back in the logs, and the state
// before and after. The first debugturns turns are hosted at debug level 1,
// which logs the item moves but checks the whole world after every phase;
// the others at level 0.
struct Hosted {
    Seen first, last;
    int recruited = 0, returned = 0, hired = 0;
    int defencebought = 0;  // the rises of defence where the same nation held
};

Hosted hostturns(const std::string &env, const char *gname, int debugturns)
{
    Hosted h;
    loadaigame(gname);
    Seen before = look();
    h.first = before;
    for (int t = 0; t < TURNS; t++) {
        RunResult r = runsov3(std::string("-T -g --superhost ") + (t < debugturns ? "-d " : "") + gname, env);
        EXPECT_EQ(r.status, 0) << "turn " << t << ": " << r.err;
        if (r.status != 0) break;
        std::string log = slurp("log.txt");
        fs::remove("log.txt");
        for (size_t at = log.find("Com "); at != std::string::npos; at = log.find("Com ", at + 1))
            h.returned += log.find(" returning ", at) < log.find('\n', at);
        for (size_t at = log.find("  new unit "); at != std::string::npos; at = log.find("  new unit ", at + 1))
            h.recruited++;
        loadaigame(gname);
        Seen now = look();
        for (int n = 0; n < MAXNATIONS; n++) {
            EXPECT_LE(now.hired[n], 1) << "turn " << t << " nation " << n;
            h.hired += now.hired[n];
        }
        // The taxes set this turn follow the unrest of the turn before;
        // where the province's own rule sets them at the turn's end, after
        // the events, agents and income have moved the unrest, that rule's.
        for (auto [l, n] : now.holder) {
            if (now.autotax[l]) {
                EXPECT_EQ(now.tax[l], unrestpct(l)) << "turn " << t << " province " << l;
            } else if (before.holder.count(l) && before.holder[l] == n) {
                EXPECT_EQ(now.tax[l], taxfor(n, before.unrest[l])) << "turn " << t << " province " << l;
            }
        }
        // Defence is bought where it rises; battles wear it down elsewhere.
        for (auto [l, n] : now.holder)
            if (before.holder.count(l) && before.holder[l] == n && now.defences[l] > before.defences[l])
                h.defencebought += now.defences[l] - before.defences[l];
        before = now;
    }
    h.last = before;
    return h;
}

TEST_F(AiSpending, ThirtyTurnsOfTheHandMadeGame)
{
    aigame();
    int ring = name2item("Ring of Sorcery");
    ASSERT_GT(ring, 0);
    ASSERT_EQ(item[ring].fxid[0], UFX_SORCERYBOOST);
    for (int n = 0; n < AINATIONS; n++) {
        kingdomrec &k = kingdom[n];
        k.gold = 3000;
        int god = k.king_cnr;
        com[god].items[5] = int16_t(ring);  // the god is no mage
        for (int c = 0; c <= highestcom; c++)
            if (c != god && unit[com[c].unr].owner == n) com[c].paths[0] = com[c].paths[8] = 1;
        // A held province beside the capital with a laboratory and a
        // temple, where a commander of the god's type stands: it may be
        // fortified though its neighbours are not safe.
        for (int l = 1; l <= nbrlands; l++)
            if (land[l].owner == n && l != k.capital) {
                land[l].lab = land[l].temple = 1;
                int c = newcom(unit[com[god].unr].type, n);
                unit[com[c].unr].lnr = unit[com[c].unr].home = int16_t(l);
                break;
            }
    }
    for (mercslotrec &m : mercslot) m.cnr = -1;
    for (int s = 0; s < MAXMERCSLOTS; s++) {
        char name[16];
        snprintf(name, sizeof name, "Band %d", s);
        ASSERT_GE(popmercs(name, "", 1, 1, 3, 10, 100, 0, -1, 100), 0);
    }
    fs::create_directories(fs::path(savepath) / AIGAME);
    writefather(AIGAME, AIGNUMBER, AITURN);
    fs::create_directories(dir.path("home"));

    std::string here = dir.dir.string();
    // The data the build generated beside the program: the battle maps
    // that random events and horrors fight on.
    std::string data = (fs::path(SOV3_BINARY).parent_path() / "data").string();
    std::string env = "HOME=" + here + "/home SOV3_DATA=" + data + " SOV3_CONF=" + here + " SOV3_SAVE=" + here +
                      "/save TMPDIR=" + here + " SDL_AUDIODRIVER=dummy SOV3_SEED=7";
    Hosted h = hostturns(env, AIGAME, 3);
    EXPECT_GT(h.recruited, 0);
    EXPECT_GT(h.last.defence, h.first.defence);
    EXPECT_GT(h.last.labs, h.first.labs);
    EXPECT_GT(h.last.temples, h.first.temples);
    EXPECT_GT(h.last.forts, h.first.forts);
    EXPECT_GT(h.returned, 0);
    EXPECT_GT(h.hired, 0);
}

// A new game of the early era on a small random map, made and hosted by
// the program at the normal level. The nations hold their capitals only at
// first, which have their buildings from the start.
TEST_F(AiSpending, ThirtyTurnsOfANewGame)
{
    std::string here = dir.dir.string();
    for (const char *d : {"home", "maps", "local"}) fs::create_directories(dir.path(d));
    std::string data = (fs::path(SOV3_BINARY).parent_path() / "data").string();
    std::string env = "HOME=" + here + "/home SOV3_DATA=" + data + " SOV3_CONF=" + here + " SOV3_SAVE=" + here +
                      "/save SOV3_MAPS=" + dir.path("maps") + " SOV3_LOCALMAPS=" + dir.path("local") + " TMPDIR=" +
                      here + " SDL_AUDIODRIVER=dummy SOV3_SEED=11";
    RunResult made = runsov3("-T -g --superhost --allai --era 1 --randmap 10 --mapsize 800 600 G", env);
    ASSERT_EQ(made.status, 0) << made.err;
    aigame();  // the content the game's loading needs
    loadaigame("G");
    int computers = 0;
    for (const kingdomrec &k : kingdom) computers += k.controller == 2;
    ASSERT_GT(computers, 1);

    Hosted h = hostturns(env, "G", 0);
    EXPECT_GT(h.recruited, TURNS);
    // Some capitals fall to the independents that bad events raise, and the
    // armies' battles wear the defence down: what counts is the defence
    // bought turn by turn where the same nation still holds.
    EXPECT_GT(h.defencebought, TURNS);
    EXPECT_GT(h.hired, 0);
}

}  // namespace
