// The area table: allocation, hit testing, removal by group, the absolute
// builders the maps and viewers place their elements with, and what the
// script seam reads of it.
#include <cmath>
#include <cstring>

#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/str.h"
#include "gfx/frame/frame.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/text/font.h"
#include "gfx/window/seam.h"
#include "net/packet/packet.h"
#include "ui/toolkit/format.h"
#include "ui/toolkit/gui.h"
#include "ui/toolkit/internal.h"

// An area is known by its slot number, which is what the builders return. Slots are never moved,
// so a number stays good until its area is removed; after that NGA may hand the same slot to
// another area.
guiarea area[MAXAREAS];
int areas = -1;
unsigned areadrawn[MAXAREAS];
// The slot NGA handed out last, which is where AddAreaTooltip puts its text. A tooltip therefore
// has to be added before the next area is made.
int lastarea = -1;
static unsigned areaallocs = 0;  // areas handed out since the program started

// Only the heights are reset; the other fields keep their old values until NGA hands the slot out
// again.
void ClearAreas()
{
    for (int i = 0; i <= areas; i++) area[i].h = 0;
    areas = -1;
    lastarea = -1;
}

// Returns a slot reset to defaults, or -1 when none can be had. With areas at 50 it looks at slots
// 40 to 50, and if all are in use it opens slot 51, even if slot 12 is free. In an empty table the
// search starts at 0, already past areas, so slot 0 is opened.
int NGA()
{
    // The growth below stops at MAXAREAS - 1, so this trips only if areas was set wrongly
    // somewhere else.
    if (areas > MAXAREAS - 1) {
        fatal("NGA: bad high");
        return -1;
    }
    // Building a box is linear: only the last few slots are looked at for
    // one that was freed.
    int i = areas - 10 < 0 ? 0 : areas - 10;
    while (i <= areas && area[i].h != 0) i++;
    if (i > areas) {
        if (areas >= MAXAREAS - 1) {
            dbgprint("Warning: out of guiareas\n");
            return -1;
        }
        i = ++areas;
    }
    guiarea &a = area[i];
    areaallocs++;
    a.id = 0;
    a.priority = 0;
    a.x = a.y = a.w = 0;
    // A height above 0 marks the slot as taken at once. Builders then overwrite it with their own
    // height.
    a.h = 1;
    a.track = 0;
    a.r = a.g = a.b = a.a = 1;
    a.p[0] = a.p[1] = a.p[2] = a.p[3] = 0;
    a.target = 0;
    a.texture = 0;
    a.min = -1;
    a.max = 0;
    a.tooltip = -1;
    a.group = 0;
    a.bound = nullptr;
    a.callback = nullptr;
    a.kind = 0;
    a.step = 1;
    a.sprfile = a.sprnr = -1;
    a.texmode = 2;
    a.sprvar = 4;
    a.text[0] = 0;
    // A reused slot would otherwise keep the frame stamp of its former area and could pass for
    // drawn. 0 never matches, since seamareaof also asks for a drawcount above 0.
    areadrawn[i] = 0;
    lastarea = i;
    return i;
}

// The first match in slot order wins. Unclickable areas share id 0, so a search for 0 finds merely
// the first of them.
int FindArea(int id)
{
    for (int i = 0; i <= areas; i++)
        if (area[i].h > 0 && area[i].id == id) return i;
    return -1;
}

// Picks the area under the point with the lowest score; its edges count as inside, and equal
// scores go to the lower slot. Areas with id 0 are passed over, while negative ids such as
// ID_HOVERONLY can be hit.
int FindAreaAt(float x, float y)
{
    int best = -1;
    float bestd = 0;
    for (int i = 0; i <= areas; i++) {
        const guiarea &a = area[i];
        if (a.h <= 0 || a.id == 0) continue;
        if (x < a.x || x > a.x + a.w || y < a.y || y > a.y + a.h) continue;
        // The score is the horizontal plus vertical distance to the centre, less the priority. A
        // text from AddAreaTextPri (priority 250) whose centre is 100 away scores -150 and beats
        // an ordinary area whose centre is 20 away.
        float d = std::fabs(x - (a.x + a.w / 2)) + std::fabs(y - (a.y + a.h / 2)) - a.priority;
        if (best < 0 || d < bestd) best = i, bestd = d;
    }
    return best;
}

