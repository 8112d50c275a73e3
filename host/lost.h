// Commanders lost in time and space, and in some hell.
#pragma once

void host_lostintime();
void host_lostinhell();
