// Who keeps out of the battles of a province: a commander on a sneaking,
// hiding or spying order, and the stealthy troops of his squads.
#pragma once

// 1 when the unit keeps out of battle.
int isstealthy(int unr);
