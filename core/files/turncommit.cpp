#include "core/files/turncommit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"

int (*commitstep)(int step) = nullptr;

constexpr const char *RECORDHEAD = "sov3 turn commit";
constexpr const char *RECORDEND = "end";
// More than a turn's files (the world file, a turn file per nation, the
// statistics and the score page); a record naming more is not one of ours.
constexpr int MAXNAMES = 128;
constexpr int NAMELEN = 200;

static int heldfd = -1;
static char heldgame[PATHLEN];

static void gamedir(char *dst, int size, const char *gname) { snprintf(dst, size_t(size), "%s/%s", savepath, gname); }

static int opendir_(const char *dir) { return open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// The renames and removals in the folder are on the disc before the next
// step relies on them.
static void syncdir(const char *dir)
{
    int fd = opendir_(dir);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A name the record may hold: a plain file of the game's folder.
static bool plainname(const char *s)
{
    size_t len = strlen(s);
    if (len == 0 || len >= NAMELEN || s[0] == '.') return false;
    for (size_t i = 0; i < len; i++)
        if (s[i] == '/' || s[i] == '\\' || (unsigned char)s[i] < ' ') return false;
    return true;
}

// Whether name is the twin of a file a turn writes.
static bool turntwin(const char *name)
{
    static const char *const twins[] = {"ftherlnd.tmp", "stats.txt.tmp", "scores.html.tmp", "turn.commit.tmp"};
    for (const char *t : twins)
        if (!strcmp(name, t)) return true;
    size_t len = strlen(name);
    return len > 8 && !strcmp(name + len - 8, ".trn.tmp");
}

// The names of the record in dir: their count, or -1 when there is no
// whole record (none, a link, or anything but what committurn writes).
static int readrecord(const char *dir, char (*names)[NAMELEN])
{
    char path[PATHLEN + 40];
    snprintf(path, sizeof path, "%s/%s", dir, COMMITRECORD);
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? -1 : -2;
    FILE *f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        return -2;
    }
    char line[NAMELEN + 2];
    int n = 0;
    bool whole = false, head = false;
    while (fgets(line, sizeof line, f)) {
        size_t len = strlen(line);
        if (len == 0 || line[len - 1] != '\n') break;
        line[len - 1] = 0;
        if (!head) {
            if (strcmp(line, RECORDHEAD) != 0) break;
            head = true;
        } else if (!strcmp(line, RECORDEND)) {
            whole = fgetc(f) == EOF;
            break;
        } else if (!plainname(line) || n >= MAXNAMES) {
            break;
        } else {
            strcpyn(names[n++], line, NAMELEN);
        }
    }
    fclose(f);
    return whole ? n : -2;
}

// Renames the record's twins that are still there into place. A twin that
// is not a plain file was not made by the program and is only removed.
static bool placenamed(const char *dir, char (*names)[NAMELEN], int n)
{
    bool all = true;
    for (int i = 0; i < n; i++) {
        char file[PATHLEN + NAMELEN + 8], twin[PATHLEN + NAMELEN + 8];
        snprintf(file, sizeof file, "%s/%s", dir, names[i]);
        snprintf(twin, sizeof twin, "%s.tmp", file);
        struct stat st;
        if (lstat(twin, &st) != 0) continue;  // renamed before the run ended
        if (!S_ISREG(st.st_mode)) {
            dbgprint("***** Warning: %s is not a file the program made; it is removed\n", twin);
            unlink(twin);
            continue;
        }
        if (rename(twin, file) != 0) {
            dbgprint("***** Warning: the turn's commit cannot place %s: %s\n", file, strerror(errno));
            all = false;
        }
    }
    return all;
}

// Finishes dir's record and removes stale twins; the caller holds the folder.
static void recover(const char *dir)
{
    static char names[MAXNAMES][NAMELEN];
    int n = readrecord(dir, names);
    char record[PATHLEN + 40];
    snprintf(record, sizeof record, "%s/%s", dir, COMMITRECORD);
    if (n >= 0) {
        dbgprint("finishing the commit of an ended run in %s (%d files)\n", dir, n);
        if (!placenamed(dir, names, n)) return;  // the record stays for a run that can
        syncdir(dir);
        unlink(record);
        syncdir(dir);
    } else if (n == -2) {
        struct stat st;
        if (lstat(record, &st) == 0) {
            dbgprint("***** Warning: %s is no commit record of the program; it is removed\n", record);
            unlink(record);
        }
    }
    DIR *d = opendir(dir);
    if (!d) return;
    bool removed = false;
    while (dirent *e = readdir(d)) {
        if (!turntwin(e->d_name)) continue;
        char twin[PATHLEN + NAMELEN + 8];
        snprintf(twin, sizeof twin, "%s/%s", dir, e->d_name);
        dbgprint("removing the stale twin %s\n", twin);
        if (unlink(twin) == 0) removed = true;
    }
    closedir(d);
    if (removed) syncdir(dir);
}

void holdgame(const char *gname)
{
    if (heldfd >= 0 && !strcmp(heldgame, gname)) return;
    releasegame();
    char dir[PATHLEN];
    gamedir(dir, sizeof dir, gname);
    int fd = opendir_(dir);
    if (fd < 0) return;  // no folder: nothing to finish, and no turn to write
    if (flock(fd, LOCK_EX) != 0) dbgprint("***** Warning: %s cannot be held: %s\n", dir, strerror(errno));
    heldfd = fd;
    strcpyn(heldgame, gname, sizeof heldgame);
    recover(dir);
}

void releasegame()
{
    if (heldfd < 0) return;
    close(heldfd);
    heldfd = -1;
    heldgame[0] = 0;
}

void finishcommit(const char *gname)
{
    if (heldfd >= 0 && !strcmp(heldgame, gname)) return;  // this process writes it
    char dir[PATHLEN];
    gamedir(dir, sizeof dir, gname);
    int fd = opendir_(dir);
    if (fd < 0) return;
    // Held by a living process: its commit is under way and its own.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(fd);
        return;
    }
    recover(dir);
    close(fd);
}

