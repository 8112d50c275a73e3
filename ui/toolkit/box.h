// The box: the one modal window of the program, built from scratch by its
// caller each time it changes. NewBox empties it, the builders append
// flow-layout items, PlaceBox lays them out into positioned areas
// (ui/toolkit/areas.h) inside a textured frame, with a scrollbar when the
// content is taller than the visible height. Coordinates are virtual: 800 x
// 600 units, the origin at the bottom left, y growing upward.
#pragma once

#include <cstdint>

constexpr int MAXITEMS = 50000;
constexpr int ITEMTEXT = 150;   // 149 characters and the terminator
constexpr int MAXSHORTCUTS = 100;
constexpr int MAXTOOLTIPS = 5000;
constexpr int TOOLTIPLEN = 550;
constexpr int TITLELEN = 100;
constexpr int SLIDERLEN = 150;  // track length of a slider
constexpr float NOKNOB = -999;  // the scrollbar's knob not yet placed
constexpr short MASKEDFIELD = 1;

// Item kinds.
enum {
    IT_TEXT = 1,
    IT_TOGGLE = 3,
    IT_SEPARATOR = 5,
    IT_LISTROW = 6,
    IT_SPRITE = 7,
    IT_LEFT = 8,     // row mark: following rows start at the left edge
    IT_CENTRE = 9,   // row mark: following rows are centred
    IT_GAP = 10,
    IT_INPUT = 11,
    IT_TAB = 12,
    IT_COLUMN = 14,  // step-back mark
    IT_COLOURBOX = 15,
    IT_IMAGE = 16,
    IT_TEXT2 = 17,   // two stacked lines, each with its own id
    IT_ICON30 = 20,
    IT_ICON40 = 21,
    IT_ICON50 = 22,
    IT_SCALEDSPRITE = 23,
    IT_VALUEBAR = 26,
    IT_LEVELMARK = 30,
    IT_SLIDER = 31,
    IT_TEXTAREA = 33,
    IT_CALLBACK = 34,
    IT_ICON40C = 35,
    IT_PROGRESS = 37,
    IT_PANEL = 100,
};

// A caller's drawing of a cell: its rectangle and the value it was given.
typedef void (*guicallback)(float x, float y, float w, float h, int value);

struct boxitem {
    int id;
    int id2;        // the second line's id of a stacked-lines item
    float height, width;
    float r, g, b, a;
    float value;    // by kind: sprite scale, bar fraction, selected flag, Enter id, step-back fraction...
    float value2;   // line height of a text area; 1 for a scaled sprite
    unsigned texture;
    int min, max;   // slider bounds; max also a field's length or an area's characters
    int tooltip;    // -1 none
    void *bound;    // the int or buffer a widget edits
    guicallback callback;
    short kind;
    short step;     // slider step, 1 any value
    short sprfile, sprnr, sprvar;  // sprfile -1 none; sprvar the blend mode of an image,
                                   // MASKEDFIELD for a field drawn masked
    short newline;  // 1: the item ends its row
    char text[ITEMTEXT];
};
extern boxitem bitem[MAXITEMS];

struct listscrollrec {
    float knoby;
    int scroll;
};

struct boxrec {
    int items;           // highest item index, -1 empty
    float texth;         // text height of following items
    float itemcol[4];    // colour of following items (SetItemShade)
    float textcol[4];    // colour of texts and widgets
    float boxcol[4];     // frame tint; alpha is the GUI's opacity
    int newline;         // newline flag of following items
    char title[TITLELEN];
    int closeid;         // 0 no close button
    float maxh, maxw, minw;
    // Width accounting while building.
    float rowwidth;      // the row being filled
    float width;         // widest row so far: the box's width
    float widestlist;    // widest list row (and text field)
    float contenth;      // total content height, 0 not yet worked out
    int header;          // last item of the fixed header, -1 none
    // Scrolling.
    int scroll;          // content units from the top
    float knoby;         // NOKNOB until the scrollbar is first placed
    float tracktop, tracklen;
    int sbar;            // the scrollbar's area, -1 none
    int pendingslot;     // list-scroll slot the next scrolling layout restores, -1 none
    listscrollrec slot[3];
    int decoration;      // frame ornaments
    int fade;            // the next layout's frame fades in
    float x, y, w, h;    // the placed box, lower-left corner
    float argx, argy;    // the last PlaceBox arguments
    int placed;          // PlaceBox ran since NewBox
    int drawn;           // drawn since it was placed
};
extern boxrec box;

struct shortcutrec {
    int id;   // 0 free
    int key;  // a key code; -k: the id comes back while key k is up
};
extern shortcutrec shortcut[MAXSHORTCUTS];
extern int shortcuts;  // highest used index, -1 none

// Tooltip texts, numbered in the order they are added; emptied by NewBox.
extern char tooltip[MAXTOOLTIPS][TOOLTIPLEN];
extern int tooltips;   // texts in use

// ---- Box state (each takes effect on items added afterwards).
void NewBox();
void SetTextSize(float h);
void SetTextScale(float f);
void SetNewLine(int flag);
void SetTextColour(float r, float g, float b, float a);
void SetBoxColour(float r, float g, float b, float a);
void SetItemShade(float grey);
void SetBoxMaxHeight(float h);
void SetBoxMaxWidth(float w);
void SetBoxMinWidth(float w);
void SetBoxTitle(const char *format, ...) __attribute__((format(printf, 1, 2)));
void SetBoxCloseId(int id);
int AddShortcut(int id, int key);
int AddKeyUpShortcut(int id, int key);
void MarkVisibleItem();
void ResetListScroll(int slot);
void SaveListScroll(int slot);
void UseListScroll(int slot);
void SetBoxFade(int flag);

