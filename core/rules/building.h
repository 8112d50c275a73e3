// Fortresses, laboratories and temples: what a nation may build, where, and
// what it costs.
#pragma once

// Gold to build a fortress of the type: 200 for each month of building and
// 200 more. A negative nation or a type outside the table is fatal.
int fortcost(int nation, int type);
// The type's defence in the province, raised by Iron Walls there. A type
// outside the table is fatal.
int fortdef(int type, int lnr);
int labcost(int nation);
int templecost(int nation);
// The nation may build fortresses of the type.
int canbuildfort(int nation, int type);
// The nation lives under the sea.
int isuwnation(int nation);
// The fortress type the nation builds in the province by its terrain; with
// province -1 the type of its capital.
int forttype(int nation, int lnr);
