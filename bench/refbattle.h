// The benchmarks' reference battle: two sides of n units each in a farm
// province, 60 % foot, 30 % archers and 10 % mounted in squads of at most
// 50, five to a commander, and five mages with area spells apiece. The
// same armies every time.
#pragma once

namespace refbattle {
constexpr int FIELD = 3, DEF = 2, ATT = 3;
// The world cleared and both sides raised; fort: the province's fort kind.
void world(int perside, int fort);
}  // namespace refbattle
