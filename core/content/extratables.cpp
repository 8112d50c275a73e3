/*
 * Runs the loaders of the later content tables in turn; event rows resolve unit, fort and site
 * names while being read, so those must be loaded already.
 */
#include "core/content/extratables.h"

#include "core/content/epithets.h"
#include "core/content/event.h"
#include "core/content/garrisons.h"
#include "core/content/landnamelists.h"
#include "core/content/mercband.h"
#include "core/content/prophecy.h"
#include "core/content/tips.h"
#include "core/content/visfx.h"

void loadextratables()
{
    loadevents();
    loadmercbands();
    loadepithets();
    loadlandnames();
    loadtips();
    loadprophecies();
    loadgarrisons();
    loadvisfx();
}
