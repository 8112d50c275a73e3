/*
 * Wraps malloc so that live blocks can be looked up and checked. A block holds 4 size bytes, 4
 * guard bytes, the caller's n bytes and 4 more guards, hence the 12 extra bytes, and callers get
 * the address 8 bytes in. Allocating enters that address in mymemtab; freeing finds it there,
 * checks the guards and returns the memory. The loaders at the end read whole files into such
 * blocks and leave the count in myloadlen. The table is changed without a lock.
 */
#include "core/base/mem.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/fatal.h"
#include "core/base/files.h"

// highest starts at -1 so that loops running up to and including it do nothing on an empty table.
memtab mymemtab = {{}, -1, 0, 0, 0};
int myloadlen = 0;

static constexpr unsigned char GUARD = '1';
static constexpr unsigned char FREED = '2';

static unsigned char *header(void *p) { return static_cast<unsigned char *>(p) - 8; }

static int blocksize(const unsigned char *h)
{
    // The low byte comes first: 300 is stored as 44, 1, 0, 0 and read back as 44 + 256.
    return int(unsigned(h[0]) | unsigned(h[1]) << 8 | unsigned(h[2]) << 16 | unsigned(h[3]) << 24);
}

// Frames and registers a block malloc gave for n bytes.
static void *track(unsigned char *h, int n)
{
    h[0] = n & 0xff;
    h[1] = (n >> 8) & 0xff;
    h[2] = (n >> 16) & 0xff;
    h[3] = (n >> 24) & 0xff;
    memset(h + 4, GUARD, 4);
    memset(h + 8 + n, GUARD, 4);
    mymemtab.livebytes += n;
    mymemtab.nallocs++;

    void *p = h + 8;
    // The first gap is reused; without one the search stops at highest + 1, which then becomes the
    // new highest.
    int slot = 0;
    while (slot < MAXMEMBLOCKS && slot <= mymemtab.highest && mymemtab.adr[slot]) slot++;
    if (slot >= MAXMEMBLOCKS) {
        free(h);
        fatal("Out of memeory, too many mymallocs");
        return nullptr;
    }
    mymemtab.adr[slot] = p;
    if (slot >= mymemtab.highest) mymemtab.highest = slot;
    return p;
}

void *mymalloc(int n)
{
    if (n < 0) n = 0;
    unsigned char *h = static_cast<unsigned char *>(malloc(size_t(n) + 12));
    if (!h) {
        fatal("out of memory!");
        return nullptr;
    }
    return track(h, n);
}

// Only a failed malloc gives null quietly; a full table still ends in fatal inside track.
void *mytrymalloc(int n)
{
    if (n < 0) n = 0;
    unsigned char *h = static_cast<unsigned char *>(malloc(size_t(n) + 12));
    return h ? track(h, n) : nullptr;
}

void myfree(void *p)
{
    if (!p) {
        fatal("myfree: adr==0");
        return;
    }
    // The lookup precedes any use of the header, so an address not in the table is refused without
    // reading the memory before it.
    int slot = 0;
    while (slot <= mymemtab.highest && mymemtab.adr[slot] != p) slot++;
    if (slot > mymemtab.highest) {
        fatal("free nonmyalloced");
        return;
    }
    // Once the slot is empty, highest sinks past the gaps: with slots 0 and 3 in use, freeing 3
    // takes it from 3 to 0.
    mymemtab.adr[slot] = nullptr;
    while (mymemtab.highest >= 0 && !mymemtab.adr[mymemtab.highest]) mymemtab.highest--;

    // Must come before free, since it reads the header and guards and returns the size that
    // livebytes loses.
    int n = mymemcheck(p);
    unsigned char *h = header(p);
    h[4] = FREED;
    free(h);
    mymemtab.livebytes -= n;
    mymemtab.nfrees++;
}

int mymemcheck(void *p)
{
    if (!p) {
        fatal("mymemcheck: adr==0");
        return 0;
    }
    const unsigned char *h = header(p);
    int n = blocksize(h);
    // Tested before the guards, which would otherwise report the freed mark as corruption.
    if (h[4] == FREED) {
        printf("mymemcheck, size %d\n", n);
        fatal("myfree: freeing already freed memory");
        return n;
    }
    for (int i = 4; i < 8; i++)
        if (h[i] != GUARD) {
            printf("mymemcheck, size %d\n", n);
            fatal("myfree: corrupted mem block (low)");
            return n;
        }
    for (int i = 0; i < 4; i++)
        if (h[8 + n + i] != GUARD) {
            printf("mymemcheck, size %d\n", n);
            fatal("myfree: corrupted mem block (high)");
            return n;
        }
    return n;
}

int ismyalloced(const void *p)
{
    if (!p) return 0;
    for (int i = 0; i <= mymemtab.highest; i++)
        if (mymemtab.adr[i] == p) return 1;
    return 0;
}

void mymemcheckall()
{
    for (int i = 0; i <= mymemtab.highest; i++)
        if (mymemtab.adr[i]) mymemcheck(mymemtab.adr[i]);
}

void *heapalloc(int n) { return mymalloc(n); }
void heapfree(void *p) { myfree(p); }

// The block is exactly as long as the file, with no zero added after it, and the caller releases
// it with myfree.
void *myloadmalloc(const char *path)
{
    char msg[300];
    int size = filesize("%s", path);
    if (size <= 0) {
        snprintf(msg, sizeof msg, "myloadmalloc: can't open %s", path);
        fatal(msg);
        return nullptr;
    }
    void *p = mymalloc(size);
    myloadlen = readfile(path, p, size);
    if (myloadlen <= 0) {
        snprintf(msg, sizeof msg, "myloadmalloc: %s was empty", path);
        fatal(msg);
    }
    return p;
}

void *myloadmallocf(const char *format, ...)
{
    char path[2500];
    va_list ap;
    va_start(ap, format);
    vsnprintf(path, sizeof path, format, ap);
    va_end(ap);
    return myloadmalloc(path);
}

void *sovloadmalloc(const char *format, ...)
{
    char path[2500];
    va_list ap;
    va_start(ap, format);
    vsnprintf(path, sizeof path, format, ap);
    va_end(ap);
    int size = filesize("%s", path);
    // With n = 0 readfile leaves the null buffer untouched and is called just for its message; an
    // existing empty file goes on to the check below.
    if (size <= 0 && !fileexists("%s", path)) readfile(path, nullptr, 0);  // reports "error opening"
    void *p = mymalloc(size > 0 ? size : 0);
    myloadlen = readfile(path, p, size);
    if (size <= 0 || myloadlen != size) fatal("sovloadmalloc: load failed");
    return p;
}
