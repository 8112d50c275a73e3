// Scores, heroes and end statistics: the Hall of Fame, the score figures
// and history of every nation, the final scores and the commanders that
// become heroes.
#pragma once

// experience + 2 x (kills + 4 x deaths survived); -1 for no commander.
int heroscore(int cnr);
// Best first, by hero value.
void sortscorelist();
// 1 when the commander is among the first entries of the Hall of Fame, as
// many as the game's Hall of Fame size (kept with the Hall of Fame in
// core/state/gamelists, where the renaming rule reads it too).
int ishero(int cnr);
void host_scorelist();
// The nine score figures of every nation in play.
void scorefigures();
// Stores every nation's statistics of the turn in the history.
void updateendstats(int turn);
void finalscores();
void host_becomehero();
// A heroic ability that fits the commander, given to him; its code.
int giveheroab(int cnr);
