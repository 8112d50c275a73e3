/*
 * Holds the one shared map settings record and resets it at two depths: the full clear ends by
 * calling the smaller reset, so both agree on the "not set" values.
 */
#include "world/maps/mapinfo.h"

#include <cstring>

mapinforec mapinfo = [] {
    mapinforec m{};
    m.defzoom = 1;
    for (float &c : m.textcol) c = -1;
    m.sitefreq = m.indepstr = m.laststart = -1;
    return m;
}();

void resetmapchoice()
{
    mapinfo.laststart = -1;
    mapinfo.indepstr = -1;
    mapinfo.sitefreq = -1;
    memset(mapinfo.specstart, 0, sizeof mapinfo.specstart);
    mapinfo.scenario = 0;
    mapinfo.nohomelandnames = 0;
}

void clearmapinfo()
{
    mapinfo.title[0] = mapinfo.descr[0] = mapinfo.imagefile[0] = mapinfo.mapfile[0] = 0;
    mapinfo.defzoom = 1;
    for (float &c : mapinfo.textcol) c = -1;
    resetmapchoice();
}
