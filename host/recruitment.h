// Recruitment and the unit effects of the turn.
#pragma once

void host_buildarmies();
void host_unitfx();
void host_deadeater();
