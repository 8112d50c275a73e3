// Sprite archives and their textures.
#pragma once

void initspr(const char *datapath);
// Removes every replacement image a mod installed for a sprite.
void clearrs();
