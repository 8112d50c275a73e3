/*
 * Runs the recruitment screen of a province and keeps its two queues in step with the nation's
 * gold. buildarmy draws the box, waits for an id, turns it into a queue call or an information
 * box, and draws again from the land and kingdom records, which hold all the state. The queue
 * functions need no window: they take the gold cost on entry and return it on removal, while
 * resources are only displayed. A row id is a base plus the monster type, and its negative asks
 * for information.
 */
#include <algorithm>
#include <vector>

#include "ai/specimen.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "core/base/rng.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/rules/create.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/recruit.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/window/input.h"
#include "ui/army/army.h"
#include "ui/info/unitbox.h"
#include "ui/toolkit/gui.h"

namespace {

enum {
    ID_REMOVECOM = 1,
    ID_REMOVEUNIT = 2,
    ID_RESET = 3,
    ID_EXIT = 9,
    ROW_UNIT = 10000,
    ROW_COM = 20000,
    ROW_TEMPLEUNIT = 30000,
    ROW_BUILDCOM = 40000,
};
constexpr int UNITFILE = 11;
constexpr int PERROW = 10;
constexpr int SHIFTBATCH = 10;
constexpr int MAGICQUERY = 53;  // any innate magic

// Gives the monster type behind a row id, or -1 when the id belongs to another kind of row: 20057
// with ROW_COM gives 57.
int rowof(int id, int base) { return id >= base && id < base + MAXMONSTER ? id - base : -1; }

bool goodtype(int m) { return m >= 0 && m < MAXMONSTER; }

// The list's rule draws a number for scouts (the computer players' lists
// need it); the screen's lists keep the game's random numbers as they were.
std::vector<int> listof(int lnr, int kind)
{
    const rngstaterec keep = rngstate;
    createslist(lnr, kind);
    rngstate = keep;
    // The entries are copied because the next createslist call fills the same slist again; layout
    // needs four lists at once.
    std::vector<int> v;
    for (int i = 0; i <= hghslist && i < MAXSLIST; i++) v.push_back(slist[i]);
    return v;
}

// The province's owner may recruit there; a castle holder under siege may not.
bool owns(int lnr, int nation) { return land[lnr].owner == nation; }

void header(const char *text, const char *tip)
{
    AddPanelBack(0.7f, 0.3f, 0.2f, 0.4f);
    AddBoxText(0, "%s", text);
    AddTooltip("%s", tip);
}

// The count runs on from one call to the next, so the normal and the shaded list share rows and
// the line breaks after every tenth sprite of both together.
void sprites(const std::vector<int> &types, int base, bool shaded, int nation, int lnr, int *count)
{
    for (int m : types) {
        const monsterrow &r = monster[m];
        if (shaded) AddColourIcon40(base + m, UNITFILE, r.sprite, 4, 0.5f, 0.5f, 0.5f, 1);
        else AddIcon40(base + m, UNITFILE, r.sprite, 4);
        if (base == ROW_TEMPLEUNIT) AddTooltip("%s (temple needed)", r.name);
        else if (base == ROW_BUILDCOM) {
            const landrec &l = land[lnr];
            bool holy = (r.mflags & MF_HOLY) != 0;
            // The cases go by priority: a holy commander lacking a temple, then one with innate
            // magic where neither building stands, and for the rest the lab.
            if (holy && l.temple <= 0) AddTooltip("%s (temple needed)", r.name);
            else if (l.lab <= 0 && l.temple <= 0 && monmagic(m, MAGICQUERY) > 0)
                AddTooltip("%s (lab and temple needed)", r.name);
            else AddTooltip("%s (lab needed)", r.name);
        } else if (!owns(lnr, nation)) AddTooltip("%s (cannot recruit while besieged)", r.name);
        else AddTooltip("%s (%d gold, %d resources)", r.name, r.gcost, monrescost(m));
        if (++*count % PERROW == 0) {
            SetNewLine(1);
            SetNewLine(0);
        }
    }
}

// Only the unit queue is counted; a queued commander does not add to it.
int holyqueued(const landrec &l)
{
    int n = 0;
    for (int i = 0; i < l.nuque && i < MAXUQUEUE; i++)
        if (goodtype(l.uque[i])) n += (monster[l.uque[i]].mflags & MF_HOLY) != 0;
    return n;
}

void layout(int lnr, int nation)
{
    const landrec &l = land[lnr];
    const bool mine = owns(lnr, nation);
    std::vector<int> units = listof(lnr, SL_UNITS), temple = listof(lnr, SL_TEMPLEUNITS);
    std::vector<int> coms = listof(lnr, SL_COMS), build = listof(lnr, SL_BUILDCOMS);
    NewBox();
    SetBoxMinWidth(500);
    SetBoxTitle("Recruit Units");
    BoxAlign(IT_LEFT);
    SetTextScale(0.85f);
    header("Units", "You can recruit as many units per turn as your resources allow or max 100");
    SetTextScale(2);
    SetNewLine(0);
    int count = 0;
    sprites(units, ROW_UNIT, !mine, nation, lnr, &count);
    // These rows are shaded whoever owns the province, and their own id base means that a plain
    // click on them queues nothing.
    sprites(temple, ROW_TEMPLEUNIT, true, nation, lnr, &count);
    SetNewLine(1);
    SetTextScale(0.85f);
    header("Commanders", "You can recruit a maximum of one commander per turn");
    SetTextScale(2);
    SetNewLine(0);
    count = 0;
    sprites(coms, ROW_COM, !mine, nation, lnr, &count);
    sprites(build, ROW_BUILDCOM, true, nation, lnr, &count);
    SetNewLine(1);
    SetTextScale(0.85f);
    header("Recruitment Queue", "Below are the commander and units that will be recruited next turn");
    AddPanelBack(0.7f, 0.3f, 0.2f, 0.4f);
    AddBoxText(0, "Resources/turn:%d \xa4 Gold:%d \xa4 Resources:%d \xa4 Holy:%d", gr(lnr, nation),
               int(kingdom[nation].gold), gr(lnr, nation) - rq(lnr), getsovstr(nation) - holyqueued(l));
    SetTextScale(2);
    SetNewLine(0);
    // Walking the queue as hosting does, commander first: from the first
    // entry the resources no longer cover, the sprites are faded.
    int res = gr(lnr, nation);
    bool faded = false;
    auto sprite = [&](int id, int m) {
        res -= monrescost(m);
        // The flag stays set once raised. With 10 resources and costs of 6, 7 and 2, the remainder
        // goes 4, -3, -5, so the second and third sprites are faded.
        faded = faded || res < 0;
        AddColourIcon40(id, UNITFILE, monster[m].sprite, 4, 1, 1, 1, faded ? 0.6f : 1);
    };
    if (l.ncque > 0 && goodtype(l.cque)) {
        sprite(ID_REMOVECOM, l.cque);
        AddTooltip("Remove commander from recruitment queue");
    }
    // A stored length out of range is cut here, so the loop cannot read past the queue.
    const int n = std::clamp<int>(l.nuque, 0, MAXUQUEUE);
    for (int i = 0; i < n; i++) {
        if (!goodtype(l.uque[i])) continue;
        // The spacing shrinks as the queue grows, to keep it within 430: ten units stand 13 apart,
        // a hundred 4.3 apart.
        TabTo(50 + i * std::min(430.0f / n, 13.0f));
        // The unit sprites share one id, so a click on any of them removes the last unit in the
        // queue.
        sprite(ID_REMOVEUNIT, l.uque[i]);
        AddTooltip("(backspace) Remove last unit from recruitment queue");
    }
    SetNewLine(1);
    SetTextScale(0.85f);
    BoxAlign(IT_CENTRE);
    AddGap(3);
    AddBoxText(ID_RESET, "Reset recruitment");
    AddShortcut(ID_RESET, key_delete);
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, key_escape);
    AddShortcut(ID_REMOVEUNIT, key_backspace);
    PlaceBox(-1, -1);
}

