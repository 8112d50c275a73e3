// Scouting and spying.
#pragma once

void host_spy();
