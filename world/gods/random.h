// Random pretender gods for computer nations (and the designer's random
// button), and the making of a god's commander.
#pragma once

// The budget of a computer nation's god at its AI level.
int randgodbudget(int ailevel);
// A new god commander of type t (or its smaller shape) for nation 0, with
// its base Sovrant strength; *pathcost gets its price of a new path.
int cgu(int t, int *pathcost);
// Designs a random god for the nation within the budget: it becomes the
// nation's king commander, with scales, awakening and title in the nation's
// Sovrant record. Returns the commander.
int randgod(int nation, int budget);
