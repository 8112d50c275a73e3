/*
 * Lets the host change the settings of a new game. The box is a loop: settingrows describes the
 * present state as rows, the answer names a row, and stepsetting changes the setting behind it
 * before the rows are made again. Most changes go straight into gameinfo, while the choice about
 * special starts stays local until Ok hands it to settingsok. The victory condition has a box of
 * its own, opened from within a step.
 */
#include "ui/newgame/settings.h"

#include <cstdio>
#include <cstring>

#include "core/files/fileheader.h"
#include "core/state/gameinfo.h"
#include "gfx/window/input.h"
#include "ui/gods/password.h"
#include "ui/toolkit/gui.h"
#include "world/maps/mapinfo.h"
#include "world/newgame/boxes.h"
#include "world/newgame/settings.h"
#include "world/newgame/textscreens.h"

// A setting that steps: forward +step, back -step, within lo..hi; one that
// wraps goes from past hi to lo and from below lo to hi, the others stop.
struct stepper {
    int id, step, lo, hi, wraps;
};
// The columns are id, step, lo, hi and wraps. For the settings that stop, lo and hi must be a
// whole number of steps apart, because stepvalue tests the bound before it steps.
static const stepper steppers[] = {
    {SET_STARTPROV, 1, 1, 9, 1}, {SET_INDEP, 1, 0, 9, 1},         {SET_SITES, 5, 0, 75, 1},
    {SET_GOLD, 25, 50, 300, 0},  {SET_RESOURCES, 25, 50, 300, 0}, {SET_SUPPLIES, 25, 50, 300, 0},
    {SET_HOF, 5, 5, 15, 1},
};

// The settings that stop test first and then step: gold goes from 275 to 300 and stays there. The
// ones that wrap step first and then correct: sites go from 75 to 80 and so to 0, and back from 0
// to -5 and so to 75.
static int stepvalue(const stepper &s, int v, int dir)
{
    if (!s.wraps) return dir > 0 ? (v < s.hi ? v + s.step : v) : (v > s.lo ? v - s.step : v);
    v += dir * s.step;
    if (v > s.hi) v = s.lo;
    if (v < s.lo) v = s.hi;
    return v;
}

// The field of the game's settings a stepping line changes.
template <typename F> static void withvalue(int id, F f)
{
    gameinforec &g = gameinfo;
    int v;
    switch (id) {
    case SET_STARTPROV: v = g.startprovs; f(v); g.startprovs = int8_t(v); break;
    case SET_INDEP: v = g.indepstr; f(v); g.indepstr = int8_t(v); break;
    case SET_SITES: v = g.sitefreq; f(v); g.sitefreq = int8_t(v); break;
    case SET_GOLD: v = g.goldmult; f(v); g.goldmult = int16_t(v); break;
    case SET_RESOURCES: v = g.resmult; f(v); g.resmult = int16_t(v); break;
    case SET_SUPPLIES: v = g.supplymult; f(v); g.supplymult = int16_t(v); break;
    case SET_HOF: v = g.hofsize; f(v); g.hofsize = int8_t(v); break;
    }
}

// Either kind of start will do: a list that is not empty (laststart from 0 up) or a special start
// with a province number above 0.
static bool mapstarts()
{
    if (mapinfo.laststart >= 0) return true;
    for (int s : mapinfo.specstart)
        if (s > 0) return true;
    return false;
}

// Condition 5 is the cumulative form of 1 and stands beside it. 0 and unknown values are named as
// the standard victory.
static const char *victoryname(int cond)
{
    switch (cond) {
    case 1: return "Victory Points";
    case 5: return "Victory Points (cumulative)";
    case 2: return "Victory by Sovrant";
    case 3: return "Victory by Provinces";
    case 4: return "Victory by Research";
    default: return "Standard victory";
    }
}

// f must hold exactly one %d, as the literals passed here do. Text beyond 199 characters would be
// cut.
static std::string format(const char *f, int v)
{
    char t[200];
    snprintf(t, sizeof t, f, v);
    return t;
}

