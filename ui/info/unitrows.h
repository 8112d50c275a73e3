// What the unit information box shows, worked out from the game's records
// through the getters without a toolkit call: the ids of its items, its
// lines, the ability strip and the rows of items, gems, magic, weapons and
// armour. ui/info/unitbox.cpp lays them out; the tests read them here.
#pragma once

#include <span>
#include <string>
#include <vector>

// Ids of the box's items.
enum {
    UB_GEMS = 3,           // the personal gems (the gem transfer)
    UB_RANDMAGIC = 4,      // the random-magic sprite
    UB_STAT = 10,          // + statistic 0..11: its detailed box
    UB_STATEND = 30,
    UB_TYPEINFO = 95,      // 'I'
    UB_SCRIPT = 96,        // 'C'
    UB_RENAME = 97,        // 'r'
    UB_DEBUG = 98,         // 'D'
    UB_EXIT = 99,
    UB_SELECT = 110,       // + 0..5: a unit of the selection
    UB_ITEM = 150,         // + slot 0..7: an item (right click: its box)
    UB_ITEMEND = 170,
    UB_SLOT = 170,         // + slot 0..7: an empty slot (the treasury)
    UB_SLOTEND = 190,
    UB_ICON = 200,         // + icon number: the ability's help box
    UB_ICONEND = 400,
    UB_WEAPON = 1000,      // + weapon number
    UB_ARMOR = 2000,       // + armour number
    UB_ARMOREND = 3000,
};
static_assert(UB_STAT + 12 <= UB_STATEND && UB_STATEND <= UB_TYPEINFO);
static_assert(UB_SELECT + 6 <= UB_ITEM && UB_ITEM + 8 <= UB_ITEMEND && UB_SLOT + 8 <= UB_SLOTEND);
static_assert(UB_SLOTEND <= UB_ICON && UB_ARMOR + 1000 <= UB_ARMOREND);

// The id's offset from base when base <= id < base + n, else -1.
int rowof(int id, int base, int n);

// Statistics in the order of their ids (UB_STAT + n) and of the detailed
// boxes.
enum {
    ST_HP, ST_AP, ST_STR, ST_ATT, ST_MR, ST_PROT, ST_ENC, ST_FATIGUE, ST_PREC, ST_DEF, ST_MORALE, ST_LEADER, NSTATS
};

// Sprite archives and numbers the box draws from.
constexpr int SPR_ITEMS = 2;       // item.trs: an item's picture
constexpr int SPR_ABILITIES = 10;  // res.trs: the ability icon sheet
constexpr int SPR_UNITS = 11;      // the army numbering
constexpr int SPR_MISC = 24;       // misc.trs
constexpr int MISC_GEM = 85;       // + path 0..8 (85 + 7: blood slaves)
constexpr int MISC_PATH = 114;     // + path 0..8
constexpr int MISC_SLOT = 122;     // + slot kind 1..5
constexpr int MISC_RANDMAGIC = 128;
constexpr int MISC_GEMS = 129;     // the personal gems' mark
constexpr int MISC_LAB = 130;      // a laboratory (the unit picker)
constexpr int MISC_RESEARCH = 151;

constexpr int MAXGEMSPRITES = 30;
constexpr int MAXNAMES = 10;       // weapons, and armour pieces, listed
constexpr float NAMEROWWIDTH = 22; // text heights of names a row

// One item of a row: a text or a sprite, with its id and tooltip.
struct ubcell {
    int id = 0;
    int file = -1, nr = 0;   // a sprite when file >= 0
    float scale = 1;         // of a sprite, the text height's share
    std::string text;
    std::string tip;
};

// The box's width for a description of that many characters.
float unitboxwidth(int desclen);
// Spacing of the strip's icons for that many icons.
int stripspacing(int count);

// The title: "Prophet" for a prophet, else the type's name.
std::string unittitle(int unr);
// The lines under the title that the mode asks for: the commander's name
// (mode 0), "home garrison %s", the price ("Gold %d" and "Resources %d",
// or "Cost %d").
struct ubhead {
    std::string name;      // "" none
    std::string garrison;  // "" none
    std::string gold, resources, cost;
};
ubhead unithead(int unr, int mode);

// The twelve statistics in screen order, two a row (the left one first);
// Leadership only for a commander.
std::vector<ubcell> statlines(int unr);

// The item slots of a commander's body: an item, or an empty slot it has.
std::vector<ubcell> itemslots(int unr);
// One path (0..8) a gem, at most MAXGEMSPRITES.
std::vector<int> gemsprites(int cnr);
// The magic line of a commander with r the random magic to show: path
// sprites and levels, random magic, research; empty when there is none.
std::vector<ubcell> magicline(int cnr, int r);

// One entry of the ability strip's table, in screen order. show() says how
// many icons the unit gets (0 none), whether the second icon and tooltip
// stand instead of the first, and the numbers the tooltip shows.
struct stripshow {
    int times = 0;
    bool second = false;
    int a = 0, b = 0;
};
struct stripunit;
struct striprow {
    int icon, icon2;           // icon2 -1: none
    const char *tip, *tip2;
    stripshow (*show)(const stripunit &);
};
std::span<const striprow> striptable();
// The unit's strip: icon numbers and tooltips, table order.
struct stripicon {
    int icon;
    std::string tip;
};
std::vector<stripicon> abilitystrip(int unr);

// The pretender's sentence, "" for anyone else.
std::string godsentence(int unr);
// The type's description text.
const char *unitdescription(int unr);
// The names after "Weapons: " and after "Armor: " with their ids, cut into
// rows as wide as NAMEROWWIDTH text heights allow.
std::vector<std::vector<ubcell>> weaponrows(int unr);
std::vector<std::vector<ubcell>> armorrows(int unr);

// The selection bars under a selected unit, in units of 30 (the bar's full
// length): damage, fatigue (0 at 9 and below), poison.
struct selbars {
    int damage, fatigue, poison;
};
selbars selectionbars(int unr);