// Frees the group's slots and then lowers areas past the free ones at the top. Holes further down
// stay, so the remaining areas keep their numbers. NGA puts new areas in group 0, so passing 0
// removes all that were not given another group.
void RemoveAreas(int group)
{
    for (int i = 0; i <= areas; i++)
        if (area[i].group == group) area[i].h = 0;
    while (areas >= 0 && area[areas].h == 0) areas--;
    if (lastarea > areas) lastarea = -1;
}

int SetIdleTooltip(const char *format, ...)
{
    char t[2000];
    GUIFORMAT(t, format);
    int n = guistate.idletip;
    // The idle tooltip's number is written over while it is still in range, so repeated calls
    // don't use up the tooltip numbers. If a new one is needed and none is left, idletip becomes
    // -1 and no idle tooltip is shown.
    if (n >= 0 && n < tooltips) strcpyn(tooltip[n], t, TOOLTIPLEN);
    else n = NewTooltip(t);
    guistate.idletip = n;
    guistate.rebuildtip = 1;
    return n;
}

int AddAreaTooltip(const char *format, ...)
{
    char t[2000];
    GUIFORMAT(t, format);
    // Checked before NewTooltip, so that no tooltip number is spent when there is no area to carry
    // it.
    if (lastarea < 0 || lastarea > areas) return -1;
    int n = NewTooltip(t);
    if (n < 0) return -1;
    guiarea &a = area[lastarea];
    a.tooltip = n;
    // FindAreaAt skips id 0, so without an id of its own the area could never be hovered and its
    // tooltip would not appear.
    if (a.id == 0) a.id = ID_HOVERONLY;
    return n;
}

// ---- Absolute builders.

static int rectarea(int kind, int id, float x, float y, float w, float h)
{
    int i = NGA();
    if (i < 0) return -1;
    guiarea &a = area[i];
    a.kind = short(kind);
    a.id = id;
    // This h replaces the 1 set by NGA. A height of 0 makes the slot count as free again, so
    // callers have to pass more than 0 for the area to last.
    a.x = x, a.y = y, a.w = w, a.h = h;
    return i;
}

// The width is measured on the stored copy, so a text cut to ITEMTEXT gets the width of what is
// left. Each colour part given as -1 is taken from the box's text colour on its own, and the green
// is tinted only after all four are settled.
static int textarea(int id, float x, float y, float size, float r, float g, float b, float a, const char *text)
{
    int i = rectarea(IT_TEXT, id, x, y, 0, size);
    if (i < 0) return -1;
    guiarea &t = area[i];
    strcpyn(t.text, text, ITEMTEXT);
    t.w = TextWidth(t.text) * size;
    t.r = r == -1 ? box.textcol[0] : r;
    t.g = g == -1 ? box.textcol[1] : g;
    t.b = b == -1 ? box.textcol[2] : b;
    t.a = a == -1 ? box.textcol[3] : a;
    t.g = TintGreen(t.r, t.g, t.b, t.a);
    return i;
}

int AddAreaText(int id, float x, float y, float size, float r, float g, float b, float a, const char *format, ...)
{
    char t[2500];
    GUIFORMAT(t, format);
    return textarea(id, x, y, size, r, g, b, a, t);
}

int AddAreaTextF(int id, float x, float y, float size, const char *format, ...)
{
    char t[2500];
    GUIFORMAT(t, format);
    return textarea(id, x, y, size, -1, -1, -1, -1, t);
}

