// The box's state and its builders: each appends one flow-layout item (or,
// for a wrapped text, one a line) and keeps the width accounting that makes
// the box as wide as its widest row.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/str.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/text/font.h"
#include "ui/toolkit/format.h"
#include "ui/toolkit/gui.h"
#include "ui/toolkit/internal.h"

boxitem bitem[MAXITEMS];
boxrec box;
shortcutrec shortcut[MAXSHORTCUTS];
// The highest index in use, -1 for none, whereas tooltips is a count.
int shortcuts = -1;
char tooltip[MAXTOOLTIPS][TOOLTIPLEN];
int tooltips = 0;

static const float white[4] = {1, 1, 1, 1};

// Starts an empty box. Text and box colours, the fade flag and the saved list scrolls carry over
// from the box before; sizes, limits, title and item colour do not, so their setters have to come
// after this.
void NewBox()
{
    box.items = -1;
    box.texth = 22;
    memcpy(box.itemcol, white, sizeof white);
    box.newline = 1;
    box.title[0] = 0;
    box.closeid = 0;
    box.maxh = 450;
    box.maxw = 700;
    box.minw = 100;
    box.rowwidth = box.width = box.widestlist = box.contenth = 0;
    box.header = -1;
    box.scroll = 0;
    box.knoby = NOKNOB;
    box.tracktop = box.tracklen = 0;
    box.sbar = -1;
    // A list scroll asked for before this call is dropped, so UseListScroll belongs after it.
    box.pendingslot = -1;
    box.decoration = 1;
    box.x = box.y = box.w = box.h = 0;
    box.argx = box.argy = -1;
    box.placed = box.drawn = 0;
    for (int i = 0; i <= shortcuts; i++) shortcut[i] = {0, 0};
    shortcuts = -1;
    tooltips = 0;
    ClearAreas();
    guistate.idletip = -1;
    guistate.tipshown = 0;
    // Matches neither an area nor the -1 of no hover, so popup does its work on the box's first
    // frame even with the mouse over nothing.
    guistate.tipfor = -2;
    // Typing ends here; the text stays in the caller's buffer.
    guistate.focus = nullptr;
    guistate.hover = -1;
    guistate.dragslider = -1;
    guistate.dragscroll = 0;
    for (int i = 0; i < 4; i++) guistate.tip[i] = i == 0 ? 800 : i == 1 ? 600 : 0;
}

void SetTextSize(float h) { box.texth = h; }
// A scale of 1 is the standard height of 22, not the current one.
void SetTextScale(float f) { box.texth = 22 * f; }

// A row ends: the widest row so far takes it in. The row width starts
// again with the next item, so that a step-back mark can still take the
// last item back into its row.
static void closerow()
{
    if (box.rowwidth > box.width) box.width = box.rowwidth;
}

// Turning the flag on also ends the row of the item added last; turning it off affects later items
// only.
void SetNewLine(int flag)
{
    box.newline = flag;
    if (flag && box.items >= 0) {
        bitem[box.items].newline = 1;
        closerow();
    }
}

// A negative component leaves the old one, so one channel can be changed alone.
static void setcolour(float *c, float r, float g, float b, float a)
{
    if (r >= 0) c[0] = r;
    if (g >= 0) c[1] = g;
    if (b >= 0) c[2] = b;
    if (a >= 0) c[3] = a;
}

void SetTextColour(float r, float g, float b, float a) { setcolour(box.textcol, r, g, b, a); }
void SetBoxColour(float r, float g, float b, float a) { setcolour(box.boxcol, r, g, b, a); }
// Sets the colour of the items that are not text. Their alpha is left alone.
void SetItemShade(float grey) { box.itemcol[0] = box.itemcol[1] = box.itemcol[2] = grey; }
void SetBoxMaxHeight(float h) { box.maxh = h; }
void SetBoxMaxWidth(float w) { box.maxw = w; }
void SetBoxMinWidth(float w) { box.minw = w; }

// The title is measured at height 20 with 100 to spare, and 225 at least: 10 font units need 300,
// while 3 would need 160 and get 225. The width is only ever raised.
void widenfortitle()
{
    if (!box.title[0]) return;
    float w = 20 * TextWidth(box.title) + 100;
    if (w < 225) w = 225;
    if (box.width < w) box.width = w;
}

