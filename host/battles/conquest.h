// Provinces and fortresses changing hands, and the units that keep a
// province from falling.
#pragma once

// The fortress falls to the nation: it holds the castle, the temple is
// razed and both recruitment queues are emptied.
void setowner(int lnr, int nation);
// The land falls to the nation, and with it the castle when no fortress
// stands; unrest rises to at least 5 + two open-ended d6, the tax to 100.
void conquer(int lnr, int nation);
// Living units of the province's owner there that do not keep out of sight.
int nofdefenders(int lnr);
// Killed immortals go back to their capital, or stay dead when it is lost.
// With a province, in the same walk, the living units held out of its
// battle (place -8) come back to it.
void reposimmortals(int heldoutof = -1);