int AddAreaTextPri(int id, float x, float y, float size, const char *format, ...)
{
    char t[2500];
    GUIFORMAT(t, format);
    int i = textarea(id, x, y, size, -1, -1, -1, -1, t);
    if (i >= 0) area[i].priority = 250;
    return i;
}

// Makes one text area per wrapped row, all with the same id, and returns the last one made, or -1.
// Rows run from the highest y downwards, and top is the lowest y a row may have: with top 100,
// height 60 and lineh 20 they land at 140, 120 and 100, and the next, at 80, is refused.
int AddAreaTextBlock(int id, float x, float top, float lineh, float width, float height, float r, float g, float b,
                     float a, const char *format, ...)
{
    static char t[25000];
    GUIFORMAT(t, format);
    // Also keeps the division of the width by lineh below from dividing by 0.
    if (lineh <= 0) return -1;
    int last = -1;
    float y = top + height - lineh;
    eachrow(t, width / lineh, [&](const textrowrec &row, bool) {
        if (y < top) return false;
        char line[ITEMTEXT];
        rowtext(row, line);
        int i = textarea(id, x, y, lineh, r, g, b, a, line);
        if (i >= 0) last = i;
        y -= lineh;
        return true;
    });
    return last;
}

static int spritearea(int kind, int id, int file, int number, int variant, float x, float y, float w, float h)
{
    int i = rectarea(kind, id, x, y, w, h);
    if (i < 0) return -1;
    area[i].sprfile = short(file);
    area[i].sprnr = short(number);
    area[i].sprvar = short(variant);
    return i;
}

int AddSpriteArea(int id, int file, int number, int variant, float x, float y, float w, float h)
{
    return spritearea(IT_SPRITE, id, file, number, variant, x, y, w, h);
}

int AddColourSpriteArea(int id, int file, int number, int variant, float x, float y, float w, float h, float r,
                        float g, float b, float a)
{
    int i = spritearea(IT_SPRITE, id, file, number, variant, x, y, w, h);
    if (i < 0) return -1;
    guiarea &s = area[i];
    s.r = r, s.g = g == 1 ? 0.99f : g, s.b = b;
    // Alpha is held to 0..1: -0.2 becomes 0 and 1.5 becomes 1.
    s.a = a < 0 ? 0 : a > 1 ? 1 : a;
    return i;
}

static int outlinefile = -1, outlinenr = 0;

void SetOutlineTex(int file, int number) { outlinefile = file, outlinenr = number; }

// Uses the sprite last given to SetOutlineTex. Its id is 0, so hit testing looks past it to the
// area it surrounds.
int AddOutline(float x, float y, float w, float h)
{
    int i = spritearea(IT_SPRITE, 0, outlinefile, outlinenr, 4, x, y, w, h);
    if (i < 0) return -1;
    area[i].g = 0.99f;
    area[i].a = 0.9f;
    return i;
}

static void spritesize(int file, int number, float *sw, float *sh)
{
    // The fetch comes before the size is read; keep this order.
    fetchspr(file, number, 4);
    *sw = float(spritewidth(file, number));
    *sh = float(spriteheight(file, number));
}

// w and h are the size of 50 sprite pixels, and the right edge stays at x + w whatever the
// sprite's width. A 100 x 75 sprite at x 200 with w and h 40 becomes 80 x 60 at x 160, ending at
// 240. A result of -1 can also mean that it lies off the screen.
int AddSprite50At(int id, int file, int number, int variant, float x, float y, float w, float h)
{
    float sw, sh;
    spritesize(file, number, &sw, &sh);
    float nx = x - (sw / 50 - 1) * w, nw = sw / 50 * w, nh = sh / 50 * h;
    if (offscreen(nx, y, nw, nh)) return -1;
    return spritearea(IT_SPRITE, id, file, number, variant, nx, y, nw, nh);
}

