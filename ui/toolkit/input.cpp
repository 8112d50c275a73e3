// What a player does to the box, once a frame: the hovered area, keys for
// shortcuts and text fields, tooltip pop-ups, the areas' animation, presses
// on buttons and widgets, dragging sliders and the scrollbar, the middle
// button and the wheel.
#include <cstring>
#include <initializer_list>

#include "core/base/fatal.h"
#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "gfx/text/font.h"
#include "gfx/window/input.h"
#include "ui/toolkit/gui.h"
#include "ui/toolkit/internal.h"

guistaterec guistate;

// While this is set GUIHandleInput starts no press. leftpress and rightpress set it too, and the
// first frame with no button held clears it.
void SetClickLock(int flag) { guistate.pressed = flag; }
// animate runs a fade off the clock when its start is 0 or more; the -1 of StopBoxFade makes it
// step by frame time instead.
void StartBoxFade() { guistate.fadestart = guistate.now; }
void StopBoxFade() { guistate.fadestart = -1; }
void SetTooltipFade(int flag) { guistate.tipfade = flag; }

// Keypad digits and the keypad period become their characters. Any other key passes through
// unchanged, even one that is no character, so the caller checks the range.
int KeyToChar(int key)
{
    for (int d = 0; d < 10; d++)
        if (key == key_kp[d]) return '0' + d;
    if (key == key_kpperiod) return '.';
    return key;
}

// The margin is 15 on the low sides and 30 on the high ones: a box at x 100 and 200 wide takes x
// from 85 up to, but not including, 330.
int InBoxArea(float x, float y)
{
    return box.x - 15 <= x && x < box.x + box.w + 30 && box.y - 15 <= y && y < box.y + box.h + 30;
}

// ---- Keys.

static bool ignoredkey(int k)
{
    return k == key_left || k == key_right || k == key_up || k == key_down || k == key_tab || k == key_home ||
           k == key_end || k == key_insert || k == key_escape;
}

// Writes the characters at the edit position and moves it past them, when
// there is room for them: a text area takes no more than the text breaker
// can wrap (the box is laid out from its rows after every key), however
// many characters its buffer would still hold.
static bool putchars(const char *chars, int n)
{
    char *buf = guistate.focus;
    int p = guistate.focuspos;
    // Room for two characters and the byte after them, so n may be at most 2. The caller has
    // checked the length limit.
    char kept[3];
    memcpy(kept, buf + p, size_t(n) + 1);
    memcpy(buf + p, chars, size_t(n));
    // The text ends right behind the new characters: the edit position is also the end of the
    // text.
    buf[p + n] = 0;
    if (guistate.focuskind == IT_TEXTAREA) {
        const char *more;
        // The wrap is tried on the text with the new characters in it; more is left non-null when
        // 199 rows do not take it all.
        SplitTextPart(buf, buf, guistate.focuswidth, MAXTEXTROWS - 1, &more);
        if (more) {
            // The old bytes go back with their terminator and the position stays, so a refused key
            // leaves the field as it was.
            memcpy(buf + p, kept, size_t(n) + 1);
            return false;
        }
    }
    guistate.focuspos = p + n;
    return true;
}

// One key into the focused field: the Enter id when it answers, else 0;
// *changed when the text changed.
static int editkey(int k, bool *changed)
{
    char *buf = guistate.focus;
    int &p = guistate.focuspos;
    // The terminator may land at index m, so the buffer needs m + 1 bytes.
    int m = guistate.focusmax;
    if (k == 0) return 0;
    if (k == key_return) {
        if (guistate.focusenter != 0) return guistate.focusenter;
        // Enter without an id puts an empty line into a text area. It writes two characters, hence
        // the limit of m - 1: with m 10 the last position that takes it is 8.
        if (guistate.focuskind == IT_TEXTAREA && p < m - 1 && putchars("\n\n", 2)) *changed = true;
        return 0;
    }
    if (k == key_backspace || k == key_delete) {
        // With left Alt or Mode held, first the blanks before the position go, then the word
        // before those: "ab cd " becomes "ab ".
        if (keydown[key_lalt] || keydown[key_mode]) {
            while (p > 0 && (buf[p - 1] == ' ' || buf[p - 1] == '\n')) p--;
            while (p > 0 && buf[p - 1] != ' ' && buf[p - 1] != '\n') p--;
        } else if (p > 0) {
            p--;
        }
        // Cutting at the position is the whole deletion. It counts as a change even in an empty
        // field.
        buf[p] = 0;
        *changed = true;
        return 0;
    }
    if (ignoredkey(k)) return 0;
    int c = KeyToChar(k);
    // Codes past a byte (function keys and the like) are no characters;
    // stored in a char they would turn into other ones.
    if (c < 1 || c > 255) return 0;
    char ch = char(c);
    if (p < m && putchars(&ch, 1)) *changed = true;
    return 0;
}

