/*
 * Starts the program twice at once with the same arguments and seed, then compares what both runs
 * left on disk and checks the results inside the test process. Files are compared first; only when
 * the world files differ are both worlds loaded in turn and compared record by record to name the
 * place. The battle check loads the world to learn the players, then each player's turn file, and
 * replays its records. All loading goes through the game's global tables and savepath, so a world
 * the caller had loaded is gone afterwards.
 */
#include "host/tests/gamecheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/state/btlstate.h"
#include "battle/setup/driver.h"
#include "core/base/binio.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/rules/getters.h"
#include "core/files/records.h"
#include "core/files/sections.h"
#include "core/files/turnfile.h"
#include "core/files/vcr.h"
#include "core/files/worldfile.h"
#include "core/state/cleargame.h"
#include "core/state/ench.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/tests/scratchdir.h"
#include "host/tests/hostgame.h"
#include "ui/vcrplay.h"

namespace fs = std::filesystem;

namespace {

std::string builddatadir()
{
    // The data directory lies beside the binary: "/x/build/sov3" gives "/x/build/data". The path
    // must contain a slash.
    std::string bin = SOV3_BINARY;
    return bin.substr(0, bin.rfind('/')) + "/data";
}

// Inside single quotes the shell takes spaces and dollar signs literally. The text itself must
// hold no single quote, which would end the quoting early.
std::string shq(const std::string &s) { return "'" + s + "'"; }

// The end of a text: its last lines.
std::string tail(const std::string &text, int lines)
{
    // Walks back one newline per line wanted. A newline at the very end counts as one of them, and
    // the result begins with the newline it stopped at: two lines of "a\nb\nc\n" give "\nc\n". A
    // text with fewer newlines comes back whole.
    size_t at = text.size();
    while (lines-- > 0 && at > 0) {
        size_t nl = text.rfind('\n', at - 1);
        if (nl == std::string::npos) return text;
        at = nl;
    }
    return text.substr(at);
}

// Loads the world file of the game in save over cleared tables; false when
// there is none.
bool loadgameworld(const std::string &save, const std::string &game)
{
    strcpyn(savepath, save.c_str(), PATHLEN);
    cleargame(1);
    int turn = -1;
    FILE *f = readfileheader(game.c_str(), 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    // By now the tables are cleared and savepath points to the new directory, so a false return
    // does not leave the old world in place.
    if (!f) return false;
    getfather(f);
    fclose(f);
    curturn = turn;
    return true;
}

std::string written(const std::function<void(FILE *)> &put)
{
    // The stream sets buf and len for good only when it is closed, so the string is built after
    // fclose. It is built with the length, which keeps zero bytes inside a record, and the buffer
    // is the caller's to free.
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    put(f);
    fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
}

// The loaded world as the world file holds it, table by table and record
// by record, as the file's writers write them.
struct Table {
    const char *name;
    std::vector<std::string> records;
};

// The result holds copies of the bytes and no pointers into the game's tables, so another world
// can be loaded while it is kept. The order of the tables decides which difference is reported
// first.
std::vector<Table> worldtables()
{
    std::vector<Table> t;
    auto each = [&](const char *name, int from, int to, const std::function<bool(int)> &keep,
                    const std::function<void(int, FILE *)> &put) {
        // Both ends of the range count, so a highest index of -1 gives an empty table. Slots that
        // keep turns down are left out: a record number reported for mercenaries or enchantments
        // is its place among those in use, not its slot.
        Table tab{name, {}};
        for (int i = from; i <= to; i++)
            if (keep(i)) tab.records.push_back(written([&](FILE *f) { put(i, f); }));
        t.push_back(tab);
    };
    auto all = [](int) { return true; };
    t.push_back({"game settings", {written([](FILE *f) {
                     put_gameinfo(f);
                     writefixed(mapdefaultzoom, f);
                 })}});
    each("lands", 0, nbrlands, all, put_land);
    each("kingdoms", 0, MAXKINGDOMS - 1, all, put_kingdom);
    each("units", 0, highestunit, all, put_unit);
    each("commanders", 0, highestcom, all, put_com);
    each("gods", 0, MAXNATIONS - 1, all, put_sovrants);
    each("spell books", 0, MAXKINGDOMS - 1, all, put_spellstuff);
    each("mercenaries", 0, MAXMERCSLOTS - 1, [](int i) { return mercslot[i].cnr >= 0; }, put_merc);
    each("enchantments", 0, highestench, [](int i) { return ench[i].id > 0; }, put_ench);
    each("hall of fame", 0, hoflength(gameinfo.hofsize) - 1, all, [](int i, FILE *f) { put_score(i, f); });
    t.push_back({"items in play", {written(put_itemsinplay)}});
    t.push_back({"relations", {written(put_relations)}});
    t.push_back({"score history", {written(put_history)}});
    // What is left: bands seen, heroes used, passwords.
    t.push_back({"the rest of the world", {written(putfather)}});
    return t;
}

// Both lists must come from worldtables, so that the same index means the same table. The answer
// reads like "the units table, record 12" or "the units table (40 records against 41)", and is
// empty when all records agree.
std::string tabledifference(const std::vector<Table> &a, const std::vector<Table> &b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++) {
        const Table &x = a[i], &y = b[i];
        bool rest = !strcmp(x.name, "the rest of the world");
        std::string name = rest ? x.name : std::string("the ") + x.name + " table";
        // A table of one record on both sides is named without a record number, which would always
        // be 0.
        if (x.records.size() == 1 && y.records.size() == 1) {
            if (x.records[0] != y.records[0]) return name;
            continue;
        }
        // The records both sides have are compared before the counts, so an extra unit at the end
        // shows as a count, while one put in the middle shows as the first record it shifts.
        for (size_t r = 0; r < x.records.size() && r < y.records.size(); r++)
            if (x.records[r] != y.records[r]) return name + ", record " + std::to_string(r);
        if (x.records.size() != y.records.size())
            return name + " (" + std::to_string(x.records.size()) + " records against " +
                   std::to_string(y.records.size()) + ")";
    }
    return "";
}

}  // namespace

