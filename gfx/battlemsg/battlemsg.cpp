/*
 * Keeps the newest battle announcements in one global array, oldest first, with count as the index
 * of the last line.
 */
#include "gfx/battlemsg/battlemsg.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

battlemsgstate btlmsgs = {{}, -1};

void battlemsg(const char *format, ...)
{
    char text[1001];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    battlemsgstate &m = btlmsgs;
    if (text[0] == 0) {
        m.count = -1;
        return;
    }
    if (m.count >= BTLMSGLINES - 1) {
        memmove(m.line[0], m.line[1], sizeof m.line[0] * (BTLMSGLINES - 1));
        m.count = BTLMSGLINES - 2;
    }
    m.count++;
    size_t n = strnlen(text, BTLMSGLEN);
    memcpy(m.line[m.count], text, n);
    m.line[m.count][n] = 0;
}

void clearbattlemsg() { btlmsgs.count = -1; }