// ---- Scrolling.

static void knobfollows()
{
    // The screen's y grows upwards, so the knob sinks from tracktop as the scroll grows: tracktop
    // 500, tracklen 200, bounds 0 to 400 and scroll 100 put it at 450. Bounds that meet would
    // divide by zero and are taken first.
    guiarea &s = area[box.sbar];
    if (s.max <= s.min) box.knoby = box.tracktop;
    else box.knoby = box.tracktop - (float(box.scroll) - s.min) * box.tracklen / (s.max - s.min);
}

// Moves the scroll position by d, held to the scrollbar's bounds, and lays
// the box out again. A scrollbar whose bounds meet stays at its minimum.
static void scrollby(float d)
{
    const guiarea &s = area[box.sbar];
    int *pos = (int *)s.bound;
    float v = s.max <= s.min ? s.min : float(*pos) + d;
    if (v < s.min) v = s.min;
    if (v > s.max && s.max > s.min) v = s.max;
    int nv = int(v);
    // A move that leaves the whole-number position alone, such as one against an end, costs no new
    // layout.
    if (nv == *pos && s.max > s.min) return;
    *pos = nv;
    knobfollows();
    RelayoutBox();
}

// ---- Tooltips.

static void tooltippopup(const char *text)
{
    // The text is wrapped twice: this pass counts the rows and finds the widest, which the frame
    // needs before the second pass can place them.
    int n = 0;
    float widest = 0;
    eachrow(text, 33.33f, [&](const textrowrec &row, bool) {
        n++;
        if (row.width > widest) widest = row.width;
        return true;
    });
    // Rows are 18 high and the block is centred on the 800 wide screen near its bottom. Three rows
    // with a widest of 20 give w 360, x 220, y 10, and a frame from 210, 3 that is 380 by 68.
    float w = widest * 18, x = (800 - w) / 2, y = 16 - 2.0f * n;
    float fx = x - 10, fy = y - 7, fw = w + 20, fh = 18.0f * n + 14;
    SetActiveGUIBorderTexture(guiborder.file[2]);
    guiborder.activescale = guiborder.scale[2];
    float alpha = box.boxcol[3] * (guistart.fade && !guistart.fastgrx ? 0.9f : 1);
    framespec spec = {"", 0, 0, guistate.tipfade, alpha};
    boxframe(fx, fy, fw, fh, 0, 1, spec);
    for (float ly : {fy + fh - 1, fy}) {
        // Group 1 marks what belongs to the tooltip; popup removes that group before it builds the
        // next one.
        int a = AGR(0, fx, ly, fw, 1, 1, 1, 1, 0.5f);
        if (a >= 0) area[a].group = 1;
    }
    int r = 0;
    eachrow(text, 33.33f, [&](const textrowrec &row, bool) {
        char line[ITEMTEXT];
        rowtext(row, line);
        // The first row gets the highest y, since y grows upwards; r counts the rows down from
        // there.
        int a = AddAreaTextF(0, x, y + 18.0f * float(n - 1 - r++), 18, "%s", line);
        if (a >= 0) area[a].group = 1;
        return true;
    });
    guistate.tip[0] = fx, guistate.tip[1] = fy, guistate.tip[2] = fw, guistate.tip[3] = fh;
    guistate.tipshown = 1;
}

