// Saving a designed or random pretender god as a saved-god file.
#pragma once

// Writes the nation's god (its king commander and unit) with Sovrant record
// sov and the password: into the first free slot of "newlords" when
// stand-alone, else as the nation's ".2h" file of game gname. Returns 1.
int dl(int nation, const char *gname, int standalone, int sov, const char *password);
