// What the province boxes of the map screen show and set.
#pragma once

// The tax rate automatic taxation gives the province for its unrest.
int unrestpct(int lnr);