// A setting with named states has an id for each, such as SET_RARE and SET_COMMON, so the row
// tells its state by its id alone. For a scenario the rows for the world, special starts, research
// and victory are left out, and since the box accepts only ids that have a row, those settings
// cannot be changed there.
screenrows settingrows(int specialstarts)
{
    const gameinforec &g = gameinfo;
    bool scenario = mapinfo.scenario != 0;
    screenrows rows;
    if (!scenario) {
        rows.push_back({SET_STARTPROV, format("Number of starting provinces %d", g.startprovs), 0,
                        "The number of provinces that each player starts with."});
        rows.push_back({SET_INDEP, format("Strength of independents %d", g.indepstr), 0,
                        "A higher value means that independent provinces will be better defended."});
        rows.push_back({SET_SITES, format("Special site frequency %d", g.sitefreq), 0,
                        "Increase this value to get more magic sites in the world."});
        rows.push_back({SET_GOLD, format("Money multiple: %d", g.goldmult), 0,
                        "Change the income for all provinces in the world."});
        rows.push_back({SET_RESOURCES, format("Resource multiple: %d", g.resmult), 0,
                        "Change the resources for all provinces in the world."});
        rows.push_back({SET_SUPPLIES, format("Supply multiple: %d", g.supplymult), 0,
                        "Change the supply values for all provinces in the world."});
        // Just 2 counts as rare; any other value is shown as common.
        if (g.eventrarity == 2)
            rows.push_back({SET_RARE, "Random events are rare", 0,
                            "Use rare events for fast games where you don't want to get random events every turn."});
        else
            rows.push_back({SET_COMMON, "Random events are common", 0,
                            "Use common events for slow games where you want much to happen every turn, e.g. PbEM."});
    }
    // OPT_NOINFO is tested first and hides OPT_NOGRAPHS when both are set. stepsetting reads the
    // two in the same order, so a click starts from the state shown.
    if (g.options & OPT_NOINFO)
        rows.push_back({SET_NOINFO, "Info on other nations is disabled"});
    else if (g.options & OPT_NOGRAPHS)
        rows.push_back({SET_NOGRAPHS, "Score graphs are disabled"});
    else
        rows.push_back({SET_GRAPHS, "Score graphs are enabled"});
    rows.push_back({SET_HOF, format("Hall of Fame entries: %d", g.hofsize)});
    if (!scenario && mapstarts())
        rows.push_back(specialstarts ? screenrow{SET_SPECIAL, "Special start locations are enabled"}
                                     : screenrow{SET_NOSPECIAL, "Special start locations are disabled"});
    if (!scenario) {
        static const char *const research[4] = {"Magic research is easy", "Standard research",
                                                "Magic research is difficult", "Magic research is very difficult"};
        // The ids from SET_EASY to SET_VERYHARD must follow one another in this order, as the
        // row's id is the first plus the difficulty. A value outside 0 to 3 is shown as standard
        // research.
        int r = g.researchdiff >= 0 && g.researchdiff <= 3 ? g.researchdiff : 1;
        rows.push_back({SET_EASY + r, research[r]});
        rows.push_back({SET_VICTORY, victoryname(g.victorycond), 0, "Click here to change the victory condition"});
    }
    // The password appears as one star a character, so the text itself is not on the screen.
    rows.push_back({SET_MASTER,
                    gamemasterpass[0] ? "Master Password: " + stars(gamemasterpass) : "Master Password is disabled",
                    0,
                    "A master password will enable the host to enter anyones turns and change their moves or turn "
                    "them into computer players"});
    rows.push_back({SET_RENAMING, g.options & OPT_RENAMING ? "Renaming allowed" : "Renaming is not allowed", 0,
                    "This option enables all players to rename their commanders. Gods, prophets and heroes cannot "
                    "be renamed even if you choose to allow renaming. Rename by pressing 'r' when inspecting a "
                    "commander."});
    rows.push_back({SET_CHEATS,
                    g.options & OPT_NOCHEATCHECK ? "Cheat prevention is disabled" : "Cheat prevention is active", 0,
                    "When cheat prevention is active Sovrants will detect if someone is trying to cheat and prevent "
                    "it as well as informing all players about the attempt. This option should usually be active."});
    rows.push_back({SET_OK, "Ok"});
    rows.push_back({SET_CANCEL, "Cancel"});
    return rows;
}

