// The seven directories of a run.
#pragma once

#include "core/str.h"

extern char datapath[PATHLEN];
extern char confpath[PATHLEN];
extern char savepath[PATHLEN];
extern char mappath[PATHLEN];
extern char localmappath[PATHLEN];
extern char modpath[PATHLEN];
extern char temppath[PATHLEN];

void setpaths();
void makemoddir();
