// What the magic choosers of a computer player share (the choosers
// themselves are in choosers.h).
#pragma once

// The nation's commander with the highest base level in the path (the
// first of equal ones) among those other than the excluded one that have
// magic, stand where the nation holds the castle and a laboratory, and are
// not feebleminded; -1 when there is none.
int bestlabmage(int nation, int path, int excluded);
