// The ritual a commander is ordered to cast from the order menu or the map
// screen's keys: id 109 a ritual from the spell list, 160 the same repeated
// every month, 136..142 the rituals his items grant (136 + the index of
// getitemrit).
#pragma once

void ritualorder(int cnr, int id);
