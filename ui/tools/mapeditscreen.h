// The map editor's editing screen over the world map: a province's terrain,
// name and neighbours, the whole map's moves and names, and the save.
#pragma once

#include "core/base/str.h"

struct mapeditrec {
    int sel;      // the selected province, 0 none
    int wrap;     // the "Wraparound" check box
    int armed;    // the left button was seen up since the screen (or its last dialog) began
    int refused;  // the last pair whose link was refused, 0 none (logged once)
    char picture[PATHLEN];  // the picture the map is drawn on, the saved map's #imagefile
};
extern mapeditrec mapedit;

// A new map from the province picture of the typed name (tried as written,
// then with ".rgb" and ".tga"), or the typed map file (as written, then
// with ".map"), loaded for the editor from either map directory: 1, or 0
// after the message why ("Cannot open file", "Bad map file").
int mapeditornew(const char *typed);
int mapeditorload(const char *typed);

// Runs until "Exit" on the map loaded (the tables, the picture and its
// tiles) with its picture's name.
void mapeditscreen();
