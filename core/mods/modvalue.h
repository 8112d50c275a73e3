// Argument forms shared by the table commands of mod files: a quoted name
// or a number, and the clamping of numbers into the fields they go to.
#pragma once

#include <cstdint>

#include "core/mods/modscan.h"
#include "core/mods/tokenize.h"

enum modargkind { MARG_NONE, MARG_NAME, MARG_NUM };

// A quoted text on the line is a name (into name, at most size-1
// characters); otherwise a number is read into *v.
inline modargkind modnameornum(const char *args, char *name, int size, int *v)
{
    if (getquote(args, name, size) > 0) return MARG_NAME;
    return modint(args, v) == 1 ? MARG_NUM : MARG_NONE;
}

constexpr int modclamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Numbers stored in 16-bit fields saturate instead of wrapping, so that a
// huge value never turns into a negative one.
constexpr int16_t mod16(int v) { return int16_t(modclamp(v, INT16_MIN, INT16_MAX)); }
