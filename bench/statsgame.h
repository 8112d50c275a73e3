// The largest game the statistics screens show: 24 nations in play, each
// with its pretender and a full score history of 250 turns, and a Hall of
// Fame of 15 commanders with stars.
#pragma once

void largeststatsgame();
