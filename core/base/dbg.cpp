#include "core/base/dbg.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/fatal.h"

int dbglevel = 0;
long dbgmessages = 0;

static const char *const logname = "log.txt";
static char dbgbuf[90000];

// The log stays open between messages, and each message is one write to
// it: in the kernel's hands before dbgprint returns, so that the log
// survives a crash as if it were opened and closed for every message (a
// hosted turn writes thousands). It is opened again whenever "log.txt" no
// longer names the open file: removed, replaced, or another working
// directory.
static int logfd = -1;
static dev_t logdev;
static ino_t logino;

static void closelog()
{
    if (logfd >= 0) close(logfd);
    logfd = -1;
}

void dbgreset()
{
    closelog();
    unlink(logname);
}

static bool logisopen()
{
    struct stat st;
    return logfd >= 0 && stat(logname, &st) == 0 && st.st_dev == logdev && st.st_ino == logino;
}

void dbgflush()
{
    if (!logisopen()) {
        closelog();
        logfd = open(logname, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        struct stat st;
        if (logfd < 0 || fstat(logfd, &st) != 0) {
            closelog();
            fatal("error opening dbg-file");
            return;
        }
        logdev = st.st_dev;
        logino = st.st_ino;
    }
    size_t len = strlen(dbgbuf), put = 0;
    while (put < len) {
        ssize_t n = write(logfd, dbgbuf + put, len - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        put += size_t(n);
    }
    if (put != len) fatal("error writing to dbg-file");
}

static void dbgformat(const char *format, va_list ap)
{
    vsnprintf(dbgbuf, sizeof dbgbuf, format, ap);
    dbgflush();
    dbgmessages++;
}

void dbgprint(const char *format, ...)
{
    if (dbglevel < 0) return;
    va_list ap;
    va_start(ap, format);
    dbgformat(format, ap);
    va_end(ap);
}

void dbgprint1(const char *format, ...)
{
    if (dbglevel < 1) return;
    va_list ap;
    va_start(ap, format);
    dbgformat(format, ap);
    va_end(ap);
}

void dbgprint2(const char *format, ...)
{
    if (dbglevel < 2) return;
    va_list ap;
    va_start(ap, format);
    dbgformat(format, ap);
    va_end(ap);
}
