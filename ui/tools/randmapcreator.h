// The Random Map Creator: the generator's parameters set on a screen, maps
// made as often as wanted over the world map, the last one saved by name
// in the local map directory.
#pragma once

struct randmapcreatorrec {
    int w, h;          // pixels
    int provinces;
    int sea, mountain, rugged;  // per cent
    int rivers;        // 100 the usual amount
    int impassable;    // mountains only on borders, impassable
    int antialias;
    int hidden;        // the window hidden by the space key
    int made;          // a map was made: "Save map" is offered
};
// What the screen showed last; its starting values come from the settings.
extern randmapcreatorrec randmapcreator;
// The file name stem of the map being worked on in the local map directory.
constexpr const char *TMPRANDOMMAP = "tmp_randommap";

// Whether a map of w x h is made with antialiasing when the box says
// ticked: not above 30,250,000 pixels, where it would take too long.
int randmapantialias(int w, int h, int ticked);
