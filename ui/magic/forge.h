// The screens that spend a nation's magic gems at a laboratory: forging an
// item, alchemy and empowerment, opened for a commander in the province.
#pragma once

void forge(int lnr, int cnr);
void alch(int lnr, int cnr);
void train(int lnr, int cnr);
