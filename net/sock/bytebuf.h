// A growable run of bytes in one block of the tracked allocator: the
// compressed stream being written, the unsent bytes of a connection, the
// body of a packet as it arrives.
#pragma once

struct bytebuf {
    unsigned char *data;  // null until the first byte
    int len;              // bytes in use
    int cap;              // bytes allocated
};

// Room for at least n bytes in all, keeping the bytes in use; grows by
// doubling so that appending byte by byte stays linear.
void bbreserve(bytebuf &b, int n);
void bbput(bytebuf &b, const void *data, int n);
static inline void bbputc(bytebuf &b, int c)
{
    if (b.len == b.cap) bbreserve(b, b.len + 1);
    b.data[b.len++] = (unsigned char)c;
}
// Gives the block back; the buffer is empty and may be used again.
void bbfree(bytebuf &b);
