#include "ui/map/mapmarks.h"

#include "core/base/dbg.h"
#include "core/state/lands.h"
#include "gfx/text/font.h"
#include "ui/toolkit/areas.h"

// What a screen adds after the map: its panels, buttons and texts.
constexpr int AREAROOM = 2000;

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

void putmarks(std::span<const mapmark> list)
{
    // The table only fills during a pass; a pass begins with it empty.
    static bool warned = false;
    if (MAXAREAS - 1 - areas >= AREAROOM) warned = false;
    for (const mapmark &m : list) {
        if (MAXAREAS - 1 - areas < AREAROOM) {
            if (!warned) dbgprint("Warning: out of guiareas\n");
            warned = true;
            return;
        }
        switch (m.kind) {
        case MK_SPRITE: AddSpriteArea(0, m.file, m.nr, 4, m.x, m.y, m.w, m.h); break;
        case MK_PULSE: AddPulseSprite(0, m.file, m.nr, 4, m.x, m.y, m.w, m.h, m.p0); break;
        case MK_SPR40C: AddSprite40Centred(0, m.file, m.nr, 4, m.x, m.y, m.w, m.h); break;
        case MK_SPR50C: AddSprite50Centred(0, m.file, m.nr, 4, m.x, m.y, m.w, m.h); break;
        case MK_TINTED: AddColourSpriteArea(0, m.file, m.nr, 4, m.x, m.y, m.w, m.h, m.r, m.g, m.b, m.a); break;
        case MK_RECT: AGR(0, m.x, m.y, m.w, m.h, m.r, m.g, m.b, m.a); break;
        case MK_OUTLINE: AddRectOutline(m.x, m.y, m.w, m.h, m.p0, m.r, m.g, m.b, m.a); break;
        case MK_NAME: {
            const char *name = m.lnr >= 0 && m.lnr < MAXLANDS ? land[m.lnr].name : "";
            AddAreaText(0, m.x - TextWidth(name) * m.h / 2, m.y, m.h, m.r, m.g, m.b, m.a, "%s", name);
            break;
        }
        case MK_ARROW: AddArrowArea(0, m.file, m.nr, m.x, m.y, m.w, m.p0, m.p1, m.p2, m.p3, m.p3); break;
        }
    }
}
