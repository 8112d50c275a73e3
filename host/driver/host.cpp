/*
 * Turns one game turn into the next in three stages: host() claims the game's folder, readturn
 * loads the world and the nations' orders, the rows of hostphases run in order, and writeturn puts
 * the new files in place. The phases take no arguments and return nothing, so what they hand each
 * other lives in global state such as kingdom, land, unit and curturn. readturn must therefore
 * have filled that state before the first row runs, and writeturn saves what the last row leaves.
 * Signals are checked between phases and held back while the new turn is written.
 */
#include "host/driver/host.h"

#include <cstring>
#include <ctime>

#include "ai/aiphase.h"
#include "ai/airun.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/signals.h"
#include "core/base/gamename.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/turncommit.h"
#include "core/files/turnfile.h"
#include "core/files/vcr.h"
#include "core/files/worldfile.h"
#include "core/mods/mods.h"
#include "core/rules/getters.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/base/okmsg.h"
#include "host/bodies/ageing.h"
#include "host/driver/bugcheck.h"
#include "host/driver/commit.h"
#include "host/magic/comstuff.h"
#include "host/economy/construction.h"
#include "host/bodies/deadeater.h"
#include "host/events/events.h"
#include "host/magic/globalench.h"
#include "host/orders/moverules.h"
#include "host/bodies/healing.h"
#include "host/events/horrors.h"
#include "host/economy/income.h"
#include "host/bodies/insanity.h"
#include "host/driver/intake.h"
#include "host/events/lost.h"
#include "host/economy/mercs.h"
#include "host/orders/movement.h"
#include "host/economy/pmsg.h"
#include "host/economy/preach.h"
#include "host/economy/provfx.h"
#include "core/state/progress.h"
#include "host/economy/recruitment.h"
#include "host/magic/research.h"
#include "host/economy/scales.h"
#include "host/magic/rituals.h"
#include "host/victory/scorepage.h"
#include "host/victory/scores.h"
#include "host/magic/sites.h"
#include "host/economy/sovspread.h"
#include "host/events/spying.h"
#include "host/bodies/starve.h"
#include "host/driver/stats.h"
#include "host/economy/unitunrest.h"
#include "host/economy/upkeep.h"
#include "host/victory/victory.h"
#include "host/economy/wealth.h"
#include "core/state/messages.h"

int16_t ritualpower = 0;

// Two more controller values appear below as bare numbers. A -2 set during the phases still earns
// the nation a turn file from writeturn, and the next hosting's host_init lowers it to -1, whose
// old file writeturn removes.
constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;
constexpr int CTRL_SPECIAL = 3;

// The game being hosted, for the phases that name it.
static char hostgame[PATHLEN];

// The table holds functions without arguments, so these four supply the game name or the turn
// number when the row runs. addstats relies on host() having filled hostgame.
static void addstats() { host_addstats(hostgame); }
static void endstatsnow() { updateendstats(curturn); }
static void mercsnow() { hostm(curturn); }
static void enchnow() { host_ench(curturn); }

