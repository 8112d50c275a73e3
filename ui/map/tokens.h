// The map screen's grid of commander tokens: its size by the token scale,
// the tokens of the nation's commanders in the current province, and what a
// click on a token does to the selection and the groups.
#pragma once

#include <vector>

struct tokengridrec {
    int perrow, rows;
};
// Tokens per row and rows per page at the scale.
tokengridrec tokengrid(float scale);
// The automatic scale for that many commanders in the province.
float autotokenscale(int count);

// The nation's living commanders in the province, in number order.
std::vector<int> comsin(int nation, int lnr);
// Whether the commander's unit carries attribute 310 (acting insanely):
// no token of his may be selected.
int actinginsane(int cnr);

// Removes the commander from the selection, the entries behind him moving
// up one place; nothing for a negative number or one not selected.
void deselcom(int cnr);
// Whether the commander is selected.
int selected(int cnr);

// A left click on the commander's token with the modifier keys held.
void tokenclick(int cnr, int ctrl, int shift, int alt);

// The units each commander leads are counted again at the next pass: after
// anything that may have moved units between squads or provinces.
void forgetleaders();

// The tokens of the current province's commanders on the page, with the
// page buttons; top is the grid's upper edge and perrow the tokens a row
// (after the report box took its share).
void addtokens(float top, int perrow);
