// The commanders the map screen has selected, one list for the program,
// and the groups through which one click selects several at once. A group
// is the commanders of one nation in one province that share a group
// number (the commander record's armynr, 0 none).
#pragma once

constexpr int MAXSELECTED = 1000;

struct selectionrec {
    int cnr[MAXSELECTED];
    int last;  // index of the last entry in use, -1 when empty
};
extern selectionrec selection;

// The map screen's commander panel: tokens per row and rows per page, set
// by the map screen from the token scale.
struct companelrec {
    int perrow, rows;
};
extern companelrec companel;

// The commander's index in the selection when he is in it; otherwise he is
// added at its end (unless he carries attribute 310, acting insanely, or
// the list is full) and -1 is returned.
int selcom(int cnr);
// Empties the selection and selects the commander with his group; one
// without a group number is given a new one (a draw of the game's
// generator). The result of his selcom.
int selgroup(int cnr);
// Adds every living commander of the nation in the province whose group
// number is nr; nothing for 0.
void selgroupnr(int nation, int lnr, int nr);
// Empties the selection and makes every living commander of the
// commander's nation, province and monster type one new group, selecting
// each. The result of the last selcom.
int mkgroup(int cnr);
// The group number of the first selected commander that has one, else 0.
int selgroupof();
// Whether the commander's token lies on the panel's page after offset
// tokens: his place among his nation's living commanders in his province,
// in commander order, counted from 1. -1 for a commander without a unit or
// a province.
int comonpage(int cnr, int offset);
