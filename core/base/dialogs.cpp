#include "core/base/dialogs.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/fatal.h"
#include "core/base/signals.h"
#include "core/base/str.h"

char defaultentry[100] = "";

constexpr int MAXENTRY = 42;

int inputended()
{
    int c;
    do c = getc(stdin);
    while (c != EOF && isspace(c));
    if (c == EOF) return 1;
    ungetc(c, stdin);
    return 0;
}

void consoleword(const char *prompt, char *out, int size)
{
    checksignals();
    fputs(prompt, stdout);
    fflush(stdout);
    char word[5000];
    if (scanf("%4999s", word) != 1) {
        // A signal interrupts the wait for a line: that is no end of the input.
        checksignals();
        // The prompt is named without its closing colon or blanks.
        char name[200];
        strcpyn(name, prompt, sizeof name);
        for (int n = int(strlen(name)); n > 0 && (name[n - 1] == ' ' || name[n - 1] == ':'); n--) name[n - 1] = 0;
        char msg[300];
        snprintf(msg, sizeof msg, "The input ended at the prompt \"%s\"", name);
        fatal(msg);
        word[0] = 0;
    }
    strcpyn(out, word, size);
}

// Until the screen toolkit draws the entry box, every entry is read from
// the console, as the text-only mode reads it.
int inpline(const char *title, char *buffer, int length, int cancel, int wait)
{
    if (length > MAXENTRY) length = MAXENTRY;
    if (length < 0) length = 0;
    strcpyn(buffer, defaultentry, length + 1);
    defaultentry[0] = 0;
    char prompt[300];
    snprintf(prompt, sizeof prompt, "%s: ", title ? title : "");
    consoleword(prompt, buffer, length + 1);
    return 1;
}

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
