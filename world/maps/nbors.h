// Editing the neighbour lists of `geo`: 20 slots a province, the list ends
// at the first empty (0) slot. Both take provinces 1..1503 only.
#pragma once

// Adds b to a's list unless it is there; a full list drops the link (and
// logs it; the other direction is the caller's).
void addnbor(int a, int b);
// Takes b out of a's list, closing the gap.
void removenbor(int a, int b);
