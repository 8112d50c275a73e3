// The map screen: one nation's turn on the world map. The province
// overlays, a panel about the current province, a panel about the nation,
// the column of buttons and the grid of the nation's commanders in the
// current province, rebuilt from the game state on every pass. Orders go
// straight into the commander records; the orders file is written by the
// caller once the screen returns.
#pragma once

// Ids of the screen's areas and keys. Order keys are ID_ORDER + the order
// code; a token is ROW_TOKEN + cnr, its order text ROW_ORDERTEXT + cnr, an
// enchantment of the province ROW_ENCH + its index. A negative id is a
// right click on the same element.
enum {
    ID_RECRUIT = 1, ID_ARMYSETUP = 2, ID_MESSAGES = 4, ID_OVERVIEW = 5, ID_SCOREGRAPHS = 6, ID_HALLOFFAME = 7,
    ID_PRETENDERS = 8, ID_CAPITAL = 9, ID_DEFAULTZOOM = 10, ID_WHOLEMAP = 11, ID_FILLSCREEN = 12,
    ID_ARRIVALSETUP = 13, ID_MAP = 15, ID_LAB = 16, ID_TEMPLE = 17, ID_TAX = 18, ID_DEFENCE = 19, ID_UNREST = 23,
    ID_INCOME = 24, ID_RESOURCES = 25, ID_KEYS = 26, ID_NATION = 27, ID_SITE = 30, ID_SELECTALL = 41,
    ID_PAGEBACK = 42, ID_PAGEON = 43, ID_RESEARCHSCREEN = 44, ID_RESOURCETREASURY = 45, ID_GLOBALS = 46,
    ID_ITEMTREASURY = 47, ID_FILTERS = 51, ID_NEXTIDLE = 70, ID_BATTLES = 71, ID_GOTONUMBER = 72, ID_GROW = 73,
    ID_SHRINK = 74, ID_PANELS = 75, ID_TABDOWN = 76, ID_TABUP = 77, ID_SCALES = 80, ID_STATSMENU = 90,
    ID_FILTERBOX = 91, ID_MERCS = 92, ID_CHANGEORDER = 99, ID_ORDER = 100, ID_SCORE = 989, ID_DESELECT = 990,
    ID_FORT = 991, ID_READMSGS = 993, ID_OPTIONS = 994, ID_ENDTURN = 999, ROW_TOKEN = 1000, ROW_ORDERTEXT = 10000,
    ROW_ENCH = 30000,
};
constexpr int ID_ORDERLAST = 299;
constexpr int SITESLOTS = 4;
static_assert(ROW_TOKEN + 6000 <= ROW_ORDERTEXT && ROW_ORDERTEXT + 6000 <= ROW_ENCH);

// The screen's state while it runs (one call of viewland).
struct mapscreenrec {
    int nation = 0;
    int lnr = 0;         // the current province
    int page = 0;        // tokens before the first one shown
    int count = 0;       // the nation's commanders in the current province
    int rowsshown = 0;   // rows of tokens on the page
    int anchor = -1;     // the shift-range anchor (cnr), -1 none
    int tabheld = 0;
    int tabmask = 0;     // the mask shown while Tab is held
    int hint = 0;        // the beginner hint is due
    int reports = 0;     // show the report list before the first pass
    int battles = 0;     // battle records in the turn file
    int turn = 0, gamenr = 0, computer = 0;
    int upkeep = 0;      // the nation's upkeep, worked out once at entry
    int templepic = 0;   // the nation's temple picture
    char gname[200] = "";
};
extern mapscreenrec mapscreen;

// Size of the commander tokens: -1 is automatic in the preference; the
// scale in use after each pass.
extern float tokenscale;
// The right column's building frame is shown ('h' toggles it).
extern int panelsshown;

// The screen of the nation (0..79; another is fatal "viewland: bad
// player") on the world map, starting at the province, until the turn is
// ended (ID_ENDTURN) or the game left. With reportsfirst the report list
// opens before the map when there is a report.
int viewland(int lnr, int nation, int battles, const char *gname, int turn, int gamenr, int reportsfirst,
             int computer);

// The screen's entry without running it: the state set as viewland sets it
// (groups fixed, the caches filled, the selection emptied, the filter and
// the view taken from the kingdom and the map).
void mapscreenenter(int lnr, int nation, int battles, const char *gname, int turn, int gamenr, int reportsfirst,
                    int computer);
// One rebuild of the screen from the state: NewBox to PlaceBox and the
// areas of the map, panels and tokens.
void mapscreenpass();
