// Names for the unnamed provinces of a map, drawn by terrain.
#pragma once

// Gives the province a name from its terrain's list, drawing again (up to
// 25 times) while another province of the map has the same name.
void setlandname(int lnr);
// The list setlandname draws from (LN* of core/content/landnames.h); the forest
// chances of forested mountains are drawn here.
int landnamelistof(int lnr);
