// The performance test start-up runs for "--perftest": the frame rate of
// three scenes, then the results in a box.
#pragma once

// Runs the measurements and the result box; the box's answer.
int PerformanceTest();
// How long each scene is measured, in ms (tests shorten it).
extern int perftestms;
