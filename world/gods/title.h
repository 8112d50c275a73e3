// A pretender god's title: epithets from the epithet table whose conditions
// the god meets, more and weightier ones for a stronger Sovrant.
#pragma once

// Composes the title of the god commander cnr of the nation into the title
// of the Sovrant record of the god unit's owner; the number of epithets.
int ge(int nation, int cnr);
// 1 when every condition of the epithet holds and it is not yet in the title
// being made. Testing an exclusive group marks it used.
int epitetok(int nation, int cnr, int e);
// Marks the exclusive groups of an accepted epithet.
void epitetfx(int nation, int cnr, int e);
// The weight of an epithet: path and strength conditions by their values.
int epitetimp(int e);