// The seed is kept as text because run only pastes it into the command line. Missing parent
// directories are made too, and existing ones are no error.
GameTwins::GameTwins(const std::string &root, const std::string &g, int s) : game(g), seed(std::to_string(s))
{
    for (int i = 0; i < 2; i++) {
        dir[i] = root + (i ? "/b" : "/a");
        save[i] = dir[i] + "/save";
        fs::create_directories(dir[i] + "/home");
        fs::create_directories(save[i]);
    }
}

std::string GameTwins::run(const std::string &args)
{
    // With glibc, the value fills freed memory and its complement fills newly allocated memory. 85
    // and 170 are each other's complement in a byte, so memory read before it is set differs
    // between the copies and can show up as a difference in their files.
    static const char *const perturb[2] = {"85", "170"};
    pid_t child[2] = {-1, -1};
    // Both children are started before either is waited for, which makes the copies run side by
    // side.
    for (int i = 0; i < 2; i++) {
        const std::string &d = dir[i];
        // The shell becomes the program, so that its end is the program's.
        std::string cmd = "cd " + shq(d) + " && exec env HOME=" + shq(d + "/home") + " SOV3_DATA=" +
                          shq(builddatadir()) + " SOV3_CONF=" + shq(d) + " SOV3_SAVE=" + shq(save[i]) +
                          " SOV3_MAPS=" + shq(d + "/maps") + " SOV3_LOCALMAPS=" + shq(d + "/local") +
                          " TMPDIR=" + shq(d) + " SOV3_TEMP=" + shq(d + "/tmp") +
                          " SDL_AUDIODRIVER=dummy SOV3_SEED=" + seed + " MALLOC_PERTURB_=" + perturb[i] +
                          " " SOV3_BINARY " " + args + " >out.txt 2>err.txt </dev/null";
        // Empties the output buffers before the fork, so the child does not inherit text the
        // parent has yet to write.
        fflush(nullptr);
        child[i] = fork();
        if (child[i] == 0) {
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char *>(nullptr));
            // Reached only if the shell could not be started. _exit ends the child without running
            // the test program's exit handlers, and 127 is reported below as a failed run.
            _exit(127);
        }
    }
    std::string faults;
    // The second child is waited for even if the first failed, so neither is left behind. wait4 is
    // used because it gives the resource use of that one child.
    for (int i = 0; i < 2; i++) {
        int rc = 0;
        struct rusage use = {};
        if (child[i] < 0 || wait4(child[i], &rc, 0, &use) != child[i]) {
            faults += "copy " + std::to_string(i) + ": the program could not be started\n";
            continue;
        }
        peakkb[i] = use.ru_maxrss;
        // A program killed by a signal has no exit status; -1 stands for it and counts as a
        // failure like any other value but 0.
        int status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        if (status != 0)
            faults += "copy " + std::to_string(i) + ": 'sov3 " + args + "' ended with status " +
                      std::to_string(status) + "\n" + slurp(dir[i] + "/err.txt") + tail(log(i), 8) + "\n";
    }
    return faults;
}

std::string GameTwins::log(int i) const { return slurp(dir[i] + "/log.txt"); }
// The shell's redirection empties out.txt at each start, so this is the output of the latest run
// alone.
std::string GameTwins::out(int i) const { return slurp(dir[i] + "/out.txt"); }

std::string gamedifference(const std::string &savea, const std::string &saveb, const std::string &game)
{
    std::string d = firstdifference(savea + "/" + game, saveb + "/" + game);
    // Asks whether the text begins with these words. No difference, or one in another file, is
    // returned as it is.
    if (d.rfind("ftherlnd differs", 0) != 0) return d;
    char old[PATHLEN];
    strcpyn(old, savepath, PATHLEN);
    std::string where;
    if (loadgameworld(savea, game)) {
        // The first world is copied out before the second is loaded over it. If either cannot be
        // loaded, or the tables agree, the plain file difference is returned.
        std::vector<Table> a = worldtables();
        if (loadgameworld(saveb, game)) where = tabledifference(a, worldtables());
    }
    strcpyn(savepath, old, PATHLEN);
    return where.empty() ? d : d + ", in " + where;
}

