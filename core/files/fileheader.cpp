/*
 * Writes and reads the header of a game's files and puts new files in place through a temporary
 * twin. The caller fills the twin, which is then completed with its checksum, synced to the disc
 * and renamed over the final path; twins lists those still waiting. The readers share readheader,
 * which for a player's file walks the header first, so that damage gives a status and does not end
 * the program. Results stay in globals such as rfhstatus and lastgamenbr until a later read
 * changes them.
 */
#include "core/files/fileheader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "core/base/binio.h"
#include "core/files/crc.h"
#include "core/files/formwalk.h"
#include "core/base/dbg.h"
#include "core/base/dirlist.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/content/nation.h"
#include "core/base/paths.h"
#include "core/files/rstring.h"
#include "core/files/turncommit.h"
#include "core/base/str.h"

int fileversion = FILEVERSION;
int lastgamenbr = 0;
char lastgamename[100];
char lastmasterpass[PASSLEN];
int rfhstatus = 0;
char lastfilepath[2500];
char gamemasterpass[PASSLEN];
int newlordslot = 0;
char rfhfault[200];

// The temporary twins made and not yet placed: the paths they belong at.
constexpr int MAXTWINS = 128;
// Entries 0 to ntwins - 1 are in use, oldest first, and hold final paths without the ".tmp".
static char twins[MAXTWINS][sizeof lastfilepath];
static int ntwins = 0;

static void twinpath(char *dst, size_t size, const char *path) { snprintf(dst, size, "%s.tmp", path); }
void twinname(char *dst, int size, const char *path) { twinpath(dst, size_t(size), path); }

static void addtwin(const char *path)
{
    // A path is listed once at most, since droptwin removes a single entry.
    for (int i = 0; i < ntwins; i++)
        if (!strcmp(twins[i], path)) return;
    // More twins than a turn makes: the oldest is forgotten, not lost.
    if (ntwins == MAXTWINS) {
        memmove(twins[0], twins[1], sizeof twins[0] * (MAXTWINS - 1));
        ntwins--;
    }
    strcpyn(twins[ntwins++], path, sizeof twins[0]);
}

static void droptwin(const char *path)
{
    for (int i = 0; i < ntwins; i++)
        if (!strcmp(twins[i], path)) {
            // Closes the gap and keeps the order: with 5 entries and i = 1, the last 3 move down
            // by one.
            memmove(twins[i], twins[i + 1], sizeof twins[0] * size_t(ntwins - i - 1));
            ntwins--;
            return;
        }
}

void keeptwin(const char *path) { droptwin(path); }

void droptempfiles()
{
    char tmp[sizeof lastfilepath + 8];
    for (int i = 0; i < ntwins; i++) {
        twinpath(tmp, sizeof tmp, twins[i]);
        unlink(tmp);
    }
    ntwins = 0;
}

static const unsigned char magic[6] = {1, 2, 4, 'S', 'O', 'V'};

void setfileversion(int v) { fileversion = v; }

const char *nationstem(int n)
{
    if (n >= 0 && n < MAXNATION && nation[n].filestem) return nation[n].filestem;
    // The next call for a row without a stem overwrites this buffer, so the name must be used or
    // copied before then.
    static char other[16];
    snprintf(other, sizeof other, "nation%d", n);
    return other;
}

// A negative n gives the world file whatever the other arguments say. For "newlords" the slot
// comes from the global newlordslot, and turnfile and ext are ignored. Otherwise ext, when given,
// wins over turnfile.
void gamefilepath(char *dst, int size, const char *gname, int turnfile, int n, const char *ext)
{
    if (n < 0)
        snprintf(dst, size, "%s/%s/ftherlnd", savepath, gname);
    else if (!strcmp(gname, "newlords"))
        snprintf(dst, size, "%s/newlords/%s_%d.2h", savepath, nationstem(n), newlordslot);
    else
        snprintf(dst, size, "%s/%s/%s.%s", savepath, gname, nationstem(n), ext ? ext : turnfile ? "trn" : "2h");
}

