// The army set-up of a province: which units follow which commander in
// which of his five squads, where each squad and commander stands on the
// battlefield, and the battle orders of commanders and squads. Every move
// of a unit goes through tu1 (core/rules/transfer.h), the rule the
// computer players and unit creation follow.
#pragma once

#include <cstdint>

// The set-up screen for the nation's commanders in province lnr, or, with
// dest >= 0, for those moving to province dest (the commander argument is
// not used). Runs until Exit or Escape.
void tu(int nation, int lnr, int cnr, int dest);
// Builds and places the screen as tu shows it, without running it.
void tulayout(int nation, int lnr, int dest);

// The positioning box of the commander's squad 0..4, or of the commander
// himself (squad -1), over the formation map of the armies in his
// province (or moving to dest). Fatal "setpos: bad cnr", "setpos: bad
// snbr", "setpos: bad unr".
void setpos(int cnr, int squad, int dest);
// Builds and places the positioning box without running it.
void setposlayout(int cnr, int squad, int dest);

// The battle orders dialog of the commander (order, target and script
// cleared first), and the squad order dialog of his squad 0..4.
void battleorders(int cnr);
void squadorders(int cnr, int squad);

// The texts of a commander's battle orders and of one squad's order;
// "<set battle orders>" when there are none. buffer holds ORDERTEXTLEN
// (200 characters and the terminator).
constexpr int ORDERTEXTLEN = 201;
void battleordertext(int cnr, char *buffer);
void squadordertext(int cnr, int squad, char *buffer);

// The selection of the set-up screen, one set program-wide.
constexpr int MAXTUSEL = 1000;
constexpr int TUNOSOURCE = -2;  // no source group
constexpr int TUGARRISON = -1;  // the province's garrison is the source
struct tustaterec {
    int sel[MAXTUSEL];   // unit numbers, -1 a freed entry
    int hsel = -1;       // the last entry in use, -1 empty
    int source = TUNOSOURCE;  // else TUGARRISON or a squad number
    int last = -1;       // the unit clicked last, -1 none
    int hideresearch = 0;  // commanders researching are left out
};
extern tustaterec tustate;

// Adds the unit to the selection: its entry, or -1 when it is selected
// already, belongs to a mercenary band (home -2) or the selection is full.
int addselcom(int unr);
// Empties the selection and forgets the source group.
void clearselection();
// 1 when the unit is selected.
int isselected(int unr);
// Whether the commander may lead a unit of the type of the first selected
// unit at all (its leadership of that class is above 0); 0 with nothing
// selected. A selected unit of a negative type is fatal "cltu: bad mnr".
int cltu(int cnr);
