#include <cstdint>
#include <cstring>

#include "core/base/mem.h"
#include "net/lzh/lzhtree.h"
#include "net/lzh/lzhuf.h"

using namespace lzh;

namespace {

// Bits go out most significant first; the last byte is padded with zeros.
struct bitwriter {
    bytebuf &out;
    uint64_t acc = 0;  // pending bits, right-aligned
    int n = 0;         // how many

    void put(int bits, uint32_t value)
    {
        acc = (acc << bits) | (value & ((1u << bits) - 1));
        n += bits;
        while (n >= 8) {
            n -= 8;
            bbputc(out, int(acc >> n) & 0xff);
        }
    }
    void end()
    {
        if (n > 0) bbputc(out, int(acc << (8 - n)) & 0xff);
        n = 0;
    }
};

// The code of a symbol is its path from the root: collected upwards from
// the leaf, a node's bit being whether it is the second of its pair. Paths
// may be longer than 16 bits in a lopsided tree.
void putsymbol(tree &t, bitwriter &w, int c)
{
    uint64_t path = 0;
    int depth = 0;
    for (int k = t.prnt[c + NODES]; k != ROOT; k = t.prnt[k]) path |= uint64_t(k & 1) << depth++;
    while (depth > 24) {
        depth -= 24;
        w.put(24, uint32_t(path >> depth));
    }
    w.put(depth, uint32_t(path));
    updatetree(t, c);
}

void putposition(bitwriter &w, int pos)
{
    int u = pos >> 6;
    w.put(postab.len[u], postab.code[u] >> (8 - postab.len[u]));
    w.put(6, uint32_t(pos & 63));
}

constexpr int HASHBITS = 15;
constexpr int MAXCHAIN = 64;  // candidates tried per position

inline unsigned hash3(const unsigned char *p)
{
    return ((unsigned(p[0]) << 10) ^ (unsigned(p[1]) << 5) ^ p[2]) & ((1u << HASHBITS) - 1);
}

}  // namespace

// Greedy matching over hash chains of 3-byte prefixes. The input is coded
// from a copy that begins with the spaces the decoder's ring starts with,
// so that leading blanks find matches there; only the spaces a decoder is
// sure to hold are used (those before where its first byte lands).
int lzhenc(const unsigned char *data, int length, bytebuf &out)
{
    int start = out.len;
    unsigned char len4[4] = {(unsigned char)(length >> 24), (unsigned char)(length >> 16),
                             (unsigned char)(length >> 8), (unsigned char)length};
    bbput(out, len4, 4);
    if (length <= 0) return out.len - start;

    constexpr int LEAD = RING - MAXMATCH;
    int total = LEAD + length;
    unsigned char *buf = static_cast<unsigned char *>(mymalloc(total));
    memset(buf, ' ', LEAD);
    memcpy(buf + LEAD, data, size_t(length));
    int *head = static_cast<int *>(mymalloc(int(sizeof(int)) << HASHBITS));
    int *prev = static_cast<int *>(mymalloc(int(sizeof(int)) * RING));
    for (int i = 0; i < (1 << HASHBITS); i++) head[i] = -1;
    auto insert = [&](int p) {
        if (p + 2 >= total) return;
        unsigned h = hash3(buf + p);
        prev[p & (RING - 1)] = head[h];
        head[h] = p;
    };
    for (int p = LEAD - MAXMATCH; p < LEAD; p++) insert(p);

    tree *t = static_cast<tree *>(mymalloc(int(sizeof(tree))));
    starttree(*t);
    bitwriter w{out};
    int pos = LEAD;
    while (pos < total) {
        int maxlen = total - pos < MAXMATCH ? total - pos : MAXMATCH;
        int best = THRESHOLD, bestfrom = 0;
        if (maxlen > THRESHOLD) {
            int lowest = pos - RING;
            int cand = head[hash3(buf + pos)];
            for (int tries = MAXCHAIN; cand >= 0 && cand >= lowest && tries > 0; tries--) {
                if (buf[cand + best] == buf[pos + best]) {
                    int n = 0;
                    while (n < maxlen && buf[cand + n] == buf[pos + n]) n++;
                    if (n > best) {
                        best = n;
                        bestfrom = cand;
                        if (n == maxlen) break;
                    }
                }
                int next = prev[cand & (RING - 1)];
                if (next >= cand) break;
                cand = next;
            }
        }
        int step = 1;
        if (best > THRESHOLD) {
            putsymbol(*t, w, 255 - THRESHOLD + best);
            putposition(w, pos - bestfrom - 1);
            step = best;
        } else {
            putsymbol(*t, w, buf[pos]);
        }
        for (int k = 0; k < step; k++) insert(pos + k);
        pos += step;
    }
    w.end();
    myfree(t);
    myfree(prev);
    myfree(head);
    myfree(buf);
    return out.len - start;
}