int freenewlordslot(int n)
{
    // Takes the lowest number without a file, so the slot of a deleted file is used again.
    for (int slot = 0; slot < MAXNEWLORDS; slot++)
        if (!fileexists("%s/newlords/%s_%d.2h", savepath, nationstem(n), slot)) return slot;
    return -1;
}

// Creates the file (or, with temp set, its temporary twin "<path>.tmp",
// opened for reading back as well) and writes the header; lastfilepath
// names the final path either way.
static FILE *openheader(const char *gname, int gnumber, int turn, int turnfile, int n, const char *password,
                        int compnbr, bool temp)
{
    dbgprint2("createfileheader: gname %s realm %d turn %d turnfile %d\n", gname ? gname : "", n, turn, turnfile);
    if (gname && !direxists("%s/%s", savepath, gname)) {
        char dir[PATHLEN];
        snprintf(dir, sizeof dir, "%s/%s", savepath, gname);
        // A failure is just logged here, because opening the file below then fails too and reports
        // the reason.
        if (mkdirs(dir) < 0) dbgprint1("createdir '%s' failed\n", dir);
    }
    if (n < -1 || n > 84) fatal("cfh: bad realmnbr");
    if (!gname || !gname[0]) fatal("cfh: bad gname");
    if (turn < 0 || turn > 30000) fatal("cfh: bad turnnbr");
    if (!strcmp(gname, "newlords")) {
        // The slot must be chosen before gamefilepath runs, which builds the file name from
        // newlordslot.
        newlordslot = freenewlordslot(n);
        if (newlordslot < 0) fatal("too many saved gods");
    }
    gamefilepath(lastfilepath, sizeof lastfilepath, gname, turnfile, n);
    char path[sizeof lastfilepath + 8];
    snprintf(path, sizeof path, temp ? "%s.tmp" : "%s", lastfilepath);
    FILE *f = temp ? freshfile(path, true) : fopen(path, "wb");
    if (!f) {
        char why[sizeof path + 100];
        snprintf(why, sizeof why, "cfh: can't open file %s: %s", path, strerror(errno));
        fatal(why);
        return nullptr;
    }
    // Listed once the file exists, so that droptempfiles can remove it if it is never placed.
    if (temp) addtwin(lastfilepath);
    // The order from here on is the file format: magic, eight integers, game name, two passwords,
    // check number. readheader takes the fields in the same order, so both must change together.
    // Write errors are not tested here; for a twin, completefile finds them through the stream's
    // error flag.
    fwrite(magic, 1, 6, f);
    // The first integer is what the reader returns as the serial; new files get 0.
    int head[8] = {0, FILEVERSION, turn, turnfile, gnumber, n, 0, compnbr};
    for (int v : head) writeint(v, f);
    put_string(gname, f);
    put_rstring(password ? password : "", f);
    // Only the world file, which stays with the host, carries the master
    // password; the files handed to players keep the field empty.
    put_rstring(n < 0 ? gamemasterpass : "", f);
    // The reader expects this number right after the passwords, which shows that the fields before
    // it were read at their proper lengths.
    writeint(12345, f);
    return f;
}

FILE *createfileheader(const char *gname, int gnumber, int turn, int turnfile, int n, const char *password,
                       int compnbr)
{
    return openheader(gname, gnumber, turn, turnfile, n, password, compnbr, false);
}

FILE *createtempfileheader(const char *gname, int gnumber, int turn, int turnfile, int n, const char *password,
                           int compnbr)
{
    return openheader(gname, gnumber, turn, turnfile, n, password, compnbr, true);
}

FILE *createtempfile(const char *path)
{
    char tmp[sizeof lastfilepath + 8];
    twinpath(tmp, sizeof tmp, path);
    FILE *f = freshfile(tmp, true);
    if (f) addtwin(path);
    return f;
}

// Leaves the final path as it was: the half-made twin goes.
static int commitfailed(const char *path, const char *message)
{
    char tmp[sizeof lastfilepath + 8];
    twinpath(tmp, sizeof tmp, path);
    // The twin and its list entry go before fatal is called, since that call ends the program.
    unlink(tmp);
    droptwin(path);
    fatal(message);
    return -1;
}