// ---- Builders: the new item's index, or -1 when the table is full.
// Texts of players and mods go in as "%s" arguments, never as formats.
int AddBoxText(int id, const char *format, ...) __attribute__((format(printf, 2, 3)));
int AddLargeText(int id, const char *format, ...) __attribute__((format(printf, 2, 3)));
int AddSmallText(int id, const char *format, ...) __attribute__((format(printf, 2, 3)));
int AddColourText(int id, float r, float g, float b, float a, const char *format, ...)
    __attribute__((format(printf, 6, 7)));
int AddCutText(int id, float width, const char *format, ...) __attribute__((format(printf, 3, 4)));
int AddBoxText2(int id, int id2, const char *format, ...) __attribute__((format(printf, 3, 4)));
int AddToggle(int id, int *value, const char *format, ...) __attribute__((format(printf, 3, 4)));
int AddListRowEx(int id, int selected, int greyed, const char *format, ...) __attribute__((format(printf, 4, 5)));
int AddListRow(int id, int selected, const char *format, ...) __attribute__((format(printf, 3, 4)));
// buffer holds length + 1 characters; it and the ints bound below belong to
// the caller and must outlive the whole RunScreen loop of the box.
int AddTextInput(char *buffer, int length, int enterid, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
// The same field drawn with one '*' a character: a password is never on
// the screen in clear.
int AddPasswordInput(char *buffer, int length, int enterid, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
int AddTextArea(int enterid, char *buffer, int characters);
int AddSeparator();
int AddGap(float n);
int BoxAlign(int kind);
int TabTo(float x);
int AddColumn(float fraction);
int NextColumn();
int AddSprite(int id, int file, int number, int variant);
int AddColourSprite(int id, int file, int number, int variant, float r, float g, float b, float a);
int AddScaledSprite(int id, int file, int number, int variant, float scale);
int AddIcon30(int id, int file, int number, int variant);
int AddIcon40(int id, int file, int number, int variant);
int AddIcon50(int id, int file, int number, int variant);
int AddIcon40C(int id, int file, int number, int variant);
int AddColourIcon40(int id, int file, int number, int variant, float r, float g, float b, float a);
int AddColourIcon40C(int id, int file, int number, int variant, float r, float g, float b, float a);
int AddColourBox(int id, float width, float r, float g, float b, float a);
int AddColourBoxLine(int id, float r, float g, float b, float a);
int AddImageItem(int id, float widthfactor, unsigned texture, int blendmode);
int AddImage(int id, float widthfactor, const char *format, ...) __attribute__((format(printf, 3, 4)));
int AddValueBar(int id, float width, float fraction, float r, float g, float b, float a);
int AddLevelMark(int id, float width, float fraction, float r, float g, float b, float a);
int AddProgressBar(int id, float width, float fraction, float r, float g, float b, float a);
int AddIntSlider(int min, int max, int step, int *value, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
int AddCallbackItem(int id, int value, guicallback callback);
int AddPanelBack(float r, float g, float b, float a);
// The tooltip of the last item (tab and step-back marks skipped): its
// number, or -1.
int AddTooltip(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The colour stored for a tinted sprite: green exactly 1 with another
// component not 1 becomes 0.99, since a sprite is drawn tinted exactly when
// its green is not 1.
float TintGreen(float r, float g, float b, float a);

// ---- Placement. x: -1 centred, -2 at the mouse, else the left edge; y: -1
// centred, -2 at the mouse, else the top edge.
void PlaceBox(float x, float y);
// The box laid out again from its items with the arguments of the last
// PlaceBox (areas emptied, no fade): after an edit or a scroll.
void RelayoutBox();
float ItemAdvance(int i);
float ItemHeight(int i);
float ItemsHeight(int first, int last);
float VisibleHeight();
int RowKindAt(int first, int last);

// ---- Border textures, the frame's geometry and the GUI image cache.
constexpr int BORDERCACHE = 6;
constexpr int MAXGUIIMAGES = 500;
void InitGUITextures(const char *datadir);
void SGUITT(const char *file, int size);
void SGUIST(const char *file, int size);
void SGUIPT(const char *file, int size);
void SetActiveGUIBorderTexture(const char *file);
void SetGUIHeadTexture(const char *file);
void SetGUIFrameUV(float x0, float y0, float x1, float y1, float scale);
void FreeGUITextures();
int FindGUIImage(const char *name);
// The cached image's texture, loading it first: -1 when the file does not
// exist or the cache is full.
int GUIImage(const char *path);
extern unsigned guiimagetex[MAXGUIIMAGES];

struct guiborderrec {
    char file[3][TITLELEN * 25];  // titled boxes, untitled boxes, tooltips
    float scale[3];               // texture size / 512
    unsigned active;              // the border texture in use, 0 none
    float activescale;
    unsigned head;                // the title ornament
    float uv[4];                  // inner rectangle, fractions of 512
    float uvscale;
};
extern guiborderrec guiborder;
