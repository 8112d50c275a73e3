// The world map's view: the zoom, which a newly loaded map picture sets
// from the map's default zoom, the picture point at the view's centre, and
// the picture's size, which stays known after the picture itself is let go
// (the play of a turn cuts it into tiles and frees it).
#pragma once

struct mapviewrec {
    float zoom = 1;
    float cx = 0, cy = 0;
    int w = 0, h = 0;  // pixels; 0 before any picture was loaded
};
extern mapviewrec mapview;
