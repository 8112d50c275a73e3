// Looking back on the game from the map screen: the Hall of Fame of the
// greatest commanders (F3), the pretenders in play (F4), the score graphs
// over the turns (F2) and the battles fought in a province, replayed from
// the nation's turn file. Each screen is modal and returns when it is left;
// what it shows is worked out first, without the toolkit (the rows and the
// plot below), then built and run.
#pragma once

#include <string>
#include <vector>

// Ids shared by the screens.
enum {
    STAT_EXIT = 999,
    STAT_PREVGRAPH = 2,    // the toolkit's cancel: the previous graph
    STAT_GRAPH = 10,       // + graph 0..7
    STAT_NATION = 100,     // + nation 0..79: a pretender, a graph's flag
    STAT_HERO = 100000,    // + unit number
    STAT_MAXRECORD = 899,  // battle record numbers a list row may carry
};
static_assert(STAT_GRAPH + 8 <= STAT_NATION);
static_assert(STAT_MAXRECORD < STAT_EXIT);

// ---- Hall of Fame.
struct hofrow {
    int cnr = -1, unr = -1;  // unr -1: the entry shows "None"
    std::string name, tip;
    int owner = -1;          // the unit's owner
    int stars = 0, kills = 0, xp = 0;
};
// The entries the game keeps, best first.
std::vector<hofrow> hallrows();
// Whether the viewing nation may open the hero's unit box: its own, or any
// hero while the nation has global enchantment 15.
bool mayinspect(int nation, int unr);
// The x of the j-th star (from 0) of a commander with that many stars.
float starx(int stars, int j);
// The box as the screen shows it, built and placed, not run (the layout
// benchmark measures it).
void halllayout();
void halloffame(int nation);

// ---- Pretenders.
struct pretenderrow {
    int nation;
    std::string god, tip, controller;
};
// Every nation in play, or none with the game's "no information" option.
std::vector<pretenderrow> pretenderrows();
const char *controllertext(int controller);
void pretenderslayout();
void pretenders();

// ---- Score graphs.
constexpr int NGRAPHS = 8;
constexpr float PLOTW = 800, PLOTH = 500;  // the plot, in virtual units
extern const char *const graphtitle[NGRAPHS];
struct plotline {
    int nation;
    float width;
    float r, g, b;
    std::vector<float> x, y;  // in plot units, y up from the plot's bottom
};
struct graphplot {
    int graphs = 7;     // 8 with the victory-point graph
    int graph = 0;      // the one shown
    int points = 0;     // stored turns; 0 none
    int step = 1;
    float m = 1;        // the scale's top
    int victoryline = 0;
    float victoryy = 0;  // in plot units
    std::vector<plotline> lines;  // the own nation's last
};
// The graph the screen keeps between visits (clamped to the graphs the
// game has) and whether each nation's line is shown.
extern int graphshown;
extern short graphnation[80];
// The graphs the game has: 8 when its victory condition counts victory
// points, else 7.
int graphcount();
// The plot of the kept graph for the own nation, from the score history.
graphplot plotgraph(int own);
// Where the plot lies on the screen, under the box, in virtual units.
constexpr float PLOTX = 0, PLOTY = 0;
void graphslayout(int own);
void scoregraphs(int own);

// ---- A province's battles.
struct battlerow {
    int record;  // 1..count
    std::string text;
};
// The nation's battle records fought in the province, read from its turn
// file of the game (fatal "viewvcrs: readfileheader failed" without one).
std::vector<battlerow> battlerows(int nation, int lnr, int count, const char *game);
// The list of the battles and the replay of the chosen one, the player's
// state kept in the temporary directory around them: when it cannot be
// kept there, a message says so and nothing is replayed.
void viewvcrs(int nation, int lnr, int count, const char *game);
