// Entries of the Main Menu that lead to screens of their own.
#pragma once

// The debug console, on a nation (-1 none).
int debugconsole(int nation);
