// The nation lists and the nation's description: "Select Nation" for the
// participants and the designer, the nation's own box, and "Select Your
// Nation(s)" for the network client.
#pragma once

#include "ui/newgame/rows.h"

enum { NATION_CANCEL = -1, NATION_NONE = -2 };
enum { SEL_NONE = 1, SEL_CANCEL = 2, SEL_OK = 3, DESCR_OK = 1, DESCR_CANCEL = 2, DESCR_RANDOM = 3,
       ROW_SELNATION = 100 };

// The nations of the era (4: every era) with their briefs, only those
// still available when available is set, greyed when the map does not allow
// them; "<None>" with none set; "Cancel".
screenrows selectnationrows(int era, int none, int available);
// The nation chosen, NATION_CANCEL, or NATION_NONE ("<None>").
int selectnation(int era, int none, int available);
// The nation's box: its descriptions and, with god set, its pretender.
// 1 Ok, 2 a random god asked for (the key 'R'), 0 Cancel (offered with
// cancel; else Escape is Ok).
int nationdescr(int n, int god, int cancel);
// The network client's nations: the ones played here (controller 1) and
// the ones offered (-3); a click moves a nation between the two, a right
// click describes it. Ok: 1, the nations kept; Cancel: 0.
int selectnations();
