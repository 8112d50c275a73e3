// The dialog that lets a player pick one of a nation's units in a province,
// for item and gem transfers and for rituals aimed at a unit, and the item
// transfer that asks it.
#pragma once

constexpr int PICK_EXIT = -1;
constexpr int PICK_LAB = -2;
constexpr int PICK_THROW = -3;

// The chosen unit, or PICK_EXIT, PICK_LAB (offered with labb) or PICK_THROW
// (offered with throwb). coms lists the nation's commanders in the province
// except commander excluded; units lists its other units.
int pickunit(const char *title, int nation, int lnr, int coms, int excluded, int units, int exitb, int labb,
             int throwb);

// Without a screen there is nothing to pick from: the next pickunit returns
// this answer once (a unit, or one of the PICK_ codes), then Exit again.
// Text-only runs and tests choose through it.
void presetpick(int answer);
// The "Transfer item to" dialog for the item in the commander's slot 0..7,
// or with commander -1 in entry 0..49 of the store of the province's
// fortress holder. 1 when the dialog ended in an action, 0 when it was left
// or there was no item.
int giveitem(int cnr, int lnr, int slot);