void SetBoxTitle(const char *format, ...)
{
    // A null format must not reach vsnprintf; it shows as a visible word instead.
    if (!format) {
        strcpyn(box.title, "<null>", TITLELEN);
    } else {
        va_list ap;
        va_start(ap, format);
        vsnprintf(box.title, TITLELEN, format, ap);
        va_end(ap);
    }
    widenfortitle();
}

void SetBoxCloseId(int id) { box.closeid = id; }

// Id 0 marks a free pair, so it cannot serve as a shortcut's id. Returns the index, or -1 when the
// table is full.
static int addshortcut(int id, int key)
{
    // A freed pair below the highest is taken first.
    int i = 0;
    while (i <= shortcuts && shortcut[i].id != 0) i++;
    if (i >= MAXSHORTCUTS) {
        dbgprint("Warning: out of shortcuts\n");
        return -1;
    }
    shortcut[i] = {id, key};
    if (i > shortcuts) shortcuts = i;
    return i;
}

int AddShortcut(int id, int key) { return addshortcut(id, key); }
// The minus sign is the only mark of a key-up shortcut; GUIHandleInput turns it back before it
// looks at the key.
int AddKeyUpShortcut(int id, int key) { return addshortcut(id, -key); }

// Notes the item added last, so it is called right after that item; with no item yet it stays -1.
void MarkVisibleItem() { box.header = box.items; }

// There are three slots; a number outside them falls to the nearest one.
static int slotof(int slot) { return slot < 0 ? 0 : slot > 2 ? 2 : slot; }

void ResetListScroll(int slot)
{
    slot = slotof(slot);
    box.slot[slot] = {NOKNOB, 0};
    // A restore still waiting is called off too, or the old place could come back.
    box.pendingslot = -1;
}

void SaveListScroll(int slot)
{
    slot = slotof(slot);
    box.slot[slot] = {box.knoby, box.scroll};
}

// A negative slot calls the request off instead of being held to slot 0 as elsewhere.
void UseListScroll(int slot) { box.pendingslot = slot < 0 ? -1 : slotof(slot); }
void SetBoxFade(int flag) { box.fade = flag; }

// ---- Items.

static int newitem(int kind, const float *colour)
{
    if (box.items >= MAXITEMS - 1) return -1;
    int i = ++box.items;
    boxitem &it = bitem[i];
    it.id = it.id2 = 0;
    // Square at the text height unless the builder sets another width; the icons keep it.
    it.height = it.width = box.texth;
    it.r = colour[0], it.g = colour[1], it.b = colour[2], it.a = colour[3];
    it.value = it.value2 = 0;
    it.texture = 0;
    it.min = it.max = 0;
    it.tooltip = -1;
    it.bound = nullptr;
    it.callback = nullptr;
    it.kind = short(kind);
    it.step = 1;
    it.sprfile = -1;
    it.sprnr = 0;
    it.sprvar = 4;
    // The flag as it is now; SetNewLine and AddColumn may still change it on the last item.
    it.newline = short(box.newline);
    it.text[0] = 0;
    return i;
}

static int newplain(int kind) { return newitem(kind, box.itemcol); }
static int newtexted(int kind) { return newitem(kind, box.textcol); }

// The width accounting of a new item whose width is set.
static void account(int i)
{
    // The row width is reset here and not when the row ends, which is what lets AddColumn reopen a
    // finished row.
    if (i > 0 && bitem[i - 1].newline) box.rowwidth = 0;
    box.rowwidth += ItemAdvance(i);
    if (bitem[i].newline) closerow();
}

static void settext(boxitem &it, const char *text) { strcpyn(it.text, text, ITEMTEXT); }


// The breaker's len takes in the break character or the terminator, so a zero byte is trimmed at
// the end as well. A row of blanks alone comes out empty.
void rowtext(const textrowrec &row, char *out)
{
    const char *p = row.start, *end = row.start + row.len;
    while (p < end && (*p == ' ' || *p == '\n')) p++;
    while (end > p && (end[-1] == ' ' || end[-1] == '\n' || end[-1] == 0)) end--;
    int n = int(end - p);
    if (n > ITEMTEXT - 1) n = ITEMTEXT - 1;
    memcpy(out, p, n);
    out[n] = 0;
}

