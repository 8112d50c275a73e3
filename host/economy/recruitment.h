// Recruitment: the queues of every province worked off as far as its
// resources go, once a turn.
#pragma once

void host_buildarmies();
