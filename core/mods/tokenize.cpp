/*
 * Copies one argument out of the text into the caller's buffer, cut to fit and ended with a zero,
 * and returns its length. A result of 0 can mean an empty argument as well as a missing one.
 */
#include "core/mods/tokenize.h"

static bool blank(char c) { return c == ' ' || c == '\t'; }
static bool lineend(char c) { return c == 0 || c == '\n' || c == '\r'; }

int restofline(const char *text, char *out)
{
    while (blank(*text)) text++;
    int n = 0;
    while (!lineend(text[n]) && n < RESTOFLINELEN - 1) {
        out[n] = text[n];
        n++;
    }
    while (n > 0 && blank(out[n - 1])) n--;
    out[n] = 0;
    return n;
}

int getquote(const char *text, char *out, int size)
{
    if (size < 1) return 0;
    out[0] = 0;
    while (*text != '"') {
        if (*text == 0 || *text == '\n') return 0;
        text++;
    }
    // The quoted text may span lines; it ends at the closing quote.
    int n = 0;
    for (const char *p = text + 1; *p && *p != '"' && n < size - 1; p++) out[n++] = *p;
    out[n] = 0;
    return n;
}

int getlongquote(const char *text, char *out) { return getquote(text, out, 496); }

int getquotetrim(const char *text, char *out, int size)
{
    if (size < 1) return 0;
    // Unlike getquote, this search crosses line ends, and out stays untouched when no quote is
    // found.
    while (*text != '"') {
        if (*text == 0) return 0;
        text++;
    }
    const char *p = text + 1;
    int n = 0;
    while (*p && *p != '"') {
        // Text that does not fit is skipped instead of ending the loop, so the check below still
        // finds the closing quote.
        if (n < size - 1) out[n++] = *p;
        p++;
    }
    out[n] = 0;
    if (*p != '"') return 0;
    while (n > 0 && (blank(out[n - 1]) || out[n - 1] == '\r' || out[n - 1] == '\n')) out[--n] = 0;
    return n;
}
