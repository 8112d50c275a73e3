// The decoration stages of a random map: border mountains, rocks, trees,
// fields, grass and site markers collected as a list of sprites, the rivers,
// and the sprites drawn at the end.
#pragma once

void PlantTrees(int progress);
// Up to count items of the kind spread around (cx, cy) for the province.
void Scatter(int lnr, int cx, int cy, int spread, int count, int kind, int size, int tol);
// 1 when a candidate item outside its province is turned down.
int TooClose(int x, int y, int lnr, int tol);
// A soft disc on the ground (not on water).
void Shadow(float cx, float cy, float radius, int r, int g, int b, int a);
int NearMountainBorder(int x, int y, int r);
void SortStuff();
// The sprites into the picture, which is upside down at this point.
void DrawStuff(int progress);

// Rivers from the sea uphill, for an amount of 100 the usual number.
void MakeRivers(int amount, int progress);
int RiverPath(int lnr);
void DrawCompleteRiver();
void RiverSegment(int lnr, int x0, int y0, float mx, float my, float tx, float ty, float tw);
void RiverStep(float ax, float ay, float turn, float tw);
