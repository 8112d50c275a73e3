// Little-endian binary file primitives and masked strings, from which every
// binary file format of the program is built.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Each character of a stored string is combined with this byte; it only keeps
// names from being read in the raw file.
constexpr unsigned char STRMASK = 0x5A;
constexpr int MAXSTRWRITE = 10000;  // characters put_string accepts
constexpr int MAXSTRREAD = 9999;    // characters get_string gives back

// Values are composed byte by byte, so files read the same on any host; on
// a little-endian host that is the value's own memory, copied whole.
constexpr bool LEHOST = std::endian::native == std::endian::little;

inline uint16_t peek_u16_le(const void *p)
{
    auto b = static_cast<const unsigned char *>(p);
    if constexpr (LEHOST) {
        uint16_t v;
        memcpy(&v, b, 2);
        return v;
    }
    return uint16_t(b[0] | b[1] << 8);
}

inline uint16_t peek_u16_be(const void *p)
{
    auto b = static_cast<const unsigned char *>(p);
    return uint16_t(b[0] << 8 | b[1]);
}

inline uint32_t peek_u32_le(const void *p)
{
    auto b = static_cast<const unsigned char *>(p);
    if constexpr (LEHOST) {
        uint32_t v;
        memcpy(&v, b, 4);
        return v;
    }
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

inline uint32_t peek_u32_be(const void *p)
{
    auto b = static_cast<const unsigned char *>(p);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

inline void poke_u16_le(void *p, uint16_t v)
{
    auto b = static_cast<unsigned char *>(p);
    if constexpr (LEHOST) {
        memcpy(b, &v, 2);
        return;
    }
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
}

inline void poke_u16_be(void *p, uint16_t v)
{
    auto b = static_cast<unsigned char *>(p);
    b[0] = uint8_t(v >> 8);
    b[1] = uint8_t(v);
}

inline void poke_u32_le(void *p, uint32_t v)
{
    auto b = static_cast<unsigned char *>(p);
    if constexpr (LEHOST) {
        memcpy(b, &v, 4);
        return;
    }
    for (int i = 0; i < 4; i++) b[i] = uint8_t(v >> 8 * i);
}

inline void poke_u32_be(void *p, uint32_t v)
{
    auto b = static_cast<unsigned char *>(p);
    for (int i = 0; i < 4; i++) b[i] = uint8_t(v >> (24 - 8 * i));
}

inline uint16_t swap16(uint16_t v) { return uint16_t(v << 8 | v >> 8); }
inline uint32_t swap32(uint32_t v) { return v << 24 | (v & 0xFF00) << 8 | (v >> 8 & 0xFF00) | v >> 24; }

// A file is read and written a field at a time, so the cost of a field is
// the cost of the call. Where the C library lays its stream buffer open, a
// field goes straight into it or comes straight out of it: exactly what its
// putc_unlocked and getc_unlocked do a byte at a time, so the stream, its
// position and its error and end-of-file state stay stdio's own (and, as
// with those, the stream's lock is not taken: a file of the game is used by
// one thread at a time). Whatever does not fit in the buffer takes the
// ordinary stdio call.
namespace binbuf {

// Room for n more bytes in the write buffer (taken), or null.
inline unsigned char *room(FILE *f, int n)
{
#if defined(__GLIBC__)
    if (f->_IO_write_end - f->_IO_write_ptr >= n) {
        auto p = reinterpret_cast<unsigned char *>(f->_IO_write_ptr);
        f->_IO_write_ptr += n;
        return p;
    }
#endif
    return nullptr;
}

// n bytes read in and not yet taken (taken), or null.
inline const unsigned char *ahead(FILE *f, int n)
{
#if defined(__GLIBC__)
    if (f->_IO_read_end - f->_IO_read_ptr >= n) {
        auto p = reinterpret_cast<const unsigned char *>(f->_IO_read_ptr);
        f->_IO_read_ptr += n;
        return p;
    }
#endif
    return nullptr;
}

// feof, without taking the stream's lock once a record.
inline bool ended(FILE *f)
{
#if defined(__GLIBC__)
    return feof_unlocked(f);
#else
    return feof(f);
#endif
}

// The stdio calls: n on success, else 0; a read gives what the file had,
// with zero bytes for whatever it lacks at its end, and returns that count.
int putslow(const unsigned char *b, int n, FILE *f);
int getslow(unsigned char *b, int n, FILE *f);

inline int put(const unsigned char *b, int n, FILE *f)
{
    if (unsigned char *p = room(f, n)) {
        memcpy(p, b, size_t(n));
        return n;
    }
    return putslow(b, n, f);
}

inline int get(unsigned char *b, int n, FILE *f)
{
    if (const unsigned char *p = ahead(f, n)) {
        memcpy(b, p, size_t(n));
        return n;
    }
    return getslow(b, n, f);
}

// A short run of elements that the file holds as the host does: bytes, or
// any size on a little-endian host.
inline bool asis(int size, int n)
{
    return n > 0 && n <= 1024 && (size == 1 || (LEHOST && (size == 2 || size == 4)));
}
int putmanyslow(const void *array, int size, int n, FILE *f);
int getmanyslow(void *array, int size, int n, FILE *f);

} // namespace binbuf

// Writers return the bytes written, 0 when the write failed.
inline int writeint(int value, FILE *f)
{
    unsigned char b[4];
    poke_u32_le(b, uint32_t(value));
    return binbuf::put(b, 4, f);
}

inline int writeint_be(int value, FILE *f)
{
    unsigned char b[4];
    poke_u32_be(b, uint32_t(value));
    return binbuf::put(b, 4, f);
}

inline int writeshort(int value, FILE *f)
{
    unsigned char b[2];
    poke_u16_le(b, uint16_t(value));
    return binbuf::put(b, 2, f);
}

inline int writeshort_be(int value, FILE *f)
{
    unsigned char b[2];
    poke_u16_be(b, uint16_t(value));
    return binbuf::put(b, 2, f);
}

inline int writebyte(int value, FILE *f)
{
    unsigned char b = uint8_t(value);
    return binbuf::put(&b, 1, f);
}

int writefixed(float value, FILE *f);

// n elements of size 1, 2 or 4 bytes; returns the bytes written (0 on a
// failed write) or read (those the file had; the rest read as zero).
inline int putmany(const void *array, int size, int n, FILE *f)
{
    if (binbuf::asis(size, n))
        if (unsigned char *p = binbuf::room(f, size * n)) {
            memcpy(p, array, size_t(size * n));
            return size * n;
        }
    return binbuf::putmanyslow(array, size, n, f);
}

int put_string(const char *text, FILE *f);

// Readers take whatever the file lacks at its end as zero bytes.
inline int readint(FILE *f)
{
    unsigned char b[4];
    binbuf::get(b, 4, f);
    return int(peek_u32_le(b));
}

inline int readushort(FILE *f)
{
    unsigned char b[2];
    binbuf::get(b, 2, f);
    return peek_u16_le(b);
}

inline int readsbyte(FILE *f)
{
    unsigned char b;
    binbuf::get(&b, 1, f);
    return int(int8_t(b));
}

float readfixed(FILE *f);

inline int getmany(void *array, int size, int n, FILE *f)
{
    if (binbuf::asis(size, n))
        if (const unsigned char *p = binbuf::ahead(f, size * n)) {
            memcpy(array, p, size_t(size * n));
            return size * n;
        }
    return binbuf::getmanyslow(array, size, n, f);
}

// Reads a masked string into buffer, which holds cap bytes, and never writes
// past it: a string that does not fit (or more than MAXSTRREAD characters, or
// one cut off by the end of the file) is fatal.
void get_string(char *buffer, int cap, FILE *f);
