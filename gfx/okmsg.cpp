/*
 * Formats a message, then prints it in text mode or without a window, and shows it in a box
 * otherwise.
 */
#include "gfx/okmsg.h"

#include <cstdarg>
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "gfx/msgbox.h"

static int timeoutsecs = 0;

void SetMsgTimeout(int seconds) { timeoutsecs = seconds > 0 ? seconds : 0; }

void OkMsg(const char *format, ...)
{
    int timeout = timeoutsecs;
    // Cleared at once, so a timeout serves one message only.
    timeoutsecs = 0;
    char text[5000];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    if (settings.textonly || !WindowIsOpen()) {
        printf("%s\n", text);
        fflush(stdout);
        return;
    }
    dbgprint1("%s\n", text);
    ShowMessageBox("", text, timeout * 1000);
}
