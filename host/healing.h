// Healing, ageing, insanity and starvation, once a turn.
#pragma once

void host_starve();
void host_age();
void hallelujah();
void host_insanity();
