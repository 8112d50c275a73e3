/*
 * Wraps stdio and POSIX calls for whole files and directories, with two ways of failing. readfile
 * and savefile end the program through fatal, whereas the other helpers report trouble in their
 * return value. The printf-style tests build their path in a local buffer of PATHLEN bytes, and a
 * longer path is cut to fit.
 */
#include "core/base/files.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/dirlist.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "core/base/str.h"

// Declares a local array called path and fills it from the variable arguments, so it works only in
// a variadic function whose last named parameter is given as format.
#define FORMATPATH(path, format)                   \
    char path[PATHLEN];                            \
    {                                              \
        va_list ap;                                \
        va_start(ap, format);                      \
        vsnprintf(path, sizeof path, format, ap);  \
        va_end(ap);                                \
    }

int fileexists(const char *format, ...)
{
    FORMATPATH(path, format);
    FILE *f = fopen(path, "rb");
    if (!f) return 0;
    fclose(f);
    return 1;
}

// Opens a listing for a moment, so it also answers 0 when dirlist has no free handle.
int direxists(const char *format, ...)
{
    FORMATPATH(path, format);
    int h = diropen(path);
    if (!h) return 0;
    dirclose(h);
    return 1;
}

// A missing file and an empty one both give 0; sovloadmalloc asks fileexists as well to tell them
// apart.
int filesize(const char *format, ...)
{
    FORMATPATH(path, format);
    struct stat st;
    if (stat(path, &st) != 0) return 0;
    return int(st.st_size);
}

int readfile(const char *path, void *buffer, int n)
{
    FILE *f = fopen(path, "rb");
    if (!f) {
        char msg[252];
        snprintf(msg, sizeof msg, "error opening %s", path);
        fatal(msg);
        return 0;
    }
    // A short read is no error here; the caller compares the returned count with n.
    int got = n > 0 ? int(fread(buffer, 1, size_t(n), f)) : 0;
    fclose(f);
    return got;
}

void savefile(const char *path, const void *data, int n)
{
    FILE *f = fopen(path, "wb");
    if (!f) {
        printf("%s\n", path);
        fatal("savefile: error opening file");
        return;
    }
    int put = n > 0 ? int(fwrite(data, 1, size_t(n), f)) : 0;
    // A failed flush voids a full count: with 500 bytes accepted by fwrite, put drops to 0 and the
    // check below reports 0/500.
    if (fclose(f) != 0 && put == n) put = 0;
    if (put < n) {
        printf("%d/%d\n", put, n);
        fatal("savefile: error writing to file");
    }
}

void writestrfile(const char *path, const char *text) { savefile(path, text, int(strlen(text))); }

// Returns the bytes copied, -1 when the source does not open, -2 when the target does not, or -3
// after a failed write, with the partial target removed.
int copyfile(const char *from, const char *to)
{
    FILE *in = fopen(from, "rb");
    if (!in) return -1;
    FILE *out = fopen(to, "wb");
    if (!out) {
        fclose(in);
        return -2;
    }
    constexpr int CHUNK = 10000;
    char *buf = static_cast<char *>(mymalloc(CHUNK));
    int total = 0;
    bool shortwrite = false;
    for (;;) {
        size_t got = fread(buf, 1, CHUNK, in);
        if (got == 0) break;
        if (fwrite(buf, 1, got, out) != got) {
            shortwrite = true;
            break;
        }
        total += int(got);
    }
    myfree(buf);
    fclose(in);
    if (fclose(out) != 0) shortwrite = true;
    if (shortwrite) {
        remove(to);
        return -3;
    }
    return total;
}

FILE *newfile(const char *path, bool readback, int perm)
{
    int fd = open(path, (readback ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, perm);
    if (fd < 0) return nullptr;
    FILE *f = fdopen(fd, readback ? "w+b" : "wb");
    if (!f) {
        // close and unlink may change errno, so the reason fdopen failed is kept for the caller.
        // Unlinking is right because O_EXCL means this call made the file.
        int e = errno;
        close(fd);
        unlink(path);
        errno = e;
    }
    return f;
}

FILE *freshfile(const char *path, bool readback, int perm)
{
    if (unlink(path) != 0 && errno != ENOENT) return nullptr;
    return newfile(path, readback, perm);
}

int mkdirs(const char *path)
{
    if (direxists("%s", path)) return 0;
    if (mkdir(path, 0777) == 0) return 1;
    char copy[PATHLEN];
    strcpyn(copy, path, sizeof copy);
    // The last slash is cut first and the recursion makes the parents above it: "a/b/c" asks for
    // "a/b", which asks for "a". Stopping at 1 keeps a leading slash from leaving an empty path.
    for (int i = int(strlen(copy)) - 1; i >= 1; i--)
        if (copy[i] == '/') {
            copy[i] = 0;
            mkdirs(copy);
        }
    return mkdir(path, 0777) == 0 ? 1 : -1;
}

int readshorttext(const char *path, char *dst, int size)
{
    FILE *f = fopen(path, "rb");
    if (!f) return 0;
    char buf[1001];
    int got = int(fread(buf, 1, 1000, f));
    fclose(f);
    if (got > 999) got = 999;
    buf[got] = 0;
    while (got > 0 && (buf[got - 1] == '\r' || buf[got - 1] == '\n')) buf[--got] = 0;
    strcpyn(dst, buf, size);
    return 1;
}
