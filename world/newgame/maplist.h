// The maps a new game may be played on: the ".map" files of the map
// directory and of the local map directory, their texts, and what the map
// chooser shows of each (title, size, scenario, the nations it wants as
// computer players).
#pragma once

#include <cstdint>

#include "core/base/str.h"

constexpr int MAXMAPLIST = 100;
constexpr int MAPLISTNAMELEN = 100;  // 99 characters and the terminator

struct maplistrec {
    char name[MAXMAPLIST][MAPLISTNAMELEN];
    int last;  // index of the last name; -1 empty
};
extern maplistrec maplist;

// The texts of the listed maps, one per name (null when it could not be
// read), each with a terminator behind its len characters.
struct maptextsrec {
    char *text[MAXMAPLIST];
    int len[MAXMAPLIST];
    int total;
};
extern maptextsrec maptexts;

// One map of the chooser, from one file of the list.
struct mapentryrec {
    char title[PATHLEN];
    char image[PATHLEN];
    int file;          // its index in the map list
    int titleat;       // where its title command stands in the file's text
    int scenario;
    int firstedition;  // begun by #title instead of #sov2title
    int hasimage;
    int highest;       // the highest province its neighbour lines name
    int sea;           // provinces its terrain lines make sea
    uint8_t wantai[80];  // nations it wants as computer players
};
constexpr int MAXMAPENTRIES = 200;
struct mapentriesrec {
    mapentryrec e[MAXMAPENTRIES];
    int last;  // -1 empty
};
extern mapentriesrec mapentries;

// Lists the ".map" files (names over 4 characters, any case of the
// extension) of the map directory and then of the local map directory when
// that is another one, at most 100; without withrandom the maps made for
// single games ("__randommap...") are left out.
void findmaps(int withrandom);
// Reads the text of every listed map, from the map directory or else the
// local map directory, whole.
void loadmaptexts();
void freemaptexts();
// One chooser entry per listed file that has a title, each file scanned on
// its own, so that a file without a title, or with two, cannot pair another
// map's title with it. A file without a title is left out with a warning;
// so is a map the chooser cannot use (of the first edition, without a
// picture line, with a picture name the rule refuses, or with a picture
// that does not open), its reason kept in mapunusable.
void scanmapentries();
// Why the listed file's map cannot be used, the message that ends the
// program when the map is asked for by name; "" for a usable or untitled one.
constexpr int MAPWHYLEN = PATHLEN + 100;
extern char mapunusable[MAXMAPLIST][MAPWHYLEN];
// The path the map's text was read from.
void maptextpath(int file, char *path, int size);