// w and h are the size of c sprite pixels. With c 40 the sprite is centred on the point both ways;
// with c 50 only across, and y stays its lower bound. An 80 x 80 sprite with c 40 and w and h 30
// becomes 60 x 60, placed at (70, 70) for the point (100, 100).
static int centred(int c, int id, int file, int number, int variant, float x, float y, float w, float h)
{
    float sw, sh;
    spritesize(file, number, &sw, &sh);
    float nw = sw / c * w, nh = sh / c * h;
    float nx = x - nw / 2, ny = c == 50 ? y : y - nh / 2;
    if (offscreen(nx, ny, nw, nh)) return -1;
    return spritearea(IT_SPRITE, id, file, number, variant, nx, ny, nw, nh);
}

int AddSprite40Centred(int id, int file, int number, int variant, float x, float y, float w, float h)
{
    return centred(40, id, file, number, variant, x, y, w, h);
}

int AddSprite50Centred(int id, int file, int number, int variant, float x, float y, float w, float h)
{
    return centred(50, id, file, number, variant, x, y, w, h);
}

int AddPulseSprite(int id, int file, int number, int variant, float x, float y, float w, float h, float period)
{
    if (period <= 0) return spritearea(IT_SPRITE, id, file, number, variant, x, y, w, h);
    int i = spritearea(GA_PULSE, id, file, number, variant, x, y, w, h);
    if (i < 0) return -1;
    area[i].p[0] = period;
    // The starting phase comes from the clock and lies from 0 up to just below the period: a
    // remainder of 512 with a period of 3 gives 1.5.
    area[i].p[1] = float(getticks() & 1023) / 1024.0f * period;
    return i;
}

// The area starts with startlength as its height and startalpha as its alpha, while the full
// length and final alpha wait in p and target. startlength has to be above 0, or the slot counts
// as free.
int AddArrowArea(int id, int file, int number, float x, float y, float width, float length, float angle,
                 float startlength, float targetalpha, float startalpha)
{
    int i = spritearea(GA_ARROW, id, file, number, 14, x, y, width, startlength);
    if (i < 0) return -1;
    guiarea &a = area[i];
    a.p[0] = angle;
    a.p[1] = length;
    a.p[2] = targetalpha;
    a.target = targetalpha;
    a.a = startalpha;
    return i;
}

int AddTexQuad(int id, unsigned texture, int texmode, float x, float y, float w, float h, float u, float v, float du,
               float dv)
{
    int i = rectarea(GA_TEXQUAD, id, x, y, w, h);
    if (i < 0) return -1;
    guiarea &a = area[i];
    a.texture = texture;
    a.texmode = short(texmode);
    a.p[0] = u, a.p[1] = v, a.p[2] = du, a.p[3] = dv;
    a.target = 1;
    return i;
}

int AddImageArea(int id, float x, float y, float w, float h, float r, float g, float b, float a, const char *format,
                 ...)
{
    char path[2500];
    GUIFORMAT(path, format);
    int n = GUIImage(path);
    if (n < 0) return -1;
    int i = AddTexQuad(id, guiimagetex[n], 2, x, y, w, h, 0, 0, 1, 1);
    if (i < 0) return -1;
    // Plain white at full alpha keeps the texture mode set by AddTexQuad; any other colour needs
    // the mode switched, along with the colour itself.
    if (r != 1 || g != 1 || b != 1 || a != 1) {
        guiarea &q = area[i];
        q.texmode = 5;
        q.r = r, q.g = TintGreen(r, g, b, a), q.b = b, q.a = a;
    }
    return i;
}

int AGS(unsigned texture, float alpha, float target, float x, float y, float w, float h, float left, float bottom,
        float right, float top)
{
    int i = AddTexQuad(0, texture, 5, x, y, w, h, left, bottom, right - left, top - bottom);
    if (i < 0) return -1;
    guiarea &a = area[i];
    a.r = box.boxcol[0], a.g = box.boxcol[1], a.b = box.boxcol[2];
    a.a = alpha;
    a.target = target;
    return i;
}

