// The replacement images mods give sprites of the archives (gfx/trs.h),
// which the drawing of a sprite looks up first.
#pragma once

// Unit sprites are addressed as archive 11 with one number running across
// the twelve army archives; this moves the number to the archive holding it
// and makes it relative to that archive's first number. Other archives are
// unchanged. An archive outside 0..25 or a negative sprite is fatal.
void ConvArmyNbr(int *file, int *sprite);

// What drops every sprite texture made from the archives: the graphics layer
// sets it, since a replacement changes what a sprite shows. Null without a
// graphics layer (nothing to drop).
extern void (*dropspritetextures)();

// Installs a replacement image (a ".tga" file) for one sprite, or removes
// the replacement when path is null. Unit sprites are addressed as archive
// 11 with the one army numbering. flags bit 0: drawn at half size. Returns
// the entry, or -1 for an archive outside 0..25, a sprite outside 0..499
// after the army mapping, or when all 1000 entries have been used. Every
// sprite texture is dropped (installed or removed alike).
int RS(int file, int sprite, int flags, const char *path);
// Removes every replacement image a mod installed for a sprite, dropping
// the sprite textures when there was any.
void clearrs();
// The replacement image of a sprite (army numbering for archive 11), or
// null when it has none; flags, when asked for, gets the entry's flags.
const char *replacementsprite(int file, int sprite, int *flags = nullptr);
