// How a chooser of the computer players gives a commander an order: only
// when its score beats the order he was given so far this run, and only
// when his present order may be cancelled.
#pragma once

// When score > aibest[cnr] and rho(cnr) cancels the present order (giving
// back what it reserved): writes the order code and its four arguments,
// sets aibest[cnr] to the score and returns 1. Otherwise the commander is
// left as he was and 0 is returned. Whatever the new order costs is paid
// by the caller after a 1.
int giveorder(int cnr, int score, int order, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0);

// The body of the commander when it lives and belongs to the nation: the
// commanders every chooser walks. -1 otherwise (a free slot too).
int ownbody(int nation, int cnr);
