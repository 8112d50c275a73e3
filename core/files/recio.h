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

// A record's fixed fields laid out in memory in the file's order and form,
// to be written in one piece (one call on the file instead of one a
// field), and taken from such a piece again. The cursor moves on past each
// field.
inline void mput32(unsigned char *&p, int v)
{
    poke_u32_le(p, uint32_t(v));
    p += 4;
}
inline void mput16(unsigned char *&p, int v)
{
    poke_u16_le(p, uint16_t(v));
    p += 2;
}
inline void mput8(unsigned char *&p, int v) { *p++ = uint8_t(v); }
template <size_t K>
void mput16s(unsigned char *&p, const int16_t (&a)[K])
{
    for (int16_t v : a) mput16(p, v);
}

inline int32_t mget32(const unsigned char *&p)
{
    p += 4;
    return int32_t(peek_u32_le(p - 4));
}
inline int16_t mget16(const unsigned char *&p)
{
    p += 2;
    return int16_t(peek_u16_le(p - 2));
}
inline int8_t mget8(const unsigned char *&p) { return int8_t(*p++); }
template <size_t K>
void mget16s(const unsigned char *&p, int16_t (&a)[K])
{
    for (int16_t &v : a) v = mget16(p);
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
