// Magic item effects and the commanders' own abilities.
#pragma once

void host_magicitems();
void comstuff();
