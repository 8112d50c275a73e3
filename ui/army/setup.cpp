// The army set-up screen: the garrison, one row per commander with his
// squads under it, the formation maps and the order texts; units selected
// from one group (the garrison or one squad) and moved with tu1.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "core/content/fort.h"
#include "core/content/monster.h"
#include "core/rules/afflict.h"
#include "core/rules/leadership.h"
#include "core/rules/squads.h"
#include "core/rules/transfer.h"
#include "core/state/armies.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/window/input.h"
#include "ui/army/formation.h"
#include "ui/army/setup.h"
#include "ui/info/explainrows.h"
#include "ui/info/unitrows.h"
#include "ui/info/unitbox.h"
#include "ui/toolkit/gui.h"

// Shows an army as rows of unit sprites and moves the selected units between the garrison,
// commanders and squads. Each pass of tu rebuilds the screen: layout has gather collect the groups
// into shown, draws them, and the id that RunScreen returns picks the handler. Handlers change
// only the game state or tustate, and the next pass shows the result. The selection comes from one
// source group at a time, which layout enforces by giving the units of other groups no id.
// Handlers read the groups from shown, so they work on what the player saw.
tustaterec tustate;

namespace {

enum {
    ID_FORT = 1,
    ID_TAB = 3,
    ID_STARVING = 4,
    ID_EXPERIENCED = 5,
    ID_AFFLICTED = 6,
    ID_ALL = 7,
    ID_CLEAR = 8,
    ID_EXIT = 9,
    ID_MEMORY = 100,  // + '0'..'9'
    ROW_COM = 10000,
    ROW_UNIT = 100000,
    ROW_COMTEXT = 700000,
    ROW_COMMAP = 800000,
    ROW_SQUADMAP = 1000000,
    ROW_SQUADBAR = 2000000,
    ROW_SQUADTEXT = 3000000,
};
constexpr int MAXSQUADNR = MAXKINGDOMS * 5000;
// The id ranges must not overlap, since tu finds the kind of a row from the number alone. A new
// range or a larger limit has to keep these checks true.
static_assert(ID_MEMORY + 10 <= ROW_COM && ROW_COM + MAXCOMS <= ROW_UNIT && ROW_UNIT + MAXUNITS <= ROW_COMTEXT);
static_assert(ROW_COMTEXT + MAXCOMS <= ROW_COMMAP && ROW_COMMAP + MAXCOMS <= ROW_SQUADMAP);
static_assert(ROW_SQUADMAP + MAXSQUADNR <= ROW_SQUADBAR && ROW_SQUADBAR + MAXSQUADNR <= ROW_SQUADTEXT);


constexpr int MAXGARRISON = 500;
constexpr int SCROLLSLOT = 0;  // the spell list keeps its own
constexpr int RESEARCH = 4;  // the commander order of research
constexpr int MEMCOM = 1, MEMSQUAD = 2;
constexpr int VETERAN = 50;  // experience of a seasoned unit
// The afflictions that stay for good.
constexpr uint32_t PERMANENT = 1u | 1u << 12 | 0x1ffu << 18 | 1u << 30 | 1u << 31;

// What the last build showed: the garrison, each squad's members (units
// in number order), the commanders listed.
struct shownrec {
    int nation = 0, lnr = -1, dest = -1;
    std::vector<int> garrison;
    std::map<int, std::vector<int>> squads;
    std::vector<int> coms;
    // Commanders left out of coms; their squads are still in the map above.
    int hidden = 0;
};
shownrec shown;

bool living(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }

const char *plural(int n, const char *one, const char *many) { return n == 1 ? one : many; }

// The members of the source group as the last build showed them.
const std::vector<int> &sourceunits()
{
    // Gives the reference something lasting to point to when the source has no entry. A reference
    // into shown holds only until the next gather.
    static const std::vector<int> none;
    if (tustate.source == TUGARRISON) return shown.garrison;
    auto it = shown.squads.find(tustate.source);
    return it == shown.squads.end() ? none : it->second;
}

void gather(int nation, int lnr, int dest)
{
    shown = shownrec{};
    shown.nation = nation, shown.lnr = lnr, shown.dest = dest;
    std::vector<int> all = armycoms(nation, lnr, dest);
    for (int c : all) {
        if (tustate.hideresearch && com[c].hostord == RESEARCH) {
            shown.hidden++;
            continue;
        }
        shown.coms.push_back(c);
    }
    // Every squad of these commanders, hidden ones included, gets an empty entry first. The walk
    // below adds only to entries that exist, so members of other squads are dropped.
    for (int c : all)
        for (int s = 0; s < 5; s++)
            if (com[c].sqd[s] != -1) shown.squads[com[c].sqd[s]];
    auto take = [&](int u) {
        const unitrec &r = unit[u];
        if (r.owner != nation) return;
        if (r.snr != -1) {
            auto it = shown.squads.find(r.snr);
            if (it != shown.squads.end()) it->second.push_back(u);
        } else if (dest < 0 && r.cnr < 0 && r.lnr == lnr && shown.garrison.size() < MAXGARRISON) {
            shown.garrison.push_back(u);
        }
    };
    // Units moving to dest may stand in different provinces, so that case walks all the living.
    if (dest < 0) forunitsin(lnr, take);
    else forliving(take);
}

void sprite(int id, int u)
{
    int t = unit[u].type, nr = t >= 0 && t < MAXMONSTER ? monster[t].sprite : 0;
    if (isselected(u)) AddColourIcon40(id, SPR_UNITS, nr, 4, 1, 1, 0.4f, 1);
    else AddIcon40(id, SPR_UNITS, nr, 4);
    if (t >= 0 && t < MAXMONSTER) AddTooltip("%s", monster[t].name);
}

// The first line of the order text, broken at a blank before 32
// characters where it runs longer.
void firstline(const char *text, char *out)
{
    size_t n = strlen(text);
    if (n <= 32) {
        strcpy(out, text);
        return;
    }
    // The search starts at the character after the 32nd, so a word ending exactly there stays
    // whole. With blanks at 20 and 28 in a text of 40 characters, the first 28 are kept.
    size_t cut = 32;
    while (cut > 0 && text[cut] != ' ') cut--;
    // No blank was found after the first character, so the word itself is cut at 32.
    if (cut == 0) cut = 32;
    memcpy(out, text, cut);
    out[cut] = 0;
}

void formationmap(int id, int mark, float w)
{
    SetTextSize(40);
    int m = AddCallbackItem(id, mark, drawformation);
    if (m >= 0) bitem[m].width = w;
}

void comrow(int c, int band)
{
    const comrec &k = com[c];
    const bool source = tustate.source != TUNOSOURCE;
    // Judged by the first selected unit only; whether each unit may really move is left to tu1 in
    // moveselected.
    const bool mayfeed = source && cltu(c);
    if (band) AddPanelBack(0.3f, 0.3f, 0.3f, 0.25f);
    SetTextScale(1.75f);
    if (mayfeed) {
        AddColourBox(ROW_COM + c, 12, 0.25f, 0.25f, 0.25f, 0.75f);
        AddTooltip("Move the selected units to %s", k.name);
    }
    int t = unit[k.unr].type;
    // The icon carries the commander's id even when he may not be fed, because the negated id
    // opens his unit box. tu ignores a plain click on it while there is no source.
    AddIcon40(ROW_COM + c, SPR_UNITS, t >= 0 && t < MAXMONSTER ? monster[t].sprite : 0, 4);
    formationmap(ROW_COMMAP + c, fsmark(c, -1), 60);
    // Counted from the lists of the last gather, so the numbers agree with the sprites drawn
    // below.
    int led = 0, squads = 0;
    for (int s = 0; s < 5; s++) {
        auto it = shown.squads.find(k.sqd[s]);
        if (k.sqd[s] == -1 || it == shown.squads.end() || it->second.empty()) continue;
        led += int(it->second.size());
        squads++;
    }
    char order[ORDERTEXTLEN], line[ORDERTEXTLEN];
    battleordertext(c, order);
    firstline(order, line);
    SetTextScale(0.7f);
    SetNewLine(1);
    AddBoxText2(ROW_COMTEXT + c, ROW_COMTEXT + c, "%s the %s, commanding %d %s in %d %s\n%s", k.name,
                t >= 0 && t < MAXMONSTER ? monster[t].name : "", led, plural(led, "unit", "units"), squads,
                plural(squads, "squad", "squads"), line);
    SetNewLine(0);
    if (band) AddPanelBack(0, 0, 0, 0);
    // The squads under him.
    int n = 0;
    for (int s = 0; s < 5; s++) {
        const int sq = k.sqd[s];
        auto it = shown.squads.find(sq);
        if (sq == -1 || it == shown.squads.end() || it->second.empty()) continue;
        const std::vector<int> &members = it->second;
        // Once a source is set only its own units stay clickable, which keeps the selection within
        // one group.
        const bool clickable = tustate.source == TUNOSOURCE || tustate.source == sq;
        // The source squad gets no bar, as its units are there already.
        const bool bar = source && tustate.source != sq && mayfeed;
        if (n++ % 2 == 0) AddPanelBack(0.2f, 0.2f, 0.35f, 0.3f);
        else AddPanelBack(0, 0, 0, 0.0001f);
        SetTextScale(1.75f);
        if (bar) {
            AddColourBox(ROW_SQUADBAR + sq, 12, 0.25f, 0.25f, 0.25f, 0.75f);
            AddTooltip("Move the selected units to this squad");
        }
        const int count = int(members.size());
        // Sprites stand 32 apart until they would run into the map at 515, then closer: 14 units
        // keep 32, while 23 units get 460 / 23 = 20. The count is never 0 here, since empty squads
        // were skipped.
        const float step = std::min(460.0f / float(count), 32.0f);
        for (int i = 0; i < count; i++) {
            TabTo(25 + float(i) * step);
            sprite(clickable ? ROW_UNIT + members[i] : 0, members[i]);
        }
        TabTo(515);
        formationmap(ROW_SQUADMAP + sq, fsmark(c, s), 60);
        char text[ORDERTEXTLEN];
        squadordertext(c, s, text);
        SetTextScale(0.6f);
        SetNewLine(1);
        AddBoxText2(ROW_SQUADTEXT + sq, ROW_SQUADTEXT + sq, "%d units\n%s", count, text);
        SetNewLine(0);
        AddPanelBack(0, 0, 0, 0);
    }
}

void layout(int nation, int lnr, int dest)
{
    {
        // The index has to be open for both gather and formationof, and is closed again before the
        // box is built.
        unitindexscope index;
        gather(nation, lnr, dest);
        // Taking the squads from shown includes those of hidden researchers, so they still appear
        // on the maps.
        shownformation = formationof(nation, lnr, dest, &shown.squads);
    }
    NewBox();
    SetBoxMinWidth(700);
    SetBoxMaxWidth(700);
    BoxAlign(IT_LEFT);
    SetTextScale(1.75f);
    SetNewLine(0);
    if (dest < 0) {
        // lnr is used only on this side; callers need not give a valid one when dest is set.
        const landrec &l = land[lnr];
        const int f = l.fort;
        if (f > 0 && f < MAXFORT && fort[f].pic > 0) AddIcon40(ID_FORT, SPR_MISC2, MISC2_FORT + fort[f].pic, 4);
        else AddColourBox(ID_FORT, 40, 0.4f, 0.35f, 0.3f, 1);
        AddTooltip("Return the selected units to the garrison");
        SetTextScale(0.85f);
        SetNewLine(1);
        const int n = int(shown.garrison.size());
        AddBoxText(0, "%s, %d %s in garrison", l.name, n, plural(n, "unit", "units"));
        SetNewLine(0);
        const bool open = tustate.source == TUNOSOURCE || tustate.source == TUGARRISON;
        if (open) AddPanelBack(0.05f, 0.05f, 0.05f, 0.6f);
        else AddPanelBack(0.45f, 0.45f, 0.45f, 0.6f);
        SetTextScale(1.75f);
        // Here the row has 665 to fill: 35 units stand 19 apart. An empty garrison must not reach
        // the division.
        const float step = n > 0 ? std::min(665.0f / float(n), 32.0f) : 32;
        for (int i = 0; i < n; i++) {
            TabTo(float(i) * step);
            sprite(open ? ROW_UNIT + shown.garrison[i] : 0, shown.garrison[i]);
        }
        if (n == 0) AddGap(1.5f);
        SetNewLine(1);
        AddBoxText(0, " ");
        SetNewLine(0);
        AddPanelBack(0, 0, 0, 0);
    } else {
        SetTextScale(0.9f);
        SetNewLine(1);
        AddBoxText(0, "Units moving to %s", land[dest].name);
        SetNewLine(0);
    }
    if (tustate.hideresearch && shown.hidden > 0) {
        SetTextScale(0.85f);
        SetNewLine(1);
        AddBoxText(0, "Hidden researchers: %d (press tab to reveal)", shown.hidden);
        SetNewLine(0);
    }
    int band = 0;
    for (int c : shown.coms) comrow(c, band++ % 2 == 0);
    SetNewLine(1);
    BoxAlign(IT_CENTRE);
    SetTextScale(1);
    AddGap(1);
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, key_escape);
    AddShortcut(ID_TAB, key_tab);
    AddShortcut(ID_STARVING, 's');
    AddShortcut(ID_EXPERIENCED, 'e');
    AddShortcut(ID_AFFLICTED, 'w');
    AddShortcut(ID_ALL, 'a');
    AddShortcut(ID_CLEAR, key_return);
    for (int d = 0; d < 10; d++) AddShortcut(ID_MEMORY + d, '0' + d);
    UseListScroll(SCROLLSLOT);
    PlaceBox(-1, -1);
}

