// What start-up asks of the battle scene's drawing: its frame rate on this
// machine and the performance test.
#pragma once

float BenchmarkFPS(int ms, int mode);
void PerformanceTest();
