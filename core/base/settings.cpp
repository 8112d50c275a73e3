/*
 * Holds the shared settings; a reset assigns a freshly initialised record.
 */
#include "core/base/settings.h"

settingsrec settings;

void defaultsettings() { settings = settingsrec{}; }
