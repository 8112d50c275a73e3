#include "core/base/binio.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/base/fatal.h"

int binbuf::putslow(const unsigned char *b, int n, FILE *f)
{
    return fwrite(b, 1, size_t(n), f) == size_t(n) ? n : 0;
}

int binbuf::getslow(unsigned char *b, int n, FILE *f)
{
    memset(b, 0, size_t(n));
    return int(fread(b, 1, size_t(n), f));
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
    return binbuf::put(b, 6, f);
}

float readfixed(FILE *f)
{
    int frac = readushort(f);
    int whole = readint(f);
    return float(double(whole) + frac / 65536.0);
}

// Elements of size bytes between the host's form and the file's, which is
// little-endian: a plain copy on a little-endian host.
static void tofile(unsigned char *d, const unsigned char *e, int size, int cnt)
{
    if (size == 1 || LEHOST) {
        memcpy(d, e, size_t(cnt) * size_t(size));
        return;
    }
    for (int k = 0; k < cnt; k++, d += size, e += size) {
        if (size == 2) { uint16_t v; memcpy(&v, e, 2); poke_u16_le(d, v); }
        else { uint32_t v; memcpy(&v, e, 4); poke_u32_le(d, v); }
    }
}

static void fromfile(unsigned char *d, const unsigned char *e, int size, int cnt)
{
    if (size == 1 || LEHOST) {
        memcpy(d, e, size_t(cnt) * size_t(size));
        return;
    }
    for (int k = 0; k < cnt; k++, d += size, e += size) {
        if (size == 2) { uint16_t v = peek_u16_le(e); memcpy(d, &v, 2); }
        else { uint32_t v = peek_u32_le(e); memcpy(d, &v, 4); }
    }
}

int binbuf::putmanyslow(const void *array, int size, int n, FILE *f)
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
        const unsigned char *e = src + size_t(i) * size_t(size);
        if (unsigned char *p = binbuf::room(f, cnt * size)) {
            tofile(p, e, size, cnt);
            done += cnt * size;
            continue;
        }
        tofile(buf, e, size, cnt);
        int w = binbuf::putslow(buf, cnt * size, f);
        if (w == 0) return 0;
        done += w;
    }
    return done;
}

int binbuf::getmanyslow(void *array, int size, int n, FILE *f)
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
        unsigned char *d = dst + size_t(i) * size_t(size);
        if (const unsigned char *p = binbuf::ahead(f, cnt * size)) {
            fromfile(d, p, size, cnt);
            got += cnt * size;
            continue;
        }
        got += binbuf::getslow(buf, cnt * size, f);
        fromfile(d, buf, size, cnt);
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
        if (putc_unlocked(uint8_t(text[i]) ^ STRMASK, f) == EOF) ok = false;
    // A lost name byte is as bad as a lost terminator: either breaks the file.
    if (putc_unlocked(STRMASK, f) == EOF || !ok) fatal("Can't write to file! Disc full???");
    return int(len) + 1;
}

void get_string(char *buffer, int cap, FILE *f)
{
    // Room for the longest string read back and its terminator.
    int room = cap < MAXSTRREAD + 1 ? cap : MAXSTRREAD + 1;
    for (int i = 0;; i++) {
        int c = getc_unlocked(f);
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