std::string consistencyreport(const std::string &log)
{
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find("bugcheck:") != std::string::npos || line.find("bad gems") != std::string::npos)
            return line;
    return "";
}

static int countbattles(const std::string &log, const std::function<bool(int)> &side)
{
    int battles = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        int att, def, lnr;
        // All three numbers must be read for a line to count, as in "  1 vs 2 in lnr 7". A battle
        // counts once even if both sides satisfy the test.
        if (sscanf(line.c_str(), "  %d vs %d in lnr %d", &att, &def, &lnr) != 3) continue;
        if (side(att) || side(def)) battles++;
    }
    return battles;
}

int nationbattles(const std::string &log)
{
    // Sides 23, 24 and the independents do not count by themselves, but a battle of nation 1
    // against the independents does, through nation 1.
    return countbattles(log, [](int n) { return n >= 0 && n < MAXNATIONS && n != 23 && n != 24 && n != INDEPS; });
}

int nationbattles(const std::string &log, const std::vector<int> &nations)
{
    // An empty list of nations gives 0.
    return countbattles(log, [&](int n) { return std::find(nations.begin(), nations.end(), n) != nations.end(); });
}

Refights refightturn(const std::string &save, const std::string &game)
{
    Refights r;
    char old[PATHLEN];
    strcpyn(old, savepath, PATHLEN);
    if (!loadgameworld(save, game)) {
        r.fault = "no world file in " + save;
        return r;
    }
    // Game number, turn and players are taken from the world now, since the loop below clears the
    // tables for each nation's turn file.
    int gnumber = lastgamenbr, turn = curturn;
    std::vector<int> players;
    for (int n = 0; n < MAXNATIONS; n++)
        if (kingdom[n].controller == 1 || kingdom[n].controller == 2) players.push_back(n);
    std::set<int> seeds;
    // The replay runs in this process and gets the same data directory that run hands to the
    // program.
    strcpyn(datapath, builddatadir().c_str(), PATHLEN);
    for (int n : players) {
        int got = -1;
        FILE *f = readfileheader(game.c_str(), gnumber, turn, 1, n, &got, nullptr, nullptr, nullptr);
        if (!f) continue;
        // The nation's game as its player has it, watching each record.
        cleargame(1);
        gettrndta(n, f);
        fclose(f);
        int count = countvcrs(n, game.c_str());
        for (int k = 0; k < count; k++) {
            vcrreport rep;
            playvcr(n, game.c_str(), k, &rep);
            r.records++;
            // A battle between two players leaves a record with each of them: records grows by
            // two, but the set holds their common seed once.
            seeds.insert(rep.seed);
            const btlcomparerec &c = btlcompare;
            // Requiring at least one recorded checksum matters: with none, compared and matched
            // would both equal recorded at 0 and the record would pass unexamined.
            bool fine = !rep.refused[0] && rep.recorded > 0 && c.compared == rep.recorded &&
                        c.matched == rep.recorded && rep.beyond == 0;
            // Only the first fault is kept, but the loop goes on so that records and seeds cover
            // the whole turn.
            if (r.fault.empty() && !fine) {
                r.fault = "turn " + std::to_string(turn) + ", nation " + std::to_string(n) + "'s record " +
                          std::to_string(k) + " (province " + std::to_string(rep.lnr) + ", seed " +
                          std::to_string(rep.seed) + "): " +
                          (rep.refused[0]        ? std::string(rep.refused)
                           : rep.recorded <= 0   ? std::string("no checksums")
                           : c.firstbad >= 0     ? "the checksum of battle turn " + std::to_string(c.firstbad) + " differs"
                           : rep.beyond > 0      ? std::string("the replay runs longer than the battle")
                                                 : "the replay ends at battle turn " + std::to_string(c.compared));
            }
        }
    }
    r.seeds.assign(seeds.begin(), seeds.end());
    r.players = players;
    strcpyn(savepath, old, PATHLEN);
    return r;
}

std::vector<std::pair<std::string, double>> phasetimes(const std::string &out)
{
    std::vector<std::pair<std::string, double>> phases;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        int row, rows;
        char name[100];
        double secs;
        // The number of values read tells the kinds of line apart: "phase 3/40 luck 0.12 s" gives
        // four, of which name and seconds are kept. %99s leaves room for the closing zero in name
        // and stops at a space, so a phase name is one word. Other lines are passed over.
        if (sscanf(line.c_str(), "phase %d/%d %99s %lf s", &row, &rows, name, &secs) == 4)
            phases.emplace_back(name, secs);
        else if (sscanf(line.c_str(), "read %lf s", &secs) == 1)
            phases.emplace_back("read", secs);
        else if (sscanf(line.c_str(), "write %lf s", &secs) == 1)
            phases.emplace_back("write", secs);
    }
    return phases;
}
