// The world map's view: the zoom, which a newly loaded map picture sets
// from the map's default zoom, and the picture point at the view's centre.
#pragma once

struct mapviewrec {
    float zoom = 1;
    float cx = 0, cy = 0;
};
extern mapviewrec mapview;
