/*
 * Holds the one settings record; the reset overwrites every field, so it must come before other
 * sources fill them.
 */
#include "core/settings.h"

settingsrec settings;

void defaultsettings() { settings = settingsrec{}; }
