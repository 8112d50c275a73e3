// LZHUF, the compression of network packets: LZSS over a 4,096-byte ring
// that starts full of spaces, matches of 3 to 60 bytes, and adaptive
// Huffman coding of 314 symbols (256 literals, 58 match lengths) whose tree
// is rebuilt at half weight when its root reaches 0x8000. A match position
// is a fixed prefix code for its upper 6 bits and the lower 6 bits plain.
// A stream is the plain length as 4 bytes big-endian, then the code bits,
// most significant bit first, the last byte padded with zero bits.
#pragma once

#include "net/sock/bytebuf.h"

// Appends the stream of data[0..length) to out and returns the bytes
// appended; an empty input gives the 4-byte length alone.
int lzhenc(const unsigned char *data, int length, bytebuf &out);

// Decodes the stream data[0..length) into out, stopping at the plain length
// the stream announces or at outmax bytes, whichever comes first, and
// returns the bytes decoded. Bits past the end of the stream read as 0,
// unless strict: then a stream that needs them is damaged and gives -1.
int lzhdec(const unsigned char *data, int length, unsigned char *out, int outmax, bool strict);

// How many times a coder rebuilt its tree since the program started.
extern long lzhrebuilds;
