/*
 * Supplies PerformanceTest as an empty function: a call changes nothing.
 */
#include "ui/battledetail.h"

void PerformanceTest() {}
