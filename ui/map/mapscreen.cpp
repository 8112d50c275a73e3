/*
 * Runs a nation's turn on the map as a loop over one shared record, mapscreen. Entry resets the
 * record and works out what is kept for the whole turn, such as the upkeep; each pass then
 * rebuilds the GUI from the game state, RunScreen waits for an id and dispatchmap acts on it. A
 * change of state therefore shows at the next pass. A pass relies on the nation and province set
 * at entry, so mapscreenenter has to come first.
 */
#include "ui/map/mapscreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/fatal.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/files/worldfile.h"
#include "core/mods/mods.h"
#include "core/rules/getters.h"
#include "core/rules/visibility.h"
#include "core/state/armies.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/messages.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/sound/sound.h"
#include "gfx/window/input.h"
#include "host/economy/upkeep.h"
#include "ui/map/arrows.h"
#include "ui/map/groups.h"
#include "ui/map/mapdispatch.h"
#include "ui/map/mapview.h"
#include "ui/map/overlays.h"
#include "ui/map/panels.h"
#include "ui/army/setup.h"
#include "ui/info/infoboxes.h"
#include "ui/menus/settingsmenu.h"
#include "ui/map/tokens.h"
#include "ui/messages/messages.h"
#include "ui/orders/movequestion.h"
#include "ui/orders/selection.h"
#include "ui/menus/playturn.h"
#include "ui/toolkit/gui.h"

mapscreenrec mapscreen;
float tokenscale = 1.0f;
int panelsshown = 1;

