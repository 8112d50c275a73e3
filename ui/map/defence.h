// Province defence bought on the map screen ('d', the "Defence" button and
// the nation overview). Each point costs its new level in gold, the price
// hosting's wealth check counts, so bought defence never reads as gold
// made; what stood at the start of the turn cannot be sold.
#pragma once

constexpr int MAXDEFENCE = 125;

// 1 when the nation may buy defence in the province: it owns the province,
// holds its castle, and defence may stand there (defok).
int maybuydefence(int nation, int lnr);
// Whether one more point may be bought (the gold covers the new level and
// the defence is below 125), and whether one may be sold back (the defence
// is above what the province had at the start of the turn).
int mayraisedefence(int nation, int lnr);
int maylowerdefence(int nation, int lnr);
// One point up (step > 0) for its new level in gold, or down (step < 0)
// for the current level back; nothing when the step is not allowed.
void stepdefence(int nation, int lnr, int step);

// The "Buy Province Defence" dialog; nothing where maybuydefence is 0.
void buydefence(int nation, int lnr);