// Adds one item for each wrapped row and returns the last one's index, or -1 for an empty text or
// when not even one row found room.
static int boxtext(int id, const char *text)
{
    if (!text[0]) return -1;
    float h = box.texth;
    // Each row is accounted once the next is known: lines broken off a text
    // end their rows, and only the last follows the newline flag, so a
    // wrapped text never runs on sideways. A text that ends in a blank
    // leaves an empty last row behind its break: it gets no line of its
    // own (the blank would end the row), and the row before it is the last.
    int last = -1;
    bool pending = false;
    // The breaker works in font units, so the limit is divided by the text height: 700 at height
    // 22 is about 31.8.
    eachrow(text, box.maxw / h, [&](const textrowrec &row, bool lastrow) {
        if (lastrow && pending && row.start[0] == 0) return false;
        // Another row follows, so the one before it is closed whatever the newline flag says.
        if (pending) bitem[last].newline = 1, account(last), pending = false;
        int i = newtexted(IT_TEXT);
        // A full item table stops the text here; the rows already added stay.
        if (i < 0) return false;
        boxitem &it = bitem[i];
        rowtext(row, it.text);
        it.id = id;
        it.width = TextWidth(it.text) * h;
        last = i, pending = true;
        return true;
    });
    // The last row was held back in the loop and is accounted with its own newline flag.
    if (pending) account(last);
    return last;
}

int AddBoxText(int id, const char *format, ...)
{
    char t[3000];
    GUIFORMAT(t, format);
    return boxtext(id, t);
}

int AddLargeText(int id, const char *format, ...)
{
    char t[3000];
    GUIFORMAT(t, format);
    SetTextSize(24.75f);
    int i = boxtext(id, t);
    // The size goes back to the standard 22, not to what it was before, so a screen with its own
    // size sets it again after this.
    SetTextSize(22);
    return i;
}

int AddSmallText(int id, const char *format, ...)
{
    char t[3000];
    GUIFORMAT(t, format);
    SetTextSize(16.5f);
    int i = boxtext(id, t);
    // Back to 22 here too, whatever was set before.
    SetTextSize(22);
    return i;
}

int AddColourText(int id, float r, float g, float b, float a, const char *format, ...)
{
    char t[3000];
    GUIFORMAT(t, format);
    int i = boxtext(id, t);
    if (i >= 0) {
        boxitem &it = bitem[i];
        // Only exactly -1 keeps the text colour's component, unlike in setcolour, where any
        // negative number does.
        if (r != -1) it.r = r;
        if (g != -1) it.g = g;
        if (b != -1) it.b = b;
        if (a != -1) it.a = a;
    }
    return i;
}

// width is in screen units and is turned into font units for the cut: 220 at height 22 allows 10.
// The item is then as wide as the text that is left, not as the limit.
int AddCutText(int id, float width, const char *format, ...)
{
    char t[1000];
    GUIFORMAT(t, format);
    int i = newtexted(IT_TEXT);
    if (i < 0) return -1;
    boxitem &it = bitem[i];
    settext(it, CutText(t, width / box.texth));
    it.id = id;
    it.width = TextWidth(it.text) * box.texth;
    account(i);
    return i;
}

// Two lines in the height of one, split at the first newline and measured at half size; the wider
// one counts. Widths of 8 and 12 at height 22 give 132. Without a newline the lower line is empty.
int AddBoxText2(int id, int id2, const char *format, ...)
{
    char t[1000];
    GUIFORMAT(t, format);
    int i = newtexted(IT_TEXT2);
    if (i < 0) return -1;
    boxitem &it = bitem[i];
    settext(it, t);
    it.id = id;
    it.id2 = id2;
    char upper[ITEMTEXT];
    // The split is made on a copy, since the item keeps its text with the newline in it.
    strcpyn(upper, it.text, ITEMTEXT);
    char *nl = strchr(upper, '\n');
    const char *lower = "";
    if (nl) {
        *nl = 0;
        lower = strchr(it.text, '\n') + 1;
    }
    float w1 = TextWidth(upper), w2 = TextWidth(lower);
    it.width = (w1 > w2 ? w1 : w2) * box.texth * 0.5f;
    account(i);
    return i;
}

int AddToggle(int id, int *value, const char *format, ...)
{
    char t[1000];
    GUIFORMAT(t, format);
    int i = newtexted(IT_TOGGLE);
    if (i < 0) return -1;
    boxitem &it = bitem[i];
    settext(it, t);
    it.id = id;
    // The item holds the pointer and not the value, so the int has to live as long as the box.
    it.bound = value;
    it.width = TextWidth(it.text) * box.texth + 20;
    account(i);
    return i;
}

