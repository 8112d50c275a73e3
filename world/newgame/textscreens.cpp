/*
 * Puts the questions of a new game to a registered window box or settles them by text. Each
 * question first tests boxesshown() and its own pointer in newgameboxes, so a null pointer falls
 * back to the text answer even with a window open. The text path ends in textsettings(), which
 * writes into the shared gameinfo and newgame records. It reads gameinfo.era for the site default,
 * so the era must be stored there first.
 */
#include "world/newgame/textscreens.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/notice.h"
#include "core/base/settings.h"
#include "core/files/fileheader.h"
#include "core/state/gameinfo.h"
#include "core/base/dialogs.h"
#include "world/maps/mapinfo.h"
#include "world/newgame/boxes.h"
#include "world/newgame/settings.h"

newgameboxesrec newgameboxes = {nullptr, nullptr, nullptr, nullptr, nullptr};

int boxesshown() { return windowshown() && !settings.textonly; }

int chooseera(int grey)
{
    if (boxesshown() && newgameboxes.chooseera) return newgameboxes.chooseera(grey);
    char answer[12];
    consoleword("Choose era (1-3): ", answer, sizeof answer);
    // atoi gives 0 for text without a leading number, so "x" cancels just as "7" does, while "2x"
    // still counts as era 2.
    int era = atoi(answer);
    return era >= 1 && era <= 3 ? era : 0;
}

int participants(int, int era)
{
    if (boxesshown() && newgameboxes.participants) return newgameboxes.participants(era);
    return 1;
}

int gamesettings(int type)
{
    if (boxesshown() && newgameboxes.gamesettings) return newgameboxes.gamesettings(type);
    textsettings(type == 0 ? 2 : type);
    return 1;
}

void settingsok(int type, int specialstarts)
{
    if (!specialstarts) {
        mapinfo.laststart = -1;
        for (int &s : mapinfo.specstart) s = 0;
    }
    if (type == 0) gameinfo.wraparound = 0;
    if (gameinfo.victorycond != 1 && gameinfo.victorycond != 5)
        for (int &v : newgame.vpprovinces) v = 0;
}

void textsettings(int type)
{
    gameinforec &g = gameinfo;
    if (type == 1) {
        g.autohost = 1;
        g.eventrarity = 2;
    } else if (type == 2) {
        g.autohost = 0;
        g.eventrarity = 1;
    }
    g.gametype = 2;
    g.options = 0;

    g.hofsize = int8_t(settings.hofsize);
    g.researchdiff = int8_t(settings.research);
    g.indepstr = int8_t(settings.indepstr);
    g.sitefreq = int8_t(settings.magicsites >= 0 ? settings.magicsites : g.era == 1 ? 45 : g.era == 3 ? 35 : 40);
    g.goldmult = int16_t(settings.richness);
    g.resmult = int16_t(settings.resources);
    g.supplymult = int16_t(settings.supplies);
    g.startprovs = int8_t(settings.startprov);
    if (settings.renaming) g.options |= OPT_RENAMING;
    if (settings.eventrarity >= 1 && settings.eventrarity <= 2) g.eventrarity = int8_t(settings.eventrarity);

    int *vp = newgame.vpprovinces;
    vp[0] = 5;
    vp[1] = vp[2] = 0;
    // The default of 5 goes when another option supplies the points, but totalvp below may fill
    // vp[0] again, so this test must come first.
    if (settings.capitalvp || settings.requiredvp >= 0) vp[0] = 0;
    if (settings.totalvp >= 0) {
        vp[0] = settings.totalvp;
        vp[1] = vp[2] = 0;
        // Half the points, rounded up: a total of 7 asks for 4.
        g.victoryvalue = int16_t((settings.totalvp + 1) / 2);
        g.victorycond = 1;
    }
    if (settings.capitalvp) {
        g.options |= OPT_CAPITALVP;
        g.victorycond = 1;
        g.victoryvalue = int16_t(std::max<int>(g.victoryvalue, 2));
    }
    // Tested after totalvp and capitalvp because an explicit requirement replaces the value either
    // of them worked out.
    if (settings.requiredvp >= 0) {
        g.victoryvalue = int16_t(settings.requiredvp);
        g.victorycond = 1;
    }
    if (settings.summervp) {
        g.victorycond = 5;
        if (g.victoryvalue < 1) g.victoryvalue = 10;
    }
    strcpyn(gamemasterpass, settings.masterpass, PASSLEN);
}