// Row order is the order of the turn. HOSTPHASES must match the number of rows: one row too many
// does not compile, while one too few leaves a null run that host() would call. "AI thinking" at
// index 3 is reported as phase 4/58.
const hostphaserow hostphases[HOSTPHASES] = {
    {"Init", host_init, false, "host_init"},
    {nullptr, wealthcheck, false, "wealthcheck"},
    {nullptr, host_winners, false, "host_winners"},
    {"AI thinking", host_ai, true, "host_ai"},
    {"Recruit units", host_buildarmies, true, "host_buildarmies"},
    {nullptr, host_messages, true, "host_messages"},
    {"Research", host_research, false, "host_research"},
    {nullptr, h_train, false, "h_train"},
    {"Forge items", host_makeitems, false, "host_makeitems"},
    {"Preach", host_preach, false, "host_preach"},
    {"Heresy", host_fhtagn, false, "host_fhtagn"},
    {"Magic rituals", host_c, false, "host_c"},
    {"Lost in time and space", host_lostintime, false, "host_lostintime"},
    {"Lost", host_lostinhell, false, "host_lostinhell"},
    {"Search for magic sites", host_se, false, "host_se"},
    {"Appoint Prophets", host_app, false, "host_app"},
    {"Call God", host_reb, false, "host_reb"},
    {"Awakening", host_awa, false, "host_awa"},
    {"Blood hunt", host_b, false, "host_b"},
    {"Random events", luck, true, "luck"},
    {"Horrors", host_horrors, true, "host_horrors"},
    {nullptr, host_spechorrors2, true, "host_spechorrors2"},
    {nullptr, host_spechorrors1, true, "host_spechorrors1"},
    {"Assassinations", host_assassin, true, "host_assassin"},
    {"Move", host_move, true, "host_move"},
    {"Enchantments", enchnow, true, "host_ench"},
    {"Magic item effects", host_magicitems, true, "host_magicitems"},
    {"Unit effects", host_unitfx, true, "host_unitfx"},
    {"Patrol", host_destealth, true, "host_destealth"},
    {"Construction", build, true, "build"},
    {nullptr, host_conscription, true, "host_conscription"},
    {nullptr, comstuff, true, "comstuff"},
    {"Income", h_inc, true, "h_inc"},
    {"Starvation", host_starve, true, "host_starve"},
    {"Upkeep", host_upkeep, true, "host_upkeep"},
    {"Spread Sovrant", h_sd, true, "h_sd"},
    {"Sovrant effects", host_scales, true, "host_scales"},
    {nullptr, host_sovrantfx, true, "host_sovrantfx"},
    {nullptr, host_hybrids, true, "host_hybrids"},
    {"Magic site effects", host_featfx, true, "host_featfx"},
    {nullptr, host_deadeater, true, "host_deadeater"},
    {nullptr, battlesweep, true, "battlesweep"},
    {"Aging", host_age, true, "host_age"},
    {"Heal", hallelujah, true, "hallelujah"},
    {"Insanity", host_insanity, true, "host_insanity"},
    {"Recruit mercenaries", mercsnow, true, "hostm"},
    {"Random heroes", host_heroes, true, "host_heroes"},
    {nullptr, revertlands, true, "revertlands"},
    {nullptr, autotax, true, "autotax"},
    {"Spying", host_spy, true, "host_spy"},
    {nullptr, host_loosers, true, "host_loosers"},
    {"Update scorelist", host_scorelist, true, "host_scorelist"},
    {nullptr, endstatsnow, true, "updateendstats"},
    {nullptr, finalscores, true, "finalscores"},
    {nullptr, host_becomehero, true, "host_becomehero"},
    {nullptr, upditemsinplay, true, "upditemsinplay"},
    {nullptr, host_aftermath, false, "host_aftermath"},
    {nullptr, addstats, false, "host_addstats"},
};

void host_init()
{
    dbgprint("-----------------------------------\n");
    dbgprint("host: init\n");
    // This value matches neither the computer test in host_ai nor either branch in writeturn, so
    // with it the independents get no AI run and no turn file.
    kingdom[INDEPS].controller = CTRL_SPECIAL;
    delvcrs();
    for (landrec &l : land) l.pillage = 0;
    hghspellevent = -1;
    ritualpower = int16_t(openroll(6) + 1);
    // This runs after readturn, so every -2 found here came from the world file. Any -2 that
    // writeturn sees was set by a later phase of this same turn.
    for (int n = 0; n < 80; n++)
        if (kingdom[n].controller == -2) kingdom[n].controller = -1;
}

void host_ai()
{
    // Lives until the function returns, so one scope covers the AI runs of all computer nations.
    aiphasescope phase;
    for (int n = 0; n < 80; n++) {
        // With settings.comptrn on, readallorders may already have merged a 2h file for a computer
        // nation; it is still passed to ai_run.
        if (kingdom[n].controller != CTRL_COMPUTER) continue;
        progress("AI thinking");
        ai_run(n);
    }
}

