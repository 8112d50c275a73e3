// The movement phase: armies on the march, patrols, and the battles of the sweep that
// follows the turn's events.
#pragma once

void host_move();
void host_destealth();
void battlesweep();