// A unit taken out of the middle leaves -1 behind, so the other entries keep their index. Holes at
// the end are trimmed: from 7, 9, 4, removing 9 leaves 7, -1, 4, and removing 4 then leaves just 7
// with hsel 0. When nothing is left the source is forgotten too, and all groups become clickable
// again.
void deselect(int u)
{
    for (int i = 0; i <= tustate.hsel; i++)
        if (tustate.sel[i] == u) tustate.sel[i] = -1;
    while (tustate.hsel >= 0 && tustate.sel[tustate.hsel] == -1) tustate.hsel--;
    if (tustate.hsel < 0) clearselection();
}

// A copy without freed entries and dead units, so the moves can run without touching the
// selection.
std::vector<int> selected()
{
    std::vector<int> v;
    for (int i = 0; i <= tustate.hsel; i++)
        if (living(tustate.sel[i])) v.push_back(tustate.sel[i]);
    return v;
}

// The unit's group becomes the source; a squad's order, target and place
// are what a squad made from it starts with.
void takesource(int u)
{
    const int s = unit[u].snr;
    // A unit without a squad counts as garrison.
    tustate.source = s == -1 ? TUGARRISON : s;
    tusource = {0, 0, 0, 0};
    int link = -1;
    // squadcom gives the commander and, through link, which of his five squads it is; both must be
    // found before his record is read.
    int c = s == -1 ? -1 : squadcom(s, &link);
    if (c >= 0 && link >= 0)
        tusource = {com[c].sqdord[link], com[c].sqdtarg[link], com[c].sqdxpos[link], com[c].sqdypos[link]};
}

