/*
 * Computes a 16-bit checksum, appends it to a file and checks it there. Both file functions load
 * the whole file and leave the sum to calccrc.
 */
#include "core/files/crc.h"

#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "core/base/rng.h"

int calccrc(const unsigned char *data, int length, int reading, int *stored)
{
    int n = length;
    if (reading) {
        // Too short to hold a checksum: a stored value that can never match.
        if (length < 2) {
            if (stored) *stored = -1;
            return 0;
        }
        n = length - 2;
        // Low byte first: the bytes 0x34 0x12 give 0x1234.
        if (stored) *stored = data[n] | data[n + 1] << 8;
    }
    uint16_t sum = 0;
    // The running sum helps to pick the table entry, so the order of the bytes matters as well as
    // their values. The cast wraps the sum at 16 bits.
    for (int i = 0; i < n; i++) sum = uint16_t(sum + randtab[(data[i] + sum) & 0xFF]);
    return sum;
}

int addcrc(const char *path)
{
    unsigned char *data = static_cast<unsigned char *>(sovloadmalloc("%s", path));
    int len = myloadlen;
    int sum = calccrc(data, len, 0);
    // Opening empties the file, so its contents must be in memory by now. A second call would sum
    // the first checksum too and append another.
    FILE *f = fopen(path, "wb");
    if (!f) {
        myfree(data);
        fatal("addcrc: can't open file");
        return 0;
    }
    unsigned char tail[2] = {uint8_t(sum), uint8_t(sum >> 8)};
    bool ok = fwrite(data, 1, size_t(len), f) == size_t(len) && fwrite(tail, 1, 2, f) == 2;
    if (fclose(f) != 0) ok = false;
    myfree(data);
    // A file left without its full checksum would be refused later as corrupt.
    if (!ok) fatal("Can't write to file! Disc full???");
    dbgprint2("addcrc: done\n");
    return sum;
}

int checkcrc(const char *path)
{
    dbgprint1("checkcrc: %s\n", path);
    unsigned char *data = static_cast<unsigned char *>(sovloadmalloc("%s", path));
    int len = myloadlen;
    int stored = -1;
    int sum = calccrc(data, len, 1, &stored);
    myfree(data);
    dbgprint1("checkcrc done. len %d crc %d readcrc %d\n", len, sum, stored);
    return sum == stored;
}
