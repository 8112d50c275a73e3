// The provinces of a random map: their centres and first terrain, their
// territories on the province raster, their centring and smoothing, and
// which of them touch.
#pragma once

void PlaceCapitals(int progress, int n, int minmargin);
float NearestCap(int x, int y);
float NearestSeaCap(int x, int y);
int SeaArea(int x, int y, int s);
int MixedArea(int x, int y, int s);
// Provinces ordered by centre row, then column (bottom row first), the order
// in which the picture numbers them when it is read back.
void SortProvinces();
// The same order once the neighbour lists exist: the lists, the raster and
// the no-connection pairs follow the new numbers.
void RenumberProvinces();

void DivideWorld(int progress, int first);
int GrowStep(int step);
int FillBlanks(int landchance, int seachance);
int FillBlanks2(int chance, int seachance);
void CenterCapitals(int progress);
void FC(int lnr, int *x, int *y);
void PrettifyBorders(int passes, int progress);

void FindAllNbors(int progress);
int AreNbors(int a, int b);

// For the map file: pixels of the province on the raster; its land and sea
// neighbours (itself and no-connection pairs left out); whether a pair is
// parted by impassable mountains; the land provinces reachable from it.
int ProvArea(int lnr);
int LandNbors(int lnr);
int SeaNbors(int lnr);
int NoConnection(int a, int b);
int ContSize(int lnr);
