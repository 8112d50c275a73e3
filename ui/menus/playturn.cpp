#include "ui/menus/playturn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/okmsg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/turncommit.h"
#include "core/files/turnfile.h"
#include "core/files/vcr.h"
#include "core/mods/mods.h"
#include "core/rules/visibility.h"
#include "core/state/armies.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/messages.h"
#include "gfx/frame/frame.h"
#include "host/driver/bugcheck.h"
#include "host/driver/host.h"
#include "ui/gods/password.h"
#include "ui/map/mapscreen.h"
#include "ui/menus/settingsmenu.h"
#include "ui/toolkit/box.h"
#include "ui/vcrplay.h"
#include "world/maps/bigmap.h"
#include "world/maps/maptiles.h"

constexpr int KEY_RETURN = 13, KEY_ESCAPE = 27;
constexpr int LANDVCR = 0x8;  // the province has a battle record in the turn file
constexpr int MAXPASSTYPED = 20;

enum { PT_HOST = 100, PT_CANCEL = 998, PT_EXIT = 999 };
enum { PLAYED_CONTINUE = 1, PLAYED_REDO = 2, PLAYED_CANCEL = 3 };

char knownpass[MAXKINGDOMS][PASSLEN];
int gotoland = -1, gotocom = -1;

// The game's master password, from the last turn opened.
static char gamemaster[PASSLEN];

static const char *pname(int n) { return n >= 0 && n < MAXNATION && nation[n].name ? nation[n].name : nationstem(n); }

// A hook of the host's operator, given on the command line only. Its
// failure is reported and logged; hosting goes on.
static void runhook(const char *cmd, const char *which)
{
    if (!cmd[0]) return;
    dbgprint("Running %s command\n", which);
    dbgprint("  %s\n", cmd);
    int status = runshell(cmd);
    dbgprint("  %s status %d\n", which, status);
    if (status == -1 || status == 127) OkMsg("Failed to execute user command");
}

// The game's settings and mods, from the world file or else the first
// turn file there is; 0 when the game cannot be played with the mods at
// hand. The world file's turn goes to turn (-1 without one).
static int gamesettings(const char *gname, int *turn)
{
    *turn = -1;
    int got = 0;
    finishcommit(gname);
    FILE *f = readfileheader(gname, 0, -1, 0, -1, turn, nullptr, nullptr, nullptr);
    if (f) {
        readgameinfo(f);
        fclose(f);
        got = 1;
    } else {
        *turn = -1;
        for (int n = 0; n < 80 && !got; n++) {
            int t = 0;
            FILE *g = readfileheader(gname, 0, -1, 1, n, &t, nullptr, nullptr, nullptr);
            if (!g) continue;
            gettrninfo(g);
            fclose(g);
            got = 1;
        }
    }
    if (!got) return 1;
    if (ConfirmGameInfoMods() <= 0) return 0;
    EnableGameInfoMods();
    updatemods();
    return 1;
}

// ---- One nation's turn.

// The orders file's turn (-1 without a file a player's header reader
// takes) and its game number.
static int ordersturn(const char *gname, int n, int *gnumber)
{
    int u = -1;
    FILE *f = readplayerheader(gname, 0, -1, 0, n, &u, nullptr, nullptr, nullptr);
    if (!f) return -1;
    if (gnumber) *gnumber = lastgamenbr;
    fclose(f);
    return u;
}

// The provinces of the battles the turn file carries records of get their
// mark; the number of records. A record whose bytes do not read whole is
// counted but marks nothing.
static int markbattles(FILE *f)
{
    for (int l = 1; l <= nbrlands; l++) land[l].flags &= ~LANDVCR;
    int count = 0;
    while (count < MAXVCRS && findvcr(0, f)) {
        count++;
        std::vector<uint8_t> rec;
        if (takevcr(f, rec)) continue;
        FILE *m = fmemopen(rec.data(), rec.size(), "rb");
        if (!m) continue;
        int lnr, def, att;
        readvcrhead(&lnr, &def, &att, m);
        fclose(m);
        if (lnr >= 1 && lnr <= nbrlands) land[lnr].flags |= LANDVCR;
    }
    return count;
}

