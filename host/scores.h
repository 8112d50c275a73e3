// Scores, heroes and end statistics: the Hall of Fame, the score history of every
// nation, the final scores and the commanders that become heroes.
#pragma once

void host_scorelist();
void updateendstats();
void finalscores();
void host_becomehero();
