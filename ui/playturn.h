// Local turn play: the loop that plays the turns of one game on this
// machine and hosts them.
#pragma once

// Runs until the game is left; with --host it ends the program after one
// hosted turn, with --superhost it hosts turn after turn.
void playturn(char *gname);
