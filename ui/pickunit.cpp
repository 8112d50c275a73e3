#include "ui/pickunit.h"

static bool preset = false;
static int presetanswer = PICK_EXIT;

void presetpick(int answer)
{
    preset = true;
    presetanswer = answer;
}

int pickunit(const char *title, int nation, int lnr, int coms, int excluded, int units, int exitb, int labb,
             int throwb)
{
    int a = preset ? presetanswer : PICK_EXIT;
    preset = false;
    return a;
}
