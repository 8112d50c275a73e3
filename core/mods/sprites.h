// The replacement images mods give sprites of the archives (gfx/trs.h),
// which the drawing of a sprite looks up first.
#pragma once

// Installs a replacement image (a ".tga" file) for one sprite, or removes
// the replacement when path is null. Unit sprites are addressed as archive
// 11 with the one army numbering. flags bit 0: drawn at half size. Returns
// the entry, or -1 for an archive outside 0..25, a sprite outside 0..499
// after the army mapping, or when all 1000 entries have been used.
int RS(int file, int sprite, int flags, const char *path);
// Removes every replacement image a mod installed for a sprite.
void clearrs();
// The replacement image of a sprite (army numbering for archive 11), or
// null when it has none.
const char *replacementsprite(int file, int sprite);
