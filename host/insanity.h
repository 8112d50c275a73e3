// Insanity: once a turn the insane among the commanders may drop their
// orders for one of their own choosing.
#pragma once

void host_insanity();
// Cancels the commander's order (when it may be cancelled) and gives him a
// random one; nothing for a negative commander or one without a body.
void insanecom(int cnr);
