/*
 * Takes the player from the choice of nation to a god saved or brought into the game. The shared
 * state is the godesign record, with the god's commander in com and unit: begindesign must run
 * before the screens read it, and enddesign closes it on each way out after that. A pass of the
 * main loop turns this state into rows, the rows into a box and the answer into a sub-screen,
 * which changes the design itself, so that the next pass shows the result. A random god skips the
 * loop and goes straight to savedesign.
 */
#include "ui/gods/designer.h"

#include <cstdio>
#include <cstring>

#include "core/base/dialogs.h"
#include "core/base/okmsg.h"
#include "core/base/str.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/mods/mods.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "gfx/window/input.h"
#include "ui/gods/formbox.h"
#include "ui/gods/password.h"
#include "ui/map/overlays.h"
#include "ui/newgame/nations.h"
#include "ui/toolkit/gui.h"
#include "world/gods/design.h"
#include "world/gods/designer.h"

static int godtype() { return unit[com[godesign.cnr].unr].type; }

screenrows designerrows(int standalone)
{
    int n = godesign.nation;
    screenrows rows;
    rows.push_back({0, nationlabel(n)});
    char t[200];
    snprintf(t, sizeof t, "%d points left", designpoints());
    rows.push_back({0, t});
    if (godesign.locked) {
        rows.push_back({0, "You must enter the password to view or edit this pretender"});
        rows.push_back({DG_UNLOCK, "Enter Password"});
    } else {
        if (godesign.password[0]) rows.push_back({0, "(password: " + stars(godesign.password) + ")"});
        rows.push_back({DG_FORMBOX, monster[godtype()].name});
        rows.push_back({DG_FORM, "Select Physical Form", 0,
                        "Select another physical form. This will reset all magic skills you have selected."});
        rows.push_back({DG_MAGIC, "Magic", 0, "Select your Pretender God's skill in the eigth different magic paths"});
        rows.push_back({DG_SOVRANT, "Sovrant", 0,
                        "Choose how your Pretender God's sovrant will affect the lands and how strongly it spreads."});
        rows.push_back({DG_AWAKENING, "Awakening", 0,
                        "Choose how difficult it will be for your priests to awaken the Pretender God from his "
                        "slumber."});
        rows.push_back({DG_PASSWORD, "Set Password", 0,
                        "Set this if you intend to participate in a multiplayer game with this Pretender God."});
        if (!standalone) rows.push_back({DG_LOAD, "Load Pretender God"});
    }
    rows.push_back({DG_READY, "Ready"});
    // Cancel belongs to the standalone designer; elsewhere the main loop is left by Ready alone.
    if (standalone) rows.push_back({DG_CANCEL, "Cancel"});
    return rows;
}

static void buildmain(const screenrows &rows)
{
    NewBox();
    SetBoxTitle("Design Pretender God");
    SetTextScale(0.9f);
    for (const screenrow &r : rows) {
        // The form's picture and its name share one id, so that either opens the unit box.
        if (r.id == DG_FORMBOX) {
            AddGap(2);
            SetTextSize(50);
            AddIcon50(DG_FORMBOX, SPR_UNITS, monster[godtype()].sprite, 0);
            SetTextScale(0.9f);
        }
        if (r.id == DG_READY) AddGap(4);
        addrow(r);
        if (r.id == DG_FORMBOX) AddGap(2);
    }
    if (godesign.locked) AddShortcut(DG_UNLOCK, key_return);
    PlaceBox(-1, -1);
}

// The end of a designed god: its name asked over the form's, the title
// shown. 0 when the player went back to the design.
static int finish()
{
    char name[GODNAMELEN + 1];
    // The commander's present name is offered as the default entry, while name starts empty for
    // inpline to fill.
    strcpyn(defaultentry, com[godesign.cnr].name, sizeof defaultentry);
    name[0] = 0;
    if (inpline("Enter the name of your God", name, GODNAMELEN, 1, 1) != 1) return 0;
    const char *title = namedesign(name);
    OkMsg("All praise %s, %s", com[godesign.cnr].name, title);
    return 1;
}

int designgod(int n, int era, int standalone, const char *gname)
{
    updatemods();
    int random = 0;
    for (;;) {
        int chosen = n;
        int answer;
        // n stays negative while the player is choosing, so a 0 from nationdescr leads back to
        // selectnation. For a nation given by the caller, the answer matters just for being 2, a
        // random god.
        if (chosen < 0) {
            chosen = selectnation(era, 0, 0);
            if (chosen < 0) return 0;
            answer = nationdescr(chosen, 0, 1);
            if (answer == 0) continue;
        } else {
            answer = nationdescr(chosen, 0, 0);
        }
        n = chosen;
        random = answer == 2;
        break;
    }
    begindesign(n);
    if (random) {
        randomdesign();
    } else {
        newdesign();
        for (;;) {
            screenrows rows = designerrows(standalone);
            buildmain(rows);
            int id = waitanswer();
            // An id without a row in this pass is dropped; with a locked design that leaves Enter
            // Password, Ready and, standalone, Cancel.
            const screenrow *r = findrow(rows, id);
            if (!r) continue;
            if (id == DG_CANCEL) {
                enddesign();
                return 0;
            }
            if (id == DG_READY) {
                // Tested before the loaded case, so a loaded god in debt is refused too; 0 or
                // points left over pass.
                if (designpoints() < 0) {
                    OkMsg("You cannot have a negative amount of points left");
                    continue;
                }
                // A loaded god is neither named nor saved again.
                if (godesign.loaded) {
                    enddesign();
                    return 1;
                }
                // Going back from the name entry keeps the design and returns to the main box.
                if (finish()) break;
                continue;
            }
            switch (id) {
            case DG_MAGIC: magicscreen(); break;
            case DG_SOVRANT: DD(n, godesign.basestr); break;
            case DG_AWAKENING: chooseawake(n); break;
            case DG_FORMBOX: showformbox(godtype()); break;
            case DG_FORM: {
                int t = chooseform(n, 1);
                // -1 means no choice was made, and leaves the form and the magic skills as they
                // were.
                if (t >= 0) setform(t);
                break;
            }
            case DG_PASSWORD: {
                char typed[GODPASSLEN + 1];
                if (passwordentry("Enter password", typed, GODPASSLEN)) setdesignpassword(typed);
                memset(typed, 0, sizeof typed);
                break;
            }
            case DG_UNLOCK: {
                char typed[GODPASSLEN + 1];
                if (passwordentry("Enter password", typed, GODPASSLEN)) unlockdesign(typed);
                memset(typed, 0, sizeof typed);
                break;
            }
            case DG_LOAD: {
                char password[GODPASSLEN + 1];
                loadpretender(n, era, gname, password);
                memset(password, 0, sizeof password);
                break;
            }
            }
        }
    }
    savedesign(gname, standalone);
    enddesign();
    return 1;
}

// Run as a static initialiser: it puts designgod into the godboxes hook, through which code that
// does not include this screen can open it. The int is a mere carrier, hence the 0 after the
// comma.
[[maybe_unused]] static const int hooked = (godboxes.dg = designgod, 0);
