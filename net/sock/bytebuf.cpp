/*
 * Grows, fills and frees byte buffers; growing moves the bytes to a new block, so a pointer into
 * data must not be kept across bbreserve or bbput.
 */
#include "net/sock/bytebuf.h"

#include <climits>
#include <cstring>

#include "core/base/fatal.h"
#include "core/base/mem.h"

void bbreserve(bytebuf &b, int n)
{
    if (n <= b.cap) return;
    fatalif(n < 0, "bbreserve: bad size");
    // From a capacity of 256, a need of 300 gives 512 and a need of 1000 gives 1000.
    long want = b.cap < 256 ? 256 : 2L * b.cap;
    if (want < n) want = n;
    if (want > INT_MAX) want = INT_MAX;
    unsigned char *p = static_cast<unsigned char *>(mymalloc(int(want)));
    if (b.len > 0) memcpy(p, b.data, size_t(b.len));
    if (b.data) myfree(b.data);
    b.data = p;
    b.cap = int(want);
}

void bbput(bytebuf &b, const void *data, int n)
{
    if (n <= 0) return;
    fatalif(n > INT_MAX - b.len, "bbput: too many bytes");
    bbreserve(b, b.len + n);
    memcpy(b.data + b.len, data, size_t(n));
    b.len += n;
}

void bbfree(bytebuf &b)
{
    if (b.data) myfree(b.data);
    b = {nullptr, 0, 0};
}
