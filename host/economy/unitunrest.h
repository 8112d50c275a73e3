// The unit effects of the turn: the unrest that some beings stir up where
// they stand.
#pragma once

void host_unitfx();
