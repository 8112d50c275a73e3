/*
 * Runs the network client against a scripted server, with functions standing in for its screens.
 * SetUp builds an empty folder tree, swaps in the test's clock, frame function and screens, and
 * loads the server's usual answers; TearDown undoes the swaps. A test then adjusts the shared
 * script or the answers and calls play, which starts the server, runs the client and hands back
 * what the server returns when stopped. The screen functions read their replies from script and
 * record their calls there.
 */
#include <gtest/gtest.h>

#include "net/tests/clienttest.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/newlords.h"
#include "core/files/ordersfile.h"
#include "core/files/turnfile.h"
#include "core/files/worldfile.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/guards.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "gfx/tests/picfiles.h"
#include "host/tests/hostgame.h"
#include "net/client/client.h"
#include "net/client/screens.h"
#include "net/packet/packet.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"

namespace fs = std::filesystem;

// Holds both the replies the screens give and the record of what they were asked. SetUp replaces
// it whole, so a test has to set its fields after that.
screenscript script;

// Each frame moves the test's clock on by what a frame takes and gives
// the script server a moment.
static int testframe(int, int)
{
    FakeClock::ms += script.framems;
    sleepms(1);
    return 0;
}

// Taken at program start, before SetUp swaps netframe, so that TearDown can put the real one back.
static int (*const realframe)(int, int) = netframe;

// The screens print what they show on the error stream too, so that a
// run that ends the program can be matched on it.
static void shown(std::vector<std::string> &where, const char *text)
{
    where.push_back(text);
    fprintf(stderr, "%s\n", text);
}

static int connecting(const char *, int)
{
    script.connectingcalls++;
    netframe(0, 2);
    return 0;
}

// The failure just recorded counts too: with retries at 2, the first and second failures return 1
// and the third returns 0.
static int connectfailed(const char *text)
{
    script.failedat.push_back(FakeClock::ms);
    shown(script.questions, text);
    return int(script.failedat.size()) <= script.retries;
}

static void waiting(const char *text)
{
    script.waits.push_back(text);
    netframe(0, 2);
}

static void message(const char *text) { shown(script.messages, text); }
static int oldgame(const char *) { return script.oldgame; }
static int playthese(const int *)
{
    script.playthesecalls++;
    return script.playthese;
}

// A controller of -3 marks a nation that can be picked. With controllers -3, -3, 2 and select at
// 1, the result is 0, 1, 2. A negative select, or a nation not marked, returns 0 and changes
// nothing.
static int selectnations()
{
    int n = script.select;
    if (n < 0 || kingdom[n].controller != -3) return 0;
    kingdom[n].controller = 1;
    for (int k = 0; k < 80; k++)
        if (kingdom[k].controller == -3) kingdom[k].controller = 0;
    return 1;
}

static int entry(const char *title, char *buffer, int length)
{
    script.entries.push_back(title);
    // The other calls pass strcpyn a whole buffer size, so length here leaves out the closing
    // zero.
    strcpyn(buffer, script.password.c_str(), length + 1);
    return 1;
}

static int pickgod(const char (*lines)[100], int count)
{
    script.pickgodcalls++;
    for (int i = 0; i < count; i++) script.godlines.push_back(lines[i]);
    return script.pickgod;
}

static int confirm(const char *q)
{
    shown(script.questions, q);
    return script.confirm;
}

// Frames count from 1 and the script's hook goes first, even on the last frame. With lobbyframes
// at 3 and no hook, the third call disconnects.
static int lobby()
{
    int frame = ++script.lobbycalls;
    netframe(0, 0);
    if (script.lobby) {
        int c = script.lobby(frame);
        if (c != SCREEN_NOTHING) return c;
    }
    return frame >= script.lobbyframes ? SCREEN_DISCONNECT : SCREEN_NOTHING;
}

static int status()
{
    int frame = ++script.statuscalls;
    netframe(0, 2);
    // Tested before the nations are searched, so the last frame exits even if a turn is still
    // unplayed.
    if (frame >= script.statusframes) return SCREEN_EXIT;
    // The lowest-numbered nation with a turn file but no orders is returned as its own number.
    for (int n = 0; n < 80; n++)
        if (script.plays && clientnation[n].plays && turnfileready(n) && !ordersready(n)) return n;
    return SCREEN_NOTHING;
}

static void playturn(const char *gname, int n)
{
    cleargame(1);
    int turn = 0;
    // The orders carry the password the turn file names, as a played turn does.
    FILE *f = readfileheader(gname, 0, -1, 1, n, &turn, nationpass[n], nullptr, nullptr);
    // A failed assertion returns from this function alone: no orders are written, and the client
    // carries on.
    ASSERT_NE(f, nullptr);
    int gnumber = lastgamenbr;
    gettrndta(n, f);
    fclose(f);
    write2h(n, gname, turn, gnumber, 0);
}

static const clientscreensrec testscreens = {
    connecting, connectfailed, waiting, message, oldgame, playthese, selectnations, entry, pickgod, confirm,
    lobby, status, playturn,
};

