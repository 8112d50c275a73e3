// What start-up asks of the battle scene's drawing: its frame rate on this
// machine, the performance test and the detail level.
#pragma once

float BenchmarkFPS(int ms, int mode);
void PerformanceTest();
void SetBattleDetail(int level);