namespace {

constexpr int ORD_MOVE = 1, ORD_SNEAK = 2, ORD_MOVEPATROL = 46;
constexpr float GRIDTOP = 515;

// The keys of the dispatch table.
void addkeys(int nation, int lnr)
{
    struct binding {
        int id, key;
    };
    // Case counts: 's' opens the messages while 'S' is order 7, sent as 107. A filter's id is
    // ID_FILTERS plus its digit less one, so '8' gives 58.
    const binding plain[] = {
        {ID_ARMYSETUP, 't'}, {ID_ARRIVALSETUP, 'y'}, {ID_MESSAGES, 's'}, {ID_LAB, 'l'}, {ID_DEFENCE, 'd'},
        {ID_KEYS, '?'}, {ID_KEYS, 'g'}, {ID_SELECTALL, 'a'}, {ID_PAGEBACK, '-'}, {ID_PAGEON, '+'},
        {ID_FILTERS, '1'}, {ID_FILTERS + 1, '2'}, {ID_FILTERS + 2, '3'}, {ID_FILTERS + 3, '4'},
        {ID_FILTERS + 4, '5'}, {ID_FILTERS + 7, '8'}, {ID_FILTERS + 8, '9'}, {ID_NEXTIDLE, 'n'},
        {ID_BATTLES, 'v'}, {ID_GOTONUMBER, '#'}, {ID_GROW, '<'}, {ID_SHRINK, '>'}, {ID_PANELS, 'h'},
        {ID_MERCS, 'b'}, {ID_CHANGEORDER, ' '}, {ID_SCORE, '$'}, {ID_FORT, 'f'}, {ID_READMSGS, 'm'},
        {ID_OPTIONS, 'Q'}, {ID_ENDTURN, 'e'},
        // Order keys: ID_ORDER + the order code.
        {ID_ORDER + 0, 'D'}, {ID_ORDER + 3, 'X'}, {ID_ORDER + 4, 'R'}, {ID_ORDER + 7, 'S'}, {ID_ORDER + 8, 'B'},
        {ID_ORDER + 9, 'C'}, {ID_ORDER + 11, 'F'}, {ID_ORDER + 14, 'G'}, {ID_ORDER + 21, 'A'},
        {ID_ORDER + 51, 'W'}, {ID_ORDER + 31, 'T'}, {ID_ORDER + 32, 'E'}, {ID_ORDER + 59, 'Z'},
        {ID_ORDER + 60, 'M'},
    };
    for (const binding &b : plain) AddShortcut(b.id, b.key);
    AddShortcut(preachid(nation, lnr), 'P');
    // The castle can be held by another nation than the province's owner, so recruiting and
    // temples go by the castle and the tax by the owner.
    if (land[lnr].castle == nation) AddShortcut(ID_RECRUIT, 'r'), AddShortcut(ID_TEMPLE, 'o');
    if (land[lnr].owner == nation) AddShortcut(ID_TAX, 'x');
    const binding named[] = {
        {ID_OVERVIEW, key_f[1]}, {ID_SCOREGRAPHS, key_f[2]}, {ID_HALLOFFAME, key_f[3]}, {ID_PRETENDERS, key_f[4]},
        {ID_RESEARCHSCREEN, key_f[5]}, {ID_GLOBALS, key_f[6]}, {ID_RESOURCETREASURY, key_f[7]},
        {ID_ITEMTREASURY, key_f[8]}, {ID_CAPITAL, key_home}, {ID_DEFAULTZOOM, key_end},
        {ID_WHOLEMAP, key_delete}, {ID_FILLSCREEN, key_insert}, {ID_DESELECT, key_return},
        {ID_OPTIONS, key_escape}, {ID_TABDOWN, key_tab},
    };
    for (const binding &b : named) AddShortcut(b.id, b.key);
    // The release of Tab is only looked for while it is held: the binding
    // answers every frame the key is up.
    if (mapscreen.tabheld) AddKeyUpShortcut(ID_TABUP, key_tab);
}

// The arrows of the nation's commanders here: a selected one on the move
// shows its arrow marked, the others none.
void markarrows(const std::vector<int> &here)
{
    for (int c : here) {
        comrec &k = com[c];
        if (!selected(c)) {
            k.arrowtime = 0;
            continue;
        }
        bool moving = k.hostord == ORD_MOVE || k.hostord == ORD_SNEAK || k.hostord == ORD_MOVEPATROL;
        // Only 0 becomes 1: this runs on every pass, and writing 1 each time would overwrite a
        // start time already stored. An order to the current province itself gets no mark.
        if (moving && k.hosta1 > 0 && k.hosta1 != mapscreen.lnr && k.arrowtime == 0) k.arrowtime = 1;
    }
}

void startmusic()
{
    if (!soundopen) return;
    int group = gameinfo.era;
    // A tune of the era's group that already plays is left alone, so entering the screen again
    // doesn't restart the music.
    if (musicplaying(group)) return;
    sound_fade(-1, -1, 0, -0.33f);
    if (settings.mainmusic && settings.musicvol > 0) {
        int row = randmusic(group);
        sound_play(row, settings.musicvol, 128, 0);
        sound_fade(row, 1, settings.musicvol, 0.1f);
    }
}

}  // namespace

void mapscreenenter(int lnr, int nation, int battles, const char *gname, int turn, int gamenr, int reportsfirst,
                    int computer)
{
    fatalif(nation < 0 || nation >= 80, "viewland: bad player");
    if (ConfirmGameInfoMods() > 0) {
        EnableGameInfoMods();
        updatemods();
    }
    mapscreenrec &m = mapscreen;
    m = mapscreenrec{};
    m.nation = nation;
    // A province outside 1..nbrlands falls back to the capital, and a capital below 1 to province
    // 1: lnr 0 with capital 37 opens at 37, with capital -1 at 1.
    m.lnr = lnr >= 1 && lnr <= nbrlands ? lnr : std::max(kingdom[nation].capital, int16_t(1));
    m.battles = battles;
    m.turn = turn, m.gamenr = gamenr, m.computer = computer;
    m.reports = reportsfirst;
    strcpyn(m.gname, gname ? gname : "", sizeof m.gname);

    fixgroups();
    forgetleaders();
    cas(nation);
    setinfolevels(nation, 1);

    selection.last = -1;
    mapfilter = kingdom[nation].mapfilter;
    gotoland = m.lnr;
    gotocom = -1;
    // viewland tests this after each dispatch; left set from before, it would end the screen after
    // one pass.
    leavegame = 0;
    startmusic();
    if (settings.fastgrx >= 2) panelsshown = 0;
    m.upkeep = upk(nation);
    m.templepic = templepicture(nation);
    // The client never takes the map's own zoom: the screen starts there.
    if (mapdefaultzoom > 0) mapview.zoom = mapdefaultzoom;
}

