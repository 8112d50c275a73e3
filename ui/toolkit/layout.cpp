// Laying the box out: the flow of items becomes positioned areas inside
// the frame, row by row from the top, with only the rows in view made into
// areas when the content scrolls.
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/str.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/text/font.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "gfx/window/window.h"
#include "ui/toolkit/gui.h"
#include "ui/toolkit/internal.h"

// What each item adds to the content height, worked out once for the box's
// items as they stand (NewBox, or items added since, start it again).
static float contrib[MAXITEMS];
// PlaceBox is laying the box out again, not placing it anew.
static bool relayout = false;
static int counted = -1;

static bool ismark(int kind) { return kind == IT_LEFT || kind == IT_CENTRE || kind == IT_COLUMN; }

// A row is 1.1 times the height of the item that ends it: its first item
// that is no mark counts 1.1 times its height, the ender what is left.
static void contributions()
{
    if (box.contenth != 0 && counted == box.items) return;
    float total = 0, sofar = 0;
    bool seen = false;
    for (int i = 0; i <= box.items; i++) {
        const boxitem &it = bitem[i];
        float c = 0;
        if (it.newline) {
            c = 1.1f * it.height - sofar;
            sofar = 0;
            seen = false;
        } else if (!seen && !ismark(it.kind)) {
            c = sofar = 1.1f * it.height;
            seen = true;
        }
        contrib[i] = c;
        total += c;
    }
    counted = box.items;
    box.contenth = total;
}

float ItemAdvance(int i)
{
    if (i < 0 || i > box.items) return 0;
    return bitem[i].width + 0.1f * bitem[i].height;
}

float ItemHeight(int i)
{
    if (i < 0 || i > box.items) return 0;
    contributions();
    return contrib[i];
}

float ItemsHeight(int first, int last)
{
    contributions();
    if (first < 0) first = 0;
    if (last > box.items) last = box.items;
    float h = 0;
    for (int i = first; i <= last; i++) h += contrib[i];
    return h;
}

static float headerheight() { return box.header >= 0 ? ItemsHeight(0, box.header) : 0; }

float VisibleHeight()
{
    contributions();
    int last = box.items;
    if (last < 1) return 0;
    float head = headerheight(), rest = contrib[last];
    for (int k = last - 1; k >= 0; k--) {
        rest += contrib[k];
        if (rest + head >= box.maxh) return ItemsHeight(0, k + 1);
    }
    return 0;
}

int RowKindAt(int first, int last)
{
    if (first < 0) first = 0;
    if (last > box.items) last = box.items;
    for (int i = last; i >= first; i--)
        if (bitem[i].kind == IT_LEFT || bitem[i].kind == IT_CENTRE) return bitem[i].kind;
    return IT_CENTRE;
}

// The scroll position's bounds: the header's height and the largest
// position. They can meet, or cross, when a tall header sits over a list
// barely taller than the box: the scrollbar is then inert at the minimum.
static void scrollbounds(float *min, float *max)
{
    *min = headerheight();
    *max = VisibleHeight();
}

static int clampscroll(int pos)
{
    float min, max;
    scrollbounds(&min, &max);
    if (max <= min) return int(min);
    if (pos < min) return int(min);
    if (pos > max) return int(max);
    return pos;
}

static void mousevirtual(float *x, float *y)
{
    *x = screenw > 0 ? float(mouse.x) * 800 / float(screenw) : 400;
    *y = screenh > 0 ? float(screenh - mouse.y) * 600 / float(screenh) : 300;
}

// The text area's lines: its buffer wrapped as the box wraps its texts,
// the first 12 rows below one another from its top.
static void textarealines(const guiarea &ta, float top, float lineh)
{
    const char *text = (const char *)ta.bound;
    if (!text) {
        fatal("bad input pointer");
        return;
    }
    // Only the rows shown are broken off: a buffer filled by its caller
    // may hold more than the breaker's table.
    int rows = SplitTextPart(text, text, box.maxw / lineh, 12, nullptr);
    for (int r = 0; r < rows; r++) {
        int a = NGA();
        if (a < 0) return;
        guiarea &l = area[a];
        rowtext(textrow[r], l.text);
        l.kind = IT_TEXT;
        l.x = ta.x;
        l.y = top - (r + 1) * lineh;
        l.h = lineh;
        l.w = TextWidth(l.text) * lineh;
        l.r = ta.r, l.g = ta.g, l.b = ta.b, l.a = ta.a;
    }
}