// The twin completed and checked; its checksum (when crc) in *sum.
static bool completefile(FILE *f, int crc, int *sum)
{
    // ferror also reports a write that failed long before this point, so callers need not test
    // each one. The flush comes first so that the file holds everything when it is read back.
    bool ok = fflush(f) == 0 && !ferror(f);
    int csum = 0;
    if (ok && crc) {
        // The checksum covers everything written so far: read it back
        // through the same handle.
        long len = ftell(f);
        // An empty file needs no buffer; its checksum is 0. A negative length from ftell is caught
        // by the next line.
        unsigned char *data = len > 0 ? static_cast<unsigned char *>(mymalloc(int(len))) : nullptr;
        // A stream open for both reading and writing needs a seek when it changes from one to the
        // other, hence this one and the one before the checksum is written.
        ok = len >= 0 && fseek(f, 0, SEEK_SET) == 0 && (len == 0 || fread(data, 1, size_t(len), f) == size_t(len));
        if (ok) csum = calccrc(data, int(len), 0);
        if (data) myfree(data);
        // Low byte first, the order in which calccrc reads it: 0x1234 is stored as 0x34 0x12.
        unsigned char tail[2] = {uint8_t(csum), uint8_t(csum >> 8)};
        ok = ok && fseek(f, 0, SEEK_END) == 0 && fwrite(tail, 1, 2, f) == 2 && fflush(f) == 0 && !ferror(f);
        if (ok) dbgprint2("addcrc: done\n");
    }
    *sum = csum;
    return ok;
}

int finishfile(FILE *f, const char *path, int crc)
{
    int sum = 0;
    bool ok = completefile(f, crc, &sum);
    // On the disc before it takes the old file's place, so that a crash
    // right after the rename cannot leave an empty file behind.
    if (ok && fsync(fileno(f)) != 0) ok = false;
    // The stream is closed even after a failure, to release it, and an error from closing counts
    // as a failed write.
    if (fclose(f) != 0) ok = false;
    if (!ok) return commitfailed(path, "Can't write to file! Disc full???");
    return sum;
}

int finishfilestart(FILE *f, const char *path, int crc, int *sum)
{
    *sum = 0;
    bool ok = completefile(f, crc, sum);
    // fclose below closes the stream's own descriptor. The duplicate refers to the same open file
    // and lets finishfilewait sync it later.
    int fd = ok ? dup(fileno(f)) : -1;
    if (fd < 0) ok = false;
#ifdef SYNC_FILE_RANGE_WRITE
    // The writeback starts now; the wait comes when every file is written.
    if (ok) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    if (fclose(f) != 0) ok = false;
    if (!ok) {
        if (fd >= 0) close(fd);
        return commitfailed(path, "Can't write to file! Disc full???");
    }
    return fd;
}

void finishfilewait(int fd, const char *path)
{
    // The descriptor is closed whether or not the sync worked, so the caller must not use it
    // again.
    bool ok = fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (!ok) commitfailed(path, "Can't write to file! Disc full???");
}

void placefile(const char *path)
{
    char tmp[sizeof lastfilepath + 8];
    twinpath(tmp, sizeof tmp, path);
    // The twin lies in the same directory as path, so the rename replaces the old file in one step
    // and path never names a half-written one.
    if (rename(tmp, path) != 0) {
        commitfailed(path, "Can't replace file! Disc full???");
        return;
    }
    // The twin's name is gone after the rename, so nothing is left for droptempfiles to remove.
    droptwin(path);
}

void discardfile(const char *path)
{
    char tmp[sizeof lastfilepath + 8];
    twinpath(tmp, sizeof tmp, path);
    unlink(tmp);
    droptwin(path);
}

int commitfile(FILE *f, const char *path, int crc)
{
    int sum = finishfile(f, path, crc);
    placefile(path);
    return sum;
}

// A header the reader below would stop the program on: rfhfault says why.
static FILE *playerfault(FILE *f, const char *fmt, const char *why)
{
    // Closes the file and returns null, so that readheader can return the result directly. fmt
    // must take exactly one string.
    fclose(f);
    snprintf(rfhfault, sizeof rfhfault, fmt, why);
    dbgprint1("rfh: %s\n", rfhfault);
    rfhstatus = -3;
    return nullptr;
}

