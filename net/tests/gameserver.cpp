/*
 * Runs the real server inside the test and plays its peers. FakeClock replaces the server's
 * clocks, so time moves when the server sleeps and not while the test computes. SetUp points the
 * global paths at scratch directories, then writegame() and startserver() are called in that
 * order. After that the test drives the server pass by pass, and readpacket() cuts the replies out
 * of each peer's byte stream, with unfinished bytes kept in pending between calls.
 */
#include "net/tests/gameserver.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>

#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/files/worldfile.h"
#include "core/files/newlords.h"
#include "core/files/ordersfile.h"
#include "core/state/units.h"
#include "core/state/guards.h"
#include "host/tests/hostgame.h"
#include "net/lzh/lzhuf.h"
#include "net/serve/schedule.h"
#include "net/serve/server.h"
#include "net/serve/serverclock.h"

namespace fs = std::filesystem;

long long FakeClock::ms = 0;
tm FakeClock::start = {};

void FakeClock::at(int year, int month, int day, int hour, int minute, int second)
{
    // timegm and gmtime_r work in UTC, so the machine's time zone plays no part, and they fill in
    // the weekday: 2024, 6, 3 becomes tm_year 124, tm_mon 5 and tm_wday 1.
    tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    time_t s = timegm(&t);
    gmtime_r(&s, &start);
    ms = 0;
}

static void fakelocal(tm *now)
{
    // Only whole seconds count: at ms 1999 the local time is one second past start.
    time_t s = timegm(&FakeClock::start) + time_t(FakeClock::ms / 1000);
    gmtime_r(&s, now);
}
static uint32_t faketicks() { return uint32_t(FakeClock::ms); }
static void fakesleep(int ms) { FakeClock::ms += ms; }

void FakeClock::install()
{
    serverclock = {fakelocal, faketicks, fakesleep};
    at(2024, 6, 3, 12, 0);  // a Monday
}

void FakeClock::remove() { serverclock = realclock; }

gotpacket readpacket(rawpeer &p, bytes &pending)
{
    unsigned char buf[65536];
    for (;;) {
        ssize_t n = recv(p.fd, buf, sizeof buf, MSG_DONTWAIT);
        // No data yet, a closed connection and an error all end the reading alike; dropped() is
        // what tells a close.
        if (n <= 0) break;
        pending.insert(pending.end(), buf, buf + n);
    }
    gotpacket g;
    size_t at = 0;
    while (at < pending.size() && pending[at] == 'e') at++;
    // A packet is six bytes of header, the last four of them the body's length with the low byte
    // first, then the body. Length bytes 05 00 00 00 mean 11 bytes in all. Until they are all
    // there, pending stays as it is.
    if (pending.size() < at + 6) return g;
    uint32_t len = pending[at + 2] | pending[at + 3] << 8 | pending[at + 4] << 16 | uint32_t(pending[at + 5]) << 24;
    if (pending.size() < at + 6 + len) return g;
    g.wire.assign(pending.begin() + long(at), pending.begin() + long(at + 6 + len));
    bytes body(pending.begin() + long(at + 6), pending.begin() + long(at + 6 + len));
    pending.erase(pending.begin(), pending.begin() + long(at + 6 + len));
    g.compressed = g.wire[1] == 'I';
    if (g.compressed) {
        // A compressed body starts with its plain length in four bytes. The packet has already
        // left pending here, so if it does not unpack to exactly that length it is lost and ok
        // stays false.
        uint32_t plain = body[0] | body[1] << 8 | body[2] << 16 | uint32_t(body[3]) << 24;
        g.body.resize(plain);
        if (lzhdec(body.data() + 4, int(body.size()) - 4, g.body.data(), int(plain), false) != int(plain)) return g;
    } else {
        g.body = body;
    }
    g.ok = true;
    return g;
}

