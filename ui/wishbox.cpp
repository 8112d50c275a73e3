/*
 * Asks the player for a wish until one is granted or declined. askwish reads the text and hands it
 * to wishtext, which tries several spellings on parsewish; a 0 from it brings a message and the
 * question again, while 1 (granted) or -1 (nothing wished) ends the loop.
 */
#include "ui/wishbox.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/str.h"
#include "core/base/okmsg.h"
#include "host/magic/wishes.h"
#include "core/base/dialogs.h"

constexpr int WISHLEN = 45;

int wishtext(int cnr, const char *text)
{
    const char *t = text;
    if (!*t || nocasecmp(t, "nothing") == 0 || nocasecmp(t, "nil") == 0 || nocasecmp(t, "exit") == 0) return -1;
    for (const char *cut : {"a ", "an ", "many ", "lots of ", "a lot of "}) {
        size_t n = strlen(cut);
        if (strncmp(t, cut, n) == 0) t += n;
    }
    if (parsewish(cnr, t) == 1) return 1;
    // Tries the other spelling only after a failure, so a granted wish is not parsed twice: "the
    // ring" is retried as "ring", and "ring" below as "the ring".
    if (strncmp(t, "the ", 4) == 0 && parsewish(cnr, t + 4) == 1) return 1;
    // Room for "the ", 45 characters and the closing zero: 50 of 53 bytes.
    char with[WISHLEN + 8];
    snprintf(with, sizeof with, "the %s", t);
    return parsewish(cnr, with) == 1 ? 1 : 0;
}

int askwish(int cnr)
{
    for (;;) {
        // No answer can come any more from the console: the wish is for
        // nothing. The window's box asks whatever the console holds.
        if (!entryonscreen() && inputended()) return -1;
        char text[WISHLEN + 1];
        inpstr("what do you wish for", text, WISHLEN, 1);
        dbgprint("wish for: %s\n", text);
        int r = wishtext(cnr, text);
        if (r != 0) return r;
        OkMsg("I cannot give you that");
    }
}
