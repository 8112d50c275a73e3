// Site search, prophets, the call of a dead god, awakening and the blood hunt.
#pragma once

void host_se();
void host_app();
void host_reb();
void host_awa();
void host_b();
