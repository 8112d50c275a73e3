// Tests on a unit: holiness, whether it can swim or leave the sea, and its
// afflictions. Units outside 0..highestunit answer 0.
#pragma once

// A priest or prophet commander, or any unit of a holy type.
int isholy(int unr);
// The type lives in water or can go there.
int monswim(int type);
// The unit may go on land: not an aquatic type without the means to leave.
int canleavesea(int unr);
// The unit can enter the sea: by its type, its own swimming, the Thetis'
// Blessing, or as a holy unit of a nation whose holy may walk the sea in its
// own Sovrant.
int canswim(int unr);
// The unit's afflictions.
int nbrofaffl(int unr);
