// The turn's income: pillage by the armies ordered to it, gold and gems for
// every nation in play, the effects of taxes and the work of patrols.
#pragma once

// Pillage, then income (which sees the people pillage left), then tax and
// patrols; the pillaged gold is tallied per province for starvation.
void h_inc();
// How much a unit adds to its army's pillage: its size, pillage bonus, fear
// and swiftness. A number outside 0..highestunit is fatal.
int unitpillstr(int unr);
// The commander's own unit and every living unit of his squads standing
// with him.
int landpillstr(int cnr);
