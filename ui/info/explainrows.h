// What the explanation boxes of the unit box and the site, fort and item
// boxes show, worked out from the records and the getters without a toolkit
// call: their titles, rows (texts and sprites with their ids and tooltips)
// and description. ui/info/explainbox.cpp lays them out; the tests read them
// here.
#pragma once

#include <string>
#include <vector>

// One item of a row: a text or a sprite.
struct excell {
    int id = 0;
    int file = -1, nr = 0;  // a sprite when file >= 0
    float scale = 1;        // of a sprite
    std::string text;
    std::string tip;
    float tab = -1;         // x to tab to first, -1 none
};
// A row of cells at one text scale; band: drawn on a coloured band.
struct exrow {
    std::vector<excell> cells;
    float scale = 0.85f;
    bool band = false;
    float gap = 0;  // a gap of that many text heights before the row
    // The row's texts joined by blanks (what a test compares).
    std::string text() const;
};
// A whole box: title, an optional picture under it, its rows, the
// description after them and its Exit.
struct exbox {
    std::string title;
    int picfile = -1, picnr = 0;
    float picscale = 1;
    bool picleft = false;  // the picture beside the title rather than under it
    std::vector<exrow> rows;
    std::string desc;       // "" none
    float width = 0;        // 0: as wide as the rows
    float maxheight = 0;    // 0: no limit
    int exitid = 999;
    // The index of the first row whose text() contains s, -1 none.
    int find(const std::string &s) const;
    std::vector<std::string> texts() const;
};

// Sprite numbers of misc.trs (archive 24) and misc2.trs (archive 25) the
// boxes draw besides the unit box's.
constexpr int SPR_MISC2 = 25;
constexpr int MISC2_FORT = 50;  // + fort picture number 1..43: a fortress
constexpr int MISC_SITE = 157;  // + 3 x path + min(level, 2)

// ---- The explanation boxes of the unit box.

// The detailed box of statistic 0..11 (ST_HP .. ST_LEADER) of the unit.
exbox dsbox(int unr, int stat);
// Its modifier lines alone, in box order.
std::vector<std::string> dsmods(int unr, int stat);
// The ability help box of the icon (0..199) for the unit.
exbox abilitybox(int unr, int icon);
// The random magic of the type: one row per entry of its random-magic list.
exbox randmagicrows(int mnr);
// A weapon's and an armour's box; an empty box (no rows, no title) for a
// number outside the table, after a warning in the log.
exbox weaponlines(int wnr);
exbox armorlines(int anr);

// ---- The site, fort and item boxes.

exbox sitelines(int snr);
// The fort type's box for the nation; lnr above 0 adds the siege lines.
exbox fortlines(int nation, int lnr, int type);
exbox itemlines(int inr);
// The gem cost of the item's first (which 0) or second path level, the one
// "Requires" shows; 0 when it has no such path.
int itemgemcost(int inr, int which);
