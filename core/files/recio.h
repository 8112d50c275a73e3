// Small pieces shared by the record writers and readers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/base/binio.h"
#include "core/files/rstring.h"

// The marker before each kingdom, Sovrant record and enchantment: a reader
// that has lost its place in the file finds something else there.
constexpr int RECMARK = 12345;

inline int16_t getshort(FILE *f) { return int16_t(readushort(f)); }
inline int8_t getbyte(FILE *f) { return int8_t(readsbyte(f)); }

inline void putshorts(FILE *f, std::initializer_list<int> v)
{
    for (int s : v) writeshort(s, f);
}

inline void getshorts(FILE *f, std::initializer_list<int16_t *> v)
{
    for (int16_t *s : v) *s = getshort(f);
}

inline void putints(FILE *f, std::initializer_list<int> v)
{
    for (int i : v) writeint(i, f);
}

inline void putfloat(float v, FILE *f) { writeint(int(std::bit_cast<uint32_t>(v)), f); }
inline float getfloat(FILE *f) { return std::bit_cast<float>(uint32_t(readint(f))); }

// A text field is written with at most its capacity less one characters, so
// a field that lost its terminator cannot spill the following fields into
// the file.
template <size_t N>
void putname(const char (&s)[N], FILE *f)
{
    char b[N];
    memcpy(b, s, N - 1);
    b[N - 1] = 0;
    put_string(b, f);
}

template <size_t N>
void getname(char (&s)[N], FILE *f)
{
    get_string(s, int(N), f);
}

// Running-key texts are cut to what their reader takes back (size, with the
// terminator): a longer one would leave its tail in the file to be read as
// the next record.
inline void putrtext(const char *s, size_t cap, int size, FILE *f)
{
    char b[10001];
    size_t n = strnlen(s, cap);
    if (n > size_t(size - 1)) n = size_t(size - 1);
    memcpy(b, s, n);
    b[n] = 0;
    put_rstring(b, f);
}