static bool stopped(int step) { return commitstep && commitstep(step); }

static const char *basename_(const char *path)
{
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static void writerecord(const char *dir, const char *const *paths, int n)
{
    char record[PATHLEN + 40], twin[PATHLEN + 48];
    snprintf(record, sizeof record, "%s/%s", dir, COMMITRECORD);
    snprintf(twin, sizeof twin, "%s.tmp", record);
    FILE *f = freshfile(twin, false);
    if (!f) {
        char why[sizeof twin + 100];
        snprintf(why, sizeof why, "Can't create file %s: %s", twin, strerror(errno));
        fatal(why);
        return;
    }
    bool ok = fprintf(f, "%s\n", RECORDHEAD) > 0;
    for (int i = 0; i < n && ok; i++) ok = fprintf(f, "%s\n", basename_(paths[i])) > 0;
    ok = ok && fprintf(f, "%s\n", RECORDEND) > 0 && fflush(f) == 0 && fsync(fileno(f)) == 0;
    if (fclose(f) != 0) ok = false;
    if (ok && rename(twin, record) != 0) ok = false;
    if (!ok) {
        unlink(twin);
        fatal("Can't write to file! Disc full???");
        return;
    }
    syncdir(dir);
}

void committurn(const char *gname, const char *const *paths, int n)
{
    char dir[PATHLEN];
    gamedir(dir, sizeof dir, gname);
    for (int i = 0; i < n; i++) {
        size_t len = strlen(dir);
        fatalif(strncmp(paths[i], dir, len) != 0 || paths[i][len] != '/' || !plainname(paths[i] + len + 1),
                "committurn: a file outside the game's folder");
    }
    fatalif(n > MAXNAMES, "committurn: too many files");
    if (stopped(0)) return;
    writerecord(dir, paths, n);
    // From here on the twins are the record's: an end of the program
    // leaves them for the next run to place, never removes them.
    for (int i = 0; i < n; i++) keeptwin(paths[i]);
    if (stopped(1)) return;
    for (int i = 0; i < n; i++) {
        char twin[PATHLEN + 8];
        twinname(twin, sizeof twin, paths[i]);
        if (rename(twin, paths[i]) != 0) {
            char why[PATHLEN + 100];
            snprintf(why, sizeof why, "Can't replace file %s: %s", paths[i], strerror(errno));
            fatal(why);
            return;
        }
        if (stopped(2 + i)) return;
    }
    syncdir(dir);
    char record[PATHLEN + 40];
    snprintf(record, sizeof record, "%s/%s", dir, COMMITRECORD);
    unlink(record);
    syncdir(dir);
}
