#include "core/base/dialogs.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/base/fatal.h"
#include "core/base/notice.h"
#include "core/base/settings.h"
#include "core/base/signals.h"
#include "core/base/str.h"

char defaultentry[100] = "";

constexpr int MAXENTRY = 42;

// The console is read a byte at a time from its file, with no buffer in
// between: only then does a wait that a signal ends know whether a byte is
// already at hand. Console answers are short.
static int given = -1;  // a byte looked at and given back

static int consolebyte()
{
    if (given >= 0) {
        int c = given;
        given = -1;
        return c;
    }
    for (;;) {
        // A signal, however close before the wait, ends the program here.
        if (!waitinput(0)) checksignals();
        unsigned char c;
        ssize_t n = read(0, &c, 1);
        if (n == 1) return c;
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) return EOF;
    }
}

// The first byte after the blanks, or EOF.
static int pastblanks()
{
    int c;
    do c = consolebyte();
    while (c != EOF && isspace(c));
    return c;
}

int inputended()
{
    int c = pastblanks();
    if (c == EOF) return 1;
    given = c;
    return 0;
}

void consoleword(const char *prompt, char *out, int size)
{
    checksignals();
    fputs(prompt, stdout);
    fflush(stdout);
    // One word: blanks before it skipped, the one after it taken; a word
    // longer than the buffer leaves its rest for the next prompt.
    char word[5000];
    int length = 0;
    int c = pastblanks();
    while (c != EOF && !isspace(c)) {
        word[length++] = char(c);
        if (length == int(sizeof word) - 1) break;
        c = consolebyte();
    }
    word[length] = 0;
    if (length == 0) {
        // The prompt is named without its closing colon or blanks.
        char name[200];
        strcpyn(name, prompt, sizeof name);
        for (int n = int(strlen(name)); n > 0 && (name[n - 1] == ' ' || name[n - 1] == ':'); n--) name[n - 1] = 0;
        char msg[300];
        snprintf(msg, sizeof msg, "The input ended at the prompt \"%s\"", name);
        fatal(msg);
    }
    strcpyn(out, word, size);
}

int inpline(const char *title, char *buffer, int length, int cancel, int wait)
{
    if (length > MAXENTRY) length = MAXENTRY;
    if (length < 0) length = 0;
    strcpyn(buffer, defaultentry, length + 1);
    // The window's box shows the starting text for one frame and clears it
    // itself; the console takes its word at once.
    if (entryonscreen())
        return noticeforms.entry(title ? title : "", buffer, length, cancel, wait);
    defaultentry[0] = 0;
    char prompt[300];
    snprintf(prompt, sizeof prompt, "%s: ", title ? title : "");
    consoleword(prompt, buffer, length + 1);
    return 1;
}

int entryonscreen() { return !settings.textonly && windowshown() && noticeforms.entry ? 1 : 0; }

int inpstr(const char *title, char *buffer, int length, int cancel) { return inpline(title, buffer, length, cancel, 1); }

int inpnbr(int min, int max, const char *title)
{
    int low = min < 0 ? min : 0;
    int length = min < -99999 || max > 99999 ? 11 : 6;
    char entry[16];
    if (inpline(title, entry, length, 1, 1) != 1) return low - 2;
    char *end = nullptr;
    long v = strtol(entry, &end, 10);
    if (end == entry) v = min;
    if (v < min || v > max) return low - 1;
    return int(v);
}
