#include "gfx/scene.h"

bviewstate bview = {0, -1};
int animmenuscene = 1;
