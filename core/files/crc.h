// The 16-bit checksum that closes turn, orders and saved-god files.
#pragma once

#include <cstdint>

// The sum over the block; with reading set, the last two bytes are the stored
// checksum, which goes to *stored, and are left out of the sum.
int calccrc(const unsigned char *data, int length, int reading, int *stored = nullptr);
int addcrc(const char *path);
int checkcrc(const char *path);
