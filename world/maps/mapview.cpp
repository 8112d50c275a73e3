/*
 * Defines the single mapview, which starts with the header's defaults.
 */
#include "world/maps/mapview.h"

mapviewrec mapview;
