/*
 * Keeps the toolkit's start values and, for three sounds, sample numbers and volumes that two
 * setters fill and GUISound reads; a negative sample or an index outside 0..2 plays nothing.
 */
#include "ui/toolkit/gui.h"

#include "gfx/sound/sound.h"

guistartrec guistart = {1, 1, 0};
static int guisound[3] = {-1, -1, -1};
static int guivolume[3] = {80, 80, 80};

void SetGUISounds(int hover, int click, int toggle)
{
    guisound[0] = hover;
    guisound[1] = click;
    guisound[2] = toggle;
}

void SetGUISoundVolumes(int hover, int click, int toggle)
{
    guivolume[0] = hover;
    guivolume[1] = click;
    guivolume[2] = toggle;
}

void GUISound(int which)
{
    if (which < 0 || which > 2 || guisound[which] < 0) return;
    sound_play(guisound[which], guivolume[which], 128, 0);
}
