// The frame the statistics screens share: rows on alternating stripes and
// the "Exit" button every one of them ends with.
#pragma once

// The stripe behind every other row: opened before the row's first item,
// closed after its last.
void openstripe(int row);
void closestripe(int row);
// "Exit" (STAT_EXIT), centred after a gap, bound to Escape, Enter and the
// F-key that opens the screen (1..12).
void addexit(int fkey);
// The nation's name, "" for a number outside the nations.
const char *nationname(int n);
