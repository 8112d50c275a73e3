// Entries of the Main Menu that lead to screens of their own.
#pragma once

// The game tools (god designer, map editor...).
void gametools();
// The closing credits.
void rollcredits();
// The debug console, on a nation (-1 none).
int debugconsole(int nation);
