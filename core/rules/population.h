// Peopling provinces: the world creator, the independent garrisons, random
// events and rituals create a commander with his first squad, which becomes
// the current commander (core/state/popstate.h), and then give him more squads,
// bodyguards, battle orders, items and random gear.
#pragma once

#include <cstdint>

// count troops of troop type for the nation in the province, led by a new
// commander of type comtype (-1: the troops stand alone, outside any squad).
// The new commander (or -1) is returned and becomes the current one; when
// none is made the previous one stays current.
int popgang(int troop, int comtype, int count, int nation, int lnr);
// The same, with every unit made for one battle only.
int poptempgang(int troop, int comtype, int count, int nation, int lnr);
// A lone independent commander in the province 1..1504; the current
// commander.
int popcom(int comtype, int lnr);

// A further squad of the current commander (at most four through these
// calls): the squad number drawn, -1 when none was free.
int popsquad(int troop, int count);
// More troops for the current commander's first squad; that squad.
int popmore(int troop, int count);
// A further squad that guards the current commander in battle; its number,
// -1 for no troops.
int addbodyguards(int troop, int count);
// The current commander's own battle order and target.
void setubp(int order, int target);
// With the chance in per cent, the item of that name for the current
// commander (pushing out what held its place); the item, 0 when the roll
// failed or no item has the name.
int additem(const char *name, int chance);
// Random gems in the current commander's paths and random items of about
// the level (1 modest .. 3 rich); nothing for a level below 1.
void addequip(int level);
// A random item of the construction level; 0 when there is none.
int randitem(int constlevel);

// Kills every unit in the province; the scratch province 0 also loses its
// fortress, Sovrant, scales and terrain.
void killand(int lnr);

// Garrison templates a mod may define (the program defines none): weight,
// key, five commander types, five troop types, five dice counts, five dice
// sizes.
constexpr int MAXGARRISONS = 100;
struct garrisonrec {
    int16_t weight, key;
    int16_t com[5], troop[5], dice[5], sides[5];
};
extern garrisonrec garrison[MAXGARRISONS];
extern int hghgarrison;  // -1 none
// The template row of the key at which the running weight passes v; -1.
int pickgarrison(int v, int key);
// Places the template's commanders with gear of level 1 and its troops,
// each squad's dice multiplied by factor.
void popgarrison(int lnr, int factor, int row);

// 1 when a province of a nation (not the independents) lies within dist
// steps of lnr, moving only through provinces of the kind (0 land, 1 sea,
// 2 any).
int nearplayer(int lnr, int dist, int kind);
