/*
 * Collects billboards in a fixed array and draws them later in the order they were added.
 * ClearOverlays starts a new list, and drawing does not empty it.
 */
#include "gfx/gl/overlays.h"

#include <SDL_opengl.h>

#include "gfx/sprites/sprcache.h"

overlaysrec overlays = {{}, {1, 1, 1, 1}, -1};

void ClearOverlays() { overlays.highest = -1; }

void SetOverlayColor(float r, float g, float b, float a)
{
    overlays.col[0] = r;
    overlays.col[1] = g;
    overlays.col[2] = b;
    overlays.col[3] = a;
}

int AddOverlay(int file, int sprite, int variant, float x, float y, float z, float w, float h)
{
    // Index 9999 is the last; once it is taken every further item is refused.
    if (overlays.highest + 1 >= MAXOVERLAYS) return -1;
    int i = ++overlays.highest;
    // The colour is copied, so a later SetOverlayColor affects only items added after it.
    overlays.item[i] = {file, sprite, variant, x, y, z, w, h,
                        {overlays.col[0], overlays.col[1], overlays.col[2], overlays.col[3]}};
    return i;
}

void DrawOverlays()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    for (int i = 0; i <= overlays.highest; i++) {
        const overlayrec &o = overlays.item[i];
        // A negative file skips the item without moving the others, so their indices hold.
        if (o.file < 0) continue;
        glColor4fv(o.col);
        drawsprbb(o.file, o.sprite, o.variant, o.x, o.y, o.z, o.w, o.h);
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glColor4f(1, 1, 1, 1);
}