// Returns the bytes of a turn file written for nation n. The change callback runs between building
// the game and writing it, so its edits reach the file. The game in memory is cleared afterwards.
std::string Client::fixturetrn(int n, void (*change)())
{
    // The process number keeps test programs running at the same time out of each other's folder.
    std::string where = (fs::temp_directory_path() / ("sov3test-trn-" + std::to_string(getpid()))).string();
    char keep[PATHLEN];
    strcpyn(keep, savepath, PATHLEN);
    // savepath is pointed at the temporary folder for the write and restored below, so callers
    // keep their own.
    strcpyn(savepath, where.c_str(), PATHLEN);
    fs::create_directories(where + "/" + FIXGAME);
    fixturegame();
    if (change) change();
    writetrn(n, FIXGAME, FIXGNUMBER, FIXTURN);
    std::string path = where + "/" + FIXGAME + "/" + nationstem(n) + ".trn";
    std::string b = slurp(path);
    fs::remove_all(where);
    strcpyn(savepath, keep, PATHLEN);
    cleargame(1);
    return b;
}

void Client::SetUp()
{
    dbglevel = 0;
    defaultsettings();
    settings.textonly = 1;
    for (int32_t *g : guardwords) *g = GUARDVALUE;
    fixturegame();
    save = dir.path("client/save");
    game = save + "/" + FIXGAME;
    strcpyn(savepath, save.c_str(), PATHLEN);
    strcpyn(localmappath, dir.path("client/localmaps").c_str(), PATHLEN);
    strcpyn(mappath, dir.path("client/maps").c_str(), PATHLEN);
    strcpyn(modpath, dir.path("client/mods").c_str(), PATHLEN);
    strcpyn(confpath, dir.path("client").c_str(), PATHLEN);
    fresh();
    netconf = netconfrec{};
    script = screenscript{};
    FakeClock::install();
    netframe = testframe;
    clientscreens = &testscreens;
    runninggame();
}

void Client::TearDown()
{
    socket_closeall();
    tcp_init();
    clientscreens = nullptr;
    netframe = realframe;
    FakeClock::remove();
    defaultsettings();
}

// Makes the folders SetUp's paths point to, but none for the running game itself.
void Client::fresh()
{
    fs::remove_all(dir.path("client"));
    for (const char *d : {"client/save/newlords", "client/localmaps", "client/maps", "client/mods"})
        fs::create_directories(dir.path(d));
}

// The file's size goes ahead of its bytes, after the three leading ones.
bytes turnanswer(const std::string &file) { return bytes{8, 1, '+'} + le32(uint32_t(file.size())) + text(file); }
bytes mapanswer(const std::string &file) { return bytes{14} + le32(uint32_t(file.size())) + text(file); }

// Answers are keyed by request number, and those spelled out here open with the key plus one, such
// as 2 for 1 and 18 for 17. A test can replace single entries before play.
void Client::runninggame()
{
    running = infofields{};
    running.state[0] = running.state[1] = 1;
    running.state[2] = 2;
    // Built once per process; each test gets its own copy in trnfile.
    static const std::string trn0 = fixturetrn(0);
    trnfile = trn0;
    static const std::string pic = tgafile(TestPic(6, 4, 0x224466ff), 24, false, false);
    mapbytes = pic;
    server.answers.clear();
    server.answers[3] = {plainreply(infobody(running))};
    server.answers[1] = {plainreply({2})};
    server.answers[17] = {plainreply(bytes{18} + bytes{0xFF, 0xFF})};
    server.answers[5] = {plainreply(bytes{6} + bytes(80, 0))};
    server.answers[7] = {packedreply(turnanswer(trnfile))};
    server.answers[13] = {packedreply(mapanswer(mapbytes))};
    server.answers[9] = {plainreply({10, 1})};
}

// Needs a started server, since the port is read from it. Returns -9 if the network setup fails,
// otherwise the client's own result.
int Client::run()
{
    strcpyn(settings.ipadr, "127.0.0.1", sizeof settings.ipadr);
    settings.port = server.port;
    if (tcp_setup(0) != 1) return -9;
    return tcpc();
}

std::vector<bytes> Client::play(int *result)
{
    server.start(dir.path(""));
    int r = run();
    if (result) *result = r;
    socket_closeall();
    return server.stop();
}

// Lists .tmp files left anywhere under the client folder.
std::vector<std::string> Client::twins() const
{
    std::vector<std::string> found;
    for (auto &e : fs::recursive_directory_iterator(dir.path("client")))
        if (e.path().extension() == ".tmp") found.push_back(e.path().string());
    return found;
}

// Replaces the game in memory with the fixture, and needs the newlords folder that fresh makes.
// Returns the saved file's bytes.
std::string savegod(int k, int n, int slot, const char *password)
{
    fixturegame();
    // A saved god is written into the first free slot; it is moved to its
    // slot afterwards.
    FILE *f = createtempfileheader("newlords", -1, 0, 0, n, password, 0);
    char path[PATHLEN];
    // Copied at once because lastfilepath is a global that later file calls could change.
    strcpyn(path, lastfilepath, sizeof path);
    int c = fixnations[k].god;
    putnewlord(com[c].unr, c, k, f);
    commitfile(f, path, 1);
    std::string want = std::string(savepath) + "/newlords/" + nationstem(n) + "_" + std::to_string(slot) + ".2h";
    fs::rename(path, want);
    return slurp(want);
}