// "Continue where I left": the orders file read over the turn as hosting's
// intake reads it (a player's header of this game and turn, its checksum,
// then the body judged whole before anything is taken). A file refused on
// the way leaves the turn fresh, with a message.
static void continueturn(int n, const char *gname, int gamenr, int turn)
{
    char path[PATHLEN];
    gamefilepath(path, sizeof path, gname, 0, n);
    int fturn = 0;
    const char *why = nullptr;
    FILE *f = readplayerheader(gname, gamenr, turn, 0, n, &fturn, nullptr, nullptr, nullptr);
    if (!f) why = rfhstatus == -3 ? rfhfault : "its header is not this turn's";
    if (f) fclose(f);
    if (!why && (filesize("%s", path) < 2 || !checkcrc(path))) why = "its checksum is wrong";
    if (!why) {
        // The file may have changed since it was checked.
        f = readplayerheader(gname, gamenr, turn, 0, n, &fturn, nullptr, nullptr, nullptr);
        if (!f) why = "it changed while it was read";
        else if (!get2hdata(n, f, 0)) why = refused2h;
        if (f) fclose(f);
    }
    if (!why) return;
    dbgprint("***** Warning: %s's 2h file: %s\n", pname(n), why);
    OkMsg("%s't turn file is corrupted and will not be used", pname(n));
}

static int playedquestion()
{
    NewBox();
    AddBoxText(0, "You have already played this turn");
    AddGap(4);
    SetTextScale(0.85f);
    AddBoxText(PLAYED_CONTINUE, "Continue where I left");
    AddShortcut(PLAYED_CONTINUE, KEY_RETURN);
    AddBoxText(PLAYED_REDO, "Redo turn from start");
    AddShortcut(PLAYED_REDO, 'r');
    AddGap(4);
    SetTextScale(1);
    AddBoxText(PLAYED_CANCEL, "Cancel");
    AddShortcut(PLAYED_CANCEL, KEY_ESCAPE);
    PlaceBox(-1, -1);
    return RunScreen(1, 0);
}

// The nation's password, asked once a run; the master password opens any
// nation. 1 when the turn may be opened. Neither is ever logged.
static int passwordok(int n, const char *pass)
{
    if (!pass[0] || !strcmp(pass, knownpass[n])) return 1;
    if (gamemaster[0] && !strcmp(gamemaster, knownpass[n])) return 1;
    char title[200], typed[PASSLEN] = "";
    snprintf(title, sizeof title, "Enter password for %s", pname(n));
    passwordentry(title, typed, MAXPASSTYPED);
    if (strcmp(typed, pass) != 0 && !(gamemaster[0] && !strcmp(typed, gamemaster))) {
        OkMsg("Wrong Password!");
        return 0;
    }
    strcpyn(knownpass[n], typed, PASSLEN);
    return 1;
}

int ppt(int n, char *gname)
{
    fatalif(n < 0 || n >= MAXKINGDOMS, "ppt: bad player");
    cleargame(1);
    finishcommit(gname);

    // The whole turn file is judged before a byte of it is read: a file
    // that is not there or not whole leaves the game untouched.
    char path[PATHLEN], why[400];
    gamefilepath(path, sizeof path, gname, 1, n);
    int judged = judgeturnfile(gname, n, why, sizeof why);
    if (judged == 0) {
        dbgprint("***** No turn file present (%s)\n", path);
        OkMsg("No turn file present");
        fatal("");
    }
    if (judged < 0) {
        dbgprint("***** Turn file is corrupted (%s)\n", path);
        dbgprint("%s\n", why);
        OkMsg("Turn file is corrupted");
        fatal("");
    }

    // The master password stays with the host's world file; a game played
    // away from it has only what the turn file's header carries.
    int wturn = 0;
    char master[PASSLEN] = "";
    if (FILE *w = readfileheader(gname, 0, -1, 0, -1, &wturn, nullptr, nullptr, nullptr)) {
        strcpyn(master, lastmasterpass, PASSLEN);
        fclose(w);
    }
    int ogame = 0;
    int u = ordersturn(gname, n, &ogame);

    int t = 0;
    char pass[PASSLEN] = "";
    FILE *f = readplayerheader(gname, 0, -1, 1, n, &t, pass, nullptr, nullptr);
    fatalif(!f, "ppt: error reading ret turn");
    int gamenr = lastgamenbr;
    strcpyn(gamemaster, master[0] ? master : lastmasterpass, PASSLEN);
    if (u >= 0 && ogame != gamenr) {
        dbgprint("***** Warning: 2h file from another game\n");
        u = -1;
    }
    dbgprint("ppt: gameturn %d turn %d\n", t, u);
    gettrndta(n, f);
    fclose(f);

    f = readfileheader(gname, 0, -1, 1, n, &t, nullptr, nullptr, nullptr);
    fatalif(!f, "ppt: error reading ret turn");
    int battles = markbattles(f);
    fclose(f);
    dbgprint("player %d has %d vcrs\n", n, battles);

    if (u == t) {
        int r = playedquestion();
        if (r == PLAYED_CANCEL) return -1;
        if (r == PLAYED_CONTINUE) continueturn(n, gname, gamenr, t);
    }

    if (!passwordok(n, pass)) return -2;

    CreateMapTextures(gname, gameinfo.mappic);
    freebigmap();
    int computer = getcompnbr(gname, t);
    bugcheck(9);
    viewland(kingdom[n].capital, n, battles, gname, t, gamenr, 1, computer);
    if (!leavegame) write2h(n, gname, t, gamenr, computer);
    return 1;
}

