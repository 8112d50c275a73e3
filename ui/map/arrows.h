// Movement arrows on the world map: from a province to another (with
// wraparound, from each copy of the start to the target's nearest copy) and
// between two screen points. An arrow given an order's start time grows to
// its length over the first seconds. Arrows are not clickable.
#pragma once

enum { ARROW_MOVE = 15, ARROW_SNEAK = 28, ARROW_NEIGHBOUR = 29, ARROW_GROWING = 30 };

// Start times: 0 none; 1 a marked arrow at its full length; otherwise the
// tick count in ms when the order was given.
constexpr int ARROWGROWMS = 5000;

// As marks of the list being worked out (ui/map/mapmarks.h).
void landarrowmarks(int from, int to, int sprite, int start, float size);
void maparrowmark(float x0, float y0, float x1, float y1, int sprite, int start, float size);

// The same added to the GUI.
void AddLandArrows(int from, int to, int sprite, int start, float size);
void AddMapArrow(float x0, float y0, float x1, float y1, int sprite, int start, float size);
