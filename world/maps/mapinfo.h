// The settings of the one map being read: what its ".map" header, the map
// chooser and the scenario commands say about it. The wraparound setting
// lives in `gameinfo`, the allowed players in core/state/mapallowed.h.
#pragma once

#include "core/base/str.h"

constexpr int MAPDESCRLEN = 5000;
constexpr int MAXSTARTS = 100;
constexpr int MAXMAPLAND = 1503;  // the highest province a map may name

struct mapinforec {
    char title[PATHLEN];
    char descr[MAPDESCRLEN];
    char imagefile[PATHLEN];
    char mapfile[PATHLEN];
    float defzoom;           // 1 unless the map gives one
    float textcol[4];        // red, green, blue, alpha; -1 while the map gives none
    int scenario;
    int sitefreq;            // -1 when the map sets none
    int indepstr;            // -1 when the map sets none
    int start[MAXSTARTS];    // start provinces
    int laststart;           // index of the last entry; -1 empty
    int specstart[80];       // per nation a province, 0 none
    int nohomelandnames;
};
extern mapinforec mapinfo;

// Everything to its state before any map was read.
void clearmapinfo();
// What the map chooser clears before it reads a chosen map's commands: the
// start list, independents strength, site frequency, special starts, the
// scenario and no-homeland-names flags.
void resetmapchoice();