// ---- Reports.

// The battle of the report, replayed from the nation's turn file: the
// record carrying the seed, found in order. The turn is kept before the
// search (reading a record fills the tables) and comes back afterwards.
static void replay(int n, const char *gname, int seed)
{
    keptturn kept;
    if (const char *why = kept.keep()) {
        OkMsg("The battle cannot be replayed: the turn could not be kept in %s (%s).", kept.path, why);
        return;
    }
    int turn = 0;
    FILE *f = readfileheader(gname, 0, -1, 1, n, &turn, nullptr, nullptr, nullptr);
    fatalif(!f, "gotomsg: (vcr) no trn file");
    int found = -1;
    for (int k = 0; k < MAXVCRS && found < 0 && findvcr(0, f); k++) {
        // A record comes from the server: only one whose bytes read whole
        // is looked into.
        std::vector<uint8_t> rec;
        if (takevcr(f, rec)) continue;
        FILE *m = fmemopen(rec.data(), rec.size(), "rb");
        if (!m) continue;
        int lnr, def, att, castle, s, lsatt, lsdef, extra;
        readvcr(&lnr, &def, &att, &castle, &s, &lsatt, &lsdef, &extra, 0, m);
        fclose(m);
        if (s == seed) found = k;
    }
    fclose(f);
    if (found >= 0) playvcr(n, gname, found);
    kept.restore("gotomsg");
    if (n < MAXNATIONS) {
        cas(n);
        setinfolevels(n, 1);
    }
}

void gotomsg(int n, const char *gname, int msg, int mode)
{
    if (msg < 0 || msg >= MAXMSG) return;
    const messrec &m = mess[msg];
    switch (m.kind) {
    case MSG_COM: gotocom = m.value[0]; break;
    case MSG_LAND: gotoland = m.value[0]; break;
    case MSG_BATTLE:
        if (mode) {
            gotoland = m.value[1];
            break;
        }
        dbgprint("gotomsg: view vcr (seed %d)\n", m.value[0]);
        if (m.value[0] != 0) replay(n, gname, m.value[0]);
        break;
    default: break;
    }
}

// ---- The game's loop.

struct nationlist {
    int worldturn = -1;
    bool world = false;
    int ready = 0, humans = 0;
    int lastready = -1, lastpending = -1;
};

