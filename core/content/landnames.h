// The province names given to unnamed provinces, one list per kind of
// terrain (the built-in content, core/content/landnamelists.h). Each list
// ends with the entry "end".
#pragma once

enum { LNPLAINS, LNFARM, LNSWAMP, LNFOREST, LNMOUNTAIN, LNSEA, LNDEEPSEA, NLANDNAMELISTS };

extern const char *const *const landnames[NLANDNAMELISTS];
// The highest index before "end" of each list; -1 for an empty list.
extern int hghlandname[NLANDNAMELISTS];

void countlandnames();