int AGR(int id, float x, float y, float w, float h, float r, float g, float b, float a)
{
    int i = rectarea(IT_COLOURBOX, id, x, y, w, h);
    if (i < 0) return -1;
    guiarea &q = area[i];
    q.r = r, q.g = g, q.b = b, q.a = a;
    // Target equals the starting alpha, so the box has nothing to fade up to.
    q.target = a;
    return i;
}

// Four boxes just outside the rectangle. The side bands take the corners and the other two span
// only w, so no two overlap and a translucent colour stays even. For (10, 10, 100, 50) and t 2 the
// left band is 2 x 54 at (8, 8).
void AddRectOutline(float x, float y, float w, float h, float t, float r, float g, float b, float a)
{
    AGR(0, x - t, y - t, t, h + 2 * t, r, g, b, a);
    AGR(0, x + w, y - t, t, h + 2 * t, r, g, b, a);
    AGR(0, x, y - t, w, t, r, g, b, a);
    AGR(0, x, y + h, w, t, r, g, b, a);
}

int AddLine(int id, float x0, float y0, float x1, float y1, float width, float r, float g, float b, float a,
            int smooth)
{
    // The far end is kept in p, not in the size; the height of 1 is there to keep the slot in use.
    int i = rectarea(GA_LINE, id, x0, y0, 0, 1);
    if (i < 0) return -1;
    guiarea &l = area[i];
    l.p[0] = x1, l.p[1] = y1, l.p[2] = width, l.p[3] = float(smooth);
    l.r = r, l.g = g, l.b = b, l.a = a;
    return i;
}

int AddClickArea(int id, float x, float y, float w, float h) { return rectarea(GA_CLICK, id, x, y, w, h); }

int AddAreaCallback(int id, int value, guicallback callback, float x, float y, float w, float h)
{
    int i = rectarea(IT_CALLBACK, id, x, y, w, h);
    if (i < 0) return -1;
    // The value is kept as a float, which is exact for whole numbers up to 16777216 either way.
    area[i].p[0] = float(value);
    area[i].callback = callback;
    return i;
}

// ---- What the script seam reads, and the frame function's hooks.

// A screen that rebuilds its box before every frame (RunScreen(0, ...), the
// Main Menu's intro) places it anew between the frame drawn and the
// script's next line, so the script would never find it drawn. The last
// frame drawn is remembered while a script runs: while the box has been
// placed anew before each of the last frames, a box laid out as the last
// frame drew it (the same title and place, the same areas in the same
// slots) counts as drawn, and so do its areas. A box placed once and then
// again after an answer, and a box with a text field, are still waited for
// until they are drawn: a field takes keys from then on.
static uint32_t drawnsig[MAXAREAS];
static int rebuilds = 0;  // frames in a row drawn just after a placing
// The highest slot the box had at the last frame drawn. Entries of drawnsig above it may be left
// over from earlier frames.
static int drawnareas = -1;
static uint32_t drawnboxsig = 0;
static unsigned drawnframe = 0;

// One FNV-1a step per byte. The running hash is passed in and returned, so several fields can be
// chained, and their order matters.
static uint32_t mix(uint32_t h, const void *p, size_t n)
{
    const unsigned char *c = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < n; i++) h = (h ^ c[i]) * 16777619u;
    return h;
}

// Covers kind, id, place and text, but not colour, alpha or sprite, so a change in those alone
// still counts as the same area. The | 1 keeps the result from being 0, which drawnsig uses for a
// slot with no drawn box area.
static uint32_t sigof(const guiarea &a)
{
    uint32_t h = 2166136261u;
    const float r[4] = {a.x, a.y, a.w, a.h};
    h = mix(h, &a.kind, sizeof a.kind);
    h = mix(h, &a.id, sizeof a.id);
    h = mix(h, r, sizeof r);
    return mix(h, a.text, strlen(a.text)) | 1;
}