// "Play a Nation": every nation with a turn file, those whose orders are
// in marked (or, in a game that hosts by itself, hidden unless debugging).
static nationlist listnations(const char *gname, int worldturn, bool build)
{
    nationlist l;
    l.worldturn = worldturn;
    l.world = fileexists("%s/%s/ftherlnd", savepath, gname);
    if (build) {
        NewBox();
        SetBoxTitle("Play a Nation");
        if (dbglevel > 0) {
            AddSmallText(0, "(turn number %d)", worldturn);
            AddGap(4);
        }
        SetTextScale(0.85f);
    }
    for (int n = 0; n < 80; n++) {
        int t = 0;
        FILE *f = readplayerheader(gname, 0, -1, 1, n, &t, nullptr, nullptr, nullptr);
        if (!f) {
            if (rfhstatus == -1 || rfhstatus == -3) {
                char path[PATHLEN], why[PATHLEN + 300];
                gamefilepath(path, sizeof path, gname, 1, n);
                snprintf(why, sizeof why, "not a Sovrants file: %s%s%s%s", path, rfhfault[0] ? " (" : "", rfhfault,
                         rfhfault[0] ? ")" : "");
                fatal(why);
            }
            continue;
        }
        fclose(f);
        int u = t > 0 ? ordersturn(gname, n, nullptr) : -1;
        bool ready = u == std::max(worldturn, t);
        if (ready) {
            l.ready++;
            l.lastready = n;
            if (build && (!gameinfo.autohost || dbglevel > 0)) AddBoxText(n + 1, "- %s (turn nbr %d)", pname(n), t);
        } else {
            l.lastpending = n;
            if (build) {
                if (dbglevel > 0) AddBoxText(n + 1, "%s (turn nbr %d)(2h %d)", pname(n), t, u);
                else AddBoxText(n + 1, "%s (turn nbr %d)", pname(n), t);
            }
        }
        l.humans++;
    }
    if (build) {
        AddGap(3);
        SetTextScale(1);
        if (l.world) {
            AddBoxText(PT_HOST, "Host");
            AddShortcut(PT_HOST, 'h');
        }
        AddBoxText(PT_EXIT, "Exit");
        AddShortcut(PT_EXIT, KEY_ESCAPE);
        SetBoxMaxHeight(570);
    }
    return l;
}

// Hosting with everyone's orders not in is asked first.
static int hostanyway()
{
    NewBox();
    AddBoxText(0, "Not everyone has played their turns");
    AddBoxText(0, "Are you sure you want to advance to the next turn?");
    AddGap(3);
    AddBoxText(PT_HOST, "host anyway");
    AddShortcut(PT_HOST, KEY_RETURN);
    AddBoxText(PT_CANCEL, "cancel");
    AddShortcut(PT_CANCEL, KEY_ESCAPE);
    PlaceBox(-1, -1);
    return RunScreen(1, 9);
}

void playturn(char *gname)
{
    dbgprint2("playturn: %s\n", gname);
    bool told = false, first = true;
    while (!leavegame) {
        dbgprint2("  for real\n");
        cleargame(1);
        int turn = -1;
        if (!gamesettings(gname, &turn)) return;
        bool hosting = settings.hostmode || settings.superhost;
        // Without a window only hosting is done here.
        if (settings.textonly && !hosting) return;
        // Hosting by the command line hosts whatever the nations' files say.
        nationlist l = hosting ? nationlist{} : listnations(gname, turn, true);
        dbgprint1("playturn: autohost %d readypl %d humanpl %d\n", gameinfo.autohost, l.ready, l.humans);

        int choice = 0;
        bool automatic = false;
        if (hosting) {
            choice = PT_HOST;
        } else if ((l.world && l.humans == 1) || (gameinfo.autohost && (l.ready >= l.humans || l.humans <= 1))) {
            automatic = true;
            if (l.ready >= l.humans && !first) choice = PT_HOST;
            else if (l.lastpending >= 0) choice = l.lastpending + 1;
            else if (l.lastready >= 0) choice = l.lastready + 1;
            else fatal("pt: no lastplayer");
        } else {
            PlaceBox(-1, -1);
            choice = RunScreen(1, 9);
            if (choice == PT_HOST && l.ready < l.humans && hostanyway() != PT_HOST) choice = 0;
        }

        if (choice >= 1 && choice <= 85) {
            NewBox();
            RunScreen(0, 0);
            if (ppt(choice - 1, gname) < 0 && automatic) return;
        } else if (choice == PT_EXIT) {
            return;
        } else if (choice == PT_HOST) {
            if (turn >= 0 && !told) ignoredmasterpass(gname);
            told = true;
            dbgprint("Host it\n");
            runhook(settings.preexec, "--preexec");
            host(gname, turn);
            runhook(settings.postexec, "--postexec");
            if (settings.hostmode) fatal("");
        }
        first = false;
    }
}