// Rebuilds the tooltip when the hover left the area it was made for, when an idle tip waits and
// none is shown, or when a rebuild was asked for. Otherwise the old one stands.
static void popup(int previous)
{
    bool moved = guistate.hover != guistate.tipfor;
    if (!moved && !(guistate.tipshown == 0 && guistate.idletip >= 0) && !guistate.rebuildtip) return;
    // The fade starts anew only for a new hover or the first tip of a box (tipfor -2), so a mere
    // rebuild does not flicker.
    if (guistate.hover != previous || guistate.tipfor == -2) guistate.hoverstart = guistate.now;
    RemoveAreas(1);
    guistate.tipshown = 0;
    // An empty rectangle in the screen's far corner stands for no tooltip, as in NewBox.
    guistate.tip[0] = 800, guistate.tip[1] = 600, guistate.tip[2] = guistate.tip[3] = 0;
    const char *text = nullptr;
    // The hovered area's own tooltip goes before the idle one.
    if (guistate.hover >= 0 && area[guistate.hover].tooltip >= 0) text = TooltipText(area[guistate.hover].tooltip);
    else if (guistate.idletip >= 0) text = TooltipText(guistate.idletip);
    if (text && text[0]) tooltippopup(text);
    // A rebuild over the same area is silent, and so is leaving an area for empty ground.
    if (moved && guistate.hover >= 0) GUISound(SND_HOVER);
    guistate.tipfor = guistate.hover;
    guistate.rebuildtip = 0;
}

// ---- Animation.

static void animate(float dt)
{
    // areas is the highest index in use, not a count, and slots with no height are passed over.
    for (int i = 0; i <= areas; i++) {
        guiarea &a = area[i];
        if (a.h <= 0) continue;
        switch (a.kind) {
        case GA_PULSE:
            a.p[1] -= dt;
            // A long frame may span several periods: with p[0] 0.5 and p[1] 0.1, a dt of 1.3
            // leaves -1.2, which three additions bring to 0.3. A period of 0 would never end the
            // loop, hence the test.
            if (a.p[0] > 0)
                while (a.p[1] < 0) a.p[1] += a.p[0];
            break;
        case GA_TEXQUAD:
            if (a.a < a.target) {
                // Tooltip pieces fade from the time the hover began, the rest from the box's
                // start. Alpha begins at 65% of the target and reaches it after about 1333 on the
                // clock: 0.35 / 0.0002625.
                double start = a.group == 1 ? guistate.hoverstart : guistate.fadestart;
                if (start >= 0) a.a = float((0.65 + 0.0002625 * (guistate.now - start)) * a.target);
                else a.a += 0.35f * dt;
                if (a.a > a.target) a.a = a.target;
            }
            break;
        case IT_COLOURBOX:
            if (a.a < a.target) {
                a.a += 0.35f * dt;
                if (a.a > a.target) a.a = a.target;
            }
            break;
        case GA_ARROW:
            // An arrow grows to its full height p[1] at a speed that goes with its width, while
            // its alpha rises on its own.
            if (a.h < a.p[1]) {
                a.h += 10 * a.w * dt;
                if (a.h > a.p[1]) a.h = a.p[1];
            }
            if (a.a < a.target) {
                a.a += dt;
                if (a.a > a.target) a.a = a.target;
            }
            break;
        default:
            break;
        }
    }
}

// ---- Presses.

