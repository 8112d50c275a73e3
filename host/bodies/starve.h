// Starvation: in every province the supply of each nation there against
// what its troops eat, and the siege counters of the turn.
#pragma once

void host_starve();
