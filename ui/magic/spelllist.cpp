/*
 * Holds what the spell lists share: drawing rows, binding the filter keys, turning a clicked id
 * back into a spell, and telling whether there is a screen to draw on. addspellrows writes each
 * row's id into its line, and spellofline later reads the spell out of the id that RunScreen
 * returns.
 */
#include "ui/magic/spelllist.h"

#include <cstdlib>

#include "core/base/notice.h"
#include "core/base/settings.h"
#include "ui/toolkit/gui.h"

namespace {

constexpr float BAND[4] = {0.7f, 0.3f, 0.2f, 0.4f};
constexpr float LINEBAND = 0.2f;
constexpr float HEADTAB = 200;
constexpr float MARKX[2] = {342, 400};
constexpr float MARKSTEP = 7;
constexpr float MARKSIZE = 7;  // units a mark is wide and high
const float GREY = 0.5f;
const float BLUE[3] = {0.5f, 0.5f, 1.0f};

// The marks of a required level; half-seen with the line.
void marks(int path, int level, float x, float alpha)
{
    // A path outside the range, such as a negative one, draws no marks.
    if (path < 0 || path >= NPATHMARKS) return;
    // Level 3 in the first column puts marks at 342, 349 and 356.
    for (int i = 0; i < level; i++) {
        TabTo(x + MARKSTEP * i);
        // Dividing by the text height keeps marks the same size whatever the text scale.
        int it = AddScaledSprite(0, MISCFILE, PATHMARK + path, 4, MARKSIZE / box.texth);
        // The fade is set on the finished item, once the sprite call has returned a valid index.
        if (it >= 0 && alpha < 1) {
            bitem[it].g = TintGreen(1, 1, 1, alpha);
            bitem[it].a = alpha;
        }
    }
}

}  // namespace

void addspellrows(const std::vector<listrow> &rows, float width, float headscale, float linescale)
{
    for (const listrow &r : rows) {
        SetNewLine(0);
        if (r.kind == LR_HEADER) {
            SetTextScale(headscale);
            AddColourBox(0, width, BAND[0], BAND[1], BAND[2], BAND[3]);
            NextColumn();
            TabTo(HEADTAB);
            AddBoxText(0, "%s", r.text.c_str());
            SetNewLine(1);
            continue;
        }
        SetTextScale(linescale);
        if (r.band) {
            AddColourBox(0, width, BAND[0], BAND[1], BAND[2], LINEBAND);
            NextColumn();
        }
        // Grey wins over blue when a row has both.
        if (r.grey) AddColourText(r.id, GREY, GREY, GREY, r.alpha, "%s", r.text.c_str());
        else if (r.blue) AddColourText(r.id, BLUE[0], BLUE[1], BLUE[2], r.alpha, "%s", r.text.c_str());
        else AddColourText(r.id, -1, -1, -1, r.alpha, "%s", r.text.c_str());
        if (!r.tip.empty()) AddTooltip("%s", r.tip.c_str());
        if (r.spell >= 0 && r.spell < MAXSPELL) {
            const spellrow &sp = spell[r.spell];
            for (int k = 0; k < 2; k++) marks(sp.path[k], sp.pathlevel[k], MARKX[k], r.alpha);
        }
        SetNewLine(1);
    }
}

void addfilterkeys()
{
    // A letter's place is its path number, so the order must not change: 'f' is path 0 and 'b'
    // path 7.
    static const char paths[NFILTERS + 1] = "fawesdnb";
    for (int p = 0; p < NFILTERS; p++) AddShortcut(ID_PATHONLY + p, paths[p]);
    for (char k : {'*', 'A', 'q', '.'}) AddShortcut(ID_ALLPATHS, k);
    AddShortcut(ID_KEYHELP, '?');
}

int spellofline(int id)
{
    // Right clicks come as negative ids, so both signs name the same spell.
    int a = std::abs(id);
    if (a >= ROW_ITEMSPELL && a < ROW_ITEMSPELL + MAXSPELL) return a - ROW_ITEMSPELL;
    if (a >= ROW_SPELL && a < ROW_SPELL + MAXSPELL) return a - ROW_SPELL;
    return -1;
}

// Screens ask this before their first box; in text mode the window is not even queried.
bool magiconscreen() { return !settings.textonly && windowshown(); }