// Shows a commander type through a sample unit that exists for as long as s does, which covers the
// whole run of the box. If no unit could be made, nothing is shown.
void preview(int m, int nation)
{
    samplemode = 1;
    specimen s(m, true);
    // The mode is on only while the specimen is built, and must be off again before the early
    // return below.
    samplemode = 0;
    if (s.unr < 0) return;
    unit[s.unr].owner = int16_t(nation);
    ustatbox(s.unr, nullptr, 0, UB_RECRUIT);
}

}  // namespace

// All tests come before the gold is taken, so an answer of 0 leaves both records untouched.
// Resources are not tested: a queue may outrun them, and layout then fades the surplus.
int queueunit(int lnr, int nation, int type)
{
    landrec &l = land[lnr];
    kingdomrec &k = kingdom[nation];
    if (!goodtype(type) || !owns(lnr, nation) || l.nuque < 0 || l.nuque >= MAXUQUEUE) return 0;
    if (k.gold < monster[type].gcost) return 0;
    k.gold -= monster[type].gcost;
    // nuque is both the length and the next free place, so the unit goes to the end.
    l.uque[l.nuque++] = int16_t(type);
    return 1;
}

// There is room for one commander, so a second is refused until unqueuecom has cleared ncque.
int queuecom(int lnr, int nation, int type)
{
    landrec &l = land[lnr];
    kingdomrec &k = kingdom[nation];
    if (!goodtype(type) || !owns(lnr, nation) || l.ncque != 0 || k.gold < monster[type].gcost) return 0;
    k.gold -= monster[type].gcost;
    l.ncque = 1;
    l.cque = int16_t(type);
    return 1;
}