static int leftpress(int h, float mx, float my)
{
    guiarea &a = area[h];
    // Stays set until the buttons are released, so a held button answers once and not every frame.
    guistate.pressed = 1;
    guistate.pressx = mx - a.x;
    guistate.pressy = my - a.y;
    switch (a.kind) {
    case IT_SLIDER:
        // The press only takes hold of the slider; GUIHandleInput moves it later in the same
        // frame, and in each one until the release.
        guistate.dragslider = h;
        return 0;
    case GA_SCROLLBAR:
        if (!a.bound) fatal("bad scrollbar pointer");
        guistate.dragscroll = 1;
        return 0;
    case IT_TOGGLE: {
        int *v = (int *)a.bound;
        if (!v) {
            fatal("bad toggle pointer");
            return 0;
        }
        GUISound(SND_TOGGLE);
        *v = *v ? 0 : 1;
        // The value is flipped before the id goes out, so the screen that gets the id already
        // reads the new state.
        return a.id;
    }
    case IT_LISTROW:
        GUISound(SND_TOGGLE);
        // One row at a time is marked: the mark is taken off every live row before this one gets
        // it.
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && area[i].kind == IT_LISTROW) area[i].p[0] = 0;
        a.p[0] = 1;
        return a.id;
    case IT_INPUT: {
        char *buf = (char *)a.bound;
        if (!buf) {
            fatal("bad input pointer");
            return 0;
        }
        // Clicking a field empties it, and typing starts at position 0.
        buf[0] = 0;
        guistate.focus = buf;
        guistate.focuspos = 0;
        guistate.focusmax = int(a.max);
        guistate.focusenter = int(a.p[0]);
        guistate.focuskind = IT_INPUT;
        // What the field needs is copied out of the area first, since this lays the box out again.
        RelayoutBox();
        return 0;
    }
    default:
        // A hover-only area shows its tooltip and nothing more: its id
        // would read as a right click on item 9.
        if (a.id == ID_HOVERONLY) return 0;
        GUISound(SND_CLICK);
        return a.id;
    }
}

// A right click answers with the negated id, which tells it from a left click. Widgets do not
// react to it.
static int rightpress(int h, float mx, float my)
{
    guiarea &a = area[h];
    guistate.pressed = 1;
    guistate.pressx = mx - a.x;
    guistate.pressy = my - a.y;
    switch (a.kind) {
    case IT_SLIDER:
    case GA_SCROLLBAR:
    case IT_TOGGLE:
    case IT_LISTROW:
    case IT_INPUT:
        return 0;
    default:
        if (a.id == 0 || a.id == ID_HOVERONLY) return 0;
        GUISound(SND_CLICK);
        return -a.id;
    }
}

static void dragslider(float mx)
{
    guiarea &a = area[guistate.dragslider];
    int *v = (int *)a.bound;
    if (!v) {
        fatal("bad int slider pointer");
        return;
    }
    // The mouse's place along the track as a fraction, held to 0..1 so that dragging past an end
    // stays at that end.
    float f = (mx - a.track) / SLIDERLEN;
    if (f < 0) f = 0;
    if (f > 1) f = 1;
    int val = int(a.min);
    if (a.max > a.min) {
        val = int(a.min + (a.max - a.min) * f);
        // Rounds down to a multiple of the step, below zero too: 47 with step 5 becomes 45, and -7
        // becomes -10. A plain % would give -2 for -7 and round it up to -5.
        if (a.step > 1) val -= ((val % a.step) + a.step) % a.step;
    } else {
        f = 0;
    }
    *v = val;
    // The knob follows the mouse smoothly, even where the value jumps by steps.
    a.x = a.track + SLIDERLEN * f - 5;
}

static void dragscroll(float my)
{
    guiarea &s = area[box.sbar];
    int *pos = (int *)s.bound;
    // The top of the track is 0 and the bottom 1. A track of no length counts as its top.
    float f = box.tracklen > 0 ? (box.tracktop - my) / box.tracklen : 0;
    if (f < 0) f = 0;
    if (f > 1) f = 1;
    if (s.max <= s.min) {
        *pos = int(s.min);
        box.knoby = box.tracktop;
    } else {
        box.knoby = box.tracktop - box.tracklen * f;
        // The half rounds to the nearest position: bounds 0 to 10 at a quarter of the track give
        // 2.5, which becomes 3.
        float v = s.min + (s.max - s.min) * f + 0.5f;
        int nv = int(v);
        if (nv < s.min) nv = int(s.min);
        if (nv > s.max) nv = int(s.max);
        *pos = nv;
    }
    RelayoutBox();
    // The areas have moved under the mouse, so the next frame has to search for the hovered one
    // again.
    guistate.hover = -1;
}