void clickunit(int u)
{
    // Two quick clicks on two units are two clicks.
    const bool dbl = DoubleClicked() != 0 && tustate.last == u;
    // A second slow click takes the unit out again. A double click must pass this test, because
    // its first click has just selected the unit.
    if (isselected(u) && !dbl) {
        deselect(u);
        return;
    }
    takesource(u);
    const std::vector<int> &group = sourceunits();
    if (keydown[key_lalt] || dbl) {
        for (int v : group)
            if (unit[v].type == unit[u].type) addselcom(v);
    } else if ((keydown[key_lshift] || keydown[key_rshift]) && tustate.last >= 0) {
        int lo = std::min(tustate.last, u), hi = std::max(tustate.last, u);
        for (int v : group)
            if (v >= lo && v <= hi) addselcom(v);
    } else {
        addselcom(u);
    }
    tustate.last = u;
}

void selectwhere(bool (*pick)(const unitrec &))
{
    // The keys work within a group, so they do nothing until a unit has been clicked. They add to
    // the selection and drop nothing from it.
    if (tustate.source == TUNOSOURCE) return;
    for (int v : sourceunits())
        if (pick(unit[v])) addselcom(v);
}

// Moves every selected unit to the commander (sqd -1: the first into a new
// squad, the others after it), to the squad, or (cnr -1) to the garrison.
void moveselected(int cnr, int sqd)
{
    for (int u : selected()) {
        // After the first success sqd names the squad the unit landed in, so the rest follow it
        // there. A refused unit leaves sqd alone, and the next one tries for the new squad
        // instead. For the garrison it stays -1.
        if (tu1(u, cnr, sqd, 0) && cnr >= 0) sqd = unit[u].snr;
    }
    // Runs once after all the moves, not between them, while sqd is still in use as a target.
    fixcomsquads();
    clearselection();
}

