// Mods and the #general values they may change.
#pragma once

void defaultgeneral();
