// "Game Tools" of the Main Menu: the pretender design, the editors, the
// random map creator and the tutorial.
#pragma once

// The menu until "Exit"; every tool returns to it.
void gametools();

// The tutorial game: a saved game "tutorial" made from the data
// directory's tutdata (its world file and the turn file of the tutorial's
// nation), after the old one is deleted with the player's leave, then
// played.
void playtutorial();
constexpr const char *TUTGAME = "tutorial";
// The nation the player plays in the tutorial.
constexpr int TUTNATION = 0;
// What plays the tutorial game once it is in place: playturn, unless a
// test watches the call.
extern void (*tutorialplay)(char *gname);
