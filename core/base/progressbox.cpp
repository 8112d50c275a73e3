#include "core/base/progressbox.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/base/notice.h"

static char lastshown[200] = "";
static uint32_t lastshownat = 0;

void progressbox(const char *title, int percent, const char *format, ...)
{
    char text[5000];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;

    bool textonly = settings.textonly || !windowshown();
    uint32_t now = getticks();
    if (strncmp(text, lastshown, sizeof lastshown - 1) == 0 && now - lastshownat < (textonly ? 1000u : 100u))
        return;
    strcpyn(lastshown, text, sizeof lastshown);
    lastshownat = now;
    // The box on screen is the screens' form; until they set it the notice
    // is the text-only line in every mode.
    if (!textonly && noticeforms.progressbox) {
        noticeforms.progressbox(title, percent, text);
        return;
    }
    printf("%s, %s [%d]\n", title ? title : "", text, percent);
    fflush(stdout);
}