int GUIHandleInput(float dt, int x, int y, int wheel, int buttons, int allowright)
{
    // The toolkit's clock, in thousandths of dt's unit; the fades are measured against it.
    guistate.now += double(dt) * 1000;
    float mx = float(x), my = float(y);
    // Kept for popup, which restarts the tooltip's fade when the hover differs from it.
    int previous = guistate.hover;
    // A hovered area a screen has removed since, or whose slot another has
    // taken, is looked for again, so that a press lands only on what is
    // under the mouse.
    int h0 = guistate.hover;
    bool gone = h0 > areas;
    if (h0 >= 0 && !gone) {
        const guiarea &a = area[h0];
        gone = a.h <= 0 || a.id == 0 || mx < a.x || mx > a.x + a.w || my < a.y || my > a.y + a.h;
    }
    // The search is spared while the mouse rests on an area that is still there.
    if (x != guistate.lastx || y != guistate.lasty || h0 < 0 || gone) guistate.hover = FindAreaAt(mx, my);
    guistate.lastx = x, guistate.lasty = y;

    if (buttons == 0) {
        guistate.pressed = 0;
        guistate.dragslider = -1;
        guistate.dragscroll = 0;
    }

    int result = 0;
    bool changed = false;
    // The first key that answers ends the loop. result is tested before PopKey, so the keys behind
    // it stay queued for the next call.
    for (int k; !result && (k = PopKey()) != -1;) {
        // A focused field takes every key, so press shortcuts rest while one is being edited.
        if (!guistate.focus) {
            for (int i = 0; i <= shortcuts; i++) {
                if (shortcut[i].id != 0 && shortcut[i].key == k) {
                    guistate.pressx = guistate.pressy = 0;
                    result = shortcut[i].id;
                    break;
                }
            }
        } else {
            result = editkey(k, &changed);
        }
    }
    if (changed) {
        RelayoutBox();
        // The new layout may have moved areas. Setting previous as well keeps this from counting
        // as a fresh hover.
        previous = guistate.hover = FindAreaAt(mx, my);
    }
    if (result) return result;

    // Key-up shortcuts carry a negated key and answer when that key is found up. They work while a
    // field has the focus too.
    for (int i = 0; i <= shortcuts; i++) {
        int k = -shortcut[i].key;
        if (shortcut[i].id != 0 && k > 0 && k < NKEYS && !keydown[k]) return shortcut[i].id;
    }

    if (settings.popups) popup(previous);
    // Copied even with pop-ups turned off, so the frame has the current rectangle each time it
    // gets here.
    for (int i = 0; i < 4; i++) frame.tip[i] = guistate.tip[i];

    animate(dt);

    int h = guistate.hover;
    if (buttons == 1 && !guistate.pressed && h >= 0) {
        int id = leftpress(h, mx, my);
        if (id) return id;
    }
    // Read again, since a press on a field has laid the box out anew.
    h = guistate.hover;
    if (buttons == 2 && !guistate.pressed && h >= 0 && allowright) {
        int id = rightpress(h, mx, my);
        if (id) return id;
    }

    // Needs no hover, so a drag goes on when the mouse slips off the knob.
    if (guistate.dragslider >= 0 && guistate.dragslider <= areas) dragslider(mx);
    if (guistate.dragscroll && box.sbar >= 0) dragscroll(my);

    if ((buttons & 4) && box.sbar >= 0) {
        // The first frame only notes where the mouse is. From the second on, a move from y 300 to
        // 290 scrolls by 20.
        if (++guistate.middleframes >= 2) scrollby(2 * float(guistate.middley - y));
        guistate.middley = y;
    } else {
        guistate.middleframes = 0;
    }

    if (wheel != guistate.lastwheel) {
        if (box.sbar >= 0) {
            // wheel is a running total, so the difference is what was turned: one notch up scrolls
            // back by 40.
            if (!area[box.sbar].bound) fatal("gui.h: bad sbar value pntr");
            else scrollby(-40.0f * float(wheel - guistate.lastwheel));
        }
        // Noted without a scrollbar too, or the turns made over a short box would all hit the next
        // one that scrolls.
        guistate.lastwheel = wheel;
    }
    return 0;
}