static int listrow(int id, int selected, int greyed, const char *text)
{
    int i = newtexted(IT_LISTROW);
    if (i < 0) return -1;
    boxitem &it = bitem[i];
    settext(it, text);
    // With id 0 a greyed row is not kept as hovered by GUIHandleInput; half the alpha shows it.
    it.id = greyed ? 0 : id;
    if (greyed) it.a *= 0.5f;
    it.value = selected ? 1 : 0;
    it.width = TextWidth(it.text) * box.texth + 20;
    // List rows and input fields share this maximum.
    if (it.width > box.widestlist) box.widestlist = it.width;
    account(i);
    return i;
}

int AddListRowEx(int id, int selected, int greyed, const char *format, ...)
{
    char t[1000];
    GUIFORMAT(t, format);
    return listrow(id, selected, greyed, t);
}

int AddListRow(int id, int selected, const char *format, ...)
{
    char t[1000];
    GUIFORMAT(t, format);
    return listrow(id, selected, 0, t);
}

int AddTextInput(char *buffer, int length, int enterid, const char *format, ...)
{
    char t[1000];
    GUIFORMAT(t, format);
    int i = newtexted(IT_INPUT);
    if (i < 0) return -1;
    boxitem &it = bitem[i];
    settext(it, t);
    float h = box.texth;
    it.id = ID_FIELD;
    it.bound = buffer;
    it.max = length;
    // The Enter id travels in value, as a float.
    it.value = float(enterid);
    // Label, then 0.7 of the height for each character the field may hold, then 20: ten characters
    // at height 22 add 154 + 20 to the label.
    it.width = TextWidth(it.text) * h + h * length * 0.7f + 20;
    if (it.width > box.widestlist) box.widestlist = it.width;
    account(i);
    return i;
}

int AddPasswordInput(char *buffer, int length, int enterid, const char *format, ...)
{
    char t[1000];
    GUIFORMAT(t, format);
    // The prompt is already formatted; passing it through "%s" keeps a percent sign in it from
    // being read as a format again.
    int i = AddTextInput(buffer, length, enterid, "%s", t);
    // A field has no sprite, so the variant is free to carry the mark for masked text.
    if (i >= 0) bitem[i].sprvar = MASKEDFIELD;
    return i;
}

int AddTextArea(int enterid, char *buffer, int characters)
{
    int i = newtexted(IT_TEXTAREA);
    if (i < 0) return -1;
    boxitem &it = bitem[i];
    float h = box.texth;
    it.bound = buffer;
    it.max = characters;
    it.value = float(enterid);
    it.value2 = h;
    // Twelve lines tall at the current size, however much text the buffer holds. The width is held
    // to the box's maximum: 100 characters at height 22 would need 1540 and get 700 in a new box.
    it.height = 12 * h;
    it.width = characters * h * 0.7f;
    if (it.width > box.maxw) it.width = box.maxw;
    account(i);
    return i;
}

int AddSeparator()
{
    int i = newtexted(IT_SEPARATOR);
    if (i < 0) return -1;
    // Half as strong as the text colour and half a line high.
    bitem[i].a *= 0.5f;
    bitem[i].height = box.texth / 2;
    account(i);
    return i;
}

// n is in tenths of a line: 5 at height 22 leaves 11.
int AddGap(float n)
{
    int i = newplain(IT_GAP);
    if (i < 0) return -1;
    bitem[i].height = n * 0.1f * box.texth;
    bitem[i].width = 1;
    account(i);
    return i;
}

// Any kind but IT_LEFT centres. The mark has no width and must not end the row it stands in,
// whatever the newline flag says.
int BoxAlign(int kind)
{
    int i = newplain(kind == IT_LEFT ? IT_LEFT : IT_CENTRE);
    if (i < 0) return -1;
    bitem[i].width = 0;
    bitem[i].newline = 0;
    account(i);
    return i;
}

int TabTo(float x)
{
    int i = newplain(IT_TAB);
    if (i < 0) return -1;
    bitem[i].width = x;
    bitem[i].newline = 0;
    account(i);
    // Set, not added: what comes next starts at x, however wide the row was before.
    box.rowwidth = x;
    return i;
}

// Steps back over the last item. That one may already have ended its row, but the row width still
// holds it, so it can be taken out: a row at 140 whose last item is 40 wide returns to 100.
int AddColumn(float fraction)
{
    int prev = box.items;
    int i = newplain(IT_COLUMN);
    if (i < 0) return -1;
    bitem[i].width = 0;
    bitem[i].value = fraction;
    bitem[i].newline = 0;
    if (prev >= 0) {
        // The previous item no longer ends its row; its width is given
        // back, since the next item is drawn over it.
        bitem[prev].newline = 0;
        box.rowwidth -= bitem[prev].width;
    }
    box.rowwidth += ItemAdvance(i);
    return i;
}

