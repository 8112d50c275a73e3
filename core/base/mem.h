// The tracked allocator: every heap block of the program is registered,
// framed by a size header and guard bytes, and checked when freed.
#pragma once

#include <cstddef>

constexpr int MAXMEMBLOCKS = 10000;

struct memtab {
    void *adr[MAXMEMBLOCKS];
    int highest;       // highest used slot, -1 when empty
    long livebytes;
    long nallocs;
    long nfrees;
};
extern memtab mymemtab;
extern int myloadlen;  // bytes read by the last whole-file load

void *mymalloc(int n);
// The same, but null when the memory is not there, for a caller that says
// what it wanted.
void *mytrymalloc(int n);
void myfree(void *p);
int mymemcheck(void *p);
int ismyalloced(const void *p);
void mymemcheckall();
void *heapalloc(int n);
void heapfree(void *p);

void *myloadmalloc(const char *path);
void *myloadmallocf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void *sovloadmalloc(const char *format, ...) __attribute__((format(printf, 1, 2)));
