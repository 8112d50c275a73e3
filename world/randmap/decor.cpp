// Until the map-stuff sprites exist a random map is left undecorated: no
// border mountains, no sprites and no rivers.
#include "world/randmap/decor.h"

#include "world/randmap/rmapstate.h"

void PlantTrees(int progress)
{
    rmap.nstuff = 0;
    rmap.nnocon = 0;
}

void MakeRivers(int amount, int progress) { rmap.riverlast = -1; }

void SortStuff() {}

void DrawStuff(int progress) {}
