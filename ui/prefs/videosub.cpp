// The video screen's lists: texture filtering, tree quality and the
// full-screen resolution.
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/glsetup.h"
#include "gfx/gl/texture.h"
#include "gfx/models/vantle.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/text/font.h"
#include "gfx/window/window.h"
#include "ui/prefs/prefs.h"
#include "ui/prefs/prefsbox.h"
#include "ui/prefs/video.h"

using namespace prefs;

// ---- Filtering: rows 1..4 are the levels 0..3.

// The level's texture switches; the textures made so far are made again
// with them on their next use, the font at once.
static void setfiltering(int level)
{
    settings.filtering = level;
    // Level 0 turns both linear switches off and levels 1 to 3 turn them on; only level 3 adds
    // trilinear. They must be set before InitPrint below, which makes the font's textures at once.
    texsw.minlinear = texsw.maglinear = level >= 1;
    texsw.trilinear = level >= 3;
    freespritetex();
    DeinitPrint();
    // The font has its own limit for economy textures, quality 2 or lower. The switch is borrowed
    // for InitPrint and then put back, so that textures made later keep the value they had.
    int keep = texsw.economy;
    texsw.economy = settings.texqual <= 2;
    InitPrint(datapath, -0.08f);
    texsw.economy = keep;
    FreeModelGL();
}

void filterprefs()
{
    // The ids are one above the levels: "Standard" has id 3 and stores level 2, which the video
    // screen calls "Medium".
    static const struct {
        int id;
        const char *text;
    } rows[] = {{4, "Best quality"}, {3, "Standard"}, {2, "Low quality"}, {1, "Off"}};
    for (;;) {
        dbgprint1("filtering %d\n", settings.filtering);
        NewBox();
        SetBoxTitle("Filter Settings");
        SetTextScale(0.85f);
        for (const auto &row : rows) {
            AddListRow(row.id, settings.filtering == row.id - 1, "%s", row.text);
            AddTooltip("Lower settings will make the game run faster but with chunkier graphics");
        }
        AddGap(4);
        SetTextScale(1);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, KEY_ESCAPE);
        AddShortcut(ID_EXIT, KEY_ENTER);
        PlaceBox(-1, -1);
        int r = RunScreen(1, 0);
        if (r == ID_EXIT) return;
        // The level is applied while the list stays open, and the next pass marks the new row. Any
        // other result just builds the box again.
        if (r >= 1 && r <= 4) setfiltering(r - 1);
    }
}

// ---- Tree quality 1..5, the rows' ids.

void treeprefs()
{
    static const char *const rows[] = {"Highest", "High", "Standard", "Low", "Lowest"};
    for (;;) {
        NewBox();
        SetBoxTitle("Tree Quality");
        SetTextScale(0.85f);
        // The ids run down from 5 while the names run up from 0: quality 5 takes rows[0],
        // "Highest", and quality 1 takes rows[4], "Lowest".
        for (int q = 5; q >= 1; q--) {
            AddListRow(q, settings.treequal == q, "%s", rows[5 - q]);
            AddTooltip("Lower settings will make the game run faster");
        }
        AddGap(4);
        SetTextScale(1);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, KEY_ESCAPE);
        AddShortcut(ID_EXIT, KEY_ENTER);
        PlaceBox(-1, -1);
        int r = RunScreen(1, 0);
        if (r == ID_EXIT) return;
        // Choosing the row already in force does nothing, which spares remaking all the model
        // textures.
        if (r >= 1 && r <= 5 && r != settings.treequal) {
            settings.treequal = r;
            // SetTexShrink gets no argument, so the new quality has to be stored before it, and
            // the textures freed after it.
            SetTexShrink();
            // The model textures are made again at the new size.
            FreeModelGL();
        }
    }
}

// ---- The full-screen resolution.

struct resmode {
    // The id identifies the row and says nothing about size: 1280x800 has id 19 and stands before
    // 1280x854 with id 15.
    int id, w, h;
};
// The table's order is the order of the list. A new mode needs an unused id, also different from
// ID_EXIT.
static const resmode resmodes[] = {
    {2, 640, 400},    {3, 640, 480},    {4, 800, 600},    {5, 1024, 768},   {6, 1152, 864},   {19, 1280, 800},
    {15, 1280, 854},  {16, 1280, 960},  {7, 1280, 1024},  {18, 1440, 900},  {13, 1600, 1200}, {8, 1600, 1280},
    {17, 1680, 1050}, {11, 1792, 1344}, {9, 1920, 1440},  {10, 2048, 1536}, {12, 2304, 1728}, {14, 2400, 1800},
};

// Beyond the largest mode the display reported.
static bool toolarge(const resmode &m) { return m.w > maxfsw || m.h > maxfsh; }

// The chosen size is written to settings first and taken back on each path where full screen
// cannot use it, so the marked row matches the size kept.
void resolutionprefs()
{
    for (;;) {
        NewBox();
        SetBoxTitle("Fullscreen Resolution");
        SetTextScale(0.85f);
        for (const resmode &m : resmodes)
            AddListRowEx(m.id, settings.fsw == m.w && settings.fsh == m.h, toolarge(m), "%dx%d", m.w, m.h);
        AddGap(4);
        SetTextScale(1);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, KEY_ESCAPE);
        PlaceBox(-1, -1);
        int r = RunScreen(1, 0);
        if (r == ID_EXIT) return;
        // Stays null when the result is no mode's id, and the list is then simply shown again.
        const resmode *m = nullptr;
        for (const resmode &k : resmodes)
            if (k.id == r) m = &k;
        if (!m) continue;
        int oldw = settings.fsw, oldh = settings.fsh;
        settings.fsw = m->w;
        settings.fsh = m->h;
        if (!IsFullscreen()) {
            // The next switch to full screen (Alt+Enter) takes it.
            SetFullscreenSize(m->w, m->h);
        } else if (toolarge(*m)) {
            // Already in full screen, a mode beyond the display's limits is dropped without trying
            // it, and the old size stays.
            settings.fsw = oldw, settings.fsh = oldh;
        } else if (!TryResolution(m->w, m->h, -1, 1)) {
            dbgprint1("Resolution change failed\n");
            settings.fsw = oldw, settings.fsh = oldh;
            // The failed attempt may have left the display without a usable mode, so the previous
            // size is set again; if that is refused too, the program ends.
            if (!TryResolution(oldw, oldh, -1, 1)) fatal("Resolution change failed");
        }
    }
}
