// The debug console: the box with its one line, the commands in the order
// they are matched, the access word and the arena's settings.
#include "ui/tools/console.h"
#include "ui/tools/consolecmds.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/okmsg.h"
#include "core/base/paths.h"
#include "core/content/fort.h"
#include "core/content/monster.h"
#include "core/state/armies.h"
#include "core/state/gameinfo.h"
#include "core/state/messages.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/sound/sound.h"
#include "ui/magic/schoolspells.h"
#include "ui/prefs/glreload.h"
#include "ui/toolkit/gui.h"

// Reads typed lines in a loop and turns them into changes of the shared console record, or into
// direct calls on sound, graphics, the game state or a test battle. debugconsole loads the access
// word, shows the box and hands each line to consoleline, whose nonzero result closes the box.
// consoleline deals with the words that need no access itself and passes the rest to command once
// access is granted. The arena words mostly just store sides, ground and weather in the record, so
// they have to be typed before the word that starts a battle.
consolerec console;

namespace {

constexpr int ID_ENTER = 1, ID_EXIT = 999;
constexpr int LINELEN = 35;
constexpr int WORDLEN = 64;

// The access word, read from its file each time the console opens, so that
// a word set while the program runs counts.
char accessword[WORDLEN];

// Emptying the word first means that a file that is missing or cannot be read leaves no word in
// force, not even the one from the last opening. Only the first line counts, and line ends and
// spaces are cut from its end but not from its start.
void readaccessword()
{
    accessword[0] = 0;
    char path[PATHLEN + 40];
    snprintf(path, sizeof path, "%s/%s", confpath, CONSOLEWORDFILE);
    FILE *f = fopen(path, "r");
    if (!f) return;
    if (!fgets(accessword, sizeof accessword, f)) accessword[0] = 0;
    fclose(f);
    size_t n = strlen(accessword);
    while (n > 0 && (accessword[n - 1] == '\n' || accessword[n - 1] == '\r' || accessword[n - 1] == ' '))
        accessword[--n] = 0;
}

bool prefix(const char *line, const char *p) { return strncmp(line, p, strlen(p)) == 0; }

// The range is tested before the table is indexed, and a slot with an empty name counts as no
// monster.
bool validmonster(int t) { return t >= 0 && t < monsterend() && monster[t].name[0]; }
// -1 is let through as a side without a troop type; "item" and "fight" then do nothing.
bool validtroop(int t) { return t == -1 || validmonster(t); }
bool validfort(int t) { return t >= 0 && t < FORTS && fort[t].pic >= 0; }

void ignored(const char *what, int n) { dbgprint1("console: no %s %d, ignored\n", what, n); }

struct wordset {
    const char *word;
    int value;
};

// Terrain words: their bits; the arena kind goes back to the test arena.
constexpr wordset terrainwords[] = {{"plain", 0},
                                    {"plains", 0},
                                    {"sea", GEO_SEA},
                                    {"deepsea", GEO_DEEPSEA | GEO_SEA},
                                    {"deep", GEO_DEEPSEA | GEO_SEA},
                                    {"waste", GEO_WASTE},
                                    {"forest", GEO_FOREST},
                                    {"swamp", GEO_SWAMP},
                                    {"forestmountain", GEO_FOREST | GEO_MOUNTAIN},
                                    {"mountain", GEO_MOUNTAIN}};
constexpr wordset kindwords[] = {{"arena", 1}, {"void", 2}, {"the void", 2}, {"inferno", 3}, {"cocytos", 4}};
// Hot is negative and cold positive; a bare "hot" or "cold" means strength 2, not 1.
constexpr wordset heatwords[] = {{"hot1", -1}, {"hot2", -2}, {"hot", -2},  {"warm", -2},  {"hot3", -3},
                                 {"cold1", 1}, {"cold2", 2}, {"cold", 2}, {"cold3", 3}, {"temperate", 0}};
constexpr wordset growthwords[] = {{"death", 2}, {"life", -2}, {"growth", -2}};

// Compares the whole line, so "deep" and "deepsea" cannot shadow each other and the order within a
// table is free. Null when no word fits.
template <size_t N> const wordset *find(const wordset (&set)[N], const char *line)
{
    for (const wordset &w : set)
        if (strcmp(line, w.word) == 0) return &w;
    return nullptr;
}

// The commands after the access word. 1 when the line was one of them.
bool command(const char *l)
{
    consolerec &c = console;
    int n = 0, t = 0;
    if (!strcmp(l, "flush")) {
        flushopengl();
        reloadopengl();
    } else if (!strcmp(l, "spellbook")) {
        // Nothing: the word is not the spell test.
    } else if (!strcmp(l, "viewmagic")) {
        viewschools();
    } else if (!strcmp(l, "quiet")) {
        sound_stop(-1);
    } else if (prefix(l, "play")) {
        if (sscanf(l, "play %d", &n) == 1 && n >= 0) {
            if (n < NSAMPLES) sound_play(n, 128, 128, 0);
            else ignored("sample", n);
        }
    } else if (prefix(l, "castle")) {
        if (sscanf(l, "castle %d", &n) == 1 && n >= 0) {
            if (validfort(n)) c.fort = n;
            else ignored("fort type", n);
        }
    } else if (prefix(l, "evilcom")) {
        if (sscanf(l, "evilcom %d", &n) == 1 && n >= 0) {
            if (validmonster(n)) c.evilcom = n;
            else ignored("monster", n);
        }
    } else if (prefix(l, "evil")) {
        if (sscanf(l, "evil %d %d", &n, &t) == 2 && n >= 0 && t >= -1) {
            // The count comes first: "evil 20 3" stores 20 of monster 3.
            if (validtroop(t)) c.evilcount = n, c.eviltype = t;
            else ignored("monster", t);
        }
    } else if (prefix(l, "goodcom")) {
        if (sscanf(l, "goodcom %d", &n) == 1 && n >= 0) {
            // The spell test's commander follows the good side, which is why swapteams sets it
            // again after the swap.
            if (validmonster(n)) c.goodcom = c.spellcom = n;
            else ignored("monster", n);
        }
    } else if (prefix(l, "good")) {
        if (sscanf(l, "good %d %d", &n, &t) == 2 && n >= 0 && t >= -1) {
            if (validtroop(t)) c.goodcount = n, c.goodtype = t;
            else ignored("monster", t);
        }
    } else if (!strcmp(l, "showteam")) {
        // With both types at -1, "item" and "fight" are idle until both sides are set again;
        // counts and commanders stay.
        c.goodtype = c.eviltype = -1;
    } else if (prefix(l, "swapteams")) {
        std::swap(c.goodtype, c.eviltype);
        std::swap(c.goodcount, c.evilcount);
        std::swap(c.goodcom, c.evilcom);
        c.spellcom = c.goodcom;
    } else if (const wordset *w = find(terrainwords, l)) {
        // The bits replace the old terrain instead of adding to it, so "forest" after "swamp"
        // leaves forest alone.
        c.terrain = uint32_t(w->value);
        c.kind = 0;
    } else if (const wordset *k = find(kindwords, l)) {
        c.kind = k->value;
    } else if (const wordset *h = find(heatwords, l)) {
        c.heat = h->value;
    } else if (const wordset *g = find(growthwords, l)) {
        c.growth = g->value;
    } else if (!strcmp(l, "normal")) {
        // Ground, weather and fort go back to zero, while the two sides keep their troops.
        c.heat = c.growth = c.kind = c.fort = 0;
        c.terrain = 0;
    } else if (!strcmp(l, "item")) {
        if (c.goodtype >= 0 && c.eviltype >= 0) testbattle(TEST_ITEM, 0);
    } else if (!strcmp(l, "fight")) {
        if (c.goodtype >= 0 && c.eviltype >= 0) testbattle(TEST_FIGHT, 0);
    } else if (prefix(l, "spell")) {
        // A missing number or one outside 1 to 100 becomes 1: "spell" and "spell 250" both test
        // spell 1.
        if (sscanf(l, "spell %d", &n) != 1 || n < 1 || n > 100) n = 1;
        testbattle(TEST_SPELL, n);
    } else if (!strcmp(l, "missingdescriptions")) {
        missingdescriptions();
    } else if (!strcmp(l, "info")) {
        OkMsg("Units: %d (%d) max %d\n\nComs: %d (%d) max %d\n\nmsg: %d max %d", nbrofunits(-1, -1), highestunit,
              MAXUNITS, nbrofcoms(-1, -1), highestcom, MAXCOMS, highestmsg, MAXMSG);
    } else if (!strcmp(l, "mapinfo")) {
        dbgprint1("wrapmap %d\n", int(gameinfo.wraparound));
    } else if (prefix(l, "wrap")) {
        // The setting is a byte: 300 keeps its low byte, 44.
        if (sscanf(l, "wrap %d", &n) == 1) gameinfo.wraparound = int8_t(uint8_t(n & 0xff));
    } else if (!strcmp(l, "gameinfo")) {
        dbgprint1("gameinfo.winner %d\n", int(gameinfo.winner));
    } else if (prefix(l, "lzhtest")) {
        lzhtest();
    } else if (!strcmp(l, "mon") || !strcmp(l, "com")) {
        describe(l[0] == 'c');
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Returns 1 to close the box and 0 to show it again. The words tested ahead of the access check
// work without it.
int consoleline(const char *l)
{
    if (!strcmp(l, "bug")) {
        fatal("Someone wrote 'bug' in the console");
        return 1;
    }
    if (!strcmp(l, "quit")) {
        fatal("");
        return 1;
    }
    if (!strcmp(l, "exit")) return 1;
    // The test for an empty word keeps a blank line from granting access when no word was read.
    if (accessword[0] && !strcmp(l, accessword)) {
        console.access = 1;
        return 0;
    }
    // Exactly two characters: "d2" sets level 2, while "d12" falls through to the commands.
    if (l[0] == 'd' && l[1] >= '0' && l[1] <= '2' && !l[2]) {
        dbglevel = l[1] - '0';
        return 0;
    }
    // Without access an unknown or blank line closes the console.
    if (!console.access) return 1;
    // The result is dropped, so an unknown command just brings the box back.
    command(l);
    return 0;
}

int debugconsole(int number)
{
    readaccessword();
    for (;;) {
        // A fresh, empty buffer for each round, with one byte beyond LINELEN for the terminating
        // zero.
        char line[LINELEN + 1] = "";
        NewBox();
        SetBoxTitle("Debug Console (%d)", number);
        AddGap(2);
        AddTextInput(line, LINELEN, ID_ENTER, "%s", "");
        AddGap(2);
        AddBoxText(ID_EXIT, "Exit");
        PlaceBox(-1, -1);
        int r = RunScreen(1, 0);
        // The line is run before the button is looked at, so text typed before pressing Exit still
        // takes effect.
        if (consoleline(line) || r == ID_EXIT) return r;
    }
}
