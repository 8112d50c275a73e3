// "Design Pretender God" and the screens it opens: the magic paths, the
// physical form, the Sovrant, the awakening and the saved gods. Every
// change goes through the design's rules (world/gods/design.h).
#pragma once

#include "ui/newgame/rows.h"

enum {
    DG_MAGIC = 1, DG_SOVRANT = 2, DG_READY = 5, DG_PASSWORD = 7, DG_AWAKENING = 8, DG_FORM = 9, DG_LOAD = 10,
    DG_FORMBOX = 11, DG_CANCEL = 12, DG_UNLOCK = 13,
};

// The main screen's lines for the design under way.
screenrows designerrows(int standalone);
// The designer: 1 a god saved (or loaded into the game), 0 cancelled.
int designgod(int n, int era, int standalone, const char *gname);

// The magic screen ("Magic Skills").
enum { MAGIC_OK = 999, MAGIC_ROW = 1, MAGIC_ICON = 20 };
screenrows magicrows();
void magicscreen();
// "Select Physical Form": the type chosen, or -1.
enum { FORM_CANCEL = 9, ROW_FORM = 1000 };
// The forms valid for the nation in the screen's order: Sovrant strength
// from 10 down, then size from 6 down, then type number.
std::vector<int> formorder(int n);
int chooseform(int n, int cancellable);
// "Design Sovrant" with the strength's floor.
enum { DD_EXIT = 1, DD_STRENGTH = 44, ROW_SCALE = 60 };
screenrows sovrantrows(int n);
void DD(int n, int minimum);
// "Choose Awakening".
enum { AW_EXIT = 1, ROW_AWAKE = 10 };
void chooseawake(int n);
// "Load Pretender God for <nation>": 1 loaded (the password to password),
// 0 cancelled.
enum { LP_LOAD = 1, LP_DELETE = 2, LP_CANCEL = 3, ROW_SLOT = 100 };
screenrows loadgodrows(int n, int selected);
int loadpretender(int n, int era, const char *gname, char *password);