int freeunits(int n)
{
    // Records above highestunit count as free without being looked at. With 1000 records and
    // highestunit 989 that is 10, so a request for 12 needs two records with no hp among 0 to 989.
    // An n of zero or less succeeds at once.
    int free = MAXUNITS - highestunit - 1;
    if (free >= n) return 1;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp <= 0 && ++free >= n) return 1;
    return 0;
}

static double wallclock()
{
    // The monotonic clock does not jump when the system time is set, so differences stay true. A
    // single value means nothing by itself.
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// In text-only mode each step of the turn says how long it took, for the
// operator and for measuring: the reading, each phase of the table by its
// number, the writing.
static double stepstart;
static void stepdone(int nr, const char *name)
{
    // host() calls this after a row's bugcheck, so the time shown for a phase includes its check.
    // Number 0 marks the read and write steps, which have no row.
    double now = wallclock();
    if (settings.textonly) {
        if (nr > 0) printf("phase %2d/%d %s %.3f s\n", nr, HOSTPHASES, name, now - stepstart);
        else printf("%s %.3f s\n", name, now - stepstart);
        fflush(stdout);
    }
    // Restarted even when nothing is printed, since each step is measured from the end of the one
    // before.
    stepstart = now;
}

// Reading steps 1-8: the world file, the game's mods, the orders. Returns
// the world file's game number.
static int readturn(const char *gname, int turn)
{
    startprogress("Generating new turn", 1);
    progress("Please Wait");
    cleargame(1);
    mymemcheckall();
    memset(played, 0, sizeof played);
    memset(valuebefore, 0, sizeof valuebefore);
    ritualpower = 0;

    int fturn = 0;
    FILE *f = readfileheader(gname, 0, turn, 0, -1, &fturn, nullptr, nullptr, nullptr);
    if (!f) {
        fatal(rfhstatus == -1 ? "no Sovrants file" : rfhstatus == -2 ? "wrong gnumber" : "no fatherland file found");
        return 0;
    }
    // Handed to readallorders and returned to host() for writeturn, so the orders are matched
    // against, and the new files carry, the world file's own number.
    int gnumber = lastgamenbr;
    dbgprint("hosting from turn nbr %d to turn nbr %d (turnnbr %d)\n", fturn, fturn + 1, turn);
    // Must be set before readallorders, which accepts only 2h files of curturn. A world file of
    // turn 12 takes orders of turn 12, and writeturn then makes files of turn 13, whatever turn
    // the caller passed.
    curturn = fturn;
    getfather(f);
    fclose(f);
    bugcheck(dbglevel);
    dbgprint("fatherland ok\n");
    // Both passwords are set here without a look at settings.masterpass.
    strcpyn(masterpass, lastmasterpass, sizeof masterpass);
    strcpyn(gamemasterpass, lastmasterpass, sizeof gamemasterpass);

    progress("Loading mods");
    // Mods come before the orders because the order checks take their limits from the item, spell
    // and monster tables as they stand when a 2h file is read.
    if (EnableGameInfoMods() < 0) fatal("The game cannot be hosted without its mods");
    updatemods();
    // Must precede readallorders, which already writes messages to nations about corrupted, stale
    // or refused 2h files; clearing later would lose them.
    clearmsgs();
    // Runs while holdings are still as the world file gave them, before any order is merged.
    storevalues();
    readallorders(gname, gnumber);
    dbgprint("  ....\n");
    bugcheck(dbglevel);
    return gnumber;
}

// Writing: every file of the new turn finished under its temporary name,
// then put in place together through the commit record, the world file
// last, so that an end of the program leaves either the hosted turn whole
// to be hosted again or the new one for the next run to finish.
static void writeturn(const char *gname, int gnumber)
{
    // A fixed level, independent of dbglevel, and done before any file of the new turn is begun.
    bugcheck(100);
    newturn(gname);
    progress("Create fatherland file");
    FILE *f = createtempfileheader(gname, gnumber, curturn + 1, 1, -1, WORLDPASSWORD, 0);
    char world[PATHLEN];
    // Copied at once, because the nations' files made below go through lastfilepath too and this
    // path is needed again for placeturn.
    strcpyn(world, lastfilepath, sizeof world);
    turnfile(world);
    putfather(f);
    doneturnfile(f, world, 0);

    bool stale[80] = {};
    // Nothing changes between the nations' files: what all of them hold is
    // written once, for the first.
    trnshared shared;
    bool sharedmade = false;
    for (int n = 0; n < 80; n++) {
        int ctrl = kingdom[n].controller;
        dbgprint("kingdom %d controller %d\n", n, ctrl);
        // Computer nations get a file only with settings.comptrn, the same condition under which
        // readallorders reads their orders.
        if (ctrl == CTRL_HUMAN || ctrl == -2 || (ctrl == CTRL_COMPUTER && settings.comptrn)) {
            FILE *t = createtempfileheader(gname, gnumber, curturn + 1, 1, n, nationpass[n], 0);
            char path[PATHLEN];
            strcpyn(path, lastfilepath, sizeof path);
            turnfile(path);
            if (!sharedmade) shared = sharedtrnparts(), sharedmade = true;
            puttrndta(n, t, &shared);
            doneturnfile(t, path, 1);
        } else if (ctrl == -1 || ctrl == CTRL_COMPUTER) {
            // Only marked here: deleting now would damage the last turn if the program ended
            // before the commit.
            stale[n] = true;
        }
        progress("Create trn files");
    }
    if (lostvcrs > 0) {
        SetMsgTimeout(20);
        OkMsg("%d battle records of this turn could not be added to the turn files (log.txt names them)", lostvcrs);
    }
    // Both reports come between newturn and placeturn, so a file they add to the list still takes
    // its place with the turn.
    if (settings.scoredump) {
        progress("Scoredump");
        scoredump(gname, curturn);
    }
    if (settings.statfile) {
        progress("Stats");
        writestats(gname);
    }

    placeturn(world);
    // The new turn is in place by now, so old files of nations that got none can go. Where there
    // is no such file, remove fails and the result is ignored.
    for (int n = 0; n < 80; n++) {
        if (!stale[n]) continue;
        char path[PATHLEN];
        gamefilepath(path, sizeof path, gname, 1, n);
        remove(path);
    }
    // Comes after placeturn, so a run that ends before the commit has appended nothing for a turn
    // that will be hosted again.
    appendsuperstats();

    dbgprint("-----------------------------------\n");
    progress("new turn completed");
    progress("refresh");
    endprogress();
    mymemcheckall();
}

void ignoredmasterpass(const char *gname)
{
    if (!settings.masterpass[0]) return;
    printf("--masterpass is ignored: the game %s keeps its own master password\n", gname);
    fflush(stdout);
    dbgprint("--masterpass is ignored: the game %s keeps its own master password\n", gname);
}

void host(const char *gname, int turn)
{
    // Checked before the name is used to claim a folder or build a path.
    if (!validgamename(gname)) {
        fatal("host: bad game name");
        return;
    }
    strcpyn(hostgame, gname, sizeof hostgame);
    // A turn screen of this process may have set its question hook: hosting
    // moves armies as the files say, asking nobody.
    noquestions quiet;
    // Set before holdgame, so the "read" time includes claiming the folder and finishing a commit
    // left there.
    stepstart = wallclock();
    // The game's folder is this run's until the new turn is in place; a
    // commit an ended run left there is finished first.
    holdgame(gname);
    int gnumber = readturn(gname, turn);
    stepdone(0, "read");
    for (int i = 0; i < HOSTPHASES; i++) {
        checksignals();
        const hostphaserow &r = hostphases[i];
        progress(r.label ? r.label : "");
        r.run();
        if (r.check) bugcheck(dbglevel);
        stepdone(i + 1, r.name);
    }
    // The last chance for a signal to stop the run before the new turn's files are written.
    checksignals();
    {
        // A signal during the commit is honoured at the next check after it.
        signalhold commit;
        writeturn(gname, gnumber);
    }
    // Stays after writeturn: the folder must remain claimed until the files are placed and the
    // stale ones removed.
    releasegame();
    stepdone(0, "write");
}