// Ownership is not tested, so a commander can be taken out even where queuecom would refuse one.
// The gold goes to the nation passed in.
int unqueuecom(int lnr, int nation)
{
    landrec &l = land[lnr];
    if (l.ncque <= 0) return 0;
    if (goodtype(l.cque)) kingdom[nation].gold += monster[l.cque].gcost;
    l.ncque = 0;
    return 1;
}

int unqueueunit(int lnr, int nation)
{
    landrec &l = land[lnr];
    // A length above the maximum is refused too, since the read below would fall outside the
    // queue.
    if (l.nuque <= 0 || l.nuque > MAXUQUEUE) return 0;
    int m = l.uque[--l.nuque];
    // A bad type is dropped from the queue without gold, as it has no cost to look up.
    if (goodtype(m)) kingdom[nation].gold += monster[m].gcost;
    return 1;
}

void resetqueues(int lnr, int nation)
{
    unqueuecom(lnr, nation);
    // This ends because each successful call shortens the queue by one and an empty queue answers
    // 0.
    while (unqueueunit(lnr, nation)) {
    }
}

void buildarmylayout(int lnr, int nation)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS || nation < 0 || nation >= MAXKINGDOMS, "buildarmy: bad lnr");
    layout(lnr, nation);
}

void buildarmy(int lnr, int nation)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS || nation < 0 || nation >= MAXKINGDOMS, "buildarmy: bad lnr");
    mymemcheckall();
    for (;;) {
        // Fading stays off while the box is redrawn after each click; it is turned on again after
        // the loop, so Exit has to break and not return.
        SetBoxFade(0);
        layout(lnr, nation);
        SetSceneMode(8);
        int id = RunScreen(1, 0);
        if (id == ID_EXIT) break;
        if (int m = rowof(id, ROW_UNIT); m >= 0) {
            bool shift = keydown[key_lshift] || keydown[key_rshift];
            // With shift held, up to ten are queued, stopping at the first refusal: gold for six
            // queues six.
            for (int i = 0; i < (shift ? SHIFTBATCH : 1); i++)
                if (!queueunit(lnr, nation, m)) break;
        } else if (int c = rowof(id, ROW_COM); c >= 0) {
            queuecom(lnr, nation, c);
        } else if (id == ID_REMOVECOM) {
            unqueuecom(lnr, nation);
        } else if (id == ID_REMOVEUNIT) {
            unqueueunit(lnr, nation);
        } else if (id == ID_RESET) {
            resetqueues(lnr, nation);
        } else if (int u = std::max(rowof(-id, ROW_UNIT), rowof(-id, ROW_TEMPLEUNIT)); u >= 0) {
            // Types that need a temple can be looked at here although they cannot be queued.
            mstatbox(u, 0);
        } else if (int p = std::max(rowof(-id, ROW_COM), rowof(-id, ROW_BUILDCOM)); p >= 0) {
            preview(p, nation);
        }
    }
    SetBoxFade(1);
}
