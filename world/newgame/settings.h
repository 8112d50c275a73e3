// The new-game settings that only the creation of the world reads (the
// settings a game keeps live in `gameinfo`).
#pragma once

struct newgamerec {
    int vpprovinces[3];  // provinces worth 1, 2 and 3 victory points
};
// 5, 0, 0 until the settings screens set them.
extern newgamerec newgame;
