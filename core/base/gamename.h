// Names that may be used for a game's directory or a generated map file.
#pragma once

// 1 when the name is 1..99 letters, digits, '_' or '-' and not one of the
// reserved directory names; 0 otherwise (also for a null pointer).
int validgamename(const char *name);
