/*
 * Copies and joins strings, cutting text to fit the caller's buffer size. capfirst and strippath
 * copy through strcpyn, so they truncate too. Both comparisons share one loop and answer only 0 or
 * 1.
 */
#include "core/base/str.h"

#include <cstring>

#include "core/base/fatal.h"
#include "core/base/mem.h"

void strcpyn(char *dst, const char *src, int size)
{
    if (size <= 0) return;
    int i = 0;
    for (; i < size - 1 && src[i]; i++) dst[i] = src[i];
    dst[i] = 0;
}

void strcatn(char *dst, const char *src, int size)
{
    if (size <= 0) return;
    int end = 0;
    while (end < size && dst[end]) end++;
    // No terminator within size: the last byte is sacrificed and nothing is appended.
    if (end >= size) {
        dst[size - 1] = 0;
        return;
    }
    int i = 0;
    while (end < size - 1 && src[i]) dst[end++] = src[i++];
    dst[end] = 0;
}

void memcpychk(void *dst, const void *src, int n)
{
    // Only destinations that ismyalloced recognises get a size check.
    if (ismyalloced(dst) && mymemcheck(dst) < n) {
        fatal("strlcpy overflow");
        return;
    }
    if (n > 0) memcpy(dst, src, size_t(n));
}

char *capfirst(const char *s)
{
    // Shared by all calls: the next one overwrites the earlier result.
    static char buf[250];
    if (!s) return nullptr;
    strcpyn(buf, s, sizeof buf);
    if (buf[0] >= 'a' && buf[0] <= 'z') buf[0] = char(buf[0] - 'a' + 'A');
    return buf;
}

static char fold(char c) { return foldcase(c); }

int nocasencmp(const char *a, const char *b, int n)
{
    for (int i = 0; i < n; i++) {
        if (fold(a[i]) != fold(b[i])) return 1;
        if (!a[i]) return 0;
    }
    return 0;
}

int nocasecmp(const char *a, const char *b) { return nocasencmp(a, b, 500000); }

void strippath(const char *path, char *dst, int size)
{
    const char *slash = strrchr(path, '/');
    // A path ending in a slash yields an empty name.
    strcpyn(dst, slash ? slash + 1 : path, size);
}

int isblank(const char *text)
{
    if (!text) return 1;
    for (int i = 0; i < 1000 && text[i]; i++)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') return 0;
    return 1;
}
