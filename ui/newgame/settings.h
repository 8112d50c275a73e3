// "Game Type" and "Game Settings": the settings of a new game, each line a
// setting that a click steps forward and a right click back.
#pragma once

#include "ui/newgame/rows.h"

enum {
    SET_OK = 1, SET_CANCEL = 2,
    SET_INDEP = 10, SET_SITES = 11, SET_COMMON = 13, SET_RARE = 14, SET_NOINFO = 16, SET_NOGRAPHS = 17,
    SET_GRAPHS = 18, SET_HOF = 19, SET_NOSPECIAL = 20, SET_SPECIAL = 21, SET_STARTPROV = 22, SET_GOLD = 23,
    SET_RESOURCES = 24, SET_SUPPLIES = 25, SET_EASY = 30, SET_STANDARD = 31, SET_HARD = 32, SET_VERYHARD = 33,
    SET_VICTORY = 40, SET_MASTER = 50, SET_RENAMING = 51, SET_CHEATS = 52,
    TYPE_HOTSEAT = 1, TYPE_EMAIL = 2,
};

// The lines as the game's settings stand; specialstarts is the screen's
// own choice, applied on Ok.
screenrows settingrows(int specialstarts);
// One step of the line's setting: dir 1 forward (a click), -1 back (a
// right click). The master password and the victory condition open their
// boxes instead.
void stepsetting(int id, int dir, int *specialstarts);
// The box: 1 Ok, 0 Cancel.
int gamesettingsbox(int type);
// "Set Victory Condition" over the game's condition and value and the
// victory-point provinces.
void victorycond();
