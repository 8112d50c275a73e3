#include "core/mods/moddescr.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/content/descr.h"
#include "core/base/mem.h"
#include "core/base/str.h"

namespace {

// The end marker an addition moves forward; never freed.
const char endkey[] = ":end";

struct descrtable {
    const char **tab;
    int size;
    const char *logformat;
    const char **backup;  // the pointer table before the first mod change; null when none
    int firstend;         // where ":end" stood then
};

descrtable general = {descr, MAXDESCR, "  Adding descr%d (%s) originalend %d\n", nullptr, 0};
descrtable spells = {spelldescr, MAXSPELLDESCR, "  Adding spelldescr%d (%s) originalend %d\n", nullptr, 0};

bool isend(const char *s) { return !s || strcmp(s, endkey) == 0; }

int findend(const descrtable &t)
{
    int i = 0;
    while (i < t.size && !isend(t.tab[i])) i++;
    return i;
}

// Whether entry i is a copy a mod made. Built-in texts are what the backup
// holds, so a pointer that differs from it was stored by adddescr.
bool owned(const descrtable &t, int i) { return t.tab[i] && t.tab[i] != t.backup[i] && t.tab[i] != endkey; }

const char *copyof(const char *s, int size)
{
    int n = int(strlen(s));
    if (n > size - 1) n = size - 1;
    char *d = static_cast<char *>(mymalloc(n + 1));
    memcpy(d, s, size_t(n));
    d[n] = 0;
    return d;
}

void add(descrtable &t, const char *key, const char *text)
{
    if (!t.backup) {
        t.backup = static_cast<const char **>(mymalloc(int(sizeof(const char *)) * t.size));
        memcpy(t.backup, t.tab, sizeof(const char *) * size_t(t.size));
        t.firstend = findend(t);
    }
    int i = 0;
    while (i < t.size && !isend(t.tab[i]) && strcmp(t.tab[i], key) != 0) i++;
    dbgprint1(t.logformat, i, key, t.firstend);
    // A new entry takes the key, its text and the end marker behind them.
    if (i > t.size - 3) return;
    const char *k = copyof(key, DESCRKEYLEN);
    const char *v = copyof(text, DESCRTEXTLEN);
    if (isend(t.tab[i])) {
        t.tab[i + 2] = endkey;
    }
    // Only copies a mod made are freed: built-in entries belong to the
    // content and are merely replaced.
    for (int j = i; j <= i + 1; j++)
        if (owned(t, j)) {
            dbgprint1("   freeing descr %d\n", j);
            myfree(const_cast<char *>(t.tab[j]));
        }
    t.tab[i] = k;
    t.tab[i + 1] = v;
}

void restore(descrtable &t)
{
    if (!t.backup) return;
    for (int i = 0; i < t.size; i++)
        if (owned(t, i)) myfree(const_cast<char *>(t.tab[i]));
    memcpy(t.tab, t.backup, sizeof(const char *) * size_t(t.size));
    myfree(t.backup);
    t.backup = nullptr;
}

}  // namespace

void adddescr(const char *key, const char *text) { add(general, key, text); }
void addspelldescr(const char *key, const char *text) { add(spells, key, text); }

void restoredescrs()
{
    restore(general);
    restore(spells);
}
