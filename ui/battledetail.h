// What start-up asks of the battle scene's drawing: the performance test.
#pragma once

void PerformanceTest();