// One item made into its area (or areas) at (x, y).
static int itemarea(int i, float x, float y, bool scrolls)
{
    const boxitem &it = bitem[i];
    int a = NGA();
    if (a < 0) return -1;
    guiarea &g = area[a];
    g.id = it.tooltip >= 0 && it.id == 0 ? ID_HOVERONLY : it.id;
    g.x = x, g.y = y, g.w = it.width, g.h = it.height;
    g.r = it.r, g.g = it.g, g.b = it.b, g.a = it.a;
    g.kind = it.kind;
    g.tooltip = it.tooltip;
    g.bound = it.bound;
    g.callback = it.callback;
    g.p[0] = it.value;
    g.p[1] = it.value2;
    g.texture = it.texture;
    g.min = float(it.min), g.max = float(it.max);
    g.step = it.step;
    g.sprfile = it.sprfile, g.sprnr = it.sprnr, g.sprvar = it.sprvar;
    memcpy(g.text, it.text, ITEMTEXT);

    switch (it.kind) {
    case IT_TEXT2: {
        // Two half-height lines, each its own button, that win over a
        // larger area around them.
        g.kind = IT_TEXT;
        g.priority = 500;
        g.h = it.height / 2;
        g.y = y + it.height / 2;
        char *nl = strchr(g.text, '\n');
        const char *lower = "";
        if (nl) {
            *nl = 0;
            lower = strchr(it.text, '\n') + 1;
        }
        g.w = TextWidth(g.text) * g.h;
        int b = NGA();
        if (b >= 0) {
            guiarea &l = area[b];
            l = area[a];
            l.id = it.id2;
            l.y = y;
            l.tooltip = -1;
            strcpyn(l.text, lower, ITEMTEXT);
            l.w = TextWidth(l.text) * l.h;
        }
        break;
    }
    case IT_SEPARATOR:
        g.x = box.x;
        g.w = scrolls ? box.w - 20 : box.w;
        break;
    case IT_ICON30:
    case IT_ICON40:
    case IT_ICON40C:
    case IT_ICON50: {
        float c = it.kind == IT_ICON30 ? 30 : it.kind == IT_ICON50 ? 50 : 40;
        fetchspr(it.sprfile, it.sprnr, it.sprvar);
        float sw = float(spritewidth(it.sprfile, it.sprnr)), sh = float(spriteheight(it.sprfile, it.sprnr));
        g.kind = IT_SPRITE;
        g.w = sw * it.width / c;
        g.h = sh * it.height / c;
        g.x = x + (c - sw) * it.width / (2 * c);
        if (it.kind == IT_ICON40C) g.y = y + (40 - sh) * it.height / 80;
        break;
    }
    case IT_SCALEDSPRITE:
        g.kind = IT_SPRITE;
        g.h = it.value * it.height;
        g.y = y + (it.height - g.h) / 2;
        break;
    case IT_COLOURBOX:
        g.target = it.a;
        break;
    case IT_IMAGE:
        g.texmode = it.sprvar;
        break;
    case IT_TEXTAREA:
        textarealines(g, y + it.height, it.value2);
        if (!guistate.focus && it.bound) {
            guistate.focus = (char *)it.bound;
            guistate.focuspos = 0;
            guistate.focusmax = it.max;
            guistate.focusenter = int(it.value);
            guistate.focuskind = IT_TEXTAREA;
            guistate.focuswidth = box.maxw / it.value2;
        }
        break;
    case IT_SLIDER: {
        g.kind = IT_TEXT;
        g.bound = nullptr;
        g.w = TextWidth(g.text) * it.height;
        int k = NGA();
        if (k < 0) break;
        const int *v = (const int *)it.bound;
        if (!v) {
            fatal("bad int slider pointer");
            break;
        }
        guiarea &n = area[k];
        n.kind = IT_SLIDER;
        n.id = ID_WIDGET;
        n.track = x + TextWidth(it.text) * it.height + 10;
        // A slider whose bounds meet has nowhere to go: the knob stays at
        // the track's start.
        float f = it.max > it.min ? float(*v - it.min) / float(it.max - it.min) : 0;
        n.x = n.track + SLIDERLEN * f + 5;
        n.y = y;
        n.w = 14;
        n.h = it.height;
        n.r = it.r, n.g = it.g, n.b = it.b, n.a = it.a;
        n.bound = it.bound;
        n.min = float(it.min), n.max = float(it.max);
        n.step = it.step;
        n.text[0] = char(250);
        n.text[1] = 0;
        break;
    }
    default:
        break;
    }
    return a;
}

