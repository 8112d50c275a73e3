// The chosen map before the game is made on it: its picture, title and
// description, and the choice to take it, go back or delete it.
#pragma once

enum { PREVIEW_DELETE = 997, PREVIEW_CANCEL = 998, PREVIEW_OK = 999 };
constexpr float PREVIEWW = 400, PREVIEWH = 300;

// The map picture of the loaded tiles, whole and centred in the cell at the
// zoom max(w / width, h / height): the side that does not fit is cut by the
// viewport.
void mappreview(float x, float y, float w, float h);
// The box of the map chosen last (mapinfo): 1 Ok, 0 back to the chooser,
// also after "Delete map" removed its files.
int deletemap();
