// Areas: the positioned elements of the virtual 800 x 600 screen. PlaceBox
// makes them from the box's items; screens such as the maps add them
// directly with the absolute builders below. Every frame the frame function
// asks GUIHandleInput what was activated and then draws the areas through
// guiinput.
#pragma once

#include "ui/toolkit/box.h"

constexpr int MAXAREAS = 20000;

// Area kinds beyond the item kinds they share (text 1, toggle 3, separator
// 5, list row 6, sprite 7, text field 11, rectangle 15, image 16, value bar
// 26, level mark 30, slider knob 31, text area 33, callback 34, progress
// bar 37).
enum {
    GA_TEXQUAD = 24,
    GA_CLICK = 25,
    GA_PULSE = 28,
    GA_LINE = 29,
    GA_ARROW = 38,
    GA_SCROLLBAR = 39,
};

// Ids with a meaning of their own.
enum {
    ID_HOVERONLY = -9,  // shows its tooltip, never activates
    ID_WIDGET = -1,     // a slider knob or the scrollbar
    ID_FIELD = -2,      // a text field
};

struct guiarea {
    int id;          // 0 not clickable
    short priority;  // taken off the hit distance
    float x, y, w, h;
    float track;     // where a slider's track starts
    float r, g, b, a;
    float p[4];      // by kind: texture u, v, du, dv; a line's end and width; selected flag; Enter id; ...
    float target;    // the alpha a fading area rises to
    unsigned texture;
    float min, max;
    int tooltip;     // -1 none
    int group;       // 1 the tooltip pop-up
    void *bound;
    guicallback callback;
    short kind, step;
    short sprfile, sprnr;
    short texmode;   // blend mode of a textured quad
    short sprvar;    // 14 drawn tinted
    char text[ITEMTEXT];
};
extern guiarea area[MAXAREAS];
extern int areas;  // highest used index, -1 empty; a slot of height 0 is free

// The frame count of the last guiinput that drew each area (seam queries).
extern unsigned areadrawn[MAXAREAS];

// ---- Area management.
int NGA();
int FindArea(int id);
int FindAreaAt(float x, float y);
void RemoveAreas(int group);
// Empties the table.
void ClearAreas();
int SetIdleTooltip(const char *format, ...) __attribute__((format(printf, 1, 2)));
int AddAreaTooltip(const char *format, ...) __attribute__((format(printf, 1, 2)));
// A tooltip text stored under the next number: the number, or -1 when all
// are used.
int NewTooltip(const char *text);
const char *TooltipText(int n);

// ---- Absolute builders: the area, or -1.
int AddAreaText(int id, float x, float y, float size, float r, float g, float b, float a, const char *format, ...)
    __attribute__((format(printf, 9, 10)));
int AddAreaTextF(int id, float x, float y, float size, const char *format, ...) __attribute__((format(printf, 5, 6)));
int AddAreaTextPri(int id, float x, float y, float size, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
int AddAreaTextBlock(int id, float x, float top, float lineh, float width, float height, float r, float g, float b,
                     float a, const char *format, ...) __attribute__((format(printf, 11, 12)));
int AddSpriteArea(int id, int file, int number, int variant, float x, float y, float w, float h);
int AddColourSpriteArea(int id, int file, int number, int variant, float x, float y, float w, float h, float r,
                        float g, float b, float a);
void SetOutlineTex(int file, int number);
int AddOutline(float x, float y, float w, float h);
int AddSprite50At(int id, int file, int number, int variant, float x, float y, float w, float h);
int AddSprite40Centred(int id, int file, int number, int variant, float x, float y, float w, float h);
int AddSprite50Centred(int id, int file, int number, int variant, float x, float y, float w, float h);
int AddPulseSprite(int id, int file, int number, int variant, float x, float y, float w, float h, float period);
int AddArrowArea(int id, int file, int number, float x, float y, float width, float length, float angle,
                 float startlength, float targetalpha, float startalpha);
int AddTexQuad(int id, unsigned texture, int texmode, float x, float y, float w, float h, float u, float v, float du,
               float dv);
int AddImageArea(int id, float x, float y, float w, float h, float r, float g, float b, float a, const char *format,
                 ...) __attribute__((format(printf, 10, 11)));
int AGS(unsigned texture, float alpha, float target, float x, float y, float w, float h, float left, float bottom,
        float right, float top);
int AGR(int id, float x, float y, float w, float h, float r, float g, float b, float a);
void AddRectOutline(float x, float y, float w, float h, float thickness, float r, float g, float b, float a);
int AddLine(int id, float x0, float y0, float x1, float y1, float width, float r, float g, float b, float a,
            int smooth);
int AddClickArea(int id, float x, float y, float w, float h);
int AddAreaCallback(int id, int value, guicallback callback, float x, float y, float w, float h);

// The textured frame around (x, y, w, h): its pieces in the group, the top
// band titled or plain by the box's title, the edges only when asked.
void AddBoxFrame(float x, float y, float w, float h, int edges, int group);

// ---- Drawing, in virtual units scaled to the window.
void DrawLine(float x0, float y0, float x1, float y1);
void DrawQuad(float x, float y, float w, float h);
void DrawRectFrame(float x, float y, float w, float h, float t);
void DrawColourQuad(float x, float y, float w, float h, float r, float g, float b, float a);
void DrawTexQuad(float x, float y, float w, float h, float u, float v, float du, float dv);
void DrawClippedQuad(float x, float y, float w, float h, float u, float v, float du, float dv, float cx0, float cy0,
                     float cx1, float cy1);
void DrawBarFrame(float x, float y, float w, float h, float c);
// A text at (x, y) of height size in the current colour.
void DrawText(float x, float y, float size, const char *text);
// Draws the areas of the group (-1 any) but not of the excluded group.
void guiinput(int group, int excluded);
void FreeBarTextures();
// The same without deleting (a new GL context).
void ForgetBarTextures();

// ---- Input (once a frame, from the frame function).
struct guistaterec {
    int hover = -1;          // the hovered area, -1 none
    int lastx = -1, lasty = -1;  // the mouse at the last frame
    // The text focus: the field's buffer, edit position and what it takes.
    char *focus = nullptr;   // null none
    int focuspos = 0, focusmax = 0, focusenter = 0, focuskind = 0;
    float focuswidth = 0;    // a text area's wrapping width, font units
    int pressed = 0;         // a press was handled; no more until every button is up
    float pressx = 0, pressy = 0;  // the press's offset inside its area
    int dragslider = -1;     // the dragged slider's area, -1 none
    int dragscroll = 0;      // the scrollbar is dragged
    int lastwheel = 0;
    int middleframes = 0;    // frames the middle button has been held
    int middley = 0;         // the mouse y of the last of them
    int idletip = -1;        // tooltip shown when nothing with one is hovered, -1 none
    int tipfor = -2;         // the area the pop-up was built for, -2 none
    int tipshown = 0;        // a pop-up is up
    int rebuildtip = 0;      // build the pop-up again
    double now = 0;          // ms, the sum of the frame times given
    double hoverstart = 0;   // ms, when the hover began
    double fadestart = -1;   // ms, when the box fade began, < 0 none
    int tipfade = 0;         // the tooltip frame fades in
    float tip[4] = {800, 600, 0, 0};  // the tooltip rectangle, 800, 600, 0, 0 none
};
extern guistaterec guistate;

int GUIHandleInput(float dt, int x, int y, int wheel, int buttons, int allowright);
void SetClickLock(int flag);
void StartBoxFade();
void StopBoxFade();
void SetTooltipFade(int flag);
int KeyToChar(int key);
int InBoxArea(float x, float y);
