// Who owns GL objects, and how each owner makes, releases and reloads them.
// The renderer's start-up and the release/reload pair around a video-mode
// change walk this table, so an owner (wherever it lives) takes part by
// filling its row, without the walkers knowing it.
#pragma once

// The owners, in the order their objects are released.
enum globjowner {
    GLO_MODELS,      // model GL objects (start-up: the model texture shrink, then the model file)
    GLO_GUI,         // GUI textures, box and text colours
    GLO_FONT,        // the font (start-up: with one "Please Wait" frame)
    GLO_PARTICLES,   // the particle texture and the pool's limit
    GLO_SKY,         // the sky textures and the sky directory
    GLO_SPRITES,     // sprite textures
    GLO_TILE,        // the terrain detail texture (start-up: the heightfield emptied)
    GLO_PATCHES,     // the terrain patch display lists
    GLO_WORLDMAP,    // world-map textures
    GLO_PICTURE,     // the frame function's background picture
    GLO_SCENERY,     // static scenery (start-up: emptied)
    GLO_VEGETATION,  // vegetation boxes (start-up: emptied)
    NGLOWNERS
};

struct globjrec {
    void (*init)();     // at the renderer's start-up, once
    void (*release)();  // before a video-mode change
    void (*reload)();   // after it; null when the objects reload on their next use
};
extern globjrec globj[NGLOWNERS];

// Fills an owner's row (any of the three may be null).
void SetGLOwner(int owner, void (*init)(), void (*release)(), void (*reload)());
// Calls that step of the owner's row when it has one.
void GLOwnerInit(int owner);
void GLOwnerRelease(int owner);
void GLOwnerReload(int owner);
