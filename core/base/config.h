// The preferences file "sov3config" in the configuration directory: the
// graphics and sound choices and the enabled mods, kept between runs.
#pragma once

constexpr int CONFIGVERSION = 240;

// Reads the file into the settings and the enabled-mod list; a missing file
// keeps the defaults, a file of another version is deleted.
void readconfig();
// Writes the file whole from the current settings.
void writeconfig();
