/*
 * Keeps the scene state, starting with no last mode and default 2.
 */
#include "gfx/frame/scene.h"

int animmenuscene = 1;
scenemoderec scenemode = {-1, 2};

void SetSceneMode(int m)
{
    scenemode.deflt = m;
    scenemode.last = -1;
}
