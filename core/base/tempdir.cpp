#include "core/base/tempdir.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/str.h"

static const char OWNERFILE[] = "owner";

// The time a process started, in clock ticks since the machine booted, as
// the process table tells it; 0 when it cannot be read. A process id of a
// run that ended may belong to another process later (after a restart of
// the machine surely), its start time does not.
static unsigned long long starttime(int pid)
{
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", pid);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0) return 0;
    buf[n] = 0;
    // The command name in parentheses may hold blanks: the fields are
    // counted from the last ')', where the third field begins.
    const char *p = strrchr(buf, ')');
    if (!p) return 0;
    p++;
    for (int field = 3; field < 22; field++) {
        while (*p == ' ') p++;
        while (*p && *p != ' ') p++;
    }
    return strtoull(p, nullptr, 10);
}

static void ownerpath(const char *dir, char *path, int size) { snprintf(path, size_t(size), "%s/%s", dir, OWNERFILE); }

int tempowner(const char *dir, int *pid)
{
    char path[PATHLEN + 20], text[100];
    ownerpath(dir, path, sizeof path);
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return -1;
    text[n] = 0;
    long long p = 0;
    unsigned long long started = 0;
    if (sscanf(text, "%lld %llu", &p, &started) < 1 || p <= 0 || p > 0x7fffffff) return -1;
    if (pid) *pid = int(p);
    // A process of another user answers EPERM: it lives.
    if (kill(pid_t(p), 0) != 0 && errno != EPERM) return 0;
    unsigned long long now = starttime(int(p));
    return started && now && now != started ? 0 : 1;
}

// A file the program itself puts into its temporary folder.
static bool ownfile(const char *name)
{
    if (!strcmp(name, OWNERFILE) || !strcmp(name, "tmp_fl") || !strcmp(name, "tmpmon.trs")) return true;
    int n, k, used = 0;
    return sscanf(name, "%d_%d.vcr%n", &n, &k, &used) == 2 && used > 0 && name[used] == 0;
}

// A folder without an owner record goes only when all it holds is the
// program's own files.
static bool clearownfiles(const char *dir)
{
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (!ownfile(name.c_str()) || !e.is_regular_file(ec) || e.is_symlink(ec)) return false;
    }
    if (ec) return false;
    for (const auto &e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(e.path(), ec);
    return rmdir(dir) == 0;
}

static void cannotmake(const char *why, const char *detail)
{
    char msg[PATHLEN + 200];
    snprintf(msg, sizeof msg, "Failed to create temp directory properly (%s): %s%s", why, temppath, detail);
    fatal(msg);
}

// What an earlier run left at the temporary path, removed when it may go.
static void clearstale()
{
    struct stat st;
    if (lstat(temppath, &st) != 0) return;
    if (!S_ISDIR(st.st_mode)) cannotmake("already existed", " is not a folder");
    int pid = 0;
    int owner = tempowner(temppath, &pid);
    if (owner == 1) {
        char detail[80];
        snprintf(detail, sizeof detail, " (in use by process %d)", pid);
        cannotmake("already existed", detail);
    }
    if (owner == 0) {
        dbgprint("Removing the temporary folder %s left by process %d\n", temppath, pid);
        std::error_code ec;
        std::filesystem::remove_all(temppath, ec);
        if (ec) cannotmake("already existed", (" (left by process " + std::to_string(pid) + ", " +
                                               ec.message() + ")").c_str());
        return;
    }
    if (!clearownfiles(temppath)) cannotmake("already existed", " (it holds files the program did not put there)");
    dbgprint("Removed the temporary folder %s left by an earlier run\n", temppath);
}

// The folders above the temporary folder, which may be missing.
static void makeparents()
{
    char parent[PATHLEN];
    strcpyn(parent, temppath, sizeof parent);
    char *slash = strrchr(parent, '/');
    if (slash && slash != parent) {
        *slash = 0;
        mkdirs(parent);
    }
}

void maketempdir()
{
    // The temporary folder itself is made here and nowhere else, for this
    // run alone. A drawn name was free when the paths were set, but runs
    // started together from one seed draw the same names: the folder's
    // making is the check that counts, and a name another run made its own
    // first makes this run draw another, never fail. A name that cannot
    // change (SOV3_TEMP's, or the last of the names tried) is cleared of
    // what a run that is gone left there.
    makeparents();
    int fault = mkdir(temppath, 0700) == 0 ? 0 : errno;
    while (fault == EEXIST && nexttempname()) {
        dbgprint("The temporary folder's name was taken; trying %s\n", temppath);
        fault = mkdir(temppath, 0700) == 0 ? 0 : errno;
    }
    if (fault == EEXIST) {
        clearstale();
        fault = mkdir(temppath, 0700) == 0 ? 0 : errno;
    }
    if (fault == EEXIST) cannotmake("already existed", "");
    if (fault) cannotmake("unknown reason", (std::string(" (") + strerror(fault) + ")").c_str());
    char path[PATHLEN + 20], text[100];
    ownerpath(temppath, path, sizeof path);
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int len = snprintf(text, sizeof text, "%d %llu\n", int(getpid()), starttime(int(getpid())));
    bool written = fd >= 0 && write(fd, text, size_t(len)) == len;
    if (fd >= 0 && close(fd) != 0) written = false;
    if (!written) {
        int err = errno;
        unlink(path);
        rmdir(temppath);
        cannotmake("unknown reason", (std::string(" (its owner record: ") + strerror(err) + ")").c_str());
    }
}

void droptempowner()
{
    char path[PATHLEN + 20];
    ownerpath(temppath, path, sizeof path);
    unlink(path);
}