int NextColumn() { return AddColumn(1.0f); }

// Full green in a colour that is not plain white becomes 0.99: 0.5, 1, 0.5, 1 is changed, while 1,
// 1, 1, 1 stays as it is.
float TintGreen(float r, float g, float b, float a)
{
    return g == 1 && (r != 1 || b != 1 || a != 1) ? 0.99f : g;
}

// Leaves the accounting to the caller, who may still have to set the width.
static int spriteitem(int kind, int id, int file, int number, int variant)
{
    int i = newplain(kind);
    if (i < 0) return -1;
    boxitem &it = bitem[i];
    it.id = id;
    it.sprfile = short(file);
    it.sprnr = short(number);
    it.sprvar = short(variant);
    return i;
}

static void tint(boxitem &it, float r, float g, float b, float a)
{
    it.r = r, it.g = TintGreen(r, g, b, a), it.b = b, it.a = a;
}

int AddSprite(int id, int file, int number, int variant)
{
    int i = spriteitem(IT_SPRITE, id, file, number, variant);
    if (i < 0) return -1;
    fetchspr(file, number, variant);
    int sw = spritewidth(file, number), sh = spriteheight(file, number);
    // Keeps the sprite's proportions at the text height: 64 by 32 at height 22 is 44 wide. A
    // sprite without height gets a square instead of a division by zero.
    bitem[i].width = sh > 0 ? float(sw) / float(sh) * box.texth : box.texth;
    account(i);
    return i;
}

int AddColourSprite(int id, int file, int number, int variant, float r, float g, float b, float a)
{
    int i = AddSprite(id, file, number, variant);
    // The item is already accounted, which is fine for a colour but would not be for a width.
    if (i >= 0) tint(bitem[i], r, g, b, a);
    return i;
}

int AddScaledSprite(int id, int file, int number, int variant, float scale)
{
    int i = spriteitem(IT_SCALEDSPRITE, id, file, number, variant);
    if (i < 0) return -1;
    // A multiple of the text height, whatever the sprite's own proportions are.
    bitem[i].width = box.texth * scale;
    bitem[i].value = scale;
    bitem[i].value2 = 1;
    account(i);
    return i;
}

// The width stays the text height from newitem for all icon kinds.
static int icon(int kind, int id, int file, int number, int variant)
{
    int i = spriteitem(kind, id, file, number, variant);
    if (i < 0) return -1;
    account(i);
    return i;
}

int AddIcon30(int id, int file, int number, int variant) { return icon(IT_ICON30, id, file, number, variant); }
int AddIcon40(int id, int file, int number, int variant) { return icon(IT_ICON40, id, file, number, variant); }
int AddIcon50(int id, int file, int number, int variant) { return icon(IT_ICON50, id, file, number, variant); }
int AddIcon40C(int id, int file, int number, int variant) { return icon(IT_ICON40C, id, file, number, variant); }

int AddColourIcon40(int id, int file, int number, int variant, float r, float g, float b, float a)
{
    int i = icon(IT_ICON40, id, file, number, variant);
    if (i >= 0) tint(bitem[i], r, g, b, a);
    return i;
}

int AddColourIcon40C(int id, int file, int number, int variant, float r, float g, float b, float a)
{
    int i = icon(IT_ICON40C, id, file, number, variant);
    if (i >= 0) tint(bitem[i], r, g, b, a);
    return i;
}

// Takes the colour as given, without the change to green that tint makes, and leaves the
// accounting to the caller.
static int colouritem(int kind, int id, float width, float r, float g, float b, float a)
{
    int i = newplain(kind);
    if (i < 0) return -1;
    boxitem &it = bitem[i];
    it.id = id;
    it.width = width;
    it.r = r, it.g = g, it.b = b, it.a = a;
    return i;
}

int AddColourBox(int id, float width, float r, float g, float b, float a)
{
    int i = colouritem(IT_COLOURBOX, id, width, r, g, b, a);
    if (i >= 0) account(i);
    return i;
}

int AddColourBoxLine(int id, float r, float g, float b, float a) { return AddColourBox(id, box.texth, r, g, b, a); }

