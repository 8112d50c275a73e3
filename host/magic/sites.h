// Site search, prophets, the call of a dead god, awakening and the blood hunt.
#pragma once

void host_se();
void host_app();
void host_reb();
void host_awa();
void host_b();

// Marks the site in the province's slot 0..3 found; the site may give the
// province a laboratory, a temple or, where there is none, a fortress.
void sitefound(int lnr, int slot);
// The nation searches the province with the path at the level: every
// unfound site of the path up to that level is found. The number found.
int searchsites(int nation, int lnr, int path, int level);