static uint32_t boxsig()
{
    uint32_t h = 2166136261u;
    const float r[4] = {box.x, box.y, box.w, box.h};
    h = mix(h, r, sizeof r);
    return mix(h, box.title, strlen(box.title)) | 1;
}

// The tooltip's areas come and go over the box as the pointer rests; they
// are not the box's.
constexpr int TIPGROUP = 1;
static bool boxarea(int i) { return area[i].h > 0 && area[i].group != TIPGROUP; }

// Has to run after the frame's areas are drawn, since it compares their stamps with the current
// drawcount. A frame that is not fresh sets the run of rebuilds back to 0.
void seamnotedrawn(bool fresh)
{
    rebuilds = fresh ? rebuilds + 1 : 0;
    drawnframe = drawcount;
    drawnareas = -1;
    for (int i = 0; i <= areas; i++) {
        drawnsig[i] = boxarea(i) && areadrawn[i] == drawcount ? sigof(area[i]) : 0;
        if (boxarea(i)) drawnareas = i;
    }
    drawnboxsig = box.placed && box.drawn ? boxsig() : 0;
}

// The box as the last frame drew it, though placed anew since; worked out
// once for each state of the table.
static bool asdrawn()
{
    static unsigned frame = 0, allocs = 0;
    // areas never goes below -1, so -2 makes sure the first call works the answer out.
    static int count = -2;
    static bool same = false;
    // Two rebuilds in a row are asked for because a single one may be just a box placed again
    // after an answer.
    if (!seam.active || drawcount == 0 || drawnframe != drawcount || !box.placed || rebuilds < 2) return false;
    // Removing areas and adding as many again leaves areas unchanged, so the allocation count is
    // compared as well.
    if (frame == drawcount && allocs == areaallocs && count == areas) return same;
    frame = drawcount, allocs = areaallocs, count = areas;
    int last = -1;
    for (int i = 0; i <= areas; i++)
        if (boxarea(i)) last = i;
    // drawnboxsig is 0 when the box was not drawn, and boxsig never returns 0, so such a frame
    // cannot match.
    same = last == drawnareas && boxsig() == drawnboxsig;
    for (int i = 0; same && i <= last; i++) {
        // A text field takes keys once it is drawn: a box with one is
        // waited for.
        if (area[i].kind == IT_INPUT || area[i].kind == IT_TEXTAREA) same = false;
        else same = drawnsig[i] == (boxarea(i) ? sigof(area[i]) : 0);
    }
    return same;
}

static int seamboxof(seambox *b)
{
    if (!box.placed) return 0;
    b->title = box.title;
    b->x = box.x, b->y = box.y, b->w = box.w, b->h = box.h;
    b->scroll = box.scroll;
    b->drawn = box.drawn || asdrawn();
    return 1;
}

// Free slots up to areas also return 1, with live at 0, so the caller has to look at live. Only a
// number outside the table returns 0, and then nothing is written.
static int seamareaof(int i, seamarea *s)
{
    if (i < 0 || i > areas) return 0;
    const guiarea &a = area[i];
    s->live = a.h > 0;
    s->kind = a.kind;
    s->id = a.id;
    s->x = a.x, s->y = a.y, s->w = a.w, s->h = a.h;
    s->group = a.group;
    s->text = a.text;
    s->drawn = drawcount > 0 && areadrawn[i] == drawcount;
    if (!s->drawn && s->live && drawnframe == drawcount && i <= drawnareas && asdrawn())
        s->drawn = 1;
    return 1;
}

static void drawgui() { guiinput(-1, -1); }

// The comma expression installs the hooks during static initialisation, with no call needed; the
// int itself exists only to carry it. An object hooked here must not have a run-time initialiser
// of its own, which could run later and wipe the assignment.
[[maybe_unused]] static const int hooked =
    (toolkit.box = seamboxof, toolkit.area = seamareaof, scenehooks.guihandleinput = GUIHandleInput,
     scenehooks.guiinput = drawgui, netnewscreen = NewBox, 0);