int AddImageItem(int id, float widthfactor, unsigned texture, int blendmode)
{
    int i = newplain(IT_IMAGE);
    if (i < 0) return -1;
    boxitem &it = bitem[i];
    it.id = id;
    // The factor is the image's width over its height: 2 at height 22 is 44 wide.
    it.width = box.texth * widthfactor;
    it.texture = texture;
    it.sprvar = short(blendmode);
    account(i);
    return i;
}

int AddImage(int id, float widthfactor, const char *format, ...)
{
    char path[2500];
    GUIFORMAT(path, format);
    int n = GUIImage(path);
    // Without an image no item is added, so the row closes up as if it had not been asked for.
    if (n < 0) return -1;
    return AddImageItem(id, widthfactor, guiimagetex[n], 2);
}

// The fraction has to be stored by each caller's own rule: only AddProgressBar holds it to 0..1,
// the other two pass it on as given.
static int bar(int kind, int id, float width, float fraction, float r, float g, float b, float a)
{
    int i = colouritem(kind, id, width, r, g, b, a);
    if (i < 0) return -1;
    bitem[i].value = fraction;
    account(i);
    return i;
}

int AddValueBar(int id, float width, float fraction, float r, float g, float b, float a)
{
    return bar(IT_VALUEBAR, id, width, fraction, r, g, b, a);
}

int AddLevelMark(int id, float width, float fraction, float r, float g, float b, float a)
{
    return bar(IT_LEVELMARK, id, width, fraction, r, g, b, a);
}

int AddProgressBar(int id, float width, float fraction, float r, float g, float b, float a)
{
    return bar(IT_PROGRESS, id, width, fraction < 0 ? 0 : fraction > 1 ? 1 : fraction, r, g, b, a);
}

int AddIntSlider(int min, int max, int step, int *value, const char *format, ...)
{
    char t[1000];
    GUIFORMAT(t, format);
    int i = newtexted(IT_SLIDER);
    if (i < 0) return -1;
    boxitem &it = bitem[i];
    settext(it, t);
    it.min = min;
    it.max = max;
    // At least 1, the step at which a slider moves through every whole number.
    it.step = short(step < 1 ? 1 : step);
    it.bound = value;
    char num[16];
    // The width leaves room for the largest value's digits, so 100 reserves three. 16 bytes hold
    // any int with its sign.
    snprintf(num, sizeof num, "%d", max);
    it.width = (TextWidth(it.text) + TextWidth(num)) * box.texth + SLIDERLEN + 20;
    account(i);
    return i;
}

int AddCallbackItem(int id, int value, guicallback callback)
{
    int i = newplain(IT_CALLBACK);
    if (i < 0) return -1;
    bitem[i].id = id;
    // Stored as a float, which is exact for whole numbers up to 16777216.
    bitem[i].value = float(value);
    bitem[i].callback = callback;
    account(i);
    return i;
}

int AddPanelBack(float r, float g, float b, float a)
{
    int i = colouritem(IT_PANEL, 0, 0.00001f, r, g, b, a);
    // Takes next to no room in either direction and does not end its row, so the items after it
    // stay where they would be.
    if (i < 0) return -1;
    bitem[i].height = 0.00001f;
    bitem[i].newline = 0;
    account(i);
    return i;
}

// Belongs right after the item it explains. Tab and column marks are stepped over to find that
// item. Returns the tooltip's number, or -1 when there is no such item or no room; the item then
// keeps what it had.
int AddTooltip(const char *format, ...)
{
    char t[2000];
    GUIFORMAT(t, format);
    int i = box.items;
    while (i >= 0 && (bitem[i].kind == IT_TAB || bitem[i].kind == IT_COLUMN)) i--;
    if (i < 0) return -1;
    int n = NewTooltip(t);
    if (n >= 0) bitem[i].tooltip = n;
    return n;
}

// Copies the text, so the caller's buffer may go. Gives the number that TooltipText takes, -1 when
// the table is full.
int NewTooltip(const char *text)
{
    if (tooltips >= MAXTOOLTIPS) return -1;
    strcpyn(tooltip[tooltips], text, TOOLTIPLEN);
    return tooltips++;
}

// Numbers hold for one box: NewBox sets the count back to 0, and one kept from before is then out
// of range or names another text.
const char *TooltipText(int n)
{
    if (n < 0 || n >= tooltips) {
        fatal("gui: bad apop");
        return "";
    }
    return tooltip[n];
}
