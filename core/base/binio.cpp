#include "core/base/binio.h"

#include <cmath>
#include <cstring>

#include "core/base/fatal.h"

// Values are composed byte by byte, so files read the same on any host.

uint16_t peek_u16_le(const void *p)
{
    auto b = static_cast<const unsigned char *>(p);
    return uint16_t(b[0] | b[1] << 8);
}

uint16_t peek_u16_be(const void *p)
{
    auto b = static_cast<const unsigned char *>(p);
    return uint16_t(b[0] << 8 | b[1]);
}

uint32_t peek_u32_le(const void *p)
{
    auto b = static_cast<const unsigned char *>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint32_t peek_u32_be(const void *p)
{
    auto b = static_cast<const unsigned char *>(p);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

void poke_u16_le(void *p, uint16_t v)
{
    auto b = static_cast<unsigned char *>(p);
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
}

void poke_u16_be(void *p, uint16_t v)
{
    auto b = static_cast<unsigned char *>(p);
    b[0] = uint8_t(v >> 8);
    b[1] = uint8_t(v);
}

void poke_u32_le(void *p, uint32_t v)
{
    auto b = static_cast<unsigned char *>(p);
    for (int i = 0; i < 4; i++) b[i] = uint8_t(v >> 8 * i);
}

void poke_u32_be(void *p, uint32_t v)
{
    auto b = static_cast<unsigned char *>(p);
    for (int i = 0; i < 4; i++) b[i] = uint8_t(v >> (24 - 8 * i));
}

uint16_t swap16(uint16_t v) { return uint16_t(v << 8 | v >> 8); }

uint32_t swap32(uint32_t v)
{
    return v << 24 | (v & 0xFF00) << 8 | (v >> 8 & 0xFF00) | v >> 24;
}

static int writebytes(const unsigned char *b, int n, FILE *f)
{
    return fwrite(b, 1, size_t(n), f) == size_t(n) ? n : 0;
}

// Whatever the file lacks at its end reads as zero bytes.
static int readbytes(unsigned char *b, int n, FILE *f)
{
    memset(b, 0, size_t(n));
    return int(fread(b, 1, size_t(n), f));
}

int writeint(int value, FILE *f)
{
    unsigned char b[4];
    poke_u32_le(b, uint32_t(value));
    return writebytes(b, 4, f);
}

int writeint_be(int value, FILE *f)
{
    unsigned char b[4];
    poke_u32_be(b, uint32_t(value));
    return writebytes(b, 4, f);
}

int writeshort(int value, FILE *f)
{
    unsigned char b[2];
    poke_u16_le(b, uint16_t(value));
    return writebytes(b, 2, f);
}

int writeshort_be(int value, FILE *f)
{
    unsigned char b[2];
    poke_u16_be(b, uint16_t(value));
    return writebytes(b, 2, f);
}

int writebyte(int value, FILE *f)
{
    unsigned char b = uint8_t(value);
    return writebytes(&b, 1, f);
}

// Saturating float-to-int truncation: out-of-range values would otherwise
// be undefined.
static int32_t truncint(double v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

int writefixed(float value, FILE *f)
{
    // The low 16 bits of value × 65536 come from the fractional part alone,
    // because the integer part only adds multiples of 65536.
    double whole = std::trunc(double(value));
    double frac = double(value) - whole;
    unsigned char b[6];
    poke_u16_le(b, uint16_t(truncint(frac * 65536.0)));
    poke_u32_le(b + 2, uint32_t(truncint(whole)));
    return writebytes(b, 6, f);
}

int readint(FILE *f)
{
    unsigned char b[4];
    readbytes(b, 4, f);
    return int(peek_u32_le(b));
}

int readushort(FILE *f)
{
    unsigned char b[2];
    readbytes(b, 2, f);
    return peek_u16_le(b);
}

int readsbyte(FILE *f)
{
    int c = fgetc(f);
    return c == EOF ? 0 : int(int8_t(uint8_t(c)));
}

float readfixed(FILE *f)
{
    int frac = readushort(f);
    int whole = readint(f);
    return float(double(whole) + frac / 65536.0);
}

int putmany(const void *array, int size, int n, FILE *f)
{
    if (n <= 0) return 0;
    if (size != 1 && size != 2 && size != 4) {
        fatal("putmany: bad size");
        return 0;
    }
    auto src = static_cast<const unsigned char *>(array);
    unsigned char buf[4096];
    int done = 0;
    int per = int(sizeof buf) / size;
    for (int i = 0; i < n; i += per) {
        int cnt = n - i < per ? n - i : per;
        for (int k = 0; k < cnt; k++) {
            const unsigned char *e = src + size_t(i + k) * size;
            unsigned char *d = buf + k * size;
            if (size == 1) d[0] = e[0];
            else if (size == 2) { uint16_t v; memcpy(&v, e, 2); poke_u16_le(d, v); }
            else { uint32_t v; memcpy(&v, e, 4); poke_u32_le(d, v); }
        }
        int w = writebytes(buf, cnt * size, f);
        if (w == 0) return 0;
        done += w;
    }
    return done;
}

int getmany(void *array, int size, int n, FILE *f)
{
    if (n <= 0) return 0;
    if (size != 1 && size != 2 && size != 4) {
        fatal("getmany: bad size");
        return 0;
    }
    auto dst = static_cast<unsigned char *>(array);
    unsigned char buf[4096];
    int got = 0;
    int per = int(sizeof buf) / size;
    for (int i = 0; i < n; i += per) {
        int cnt = n - i < per ? n - i : per;
        got += readbytes(buf, cnt * size, f);
        for (int k = 0; k < cnt; k++) {
            unsigned char *d = dst + size_t(i + k) * size;
            const unsigned char *e = buf + k * size;
            if (size == 1) d[0] = e[0];
            else if (size == 2) { uint16_t v = peek_u16_le(e); memcpy(d, &v, 2); }
            else { uint32_t v = peek_u32_le(e); memcpy(d, &v, 4); }
        }
    }
    return got;
}

int put_string(const char *text, FILE *f)
{
    size_t len = strnlen(text, MAXSTRWRITE + 1);
    if (len > size_t(MAXSTRWRITE)) {
        fatal("put_string: string too long");
        return 0;
    }
    bool ok = true;
    for (size_t i = 0; i < len; i++)
        if (fputc(uint8_t(text[i]) ^ STRMASK, f) == EOF) ok = false;
    // A lost name byte is as bad as a lost terminator: either breaks the file.
    if (fputc(STRMASK, f) == EOF || !ok) fatal("Can't write to file! Disc full???");
    return int(len) + 1;
}

void get_string(char *buffer, int cap, FILE *f)
{
    // Room for the longest string read back and its terminator.
    int room = cap < MAXSTRREAD + 1 ? cap : MAXSTRREAD + 1;
    for (int i = 0;; i++) {
        int c = fgetc(f);
        // Running out of room or out of file (an unfinished string) alike.
        if (i >= room || c == EOF) {
            fatal("get_string: string too long");
            // Only while already ending: leave the buffer terminated.
            if (room > 0) buffer[i < room ? i : room - 1] = 0;
            return;
        }
        buffer[i] = char(uint8_t(c) ^ STRMASK);
        if (buffer[i] == 0) return;
    }
}
