// Sprite archives and their textures.
#pragma once

void initspr(const char *datapath);