// dir is 1 for a step forward and -1 for one back. The stepping table is searched first; other ids
// go to the switch, and one without a case, such as a right click on Ok, changes nothing.
void stepsetting(int id, int dir, int *specialstarts)
{
    gameinforec &g = gameinfo;
    for (const stepper &s : steppers)
        if (s.id == id) {
            withvalue(id, [&](int &v) { v = stepvalue(s, v, dir); });
            return;
        }
    switch (id) {
    case SET_COMMON:
    // With two states both directions come to the same, so dir is not looked at.
    case SET_RARE: g.eventrarity = g.eventrarity == 2 ? 1 : 2; break;
    case SET_GRAPHS:
    case SET_NOINFO:
    case SET_NOGRAPHS: {
        // Enabled, then info disabled, then graphs only disabled, then
        // enabled again; a right click goes the other way.
        int state = g.options & OPT_NOINFO ? 1 : g.options & OPT_NOGRAPHS ? 2 : 0;
        // Adding 2 modulo 3 is one step back without going below zero: from 0 to 2, and from 2 to
        // 1.
        state = (state + (dir > 0 ? 1 : 2)) % 3;
        // Both bits are cleared before one is set, so the two are never left on together by a
        // step.
        g.options &= ~(OPT_NOINFO | OPT_NOGRAPHS);
        g.options |= state == 1 ? OPT_NOINFO : state == 2 ? OPT_NOGRAPHS : 0;
        break;
    }
    case SET_SPECIAL:
    case SET_NOSPECIAL: *specialstarts = !*specialstarts; break;
    case SET_EASY:
    case SET_STANDARD:
    case SET_HARD:
    // Adding 3 modulo 4 steps back in the same way: 2 becomes 1, and 0 becomes 3.
    case SET_VERYHARD: g.researchdiff = int8_t((g.researchdiff + (dir > 0 ? 1 : 3)) % 4); break;
    case SET_RENAMING: g.options ^= OPT_RENAMING; break;
    case SET_CHEATS: g.options ^= OPT_NOCHEATCHECK; break;
    // This runs a whole box before it returns. The settings box is gone by then, and the caller's
    // loop builds it again.
    case SET_VICTORY: victorycond(); break;
    case SET_MASTER: {
        // The password is typed into a local buffer and copied when the entry is accepted, so a
        // cancelled entry leaves the old one standing. PASSLEN - 1 keeps room for the closing
        // zero, and the buffer is cleared either way.
        char typed[PASSLEN] = "";
        if (passwordentry("Enter master password", typed, PASSLEN - 1)) strcpyn(gamemasterpass, typed, PASSLEN);
        memset(typed, 0, sizeof typed);
        break;
    }
    }
}

// There is no Cancel: the box stays until one of the two types is chosen, so the caller always
// gets a usable type.
static int gametype()
{
    NewBox();
    SetBoxTitle("Game Type");
    AddBoxText(TYPE_HOTSEAT, "Hot Seat / Single Player");
    AddBoxText(TYPE_EMAIL, "Play by e-mail");
    PlaceBox(-1, -1);
    for (;;) {
        int id = waitanswer();
        if (id == TYPE_HOTSEAT || id == TYPE_EMAIL) return id;
    }
}

// A type of 0 means not yet known and is asked for first, since textsettings and settingsok both
// need it.
int gamesettingsbox(int type)
{
    if (type == 0) type = gametype();
    textsettings(type);
    // Special starts begin enabled each time the box is opened. The row is shown only for maps
    // that have starts, but the value goes to settingsok in any case.
    int specialstarts = 1;
    for (;;) {
        screenrows rows = settingrows(specialstarts);
        NewBox();
        SetBoxTitle("Game Settings");
        SetTextScale(0.85f);
        for (const screenrow &r : rows) {
            if (r.id == SET_OK) AddGap(4);
            addrow(r);
        }
        AddShortcut(SET_OK, key_return);
        AddShortcut(SET_CANCEL, key_escape);
        PlaceBox(-1, -1);
        int id = waitanswer();
        if (id == SET_OK) {
            // This must come before the return, as it is the one place where the type and the
            // special starts leave this function.
            settingsok(type, specialstarts);
            return 1;
        }
        if (id == SET_CANCEL) return 0;
        int line = id < 0 ? -id : id;
        // The id must belong to a row of this pass, which keeps out settings not on show. A
        // negative id is a right click on the same row and steps backwards.
        if (findrow(rows, line)) stepsetting(line, id < 0 ? -1 : 1, &specialstarts);
    }
}

// The buttons have small ids and the conditions start at ROW_COND, so condition 3 answers as 103.
// VPMAX is the upper end of the three province sliders.
enum { VIC_OK = 1, VIC_CAPITAL = 2, ROW_COND = 100, VPMAX = 20 };

