// Scouting and spying: what each nation's scouts, spies, neighbours,
// scryings, priestesses and besieged garrisons see of foreign armies, as
// one scout report per nation and province.
#pragma once

void host_spy();
// The report to write for the nation on the province with the accuracy
// (0 exact): a new one, or its report of this turn emptied when that was
// less accurate; -1 when it already has one as accurate or better, or the
// store is full.
int scoutmsg(int nation, int lnr, int accuracy);
// How much a unit stands out in an army: its fear and awe, its hit points
// and, for a commander, his magic.
int scoutstr(int unr);
// Appends what the nation sees of the province with the accuracy to the
// report and sets its army size and picture. Fatal "addscoutinfo: bad lnr"
// outside 0..1504, "addscoutinfo: bad player" outside 0..79.
void addscoutinfo(int msg, int lnr, int nation, int accuracy);
