// The start-up dispatcher and the services start-up needs of the interface.
#pragma once

void start();
void general_init();
void removetempdir();
void flushopengl();
float BenchmarkFPS(int ms, int mode);
void PerformanceTest();
void SetBattleDetail(int level);
