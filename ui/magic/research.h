// The magic research screen.
#pragma once

// Shows the nation's research until the player leaves it.
void viewresearch(int nation);
