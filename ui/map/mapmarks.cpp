#include "ui/map/mapmarks.h"

static mapmark list[MAXMARKS];
static int count = 0;
// What a full list hands out, so that callers fill it in and lose it.
static mapmark spare;

void clearmarks() { count = 0; }

std::span<const mapmark> marks() { return {list, size_t(count)}; }

mapmark *addmark(int kind, int file, int nr, float x, float y, float w, float h)
{
    mapmark &m = count < MAXMARKS ? list[count++] : spare;
    m = mapmark{};
    m.kind = int16_t(kind), m.file = int16_t(file), m.nr = int16_t(nr), m.lnr = -1;
    m.x = x, m.y = y, m.w = w, m.h = h;
    m.r = m.g = m.b = m.a = 1;
    return &m;
}
