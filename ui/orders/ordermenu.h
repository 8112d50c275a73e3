// The order menu of one commander on the map screen: the orders that apply
// where he stands, one of which is given to him, or to every selected
// commander of his nation.
#pragma once

// Ids of the menu besides the order ids (100 + order code, and the site
// entries 80..83, alchemy 95, the change of shape 96 and the building
// dialog 98, which changeoneorder takes as code id - 100).
enum { ID_ENTERSITE = 80, ID_ALCHEMY = 95, ID_SHAPE = 96, ID_BUILD = 98, ID_MOVEHINT = 998, ID_CANCEL = 999 };
// The item rituals: 136 + the index of getitemrit, ids up to 142.
constexpr int ID_ITEMRITUAL = 136;
constexpr int ITEMRITUALS = 7;

constexpr int MENUTEXT = 100;
constexpr int MENUTIP = 320;
constexpr int MAXMENU = 64;

// One button of a menu: its id, shortcut key (0 none), tooltip ("" none)
// and text.
struct menuentry {
    int id;
    int key;
    char tip[MENUTIP];
    char text[MENUTEXT];
};
struct menurows {
    int n;
    menuentry e[MAXMENU];
};
// Appends an entry (nothing when the rows are full); tip may be null.
void addmenu(menurows &m, int id, int key, const char *tip, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
// The menu's box: the title, the entries at text scale 0.8 and "Cancel"
// (Escape, Enter and space) after a gap; placed at the mouse and run until
// a choice, which is returned.
int runmenu(const char *title, const menurows &m);

// The entries of the commander's menu in order, "Cancel" left out: the
// list of his province (an enemy's, a besieged castle, his own) and the
// change of shape. The commander must have a unit and a province.
void ordermenurows(int cnr, menurows &m);
// The three lists alone.
void enemyrows(int cnr, menurows &m);
void besiegedrows(int cnr, menurows &m);
void ownrows(int cnr, menurows &m);

// Shows the commander's order menu at the mouse and gives the chosen order.
// A commander outside 0..5999 is fatal "changeorder: bad cnr", one without
// a unit "changeorder: bad unr", one with a negative province
// "changeorder: bad lnr".
void changeorder(int cnr);
