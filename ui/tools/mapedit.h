// What the map editor does to the world, apart from its screens: the
// terrain check boxes with their couplings, the province moves of
// "Province inserted" and "Province removed", the neighbour links made and
// broken in pairs, and the file names typed into the map tools.
#pragma once

#include <cstdint>

// The terrain check boxes of the editor's panel, in the order they are
// shown; the first box bound to a key takes it.
struct terrainbox {
    int id;
    const char *label;
    int key;
    const char *hint;
    uint32_t bit;
};
constexpr int TERRAINBOXES = 14;
extern const terrainbox terrainboxes[TERRAINBOXES];

// The box of that element, or null.
const terrainbox *terrainboxof(int id);
// Sets or clears the box's bit of the province with its couplings: sea off
// clears deep sea, deep sea on sets sea, small and large exclude each other.
void setterrain(int lnr, const terrainbox &b, bool on);
// A sea province keeps no forest, mountain, swamp or fresh water; run over
// every province after each pass of the editor.
void drysea();

// "Province inserted": the neighbour lists and terrain words of provinces
// s .. nbrlands - 1 move one place up; "Province removed": those of
// s + 1 .. nbrlands one place down. The numbers inside the lists stay.
// Nothing happens unless 1 <= s < nbrlands.
void provinceinserted(int s);
void provinceremoved(int s);

// Links a and b both ways, or neither when one of the lists is full (the
// log says so): a link that only one side knows moves armies one way.
// 1 when both now hold the link.
int linkpair(int a, int b);
void unlinkpair(int a, int b);

// A typed name that names a file inside the directory it is looked up in:
// not empty, no '/', '\\', '~', "..", nor control characters.
int barefilename(const char *name);
// The file name "Save map as" writes for the typed name: ".map" appended
// unless the fourth character from the end is '.'. 0 (out empty) for a
// name that is not a bare file name, too long, or that would not end in
// ".map" (which could overwrite the map's picture).
int mapsavename(const char *typed, char *out, int size);
