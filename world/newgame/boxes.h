// The new-game screens of the window (ui/newgame), reached through this
// hook, which they set as the program loads. New-game creation asks them
// only while a window is shown and the run is not text-only; otherwise the
// text forms answer (world/newgame/textscreens.h).
#pragma once

struct newgameboxesrec {
    // "Select Era": 1..3, 0 cancelled.
    int (*chooseera)(int grey);
    // "Choose Participants" on the participant list: 1 Ok, 0 Cancel.
    int (*participants)(int era);
    // "Game Type" (type 0) and "Game Settings": 1 Ok, 0 Cancel.
    int (*gamesettings)(int type);
    // The "Choose Map" window over the chooser's entries: the element
    // chosen (1 Cancel, 5..7 a random map, 1000 + i entry i).
    int (*choosemap)(int offerrandom);
    // The chosen map's picture and description: 1 Ok, 0 back to the
    // chooser (also after the map was deleted).
    int (*deletemap)();
};
extern newgameboxesrec newgameboxes;

// 1 while the window's screens answer: a window is shown and the run is
// not text-only.
int boxesshown();
