// Guard words, each defined right after one of the large game tables, so
// that a write running past a table's end shows in the consistency check.
#pragma once

#include <cstdint>

constexpr int32_t GUARDVALUE = 12345;
constexpr int NGUARDS = 5;

extern int32_t guardword1;  // after the units
extern int32_t guardword2;  // after the commanders
extern int32_t guardword3;  // after the provinces
extern int32_t guardword4;  // after the spell books
extern int32_t guardword5;  // after the score history

inline int32_t *const guardwords[NGUARDS] = {&guardword1, &guardword2, &guardword3, &guardword4, &guardword5};
