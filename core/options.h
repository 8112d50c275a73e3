// Command-line switches, one argument at a time.
#pragma once

void parsearg(const char *arg);
int argpending();
