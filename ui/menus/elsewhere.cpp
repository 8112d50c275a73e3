#include "ui/menus/elsewhere.h"
