// Places on the formation map of an army: squares from -9 (back) to 10
// (front) on both axes, a squad covering more of them the larger it is.
#pragma once

// The smallest i >= 0 with i * i >= n, 10000 when no i below 10000 does;
// 0 for n <= 0.
int isqrt(int n);
// Moves the commander's squad 0..4 (-1: the commander himself) back onto
// the field, so that the whole of its square lies on it. A negative
// commander or a squad outside -1..4 is fatal "enfpos".
void enfpos(int cnr, int squad);
