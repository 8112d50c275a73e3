/*
 * Runs the loaders content first, because loadmonmagic resolves quoted unit names through
 * name2mon.
 */
#include "core/content/loadall.h"

#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/content/monmagic.h"

void loadgamecontent()
{
    loadcontent();
    loadmonmagic();
    loadcasterspells();
    loadextratables();
}