// The commander or squad whose text is under the mouse: kind MEMCOM or
// MEMSQUAD, 0 none.
int hovered(int *cnr, int *link)
{
    int h = guistate.hover;
    if (h < 0 || h > areas) return 0;
    int id = area[h].id;
    if (int c = rowof(id, ROW_COMTEXT, MAXCOMS); c >= 0) {
        *cnr = c, *link = -1;
        return MEMCOM;
    }
    if (int s = rowof(id, ROW_SQUADTEXT, MAXSQUADNR); s >= 0) {
        int c = squadcom(s, link);
        if (c < 0 || *link < 0) return 0;
        *cnr = c;
        return MEMSQUAD;
    }
    return 0;
}

// With control held the hovered order goes into the slot, otherwise the slot is written back to
// what is hovered. The slots belong to the nation, so an order can be carried from one commander
// to another.
void memory(int nation, int slot)
{
    int c = -1, link = -1;
    int kind = hovered(&c, &link);
    if (!kind) return;
    armymemrec &m = kingdom[nation].armymem[slot];
    comrec &k = com[c];
    if (keydown[key_lctrl] || keydown[key_rctrl]) {
        // The old content is cleared first, so nothing of it survives under the new kind.
        m = armymemrec{};
        m.kind = int16_t(kind);
        if (kind == MEMCOM) {
            m.order = k.cord, m.target = k.ctarg;
            memcpy(m.script, k.script, sizeof m.script);
        } else {
            m.order = k.sqdord[link], m.target = k.sqdtarg[link];
            // A squad's order has no script, so the entries are filled with -1.
            for (int16_t &s : m.script) s = -1;
        }
        return;
    }
    // A commander's order cannot be put on a squad or the other way round; a mismatch changes
    // nothing.
    if (m.kind != kind) return;
    if (kind == MEMCOM) {
        k.cord = int8_t(m.order), k.ctarg = int8_t(m.target);
        memcpy(k.script, m.script, sizeof k.script);
    } else {
        k.sqdord[link] = int8_t(m.order), k.sqdtarg[link] = int8_t(m.target);
    }
}

}  // namespace

