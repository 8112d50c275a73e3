// Inputs the compression is tried on, from nothing to a whole turn file.
#pragma once

#include <string>
#include <vector>

using bytes = std::vector<unsigned char>;

// Bytes from a fixed-seed generator, the same on every run.
bytes randombytes(int n, unsigned seed);
// The turn-file body of the first playable nation in a crowded world:
// every playable nation with armies on 600 provinces, the first one with
// more armies until its turn file holds at least minbytes.
bytes turnfilebytes(int minbytes);

struct corpuscase {
    std::string name;
    bytes data;
};
// Made on first use.
const std::vector<corpuscase> &corpus();
