#include "ui/battledetail.h"

// Until battle scenes are drawn there is nothing to time; a middling rate
// keeps the first start from storing the lowest detail settings for good.
float BenchmarkFPS(int ms, int mode) { return 15.0f; }
void PerformanceTest() {}