std::string savedgod(int k, int n, int gnumber, int turn)
{
    fs::create_directories(std::string(savepath) + "/" + FIXGAME);
    FILE *f = createtempfileheader(FIXGAME, gnumber, turn, 0, n, "godword", 0);
    char path[PATHLEN];
    // The path is copied at once, because lastfilepath is a global that later file calls may
    // change.
    strcpyn(path, lastfilepath, sizeof path);
    int c = fixnations[k].god;
    putnewlord(com[c].unr, c, k, f);
    commitfile(f, path, 1);
    std::string b = slurp(path);
    // Only the bytes are wanted; a file left behind could be taken for one the server stored.
    fs::remove(path);
    return b;
}

bytes request(const bytes &body) { return packet('H', body); }
bytes lzhrequest(const bytes &body) { return lzhpacket(body); }
bytes cstr(const std::string &s) { return text(s) + bytes{0}; }

void GameServer::SetUp()
{
    ServerNet::SetUp();
    save = dir.path("save");
    game = save + "/" + FIXGAME;
    strcpyn(savepath, save.c_str(), PATHLEN);
    strcpyn(localmappath, dir.path("localmaps").c_str(), PATHLEN);
    strcpyn(mappath, dir.path("maps").c_str(), PATHLEN);
    strcpyn(modpath, dir.path("mods").c_str(), PATHLEN);
    fs::create_directories(dir.path("localmaps"));
    fs::create_directories(dir.path("maps"));
    fs::create_directories(dir.path("mods"));
    dbglevel = 0;
    defaultsettings();
    // Set after defaultsettings(), which would otherwise overwrite it.
    settings.textonly = 1;
    // What the program's start-up sets before anything is hosted.
    for (int32_t *g : guardwords) *g = GUARDVALUE;
    FakeClock::install();
}

void GameServer::TearDown()
{
    FakeClock::remove();
    // The settings are global, so a test's changes would reach the next test without this.
    defaultsettings();
    ServerNet::TearDown();
}

void GameServer::writegame(void (*world)())
{
    fixturegame();
    // Changes made here land in both the father file and the turn files, which are written from
    // the same tables below.
    if (world) world();
    fs::create_directories(game);
    writefather(FIXGAME, FIXGNUMBER, FIXTURN);
    for (int n = 0; n < 2; n++) writetrn(n, FIXGAME, FIXGNUMBER, FIXTURN);
}

void GameServer::startserver()
{
    testing::internal::CaptureStdout();
    serverstart(FIXGAME);
    testing::internal::GetCapturedStdout();
}

void GameServer::passes(int n)
{
    for (int i = 0; i < n; i++) serverpass();
}

gotpacket GameServer::answer(rawpeer &p, int k, int n)
{
    gotpacket g;
    // The first 20 passes run without a real pause, so a quick reply costs no waiting; with the
    // default 400 passes the rest sleep about 380 ms at most.
    for (int i = 0; i < n && !g.ok; i++) {
        serverpass();
        g = readpacket(p, pending[k]);
        // The passes cost no real time; on a loaded machine the loopback may
        // hand the request over later than a few hundred of them.
        if (!g.ok && i >= 20) sleepms(1);
    }
    return g;
}

gotpacket GameServer::ask(rawpeer &p, const bytes &packet, int k)
{
    p.put(packet);
    return answer(p, k);
}

bool GameServer::dropped(rawpeer &p, int n)
{
    for (int i = 0; i < n; i++) {
        serverpass();
        pollfd q = {p.fd, POLLIN, 0};
        if (::poll(&q, 1, 0) > 0) {
            unsigned char b[4096];
            // Zero bytes is an orderly close, and an error other than EAGAIN, such as a reset,
            // counts as one too. Data that arrives is thrown away, so read a wanted answer before
            // calling this.
            ssize_t got = recv(p.fd, b, sizeof b, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN)) return true;
        }
    }
    return false;
}

std::string GameServer::twoh(int n) const { return game + "/" + nationstem(n) + ".2h"; }
std::string GameServer::trn(int n) const { return game + "/" + nationstem(n) + ".trn"; }
