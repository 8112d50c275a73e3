#include "net/lzh/lzhtree.h"

#include "net/lzh/lzhuf.h"

long lzhrebuilds = 0;

namespace lzh {

// The position code is a canonical prefix code: one code of 3 bits, 3 of
// 4, 8 of 5, 12 of 6, 24 of 7 and 16 of 8, numbered in order, so that the
// near positions, the common ones, get the short codes.
static constexpr postables makepostables()
{
    constexpr int codesoflength[9] = {0, 0, 0, 1, 3, 8, 12, 24, 16};
    postables t{};
    int u = 0;
    unsigned code = 0;
    for (int bits = 3; bits <= 8; bits++) {
        for (int k = 0; k < codesoflength[bits]; k++, u++, code++) {
            t.len[u] = (unsigned char)bits;
            t.code[u] = (unsigned char)(code << (8 - bits));
            for (int low = 0; low < (1 << (8 - bits)); low++) {
                t.dpos[t.code[u] + low] = (unsigned char)u;
                t.dlen[t.code[u] + low] = (unsigned char)bits;
            }
        }
        code <<= 1;
    }
    return t;
}

constexpr postables postab = makepostables();
static_assert(postab.code[1] == 0x20 && postab.code[4] == 0x50 && postab.code[12] == 0x90 &&
              postab.code[24] == 0xC0 && postab.code[48] == 0xF0 && postab.code[63] == 0xFF);

void starttree(tree &t)
{
    for (int i = 0; i < NCHAR; i++) {
        t.freq[i] = 1;
        t.son[i] = i + NODES;
        t.prnt[i + NODES] = i;
    }
    for (int i = 0, j = NCHAR; j <= ROOT; i += 2, j++) {
        t.freq[j] = t.freq[i] + t.freq[i + 1];
        t.son[j] = i;
        t.prnt[i] = t.prnt[i + 1] = j;
    }
    t.freq[NODES] = 0xffff;
    t.prnt[ROOT] = 0;
}

// Halves every leaf's weight (rounding up, so none reaches 0) and builds
// the inner nodes again: the two lightest free nodes join into a new one,
// placed after every node of at most its weight. The new nodes come in
// order of weight, so the order of all nodes is the leaves and the new
// nodes merged, a leaf first where weights tie; building it as that merge
// takes one pass instead of an insertion per node.
static void rebuildtree(tree &t)
{
    lzhrebuilds++;
    unsigned leaff[NCHAR];
    int leafson[NCHAR];
    int nleaves = 0;
    for (int i = 0; i < NODES; i++)
        if (t.son[i] >= NODES) {
            leaff[nleaves] = (t.freq[i] + 1) / 2;
            leafson[nleaves] = t.son[i];
            nleaves++;
        }
    unsigned innerf[NCHAR - 1];
    int made = 0, leaf = 0, inner = 0;
    for (int pos = 0; pos < NODES; pos++) {
        while (made < NCHAR - 1 && pos >= 2 * made + 2) {
            innerf[made] = t.freq[2 * made] + t.freq[2 * made + 1];
            made++;
        }
        if (leaf < NCHAR && (inner >= made || leaff[leaf] <= innerf[inner])) {
            t.freq[pos] = leaff[leaf];
            t.son[pos] = leafson[leaf++];
        } else {
            t.freq[pos] = innerf[inner];
            t.son[pos] = 2 * inner++;
        }
    }
    for (int i = 0; i < NODES; i++) {
        int k = t.son[i];
        if (k >= NODES)
            t.prnt[k] = i;
        else
            t.prnt[k] = t.prnt[k + 1] = i;
    }
}

void updatetree(tree &t, int c)
{
    if (t.freq[ROOT] == MAXFREQ) rebuildtree(t);
    c = t.prnt[c + NODES];
    do {
        unsigned k = ++t.freq[c];
        // Weights run upwards with the node number: a node that now
        // outweighs its successor trades places with the last node of its
        // old weight, taking its subtree along.
        int l = c + 1;
        if (k > t.freq[l]) {
            while (k > t.freq[++l]) {
            }
            l--;
            t.freq[c] = t.freq[l];
            t.freq[l] = k;
            int i = t.son[c];
            t.prnt[i] = l;
            if (i < NODES) t.prnt[i + 1] = l;
            int j = t.son[l];
            t.son[l] = i;
            t.prnt[j] = c;
            if (j < NODES) t.prnt[j + 1] = c;
            t.son[c] = j;
            c = l;
        }
        c = t.prnt[c];
    } while (c != 0);
}

}  // namespace lzh
