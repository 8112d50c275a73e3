// The units of every province in unit order, made in one pass over
// the unit table, for the phases that visit each province and its armies:
// asking the whole table once per province and nation would cost a pass for
// each of them.
#pragma once

// Lists every unit slot whose province is 0..1504 as the unit table is now,
// the dead ones too. Units made, killed or moved afterwards are not
// followed: callers check what they need of each unit they visit.
void listlandunits();
// The first unit of the province's list, or -1.
int firstlandunit(int lnr);
// The unit after unr in its province's list, or -1.
int nextlandunit(int unr);
