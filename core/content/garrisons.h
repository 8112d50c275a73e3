// The independent garrisons of a new world: templates, each a fixed sequence
// of population steps (commanders of the independents, their squads, gear,
// names and sites), and the choosers that pick a template and the
// province's independents kind by era and terrain. Built-in content
// (content/garrisons.txt), read once at start-up; world/seed/garrison.h runs
// them.
#pragma once

#include <cstdint>

#include "core/content/content.h"

constexpr int MAXGTEMPLATES = 100;  // templates 1..99
constexpr int MAXGSTEPS = 3000;     // steps over all templates
constexpr int MAXGOUTCOMES = 600;   // outcomes over all choosers

// A number of units or dice: mul * S / div + add (S the garrison strength).
struct gterm {
    int16_t mul, div, add;
};
// How many: exact n; an open-ended die of `sides`; n open-ended dice of
// `sides`; a plain die of `sides`; then plus `plus`.
enum { GC_EXACT, GC_OPEN, GC_OPENS, GC_PLAIN };
struct gcount {
    int8_t kind;
    gterm n, sides;
    int16_t plus;
};

enum {
    GS_GANG,     // a commander `name` leading `count` of `troop`
    GS_COM,      // a lone commander `name`
    GS_GUARDS,   // bodyguards: `count` of `troop`
    GS_SQUAD,    // a further squad: `count` of `troop`
    GS_MORE,     // more units for the first squad
    GS_EQ,       // random gear of level `value`
    GS_ITEM,     // item `name` with chance `value` per cent
    GS_NAMED,    // the commander's name is `name`
    GS_MAGIC,    // path levels `paths` (-1 unchanged) set on the commander
    GS_ORDER,    // the commander's battle order `value`
    GS_SITE,     // site `name` in the province, found when `value` is 1
    GS_KIND,     // the province's independents kind becomes `value`
    GS_CHANCE,   // the steps up to `jump` run when a die of 100 is below `value`
    GS_ELSE,     // closes the steps of a chance, which then go on at `jump`
    GS_PICK,     // rnd(`value`) picks one of the variants that follow
    GS_VARIANT,  // `value` of the pick's draws run the steps up to `jump`
    GS_END,      // ends a chance or a pick
};

struct gstep {
    int8_t op;
    char name[NAMELEN];   // commander, item, site or personal name
    char troop[NAMELEN];  // the troop type
    gcount count;
    int16_t value;
    int8_t paths[9];
    int16_t jump;         // the matching else, next variant or end
    int16_t mnr, troopmnr;  // the unit types of name and troop as last resolved
};

struct gtemplate {
    int16_t first, n;     // its steps; n 0 for a template not given
    int8_t quarterpop;    // a chooser's outcome of it divides the population by 4
};

// Terrain classes of the choosers, in the order a province is classed.
enum { GT_DEEPSEA, GT_SEA, GT_CAVE, GT_COAST, GT_FARM, GT_FOREST, GT_MOUNTAIN, GT_SWAMP, GT_WASTE, GT_LAND, NGTERRAINS };
constexpr int GERAS = 3;  // early, middle, late

struct goutcome {
    int16_t tmpl;  // 0: nothing is placed and the kind stays
    int16_t kind;
};
struct gchooser {
    int16_t tier1, tier2;  // rnd(100) below tier1: tier 1; else a second rnd(100) below tier2: tier 2; else 3
    int16_t first[3], n[3];  // the outcomes of each tier
};

extern gstep gsteps[MAXGSTEPS];
extern gtemplate gtemplates[MAXGTEMPLATES];
extern goutcome goutcomes[MAXGOUTCOMES];
extern gchooser gchoosers[NGTERRAINS][GERAS];

// Reads the built-in table; a fault in the text ends the program with the
// file and line. Every unit, item and site name must name a row.
void loadgarrisons();
// Reads the table from a text instead (for tests); file names the text in
// fault messages.
void loadgarrisonsfrom(const char *file, const char *text);
