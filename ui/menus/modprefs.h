// The mod preferences: which of the mods found in the mod directory are
// enabled (in the order they apply), and one mod's information.
#pragma once

#include <string>

// "Mod Preferences": scans the mod directory once, enables and disables by
// file name, and writes the preferences file when left with "Exit".
void modprefs();
// The information of found mod number mod; 999 when left.
int modinfo(int mod);

// A mod's version as the screens print it: a minor number of 1..9 with a
// leading zero ("1.05"), any other as it is ("1.10", "1.0").
std::string versiontext(int major, int minor);
