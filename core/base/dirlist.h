// Directory listings with a fixed number of handles (10..19; 0 is failure).
#pragma once

int diropen(const char *path);
int dirready(int handle);
const char *dirnext(int handle);
int dirclose(int handle);
