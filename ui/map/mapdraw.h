// Drawing the world map: the province picture's 512-pixel tiles (world/maps
// cuts them) at the level of detail the zoom needs, with copies around it
// on a map that wraps, and the background picture around and behind it.
// The frame function draws it behind the GUI in its world-map scenes.
#pragma once

// The tiles of the last picture loaded, centred on (cx, cy) at zoom z in the
// viewport's middle, drawn inside (vx, vy, vw, vh) within the map viewport,
// at a brightness and alpha.
void DrawMapImage(int wrap, float cx, float cy, float z, float vx, float vy, float vw, float vh, float brightness,
                  float alpha);
// The map view into the map viewport with the game's wraparound.
void DrawMapView(float cx, float cy, float z, float brightness);
// A quad of the bound texture whose texture coordinates follow the screen
// position (a 512-unit repeat), so that the background's pattern lies still
// under the pieces it is drawn in; a plain quad in the fastest graphics.
void DrawMapQuad(float x, float y, float w, float h);
