/*
 * Holds scene state; setting a default mode resets last to -1.
 */
#include "gfx/scene.h"

bviewstate bview = {0, -1};
int animmenuscene = 1;
scenemoderec scenemode = {-1, 2};

void SetSceneMode(int m)
{
    scenemode.deflt = m;
    scenemode.last = -1;
}
