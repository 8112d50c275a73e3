// The adaptive Huffman model and the position code that the LZHUF encoder
// and decoder share: both sides update the same tree after every symbol, so
// they stay in step without sending it.
#pragma once

namespace lzh {

constexpr int RING = 4096;            // ring buffer of past bytes
constexpr int MAXMATCH = 60;          // longest match
constexpr int THRESHOLD = 2;          // a match this long or shorter goes as literals
constexpr int NCHAR = 256 - THRESHOLD + MAXMATCH;  // 314 symbols
constexpr int NODES = 2 * NCHAR - 1;  // 627 nodes
constexpr int ROOT = NODES - 1;
constexpr unsigned MAXFREQ = 0x8000;  // root weight that makes the tree halve

// Nodes are kept in order of weight (the sibling property); node i's
// children are son[i] and son[i] + 1, a leaf's son is its symbol + NODES.
struct tree {
    unsigned freq[NODES + 1];  // freq[NODES] is a sentinel above any weight
    int prnt[NODES + NCHAR];   // parent of node i; prnt[NODES + c] is leaf of symbol c
    int son[NODES];
};

// Every symbol at weight 1, the leaves paired from the lowest.
void starttree(tree &t);
// One more of symbol c: its leaf and every node above it gain weight, and
// a node that outweighs the next ones swaps past them.
void updatetree(tree &t, int c);

// The code of the upper 6 bits of a position, and its decoding table.
struct postables {
    unsigned char len[64];    // length of the code of u, in bits
    unsigned char code[64];   // the code of u, left-aligned in a byte
    unsigned char dpos[256];  // for every first byte of a code: the u it codes
    unsigned char dlen[256];  // ... and the length of that code
};
extern const postables postab;

}  // namespace lzh
