/*
 * Unpacks an LZHUF stream: a 4-byte plain length, high byte first, then symbols that are either a
 * literal byte or a match copied from a ring of recent output. The tree changes after each symbol
 * just as the encoder's does, so symbols must be decoded strictly in order. Input that ends early
 * gives -1 in strict mode; otherwise zero bits stand in until the wanted length is reached.
 */
#include <cstdint>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "net/lzh/lzhtree.h"
#include "net/lzh/lzhuf.h"

using namespace lzh;

namespace {

// Bits come in most significant first; past the end of the input they
// read as 0, and the reader knows how many it has handed out.
struct bitreader {
    const unsigned char *p;
    long n;            // input bytes
    long next = 0;     // next byte to load
    uint64_t acc = 0;  // loaded bits, right-aligned
    int have = 0;

    void fill()
    {
        // At 56 bits or fewer another whole byte still fits in the 64.
        while (have <= 56) {
            acc = (acc << 8) | (next < n ? p[next] : 0u);
            next++;
            have += 8;
        }
    }
    int bit()
    {
        if (have == 0) fill();
        have--;
        return int(acc >> have) & 1;
    }
    unsigned bits(int k)
    {
        if (have < k) fill();
        have -= k;
        return unsigned(acc >> have) & ((1u << k) - 1);
    }
    // next also counts the padding bytes, so the bits still held are taken off: with n 4, after
    // the 32-bit header next is 8 and have 32, which is no overrun; one more bit is.
    bool overrun() const { return next * 8 - have > n * 8; }
};

int getsymbol(tree &t, bitreader &r)
{
    int c = t.son[ROOT];
    while (c < NODES) c = t.son[c + r.bit()];
    c -= NODES;
    updatetree(t, c);
    return c;
}

int getposition(bitreader &r)
{
    unsigned first = r.bits(8);
    int len = postab.dlen[first];
    // The code takes len bits and the low part 6, of which 8 are already read. With first 0x16,
    // len is 3 and one bit remains; if it is 1, the position is 45.
    unsigned rest = r.bits(len - 2);
    return (postab.dpos[first] << 6) | int(((first << (len - 2)) | rest) & 63);
}

}  // namespace

int lzhdec(const unsigned char *data, int length, unsigned char *out, int outmax, bool strict)
{
    bitreader r{data, length > 0 ? length : 0};
    long plain = long(r.bits(16)) << 16;
    plain |= r.bits(16);
    dbgprint("lzhdec len %d textsize %d\n", length, int(plain));
    if (strict && r.overrun()) return -1;
    int want = plain < outmax ? int(plain) : outmax;
    if (want <= 0) return 0;

    tree *t = static_cast<tree *>(mymalloc(int(sizeof(tree))));
    starttree(*t);
    unsigned char ring[RING];
    memset(ring, ' ', sizeof ring);
    // Must equal the encoder's lead of spaces, or matches into them would miss.
    int rp = RING - MAXMATCH;
    int got = 0;
    while (got < want) {
        int c = getsymbol(*t, r);
        if (c < 256) {
            out[got++] = (unsigned char)c;
            ring[rp] = (unsigned char)c;
            rp = (rp + 1) & (RING - 1);
        } else {
            int from = (rp - getposition(r) - 1) & (RING - 1);
            // Symbol 256 is the shortest match, 3 bytes; 313 is the longest, 60.
            int n = c - 255 + THRESHOLD;
            // A final match may run past the plain length: only what fits.
            if (n > want - got) n = want - got;
            // Byte by byte, since a match may overlap its own output: position 0 repeats the last
            // byte n times.
            for (int k = 0; k < n; k++) {
                unsigned char b = ring[(from + k) & (RING - 1)];
                out[got++] = b;
                ring[rp] = b;
                rp = (rp + 1) & (RING - 1);
            }
        }
        if (strict && r.overrun()) {
            got = -1;
            break;
        }
    }
    myfree(t);
    return got;
}
