// The unit information box: everything about one unit or commander on
// screen, every line and icon opening the box that explains it, and the
// few things a player may do from it (move an item away, transfer gems,
// rename a commander).
#pragma once

constexpr int MAXSELECTION = 6;

// Box modes: the normal view, a unit type offered for recruitment (price
// and the type's random magic), a pretender offered in god design (price,
// Sovrant and path cost).
enum { UB_NORMAL, UB_RECRUIT, UB_GODDESIGN };

// Shows the box of unit unr (0..99999) until Exit. sel: null, or up to six
// unit numbers ended by a negative one, shown as a strip to switch between.
// mayact 0 makes the box read-only. Without a window nothing is shown.
void ustatbox(int unr, const int *sel, int mayact, int mode);
// Builds and places the box as ustatbox shows it, without running it (the
// layout benchmark measures it).
void unitboxlayout(int unr, const int *sel, int mode);
// The box of a unit type, shown on a unit made only to be shown (it
// leaves nothing behind): for recruitment, or with goddesign for god
// design. Nothing when no such unit can be made.
void mstatbox(int mnr, int goddesign);
// Takes the units beyond the commander's leadership, by class (undead and
// demons, magic beings, the rest), out of his squads; nothing for a
// negative number, one above the highest commander in use or a record
// without a unit.
void enfll(int cnr);
