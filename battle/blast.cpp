#include "battle/blast.h"

int blastoverland = -1;
int blastoverowner = -1;

int blastsquare(int unr, int x, int y, int dmg, int aoe, int effect, int spec, int explspr, int explsize, int power,
                int path)
{
    // The overrides serve one blast only.
    blastoverland = -1;
    blastoverowner = -1;
    return 0;
}