void mapscreenpass()
{
    mapscreenrec &m = mapscreen;
    int n = m.nation;
    char border[PATHLEN + 40];
    snprintf(border, sizeof border, "%s/guiborderthin.tga", datapath);
    SetActiveGUIBorderTexture(border);
    if (scenehooks.clearparticles) scenehooks.clearparticles();
    NewBox();
    box.decoration = 0;
    box.fade = 0;
    SetMapViewport(0, 0, 800, 600);

    // Comes before m.lnr is read, so that a change of province made here shows in this same pass.
    takerequests();
    int lnr = m.lnr;
    // While Tab is held its mask stands in for the kingdom's filter, which is not written, so
    // letting go brings the old view back.
    mapfilter = m.tabheld ? m.tabmask : kingdom[n].mapfilter;
    std::vector<int> here = comsin(n, lnr);
    m.count = int(here.size());

    tokenscale = settings.mapiconscale == -1 ? autotokenscale(m.count) : settings.mapiconscale;
    tokengridrec grid = tokengrid(tokenscale);
    companel.perrow = grid.perrow;
    companel.rows = grid.rows;

    markarrows(here);
    if (mapfilter & MF_NEIGHBOURS)
        for (int i = 0; i < 20 && geo[lnr].nbor[i] > 0; i++)
            AddLandArrows(lnr, geo[lnr].nbor[i], ARROW_NEIGHBOUR, 0, 10.0f);
    // The overlays read mapfilter and the commanders' arrowtime, so both have to be settled above.
    // Mode 2 asks for the full overlay.
    for (int l = 0; l <= nbrlands; l++) flag(n, l, 2, l == lnr);

    provincepanel(n, lnr);
    nationpanel(n, m.upkeep, curturn);
    int lines = reportbox(n, lnr, GRIDTOP);
    // The report box takes room from the grid, one token column for every four lines or part of
    // them: 5 lines cost (5 + 3) / 4 = 2 columns, so 10 per row become 8. At least one column
    // stays.
    companel.perrow = std::max(1, grid.perrow - (lines + 3) / 4);
    addtokens(GRIDTOP, companel.perrow);

    addkeys(n, lnr);
    rightcolumn(n, lnr, m.templepic);
    AddClickArea(ID_MAP, 0, 0, 800, 600);
    if (m.hint == 1) {
        SetIdleTooltip("To select another province, right click on its flag");
        m.hint = 2;
    }
}

int viewland(int lnr, int nation, int battles, const char *gname, int turn, int gamenr, int reportsfirst,
             int computer)
{
    mapscreenenter(lnr, nation, battles, gname, turn, gamenr, reportsfirst, computer);
    screenquestions asking;
    mapscreenrec &m = mapscreen;
    for (;;) {
        mapscreenpass();
        int id;
        // The first pass has already built the map when the report list opens in place of
        // RunScreen; id 0 then goes through the dispatch. The flag is cleared on both branches, so
        // the list opens here at most once.
        if (m.reports && nbrofmsg(nation) > 0) {
            m.reports = 0;
            viewmsgs(nation, m.gname);
            id = 0;
        } else {
            m.reports = 0;
            id = RunScreen(1, 6);
        }
        SetBoxFade(1);
        SetSceneMode(8);
        if (dispatchmap(id)) return ID_ENDTURN;
        if (leavegame) return 0;
    }
}
