// Running a box someone else has built until it is dismissed.
#pragma once

// Binds Space, Enter and the configured Escape key to id 1 in the box the
// caller has built and placed, runs it until an id comes and returns it.
int waitok();
