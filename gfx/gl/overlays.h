// The battle scene's deferred billboards: sprites added while the scene is
// worked out and drawn together after the sky, each in the colour that was
// current when it was added.
#pragma once

constexpr int MAXOVERLAYS = 10000;

struct overlayrec {
    int file, sprite, variant;  // file -1: nothing drawn
    float x, y, z, w, h;
    float col[4];
};
struct overlaysrec {
    overlayrec item[MAXOVERLAYS];
    float col[4];  // the colour of new items
    int highest;   // -1 empty
};
extern overlaysrec overlays;

void ClearOverlays();
void SetOverlayColor(float r, float g, float b, float a);
// Adds a billboard (drawsprbb's arguments): its index, or -1 when the list
// is full.
int AddOverlay(int file, int sprite, int variant, float x, float y, float z, float w, float h);
// Every item as a billboard, unlit and seen from both sides; the colour is
// white afterwards.
void DrawOverlays();