// Reads the header of the game's file, or of the file at at when given.
static FILE *readheader(const char *gname, int gnumber, int turn, int turnfile, int n, int *outturn, char *password,
                        int *compnbr, int *serial, bool player, const char *at = nullptr)
{
    // Cleared before anything can fail, so that a failed read does not leave the names or the
    // fault of an earlier file. fileversion and lastgamenbr are not reset and keep their old
    // values until a header is read.
    lastmasterpass[0] = 0;
    lastgamename[0] = 0;
    rfhstatus = 0;
    rfhfault[0] = 0;
    if (n < -1 || n > 84) fatal("rfh: bad realmnbr");
    if (!gname || !outturn) fatal("rfh: bad pointer");

    char path[PATHLEN];
    if (at)
        strcpyn(path, at, sizeof path);
    else
        gamefilepath(path, sizeof path, gname, turnfile, n);
    FILE *f = fopen(path, "rb");
    // rfhstatus is still 0 here, as it is for a wrong nation or turn below. Null with status 0
    // therefore does not prove that the file is missing.
    if (!f) return nullptr;

    if (player) {
        // The whole header is walked first, so that nothing below can meet
        // a version or a form it would end the program on.
        static uint8_t head[6 + 8 * 4 + MAXSTRREAD + 1 + 2 * PASSLEN + 4];
        // A file shorter than the buffer is no error in itself; got tells the walk how many bytes
        // there are.
        size_t got = fread(head, 1, sizeof head, f);
        formwalk w(head, long(got), FILEVERSION);
        w.header();
        // Wrong magic is let through on purpose, so that the test below reports it as status -1
        // and not -3.
        if (!w.ok() && strcmp(w.err, "not a game file") != 0) return playerfault(f, "the header is damaged (%s)", w.err);
        if (w.ok() && (w.version < 264 || w.version > FILEVERSION)) {
            char v[16];
            snprintf(v, sizeof v, "%d", w.version);
            return playerfault(f, "the file is of version %s, which this program does not read", v);
        }
        // The walk only looked ahead; the reading below starts again from the first byte.
        rewind(f);
    }

    unsigned char m[6] = {};
    if (fread(m, 1, 6, f) != 6 || memcmp(m, magic, 6) != 0) {
        fclose(f);
        dbgprint1("rfh: bad header\n");
        rfhstatus = -1;
        return nullptr;
    }
    int head[8];
    for (int &v : head) v = readint(f);
    int fserial = head[0], version = head[1], fturn = head[2], fturnfile = head[3], fgame = head[4],
        fnation = head[5], fcomp = head[7];
    if (serial) *serial = fserial;
    // Set before the checks, so it holds this file's version even when the header is then refused.
    fileversion = version;
    char msg[600];
    // The limits rise from test to test: version 200 passes this one and stops at the next, and
    // 250 stops at the third. Versions 264 to FILEVERSION go on.
    if (version < 150) fatal("Save file is from Sovrants - Maelgrith");
    if (version < 230) fatal("Save file is from Sovrants II - The Vorquill Wars");
    if (version < 264) {
        snprintf(msg, sizeof msg, "Save files are too old %d %d (%s), nation %d, .trn %d\n", FILEVERSION, version,
                 gname, n, turnfile);
        fatal(msg);
    }
    if (version > FILEVERSION) {
        snprintf(msg, sizeof msg,
                 "Sovrants version is too old\nPlease get an update of the program.\nmyversion%d fileversion%d "
                 "nation%d",
                 FILEVERSION, version, n);
        fatal(msg);
    }
    (void)fturnfile;
    if (fnation != n) {
        dbgprint1("rfh: wrong nation, got %d, wanted %d\n", fnation, n);
        fclose(f);
        return nullptr;
    }
    *outturn = fturn;
    // A gnumber of 0 accepts any game. The turn is already in *outturn here, so the caller gets it
    // even if the game or turn is refused.
    if (gnumber != 0 && gnumber != fgame) {
        fclose(f);
        dbgprint1("rfh: wrong gnumber\n");
        rfhstatus = -2;
        return nullptr;
    }
    // A negative turn accepts any turn, and the world file's turn is not compared at all.
    if (turn >= 0 && n >= 0 && fturn != turn) {
        fclose(f);
        dbgprint1("rfh: wrong turnnbr\n");
        return nullptr;
    }
    if (compnbr) *compnbr = fcomp;
    lastgamenbr = fgame;

    char name[MAXSTRREAD + 1];
    get_string(name, sizeof name, f);
    strcpyn(lastgamename, name, sizeof lastgamename);
    char scratch[PASSLEN];
    // The password must be read even when the caller does not want it, to reach the field behind
    // it. A caller's buffer needs room for PASSLEN bytes.
    get_rstring(password ? password : scratch, f, PASSLEN);
    get_rstring(lastmasterpass, f, PASSLEN);
    if (readint(f) != 12345) fatal("readfileheader: bad CHECK");
    // The file is left open just behind the header, where the caller reads on, and the caller must
    // close it.
    return f;
}

