/*
 * Defines the one mapview record that users of the header share.
 */
#include "ui/mapview.h"

mapviewrec mapview;
