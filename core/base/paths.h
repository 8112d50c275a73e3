// The seven directories of a run and the mod directory's creation.
#pragma once

#include "core/base/str.h"

extern char datapath[PATHLEN];
extern char confpath[PATHLEN];
extern char savepath[PATHLEN];
extern char mappath[PATHLEN];
extern char localmappath[PATHLEN];
extern char modpath[PATHLEN];
extern char temppath[PATHLEN];

// Sets all seven paths from their defaults, the install-location file and
// the environment.
void setpaths();
// Another temporary name under the same parent, for a name found in use:
// 0, and the path left as it is, when SOV3_TEMP named the folder or a
// thousand names have been tried. The game's generator is left alone.
int nexttempname();
// "~/" at the start becomes the home directory; trailing separators go.
void expandpath(char *path, int size = PATHLEN);
// 1 with the data path read from the install-location file of that name.
int installlocation(const char *name, char *path, int size = PATHLEN);
// Creates the mod directory when it is missing; a failure is only logged.
void makemoddir();