FILE *readfileheader(const char *gname, int gnumber, int turn, int turnfile, int n, int *outturn, char *password,
                     int *compnbr, int *serial)
{
    return readheader(gname, gnumber, turn, turnfile, n, outturn, password, compnbr, serial, false);
}

FILE *readplayerheader(const char *gname, int gnumber, int turn, int turnfile, int n, int *outturn, char *password,
                       int *compnbr, int *serial)
{
    return readheader(gname, gnumber, turn, turnfile, n, outturn, password, compnbr, serial, true);
}

FILE *readplayerheaderat(const char *path, int gnumber, int turn, int n, int *outturn, char *password)
{
    // With the path given, the game name and turnfile no longer choose the file, so neutral values
    // will do.
    return readheader("", gnumber, turn, 0, n, outturn, password, nullptr, nullptr, true, path);
}

// A report file is written whole, replacing the one of an earlier run.
static void report(const char *path, const char *text)
{
    unlink(path);
    writestrfile(path, text);
}

int verifygame(const char *gname)
{
    finishcommit(gname);
    char path[PATHLEN], chk[PATHLEN], text[400];
    for (int n = 0; n < 80; n++) {
        gamefilepath(chk, sizeof chk, gname, 0, n, "chk");
        // The old report goes first, so a nation whose file has since disappeared keeps no
        // outdated one.
        unlink(chk);
        gamefilepath(path, sizeof path, gname, 0, n);
        if (!fileexists("%s", path)) continue;
        // An empty or cut-off file is a corrupted one, not a reason to stop.
        if (filesize("%s", path) < 2 || !checkcrc(path)) {
            report(chk, "Error: corrupted file\n");
            continue;
        }
        // Game number 0 and turn -1 in the call below accept any game and turn; the report then
        // states what the header holds.
        int turn = 0, comp = 0, serial = 0;
        // A player's file may hold any header: its fault is reported and
        // the other nations are still checked.
        FILE *f = readplayerheader(gname, 0, -1, 0, n, &turn, nullptr, &comp, &serial);
        if (f) {
            fclose(f);
            snprintf(text, sizeof text, "2h file is OK!\n  gamenbr %d\n  turnnbr %d\n  serial %d\n  %d", lastgamenbr,
                     turn, serial, comp);
            report(chk, text);
        } else if (rfhstatus == -3) {
            snprintf(text, sizeof text, "Error: %s\n", rfhfault);
            report(chk, text);
        } else {
            // Reached, for example, when the magic is wrong or the header names another nation.
            report(chk, "Error: something is rotten\n");
        }
    }
    int turn = 0;
    // The result depends on the world file's header alone: faults in nation files show up in their
    // reports and do not change it. This reader ends the program on a version it cannot read.
    FILE *f = readfileheader(gname, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr);
    if (!f) return 0;
    fclose(f);
    snprintf(text, sizeof text, "Fatherland file\n  gamenbr %d\n  turnnbr %d\n", lastgamenbr, turn);
    snprintf(path, sizeof path, "%s/%s/ftherlnd.chk", savepath, gname);
    report(path, text);
    return 1;
}
