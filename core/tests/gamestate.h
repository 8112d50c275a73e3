// A whole game state filled by hand for the file tests, and snapshots of the
// tables to compare states with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/state/ench.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/state/messages.h"

// The filled game: provinces 0..12 (province l owned by nation l % 5),
// nations 0..4 human, units 0..40 (free slots 6, 19 and 37; unit u owned by
// u % 5), commanders 0..8 (commander c < 7 has unit 4c as body, commander 7
// leads the mercenary band for hire with unit 35, slot 8 is free), Hall of
// Fame 1 and 3, enchantments 1 and 4, reports 0..5 (3 freed), history of 4
// turns, player messages of nation 3.
constexpr int FILLUNITS = 40;
constexpr int FILLCOMS = 8;
constexpr int FILLLANDS = 12;
void fillgame();
// cleargame(1), and everything that cleargame leaves alone set to a value
// no reader would produce, so that a table left unread shows.
void wipegame();
// Puts a unit of nation n into slot u with its fields set from u.
void setunit(int u, int n, int hp);
void setcom(int c, int u);

struct GameSnap {
    std::vector<unitrec> units;
    std::vector<comrec> coms;
    std::vector<landrec> lands;
    std::vector<georec> geos;
    std::vector<kingdomrec> kingdoms;
    std::vector<sovrantrec> sovrants;
    std::vector<spellstuffrec> books;
    std::vector<enchrec> enchs;
    std::vector<mercslotrec> mercs;
    std::vector<messrec> messes;
    std::vector<pmessrec> pmesses;
    std::vector<uint8_t> bytes;   // bands, items in play, relations
    std::vector<int16_t> shorts;  // Hall of Fame, used heroes
    std::vector<char> passwords;
    endstatsrec *history;
    gameinforec info;
    std::vector<int> counters;    // highest unit, commander, enchantment, report, province, used hero
    float zoom;
    GameSnap();
    ~GameSnap();
    GameSnap(const GameSnap &) = delete;
};

// Reports the first difference of each table (as a test failure naming the
// table and the index); true when all are the same.
bool samegame(const GameSnap &got, const GameSnap &want);

// Takes the records that pick(table, index) names from b, the rest from a.
void mixsnap(GameSnap &a, const GameSnap &b, const std::function<bool(const std::string &, int)> &pick);