void PlaceBox(float x, float y)
{
    widenfortitle();
    contributions();
    float vis = box.contenth < box.maxh ? box.contenth : box.maxh;
    bool scrolls = box.contenth > box.maxh;
    if (box.knoby == NOKNOB) {
        if (box.width < box.minw) box.width = box.minw;
        if (box.width > box.maxw) box.width = box.maxw;
        if (scrolls) {
            box.width += 20;
            if (box.pendingslot >= 0) {
                box.knoby = box.slot[box.pendingslot].knoby;
                box.scroll = box.slot[box.pendingslot].scroll;
                box.pendingslot = -1;
            }
        }
    }

    box.argx = x, box.argy = y;
    float w = box.width;
    if (x == -1 || x == -2) {
        if (x == -1) {
            x = 400 - w / 2;
        } else {
            float mx, my;
            mousevirtual(&mx, &my);
            x = mx - w / 2;
            if (x > 800 - w - 25) x = 800 - w - 25;
            if (x < 25) x = 25;
        }
    }
    if (y == -1) {
        y = 340 + vis / 2;
        if (y > 568) y = 568;
    } else if (y == -2) {
        float mx, my;
        mousevirtual(&mx, &my);
        y = my + vis / 2;
        if (y > 575) y = 575;
        if (y < vis + 25) y = vis + 25;
    }

    int titled = box.title[0] != 0;
    SetActiveGUIBorderTexture(guiborder.file[titled ? 0 : 1]);
    guiborder.activescale = guiborder.scale[titled ? 0 : 1];
    AddBoxFrame(x - 2, y - vis, w + 4, vis, 1, 0);
    box.x = x, box.y = y - vis, box.w = w, box.h = vis;
    if (titled) {
        float tw = TextWidth(box.title);
        float c[3];
        for (int k = 0; k < 3; k++) c[k] = box.textcol[k] * 1.1f;
        AddAreaText(0, x + w / 2 - 10 * tw, y + 12, 20, c[0], c[1], c[2], box.textcol[3], "%s", box.title);
    }
    if (scrolls) box.scroll = clampscroll(box.scroll);

    // The walk, row by row. A row scrolled above the visible part, or an
    // item below its bottom, makes no area; the header always does.
    float top = y, bottom = y - vis;
    // Rows are centred in what the scrollbar leaves of the width, as the
    // separators run across it: centred in the whole width they would
    // reach under the scrollbar.
    float centre = box.x + (scrolls ? box.w - 20 : box.w) / 2;
    float cy = top, rowtop = top, nextx = -1, lastx = -1;
    float off = 0;
    int align = IT_CENTRE;
    int panel = -1, panels = 0;
    float panely = 0;
    float panelcol[4] = {};
    box.tracktop = top;
    box.sbar = -1;
    for (int i = 0; i <= box.items;) {
        int j = i;
        while (j < box.items && !bitem[j].newline) j++;
        float rowend = off;
        for (int k = i; k <= j; k++) rowend += contrib[k];
        bool head = i <= box.header;
        bool shown = head || rowend >= box.scroll;
        for (int k = i; k <= j; k++) {
            const boxitem &it = bitem[k];
            bool ends = it.newline;
            if (it.kind == IT_LEFT || it.kind == IT_CENTRE) {
                align = it.kind;
                if (shown && ends) cy = rowtop = rowtop - 1.1f * it.height, nextx = -1;
                continue;
            }
            if (!shown) continue;
            switch (it.kind) {
            case IT_GAP:
                if (ends) cy = rowtop = rowtop - 1.1f * it.height, nextx = -1;
                continue;
            case IT_TAB:
                if (!ends) nextx = box.x + it.width;
                else cy = rowtop = rowtop - 1.1f * it.height, nextx = -1;
                continue;
            case IT_COLUMN:
                if (nextx != -1 && lastx != -1) nextx -= (nextx - lastx) * it.value;
                cy = rowtop;
                continue;
            case IT_PANEL:
                if (it.a != 0 || panels == 0) {
                    // Reserved now, so that the panel is drawn behind the
                    // items that follow it.
                    panel = NGA();
                    panely = cy;
                    panelcol[0] = it.r, panelcol[1] = it.g, panelcol[2] = it.b, panelcol[3] = it.a;
                } else if (panel >= 0) {
                    guiarea &p = area[panel];
                    p.kind = IT_COLOURBOX;
                    p.x = box.x;
                    p.y = cy;
                    p.w = box.w;
                    p.h = panely - cy;
                    p.r = panelcol[0], p.g = panelcol[1], p.b = panelcol[2], p.a = panelcol[3];
                    p.target = p.a;
                    dbgprint2("guiarea %d x %f y %f %fx%f alpha %f\n", panel, p.x, p.y, p.w, p.h, p.a);
                    panel = -1;
                }
                panels++;
                continue;
            default:
                break;
            }
            float ay = rowtop - 1.1f * it.height;
            if (head || rowtop - it.height > bottom) {
                float ax;
                if (nextx != -1) ax = nextx;
                else if (align == IT_LEFT) ax = box.x;
                else if (it.kind == IT_LISTROW) ax = centre - box.widestlist / 2;
                else ax = centre - it.width / 2;
                itemarea(k, ax, ay, scrolls);
                lastx = ax;
                if (!ends) nextx = ax + ItemAdvance(k);
            }
            if (ends) cy = rowtop = ay, nextx = -1;
            else cy = rowtop;
        }
        off = rowend;
        if (box.header >= i && box.header <= j) box.tracktop = cy;
        i = j + 1;
    }
    // A panel never closed has nothing to show.
    if (panel >= 0) area[panel].h = 0;

    if (scrolls) {
        box.tracktop -= 15;
        if (box.knoby == NOKNOB) box.knoby = box.tracktop;
        float min, max;
        scrollbounds(&min, &max);
        int s = NGA();
        if (s >= 0) {
            guiarea &g = area[s];
            g.kind = GA_SCROLLBAR;
            g.id = ID_WIDGET;
            g.r = box.textcol[0], g.g = box.textcol[1], g.b = box.textcol[2], g.a = box.textcol[3];
            g.x = box.x + box.w - 15;
            g.y = box.knoby - box.texth / 2;
            g.w = 15;
            g.h = box.texth;
            g.min = min;
            g.max = max;
            g.bound = &box.scroll;
            box.sbar = s;
        }
        box.tracklen = box.tracktop - bottom - 15;
    }
    box.placed = 1;
    box.drawn = 0;
    if (relayout) return;
    // A box placed anew starts with no press in progress unless the button
    // is still down: the quick click that left the last box (its release
    // seen in the frame of its press, so no frame saw the button up) must
    // not swallow the first click on this one.
    if (!mouse.held) guistate.pressed = 0;
    SeamBoxPlaced();
}

void RelayoutBox()
{
    // A box placed at the mouse stays where it was put: laid out again at
    // the mouse it would run after the pointer that drags its scrollbar.
    float x = box.argx == -2 ? box.x : box.argx;
    float y = box.argy == -2 ? box.y + box.h : box.argy;
    int fade = box.fade;
    box.fade = 0;
    void *dragged = guistate.dragslider >= 0 ? area[guistate.dragslider].bound : nullptr;
    ClearAreas();
    relayout = true;
    PlaceBox(x, y);
    relayout = false;
    box.fade = fade;
    // A slider being dragged goes on being dragged in its new area.
    guistate.dragslider = -1;
    for (int i = 0; dragged && i <= areas; i++)
        if (area[i].h > 0 && area[i].kind == IT_SLIDER && area[i].bound == dragged) guistate.dragslider = i;
    guistate.hover = -1;
    guistate.tipshown = 0;
    guistate.tipfor = -2;
    guistate.rebuildtip = 1;
}
