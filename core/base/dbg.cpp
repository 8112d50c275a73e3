#include "core/base/dbg.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/base/fatal.h"

int dbglevel = 0;

static const char *const logname = "log.txt";
static char dbgbuf[90000];

void dbgreset() { unlink(logname); }

// Opened and closed for every message so the log survives a crash.
void dbgflush()
{
    FILE *f = fopen(logname, "ab");
    if (!f) {
        fatal("error opening dbg-file");
        return;
    }
    size_t len = strlen(dbgbuf);
    size_t put = fwrite(dbgbuf, 1, len, f);
    fclose(f);
    if (put != len) fatal("error writing to dbg-file");
}

static void dbgformat(const char *format, va_list ap)
{
    vsnprintf(dbgbuf, sizeof dbgbuf, format, ap);
    dbgflush();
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
