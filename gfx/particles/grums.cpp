#include "gfx/particles/grums.h"

grumparamrec grumparam = {24, 73, 0.1f, -3.0f, 0.0f, 4.5f};
int hghgrum = -1;
int grumnext = 0;

void setgrums(int file, int sprite, float xspeed, float yspeed, float spare, float life)
{
    grumparam = {file, sprite, xspeed, yspeed, spare, life};
}

void cleargrums()
{
    hghgrum = -1;
    grumnext = 0;
}