// Pass a real unit number: -1 would match a freed entry.
int isselected(int unr)
{
    for (int i = 0; i <= tustate.hsel; i++)
        if (tustate.sel[i] == unr) return 1;
    return 0;
}

int addselcom(int unr)
{
    if (unr < 0 || unr >= MAXUNITS || unit[unr].home == -2 || isselected(unr)) return -1;
    // Freed entries are used again before the list grows, so a list at its limit still takes a
    // unit if it has a hole. The order of entries is therefore not the order of clicks, and the
    // first one, which cltu judges by, can change.
    for (int i = 0; i <= tustate.hsel; i++)
        if (tustate.sel[i] == -1) return tustate.sel[i] = unr, i;
    if (tustate.hsel >= MAXTUSEL - 1) return -1;
    tustate.sel[++tustate.hsel] = unr;
    return tustate.hsel;
}

// The old numbers stay in sel, so readers must stop at hsel. The unit clicked last is kept as
// well.
void clearselection()
{
    tustate.hsel = -1;
    tustate.source = TUNOSOURCE;
}

// Freed entries are skipped until the first unit number turns up, and its type is checked before
// leadcap is asked.
int cltu(int cnr)
{
    int first = -1;
    for (int i = 0; i <= tustate.hsel && first < 0; i++)
        if (tustate.sel[i] >= 0) first = tustate.sel[i];
    if (first < 0) return 0;
    const int t = unit[first].type;
    fatalif(t < 0, "cltu: bad mnr");
    return leadcap(cnr, t) > 0;
}

