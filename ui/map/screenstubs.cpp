#include "ui/map/screenstubs.h"