void victorycond()
{
    gameinforec &g = gameinfo;
    // The value each condition would take; the current one starts at the
    // game's (both victory-point conditions share one).
    int value[6] = {0, 4, 200, 30, 2500, 4};
    // A stored condition outside 0 to 5 is treated as standard victory, as it would otherwise
    // index past the end of value.
    int cond = g.victorycond >= 0 && g.victorycond <= 5 ? g.victorycond : 0;
    value[cond] = g.victoryvalue;
    // With condition 5 and a stored value of 12, both victory-point entries become 12, so changing
    // between them keeps the number.
    if (cond == 1 || cond == 5) value[1] = value[5] = g.victoryvalue;
    struct condrow {
        int cond;
        const char *text, *tip;
    };
    // The order is that of the screen, with 5 next to 1. The cond field carries the number that is
    // stored, so rows can be moved without changing what they mean.
    static const condrow conds[] = {
        {0, "Standard victory", ""},
        {1, "Victory by victory points", "Victory by owning a certain amount of victory points at one time."},
        {5, "Victory by victory points (cumulative)",
         "Victory points are accumulated each summer. This unsually results in games with a more predictable length."},
        {2, "Victory by sovrant", ""},
        {3, "Victory by provinces", ""},
        {4, "Victory by research", ""},
    };
    // The sliders for these counts write straight into newgame, with no copy to take over at Ok.
    int *vp = newgame.vpprovinces;
    // Built again after each answer, because the sliders below the list depend on the condition
    // chosen.
    for (;;) {
        NewBox();
        SetBoxTitle("Set Victory Condition");
        SetTextScale(0.85f);
        for (const condrow &c : conds) {
            AddListRow(ROW_COND + c.cond, c.cond == cond, "%s", c.text);
            if (c.tip[0]) AddTooltip("%s", c.tip);
        }
        AddGap(4);
        switch (cond) {
        case 1:
        case 5:
            // The slider works on this condition's own entry. Someone who sets 40 provinces, looks
            // at research and comes back finds 40 again, since each entry lasts as long as the
            // box.
            AddIntSlider(1, 50, 1, &value[cond], "Required victory points");
            AddTooltip("%s", cond == 1 ? "The one God that controls this many victory points wins the game"
                                       : "The God who accumulates this many victory points wins the game. Victory "
                                         "points are accumulated once each Summer.");
            AddIntSlider(0, VPMAX, 1, &vp[0], "Nbr of 1 vp provinces");
            AddTooltip("These provinces are guarded by a small independent force and yield one victory point to "
                       "their owner");
            AddIntSlider(0, VPMAX, 1, &vp[1], "Nbr of 2 vp provinces");
            AddTooltip("These provinces are guarded by a large independent force and yield two victory points to "
                       "their owner");
            AddIntSlider(0, VPMAX, 1, &vp[2], "Nbr of 3 vp provinces");
            AddTooltip("These provinces are guarded by a very powerful independent force and yield three victory "
                       "points to their owner");
            // Shown as a list row that is marked while the option is on; the click itself is
            // handled after waitanswer.
            AddListRow(VIC_CAPITAL, (g.options & OPT_CAPITALVP) != 0, "One vp per capital");
            AddTooltip("There will be one extra victory point in each capital if this option is selected");
            break;
        case 2:
            AddIntSlider(100, 5000, 10, &value[2], "Required sovrant score");
            AddTooltip("Sovrant score required to win the game. One converted province equals 11 to 20 points.");
            break;
        case 3:
            AddIntSlider(10, 500, 1, &value[3], "Required number of provinces");
            AddTooltip("The one god that controls this many provinces wins the game.");
            break;
        case 4:
            AddIntSlider(500, 19880, 100, &value[4], "Required research");
            AddTooltip("The one god that has researched this many points wins the game. 2840 points are required to "
                       "research one school to level 9.");
            break;
        }
        AddGap(4);
        AddBoxText(VIC_OK, "Ok");
        AddShortcut(VIC_OK, key_return);
        // Escape accepts as well: the box has no way to give up the changes.
        AddShortcut(VIC_OK, key_escape);
        PlaceBox(-1, -1);
        int id = waitanswer();
        if (id == VIC_OK) break;
        // The option is flipped in the game's settings at once, unlike the condition and its
        // value. The id then gives c = -98, which the range test below drops.
        if (id == VIC_CAPITAL) g.options ^= OPT_CAPITALVP;
        int c = id - ROW_COND;
        if (c >= 0 && c <= 5) {
            // The two victory-point conditions share their value.
            if ((cond == 1 || cond == 5) && (c == 1 || c == 5)) value[c] = value[cond];
            cond = c;
        }
    }
    // Reached only through Ok, so the game keeps its old condition while the box is open. The
    // highest slider value, 19880, fits in int16_t.
    g.victorycond = int16_t(cond);
    g.victoryvalue = int16_t(value[cond]);
}

// Runs at program start for its side effect; the comma gives the variable its 0. The new-game code
// then finds the box through newgameboxes.
[[maybe_unused]] static const int hooked = (newgameboxes.gamesettings = gamesettingsbox, 0);
