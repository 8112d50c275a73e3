// The report list and the reading of one report.
#include <cstring>
#include <string>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/nation.h"
#include "core/rules/getters.h"
#include "core/state/kingdoms.h"
#include "gfx/frame/frame.h"
#include "gfx/text/font.h"
#include "ui/magic/research.h"
#include "ui/messages/messages.h"
#include "ui/messages/msgrows.h"
#include "ui/menus/playturn.h"
#include "ui/toolkit/gui.h"

constexpr int KEY_ENTER = 13, KEY_ESCAPE = 27;
constexpr int MISCFILE = 24, SEASONICON = 5;
constexpr float LISTWIDTH = 600;

// Only lays the box out; viewmsgs runs it and answers its ids. The player indexes kingdom
// directly, so the caller must have checked the range, as viewmsgs does.
void msglistbox(int player, const std::vector<msgrow> &rows)
{
    NewBox();
    SetBoxMinWidth(LISTWIDTH);
    SetBoxMaxWidth(LISTWIDTH);
    SetBoxTitle("Messages");

    // The god between the season's two signs.
    const char *nname = player >= 0 && player < MAXNATION ? nation[player].name : "";
    char god[200];
    snprintf(god, sizeof god, "%s, God of %s", kingdom[player].godname, nname);
    SetTextSize(24.75f);
    // Keeps both signs and the god's name on one row until SetNewLine(1) below.
    SetNewLine(0);
    TabTo(0);
    AddSprite(0, MISCFILE, SEASONICON + getseason(), 4);
    // The factor must match the SetTextSize above. A name 300 units wide starts at (600 - 300) / 2
    // = 150, and one wider than the box starts at 0.
    float w = TextWidth(god) * 24.75f;
    TabTo(w < LISTWIDTH ? (LISTWIDTH - w) / 2 : 0);
    AddBoxText(0, "%s", god);
    TabTo(570);
    AddSprite(0, MISCFILE, SEASONICON + getseason(), 4);
    SetNewLine(1);
    SetTextScale(0.75f);
    AddBoxText(0, "%s", msgdate(curturn).c_str());
    AddGap(4);

    SetTextScale(0.85f);
    AddSeparator();
    BoxAlign(IT_LEFT);
    int readtip = -1;
    for (size_t i = 0; i < rows.size(); i++) {
        const msgrow &r = rows[i];
        SetNewLine(0);
        if (i % 2 == 1) {
            AddColourBox(0, LISTWIDTH, 0.7f, 0.3f, 0.2f, 0.4f);
            NextColumn();
        }
        AddSprite(0, r.sprfile, r.sprnr, 4);
        TabTo(40);
        // The text already fits its 350 units: cut, it is not wrapped again.
        // Every row shares the one tooltip text.
        if (AddCutText(ROW_READ + r.msg, 350, "%s", r.text.c_str()) >= 0) {
            // The first row creates the tooltip and keeps its index; later rows point their own
            // item at it.
            if (readtip < 0) readtip = AddTooltip("Read entire message");
            else bitem[box.items].tooltip = readtip;
        }
        if (r.action) {
            TabTo(390);
            AddBoxText(r.action, "%s", r.actiontext);
        }
        if (r.battle) {
            TabTo(518);
            AddBoxText(r.battle, "View Battle");
        }
        SetNewLine(1);
    }

    BoxAlign(IT_CENTRE);
    SetTextScale(1);
    AddGap(3);
    AddBoxText(ID_MSGEXIT, "Exit");
    AddShortcut(ID_MSGEXIT, KEY_ESCAPE);
    AddShortcut(ID_MSGEXIT, KEY_ENTER);
    UseListScroll(0);
    PlaceBox(-1, -1);
}

int viewmsgs(int player, const char *gname)
{
    fatalif(player < 0 || player >= MAXNATIONS, "viewmsgs: bad pl");
    dbgprint("Viewmessages player %d game '%s'\n", player, gname);
    // List scroll 0 is reset on opening, then saved after each run and used again by the rebuilt
    // box, so coming back from a report keeps the list's position.
    ResetListScroll(0);
    // Nothing the list shows changes while it is open: the rows are worked
    // out once.
    std::vector<msgrow> rows = msgrows(player);
    for (;;) {
        msglistbox(player, rows);
        int id = RunScreen(1, 5);
        // Boxes rebuilt after the first run appear without a fade; both ways out of the function
        // must switch it on again.
        SetBoxFade(0);
        SaveListScroll(0);
        if (id == ID_MSGEXIT) {
            SetBoxFade(1);
            return -1;
        }
        if (id == ID_RESEARCH) {
            viewresearch(player);
            continue;
        }
        if (int m = rowof(id, ROW_READ); m >= 0) {
            readmsg(m);
            continue;
        }
        // Mode 0 is the subject of the report and mode 1 the battle's province. For id
        // ROW_BATTLELAND + 7 the first lookup gives -1 and the second gives message 7 with mode 1.
        int m = rowof(id, ROW_GOTO), mode = 0;
        if (m < 0) m = rowof(id, ROW_BATTLELAND), mode = 1;
        // An id of no band just shows the list again.
        if (m < 0) continue;
        gotomsg(player, gname, m, mode);
        // The list closes only if gotomsg has left a land or commander to go to; otherwise it is
        // shown again.
        if (gotoland >= 0 || gotocom >= 0) {
            SetBoxFade(1);
            return m;
        }
    }
}

// The report as plain text, paragraph by paragraph (each pair of newlines
// ends one), an empty one as an empty row.
static void addreport(const char *text)
{
    std::string t = text;
    size_t at = 0;
    for (;;) {
        size_t end = t.find("\n\n", at);
        std::string p = t.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (p.find_first_not_of(" \n") == std::string::npos) {
            // "A", four newlines and "B" give the text A, a gap of 10 and the text B. A blank
            // stretch after the last pair adds nothing, so a report ending in newlines gets no
            // extra space.
            if (end != std::string::npos) AddGap(10);
        } else {
            // Passed as an argument, not as the format, so a percent sign in a report is printed
            // as it stands.
            AddBoxText(0, "%s", p.c_str());
        }
        if (end == std::string::npos) return;
        at = end + 2;
    }
}

int readmsg(int msg)
{
    // Tested against both the highest message in use and the array size before mess is indexed.
    fatalif(msg < 0 || msg > highestmsg || msg >= MAXMSG, "readmsg: bad msgnbr");
    for (;;) {
        NewBox();
        BoxAlign(IT_LEFT);
        addreport(mess[msg].text);
        AddGap(2);
        BoxAlign(IT_CENTRE);
        AddBoxText(ID_MSGEXIT, "Exit");
        AddShortcut(ID_MSGEXIT, KEY_ESCAPE);
        PlaceBox(-1, -1);
        if (RunScreen(1, 0) == ID_MSGEXIT) return 0;
    }
}
