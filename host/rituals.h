// The ritual casting phase, and the rule of where a routed unit may flee.
#pragma once

void host_c();
// 1 when the routed unit may flee into the province: one its nation owns,
// under water only when it can swim, on land unless it cannot leave the sea.
int mayretreat(int unr, int lnr);
