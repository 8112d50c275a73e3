// The decoration stages of a random map: border mountains, rocks, trees,
// fields, grass and site markers collected as a list of sprites, the rivers,
// and the sprites drawn at the end.
#pragma once

void PlantTrees(int progress);
void MakeRivers(int amount, int progress);
void SortStuff();
void DrawStuff(int progress);
