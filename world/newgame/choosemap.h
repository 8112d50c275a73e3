// The map chooser of a new game: the --mapfile and --randmap choices, the
// numbered list in text-only mode, and the chosen map's own commands.
#pragma once

enum { MAPCANCEL = 0, MAPLISTED = 1, MAPRANDOM = 2 };
// The chooser's numbers of the three random maps and of listed entry i.
enum { CHOOSESMALL = 5, CHOOSEMEDIUM = 6, CHOOSELARGE = 7, CHOOSEFIRSTMAP = 1000 };

// Offers the maps (and, with offerrandom, the random maps) and returns
// MAPCANCEL, MAPLISTED with the map file and picture names, or MAPRANDOM
// with "__smallrandommap", "__mediumrandommap" or "__largerandommap" and no
// picture. mapfile and image hold PATHLEN characters. A --mapfile that is
// not listed ends the program.
int choosemap(int offerrandom, char *mapfile, char *image);

// The random map a --randmap of n provinces per player stands for.
int randmapchoice(int n);
// The commands of the chosen entry's map (start provinces, special starts,
// computer players, independents, sites, description, zoom), read from its
// title up to the next title.
void scanchosenmap(int entry);
// 1 when entry i is offered: a map that wants none of the human players'
// nations as a computer player.
int mapentryoffered(int i);
// Removes the map's picture and then its ".map" file, each from the local
// map directory or, when not there, the map directory, each logged
// "Delete %s". Names that are not bare file names remove nothing. The
// number of files removed.
int deletemapfiles(const char *mapfile, const char *image);
