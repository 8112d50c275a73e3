// Mercenary bands for hire: whether a band may be hired into a province
// (the mercenary screen and the computer players ask the same).
#pragma once

// 1 when the band of the slot 0..4 can be hired into the province: its
// commander lives, and in a sea province he can enter the sea. A slot
// without a band, or a province off the table, gives 0. A band whose
// commander is dead or no commander at all loses him (commander -1, with a
// warning in the log); a commander whose body is no unit of the table is
// fatal "mercok: bad u".
int mercok(int slot, int lnr);
