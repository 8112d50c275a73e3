// The Eater of the Dead: a being that grows on the corpses of its province
// until it can no longer be held, then breaks free and splits.
#pragma once

void host_deadeater();