// The selection is shown as it stands; unlike tu, this does not clear it first.
void tulayout(int nation, int lnr, int dest)
{
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "tu: bad nation");
    fatalif(dest >= MAXLANDS || (dest < 0 && (lnr < 0 || lnr >= MAXLANDS)), "tu: bad lnr");
    layout(nation, lnr, dest);
}

void tu(int nation, int lnr, int, int dest)
{
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "tu: bad nation");
    // A province is needed only when there is no destination.
    fatalif(dest >= MAXLANDS || (dest < 0 && (lnr < 0 || lnr >= MAXLANDS)), "tu: bad lnr");
    mymemcheckall();
    // The selection is program-wide, so whatever an earlier use left behind is dropped before the
    // first layout.
    clearselection();
    tustate.last = -1;
    ResetListScroll(SCROLLSLOT);
    SetBoxFade(0);
    for (;;) {
        layout(nation, lnr, dest);
        SetSceneMode(8);
        int id = RunScreen(1, 0);
        SaveListScroll(SCROLLSLOT);  // before any box of its own replaces it
        if (id == ID_EXIT) break;
        if (int u = rowof(id, ROW_UNIT, MAXUNITS); u >= 0) {
            if (living(u)) clickunit(u);
        } else if (int c = rowof(id, ROW_COM, MAXCOMS); c >= 0) {
            if (tustate.source != TUNOSOURCE) moveselected(c, -1);
        } else if (int s = rowof(id, ROW_SQUADBAR, MAXSQUADNR); s >= 0) {
            // The bar's id holds only the squad, so its commander is looked up; without one
            // nothing moves.
            int k = squadcom(s);
            if (k >= 0) moveselected(k, s);
        } else if (id == ID_FORT) {
            // With nothing selected this moves no unit.
            moveselected(-1, -1);
        } else if (int m = rowof(id, ROW_COMMAP, MAXCOMS); m >= 0) {
            setpos(m, -1, dest);
        } else if (int q = rowof(id, ROW_SQUADMAP, MAXSQUADNR); q >= 0) {
            int link = -1, k = squadcom(q, &link);
            if (k >= 0 && link >= 0) setpos(k, link, dest);
        } else if (int t = rowof(id, ROW_COMTEXT, MAXCOMS); t >= 0) {
            battleorders(t);
        } else if (int st = rowof(id, ROW_SQUADTEXT, MAXSQUADNR); st >= 0) {
            int link = -1, k = squadcom(st, &link);
            if (k >= 0 && link >= 0) squadorders(k, link);
        } else if (id >= ID_MEMORY && id < ID_MEMORY + 10) {
            memory(nation, id - ID_MEMORY);
        } else if (int ru = rowof(-id, ROW_UNIT, MAXUNITS); ru >= 0) {
            if (living(ru)) ustatbox(ru, nullptr, 1, UB_NORMAL);
        } else if (int rc = rowof(-id, ROW_COM, MAXCOMS); rc >= 0) {
            if (com[rc].unr >= 0 && com[rc].unr < MAXUNITS) ustatbox(com[rc].unr, nullptr, 1, UB_NORMAL);
        } else {
            switch (id) {
            // Only the listing changes; the selection and its source stay.
            case ID_TAB: tustate.hideresearch = !tustate.hideresearch; break;
            case ID_STARVING: selectwhere([](const unitrec &r) { return (r.aff & AFF_STARVING) != 0; }); break;
            case ID_EXPERIENCED: selectwhere([](const unitrec &r) { return r.xp >= VETERAN; }); break;
            case ID_AFFLICTED: selectwhere([](const unitrec &r) { return (r.aff & PERMANENT) != 0; }); break;
            case ID_ALL: selectwhere([](const unitrec &) { return true; }); break;
            case ID_CLEAR: clearselection(); break;
            default: break;
            }
        }
    }
    // Leaves no selection or source behind for other users of tustate, and sets the box fade back
    // to 1 after the loop ran with 0.
    clearselection();
    SetBoxFade(1);
}
