// "Select Era": the age a new game is played in.
#pragma once

#include "ui/newgame/rows.h"

enum { ERA_CANCEL = 9 };

// The three eras (ids 1..3), greyed with grey set when fewer than two of
// its nations may play, and Cancel.
screenrows erarows(int grey);
// The box: 1..3, 0 for Cancel (Escape).
int chooseerabox(int grey);
