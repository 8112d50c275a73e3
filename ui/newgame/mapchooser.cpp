/*
 * Gathers the maps on offer and lets the player pick one by its id. The rows are made in one place
 * and used both for the plain row list and for the window, so the two agree on ids, titles and
 * sizes. A static initialiser hooks the window into the new-game code and hands SetBoxFade to the
 * random map generator.
 */
#include "ui/newgame/mapchooser.h"

#include <cstdio>
#include <cstring>

#include "gfx/window/input.h"
#include "ui/map/overlays.h"
#include "ui/toolkit/gui.h"
#include "world/newgame/boxes.h"
#include "world/newgame/choosemap.h"
#include "world/newgame/maplist.h"
#include "world/randmap/randmap.h"

constexpr float SIZEX = 350;
constexpr int TITLECUT = 48;
constexpr int ICON_SCENARIO = 11;  // a victory crown marks a scenario
constexpr float SHADE[4] = {0.7f, 0.3f, 0.2f, 0.25f};

// The rows carry the size column in their tooltip field: the box shows it
// at SIZEX, the hints of the random maps go in their tooltips.
struct maprow {
    screenrow row;
    std::string size;
    int scenario;
};

static std::vector<maprow> maplines(int offerrandom)
{
    std::vector<maprow> m;
    if (offerrandom) {
        m.push_back({{CHOOSESMALL, "<Small random map>", 0,
                      "Generate a random map for this game with about 10 provinces per player"},
                     "--", 0});
        m.push_back({{CHOOSEMEDIUM, "<Medium random map>", 0,
                      "Generate a random map for this game with about 15 provinces per player"},
                     "--", 0});
        m.push_back({{CHOOSELARGE, "<Large random map>", 0,
                      "Generate a random map for this game with about 20 provinces per player"},
                     "--", 0});
    }
    for (int i = 0; i <= mapentries.last; i++) {
        // The id comes from the entry's index and not from its place in the list, so entries left
        // out make gaps but an answer still names the right entry: index 12 is CHOOSEFIRSTMAP + 12
        // wherever it stands.
        if (!mapentryoffered(i)) continue;
        const mapentryrec &e = mapentries.e[i];
        char title[TITLECUT + 1], size[60];
        strcpyn(title, e.title, sizeof title);
        // The highest province number counts land and sea together: 150 with 30 sea gives "120
        // land + 30 sea".
        snprintf(size, sizeof size, "%d land + %d sea", e.highest - e.sea, e.sea);
        m.push_back({{CHOOSEFIRSTMAP + i, title}, size, e.scenario});
    }
    return m;
}

screenrows maprows(int offerrandom)
{
    screenrows rows;
    for (const maprow &m : maplines(offerrandom)) {
        screenrow r = m.row;
        // The random maps have a hint already and keep it; the size fills the field of the others.
        if (r.tip.empty()) r.tip = m.size;
        rows.push_back(r);
    }
    rows.push_back({CHOOSE_CANCEL, "Cancel"});
    return rows;
}

int choosemapbox(int offerrandom)
{
    std::vector<maprow> lines = maplines(offerrandom);
    ResetListScroll(0);
    NewBox();
    SetBoxTitle("Choose Map");
    SetBoxMinWidth(500);
    SetBoxMaxWidth(500);
    SetTextScale(0.85f);
    BoxAlign(IT_LEFT);
    SetNewLine(0);
    AddBoxText(0, "Map name");
    TabTo(SIZEX);
    AddBoxText(0, "Provinces");
    SetNewLine(1);
    AddSeparator();
    for (size_t k = 0; k < lines.size(); k++) {
        const maprow &m = lines[k];
        // Every second row gets a shade, which is set back to zeros after the row so that it does
        // not run on into the next.
        if (k % 2) AddPanelBack(SHADE[0], SHADE[1], SHADE[2], SHADE[3]);
        SetNewLine(0);
        if (m.scenario) AddIcon30(m.row.id, SPR_ICONS, ICON_SCENARIO, 0);
        // The title passes through "%s", so a percent sign in a map's name is not read as a
        // format.
        AddBoxText(m.row.id, "%s", m.row.text.c_str());
        if (m.row.id < CHOOSEFIRSTMAP) AddTooltip("%s", m.row.tip.c_str());
        TabTo(SIZEX);
        // Both columns carry the row's id, so a click on the size chooses the map as well.
        AddBoxText(m.row.id, "%s", m.size.c_str());
        SetNewLine(1);
        if (k % 2) AddPanelBack(0, 0, 0, 0);
    }
    BoxAlign(IT_CENTRE);
    SetTextScale(1);
    AddGap(3);
    AddBoxText(CHOOSE_CANCEL, "Cancel");
    AddShortcut(CHOOSE_CANCEL, key_escape);
    PlaceBox(-1, -1);
    for (;;) {
        int id = waitanswer();
        // Cancel is returned as its own id, 1, and the caller must tell it from a map. Negative
        // answers are passed over.
        if (id >= 1) return id;
    }
}

// The random map's progress boxes follow one another without the fade.
[[maybe_unused]] static const int hooked = (newgameboxes.choosemap = choosemapbox, randmapfade = SetBoxFade, 0);
