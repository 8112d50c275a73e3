#include "core/settings.h"

#include <cstring>

settingsrec settings;

void defaultsettings()
{
    memset(&settings, 0, sizeof settings);
    settings.fade = 1;
    settings.soundsystem = 1;
    settings.animbg = 1;
    settings.filtering = 2;
    settings.fullscreen = 1;
    settings.fsw = settings.winw = 1024;
    settings.fsh = settings.winh = 768;
    settings.mainmusic = 1;
    settings.battlemusic = 1;
    settings.guiopacity = -1;
    settings.battledetail = -1;
    settings.lights = 1;
    settings.grass = 1;
    settings.renderpath = 1;
    settings.treequal = 3;
    settings.mapiconscale = 1.0f;
    settings.wheelzoom = 1;
    settings.edgescroll = 1;

    settings.texqual = 3;
    settings.musicvol = 255;
    settings.clickvol = 80;
    settings.colordepth = -1;
    settings.depthbits = 1;
    settings.gamma = -1;
    settings.particles = -1;
    settings.maxtexsize = 0;
    settings.fps = 15;
    settings.minframems = 20;
}
