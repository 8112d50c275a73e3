// The reason the last picture decode failed, kept for the loader's log line.
#pragma once

#include <cstdint>

void setimgfault(const char *why);

// Whether the file is long enough for the pixel data its header claims
// (checked before the image is allocated); a refusal sets the reason.
bool sgifits(const uint8_t *b, int len);
bool tgafits(const uint8_t *b, int len);
