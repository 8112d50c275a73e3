// Horror attacks and assassinations.
#pragma once

void host_horrors();
void host_spechorrors2();
void host_spechorrors1();
void host_assassin();
