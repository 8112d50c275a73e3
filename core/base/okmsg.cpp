/*
 * Formats a message and shows it in the window's box or, without a window, prints it; a time-out
 * set beforehand counts for the next message only.
 */
#include "core/base/okmsg.h"

#include <cstdarg>
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "core/base/notice.h"

static int timeoutsecs = 0;

void SetMsgTimeout(int seconds) { timeoutsecs = seconds > 0 ? seconds : 0; }

int OkMsg(const char *format, ...)
{
    // The time-out is for one box: taken here whatever shows the text.
    int timeout = timeoutsecs;
    timeoutsecs = 0;
    char text[5000];
    va_list ap;
    va_start(ap, format);
    // Text beyond 4999 characters is cut.
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    if (settings.textonly || !windowshown()) {
        printf("%s\n", text);
        fflush(stdout);
        return 0;
    }
    dbgprint1("%s\n", text);
    // Seconds become milliseconds here: 5 goes in as 5000.
    if (noticeforms.okbox) return noticeforms.okbox(text, timeout * 1000);
    showmessagebox("", text, timeout * 1000);
    return 0;
}
