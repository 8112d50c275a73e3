/*
 * Holds lists of province names, each closed by "end", and finds the last usable index of each
 * list by searching for that word.
 */
#include "world/landnames.h"

#include <cstring>

static const char *const plains[] = {"Andoria", "Epernia", "Ferra", "end"};
static const char *const farm[] = {"Glimmering Fields", "The Promised Land", "end"};
static const char *const swamp[] = {"Ogdan Mirks", "Diluphe", "end"};
static const char *const forest[] = {"Feldan Forest", "Silvania", "end"};
static const char *const mountain[] = {"Nifel", "Muspel", "end"};
static const char *const sea[] = {"Underhome", "Smallsea", "end"};
static const char *const deepsea[] = {"The Darks", "Mu", "end"};

const char *const *const landnames[NLANDNAMELISTS] = {plains, farm, swamp, forest,
                                                      mountain, sea, deepsea};
int hghlandname[NLANDNAMELISTS] = {-1, -1, -1, -1, -1, -1, -1};

void countlandnames()
{
    for (int k = 0; k < NLANDNAMELISTS; k++) {
        int n = 0;
        while (strcmp(landnames[k][n], "end") != 0) n++;
        // Plains has "end" at index 3, which gives 2; a list with no names would give -1, the
        // value held before counting.
        hghlandname[k] = n - 1;
    }
}
