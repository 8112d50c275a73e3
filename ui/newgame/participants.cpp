/*
 * Edits the list of players for a new game, held in partlist. Each pass of the loop turns the
 * slots into rows, places the box, waits for an answer and lets a slot function change the list,
 * so the next pass shows the result. A cell's id is its column's base plus the slot index, which
 * is how an answer finds its way back to the slot. Ok and Cancel end the loop.
 */
#include "ui/newgame/participants.h"

#include "core/base/okmsg.h"
#include "gfx/window/input.h"
#include "ui/menus/settingsmenu.h"
#include "ui/newgame/nations.h"
#include "ui/toolkit/gui.h"
#include "world/newgame/boxes.h"

constexpr float PLAYERX = 330, AITYPEX = 450;

int slotof(int id, int base, int n) { return id >= base && id < base + n ? id - base : -1; }

static const char *playername(const slotrec &s)
{
    static const char *const levels[AILEVELS] = {"Easy AI", "Normal AI", "Difficult AI", "Mighty AI", "Impossible AI"};
    if (s.controller == 1) return "Human";
    if (s.controller == 3) return "Closed";
    // A level outside 1 to AILEVELS is named "Normal AI" and never indexes the table.
    int l = s.ai[SLOT_AILEVEL];
    return l >= 1 && l <= AILEVELS ? levels[l - 1] : "Normal AI";
}

screenrows participantrows(int era)
{
    screenrows rows;
    // last is the highest index in use, so -1 leaves just the three button rows. Slots without a
    // controller are skipped, but the others keep their index in their ids.
    for (int i = 0; i <= partlist.last; i++) {
        const slotrec &s = partlist.slot[i];
        if (s.controller <= 0) continue;
        rows.push_back({ROW_NATION + i, nationlabel(s.nation), 0, s.nation >= 0 ? nationbrief(s.nation) : ""});
        rows.push_back({ROW_PLAYER + i, playername(s)});
        if (s.controller == 2) rows.push_back({ROW_AITYPE + i, aitypename(s.ai[SLOT_AITYPE])});
    }
    rows.push_back({PART_ADD, "<Add new player>", !canaddslot(era),
                    "(n) Add another player by copying settings from the last player"});
    // Ok can be greyed without a reason shown: the tooltip is filled in when uniqueslots() is
    // negative.
    rows.push_back({PART_OK, "Ok", !slotsready(), uniqueslots() < 0 ? "Two players cannot be control the same nation" : ""});
    rows.push_back({PART_CANCEL, "Cancel"});
    return rows;
}

// Relies on the order participantrows gives: a slot's nation, player and AI type one after
// another, and the buttons last.
void placeparticipants(const screenrows &rows)
{
    SaveListScroll(0);
    NewBox();
    SetBoxTitle("Choose Participants");
    SetTextScale(0.85f);
    SetBoxMinWidth(600);
    BoxAlign(IT_LEFT);
    SetNewLine(0);
    AddBoxText(0, "Nation");
    TabTo(PLAYERX);
    AddBoxText(0, "Player");
    TabTo(AITYPEX);
    AddBoxText(0, "AI type");
    SetNewLine(1);
    AddSeparator();
    for (size_t k = 0; k < rows.size(); k++) {
        const screenrow &r = rows[k];
        if (r.id < ROW_NATION) break;
        if (slotof(r.id, ROW_NATION, MAXSLOTS) >= 0) {
            SetNewLine(0);
            addrow(r);
        } else if (slotof(r.id, ROW_PLAYER, MAXSLOTS) >= 0) {
            TabTo(PLAYERX);
            addrow(r);
        } else {
            TabTo(AITYPEX);
            addrow(r);
        }
        // A human has two cells and a computer three, so the end of a line is seen from the next
        // row: it begins another slot, is a button, or does not exist.
        bool ends = k + 1 == rows.size() || slotof(rows[k + 1].id, ROW_NATION, MAXSLOTS) >= 0 ||
                    rows[k + 1].id < ROW_NATION;
        if (ends) SetNewLine(1);
    }
    // The three buttons must be in the rows passed in, since findrow's null is not checked here.
    addrow(*findrow(rows, PART_ADD));
    AddShortcut(PART_ADD, 'n');
    AddGap(4);
    BoxAlign(IT_CENTRE);
    addrow(*findrow(rows, PART_OK));
    addrow(*findrow(rows, PART_CANCEL));
    AddShortcut(PART_OK, key_return);
    AddShortcut(PART_CANCEL, key_escape);
    AddShortcut(PART_HUMANS, 'H');
    AddShortcut(PART_COMPUTERS, 'A');
    AddShortcut(PART_REMOVEALL, 'R');
    AddShortcut(PART_KEYS, '?');
    UseListScroll(0);
    PlaceBox(-1, -1);
}

int participantsbox(int era)
{
    defaultslots();
    ResetListScroll(0);
    for (;;) {
        screenrows rows = participantrows(era);
        placeparticipants(rows);
        int id = waitanswer();
        const screenrow *r = findrow(rows, id < 0 ? -id : id);
        // Needed for the keys: the shortcuts for Ok and adding a player are set even when their
        // rows are greyed, and Return would otherwise accept a list that is not ready.
        if (r && r->greyed) continue;
        int i;
        switch (id) {
        case PART_OK: return 1;
        case PART_CANCEL: return 0;
        case PART_ADD: addslot(era); continue;
        case PART_HUMANS: allhuman(); continue;
        case PART_COMPUTERS: allcomputer(); continue;
        case PART_REMOVEALL: removeall(); continue;
        case PART_KEYS:
            OkMsg("Keyboard Shortcuts\n\n\n\nn  Add new player\n\nH  Turn all players into humans\n\nA  Turn all "
                  "player into AI control\n\nR  Remove all players");
            continue;
        }
        if ((i = slotof(id, ROW_NATION, MAXSLOTS)) >= 0) {
            // "<None>" is offered here as the way to remove a player. NATION_CANCEL is neither
            // that nor a nation number, so the slot stays unchanged.
            int n = selectnation(era, 1, 0);
            if (n == NATION_NONE) removeslot(i);
            else if (n >= 0) setslotnation(i, n);
        } else if ((i = slotof(id, ROW_PLAYER, MAXSLOTS)) >= 0) {
            cycleplayer(i);
        } else if ((i = slotof(id, ROW_AITYPE, MAXSLOTS)) >= 0) {
            cycleaitype(i);
        }
    }
}

static int hookedbox(int era) { return participantsbox(era); }
[[maybe_unused]] static const int hooked = (newgameboxes.participants = hookedbox, 0);
