// The questions the movement rules ask about an army ordered to move (an
// immobile army, one that cannot travel under water or above the
// surface), answered by the player at the screen.
#pragma once

#include "host/orders/moverules.h"

// The question with "Remove" (left out when not removable) and "Stay":
// MOVEQ_REMOVE or MOVEQ_STAY. Escape stays.
int askmove(const char *question, int removable);

// While one lives the movement rules ask at the screen; the hook is put
// back as it was afterwards. A turn screen holds one while it runs, and
// hosting and the computer players take it away again (noquestions).
struct screenquestions {
    int (*kept)(const char *, int) = movequestion;
    screenquestions() { movequestion = askmove; }
    ~screenquestions() { movequestion = kept; }
    screenquestions(const screenquestions &) = delete;
    screenquestions &operator=(const screenquestions &) = delete;
};
