// The Hall of Fame (F3) and the pretenders in play (F4), over the
// background picture.
#include <cstdlib>

#include "core/content/nation.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "ui/info/unitbox.h"
#include "ui/map/overlays.h"
#include "ui/newgame/nations.h"
#include "ui/stats/statframe.h"
#include "ui/stats/stats.h"
#include "ui/toolkit/gui.h"

namespace {

constexpr int SPR_MISCFILE = 24, MISC_STAR = 113;
constexpr int PICTUREMODE = 10;

}  // namespace

// Rows come from hallrows() in list order and the box is only built and placed here; RunScreen in
// halloffame() runs it.
void halllayout()
{
    std::vector<hofrow> rows = hallrows();
    NewBox();
    SetBoxTitle("Hall of Fame");
    SetBoxMinWidth(400);
    SetTextScale(0.85f);
    BoxAlign(IT_LEFT);
    SetNewLine(0);
    AddBoxText(0, "Name");
    TabTo(240);
    AddBoxText(0, "Nation");
    TabTo(300);
    AddBoxText(0, "Kills");
    TabTo(350);
    AddBoxText(0, "Exp.");
    SetNewLine(1);
    AddSeparator();
    for (size_t k = 0; k < rows.size(); k++) {
        const hofrow &r = rows[k];
        openstripe(int(k));
        // An entry without a living hero keeps its place as "None" with id 0. The stripe has to be
        // closed before the continue, or an odd row would leave its panel open.
        if (r.unr < 0) {
            SetNewLine(1);
            AddBoxText(0, "None");
            closestripe(int(k));
            continue;
        }
        SetNewLine(0);
        // The id carries the unit number, so unit 42 becomes 100042 and halloffame() gets 42 back
        // by subtracting STAT_HERO.
        AddBoxText(STAT_HERO + r.unr, "%s", r.name.c_str());
        AddTooltip("%s", r.tip.c_str());
        TabTo(250);
        // Nation n has its flag at sprite n + 1; an owner outside the nations gets sprite 0.
        AddSprite(0, SPR_FLAGS, r.owner >= 0 && r.owner < MAXNATION ? r.owner + 1 : 0, 0);
        // Stars run leftwards from 200 and close up as they multiply: 4 stars stand 15 apart (200,
        // 185, 170, 155), 20 stars only 5 apart.
        for (int j = 0; j < r.stars; j++) {
            TabTo(starx(r.stars, j));
            AddSprite(0, SPR_MISCFILE, MISC_STAR, 0);
        }
        TabTo(300);
        AddBoxText(0, "%d", r.kills);
        TabTo(350);
        AddBoxText(0, "%d", r.xp);
        SetNewLine(1);
        closestripe(int(k));
    }
    addexit(3);
    PlaceBox(-1, -1);
}

void pretenderslayout()
{
    NewBox();
    SetBoxTitle("Pretenders of the World");
    SetBoxMinWidth(370);
    BoxAlign(IT_LEFT);
    // pretenderrows() is empty under this option too, so a notice takes the place of the headings
    // and rows.
    if (gameinfo.options & OPT_NOINFO) {
        SetNewLine(1);
        AddBoxText(0, "No info on other nation is available");
    } else {
        std::vector<pretenderrow> rows = pretenderrows();
        SetNewLine(0);
        AddBoxText(0, "Name");
        TabTo(240);
        AddBoxText(0, "Nation");
        TabTo(300);
        AddBoxText(0, "Controller");
        SetNewLine(1);
        AddSeparator();
        for (size_t k = 0; k < rows.size(); k++) {
            const pretenderrow &r = rows[k];
            openstripe(int(k));
            SetNewLine(0);
            AddBoxText(STAT_NATION + r.nation, "%s", r.god.c_str());
            AddTooltip("%s", r.tip.c_str());
            TabTo(240);
            AddSprite(0, SPR_FLAGS, r.nation + 1, 0);
            TabTo(300);
            AddBoxText(0, "%s", r.controller.c_str());
            SetNewLine(1);
            closestripe(int(k));
        }
    }
    addexit(4);
    PlaceBox(-1, -1);
}

void halloffame(int nation)
{
    // The box is built afresh on each pass, so the list returns after a unit box; only STAT_EXIT
    // ends the loop.
    for (;;) {
        halllayout();
        int id = RunScreen(1, PICTUREMODE);
        if (id == STAT_EXIT) return;
        int unr = std::abs(id) - STAT_HERO;
        // mayinspect() also refuses numbers outside the unit table, so it must come before
        // unit[unr] is read.
        if (std::abs(id) >= STAT_HERO && mayinspect(nation, unr))
            ustatbox(unr, nullptr, unit[unr].owner == nation, UB_NORMAL);
    }
}

void pretenders()
{
    for (;;) {
        pretenderslayout();
        int id = RunScreen(1, PICTUREMODE);
        if (id == STAT_EXIT) return;
        int n = std::abs(id) - STAT_NATION;
        // The option is tested again here, so no nation id opens a description while information
        // is off.
        if (std::abs(id) >= STAT_NATION && n < MAXNATION && !(gameinfo.options & OPT_NOINFO)) nationdescr(n, 1, 0);
    }
}
