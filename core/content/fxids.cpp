/*
 * Turns the three attribute lists of fxids.h into arrays and searches them by word or by id. Both
 * searches get array and length from fxnames, so an entry added to a list is found without a
 * change here.
 */
#include "core/content/fxids.h"

#include <cstring>

// Puts the word before the id to match the member order of fxname.
#define SOV3_FXENTRY(c, id, name, kind) {name, id, kind},
static const fxname unitwords[] = {SOV3_UNITFX(SOV3_FXENTRY)};
static const fxname landwords[] = {SOV3_LANDFX(SOV3_FXENTRY)};
static const fxname spellwords[] = {SOV3_SPELLFX(SOV3_FXENTRY)};
#undef SOV3_FXENTRY

const fxname *fxnames(fxvocab v, int *count)
{
    switch (v) {
    case FXVOCAB_UNIT: *count = sizeof unitwords / sizeof unitwords[0]; return unitwords;
    case FXVOCAB_LAND: *count = sizeof landwords / sizeof landwords[0]; return landwords;
    // Also catches a value outside the enum, so *count is always set.
    default: *count = sizeof spellwords / sizeof spellwords[0]; return spellwords;
    }
}

const fxname *findfxname(fxvocab v, const char *name)
{
    int n;
    const fxname *t = fxnames(v, &n);
    for (int i = 0; i < n; i++)
        if (t[i].name[0] == name[0] && strcmp(t[i].name, name) == 0) return &t[i];
    return nullptr;
}

const fxname *findfxid(fxvocab v, int id)
{
    int n;
    const fxname *t = fxnames(v, &n);
    for (int i = 0; i < n; i++)
        if (t[i].id == id) return &t[i];
    return nullptr;
}
