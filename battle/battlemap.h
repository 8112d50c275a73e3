// Battle maps (".d3m").
#pragma once

void LoadBattleMap(const char *path, int a, int b, int c);
