/*
 * Offers the loaded province names under the LN codes and finds each list's last index by scanning
 * to "end". Three names give 2. countlandnames must run again after each load, or the indices are
 * stale.
 */
#include "core/content/landnames.h"

#include <cstring>

#include "core/content/landnamelists.h"

static_assert(NLANDNAMELISTS == LANDNAMELISTS, "one province-name list per terrain list of the content");

const char *const *const landnames[NLANDNAMELISTS] = {
    landnamelist[LNPLAINS],   landnamelist[LNFARM], landnamelist[LNSWAMP],  landnamelist[LNFOREST],
    landnamelist[LNMOUNTAIN], landnamelist[LNSEA],  landnamelist[LNDEEPSEA]};
int hghlandname[NLANDNAMELISTS] = {-1, -1, -1, -1, -1, -1, -1};

void countlandnames()
{
    for (int k = 0; k < NLANDNAMELISTS; k++) {
        int n = 0;
        while (strcmp(landnames[k][n], "end") != 0) n++;
        hghlandname[k] = n - 1;
    }
}
