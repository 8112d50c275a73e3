// The start-up dispatcher: what the command line asks for (a check, a map,
// the network, a new game, a game played), and the temporary directory of
// the run, made at start-up and removed by fatal (core/base/notice.h).
#pragma once

void start();
void general_init();
void removetempdir();
