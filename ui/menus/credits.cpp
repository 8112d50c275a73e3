// The credits roll: a fixed table of rows moved up every frame over the
// menu's battle-map backdrop.
#include "ui/menus/credits.h"

#include <algorithm>
#include <vector>

#include "core/base/notice.h"
#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "gfx/text/font.h"
#include "gfx/window/input.h"
#include "ui/toolkit/areas.h"
#include "ui/toolkit/box.h"

constexpr int KEY_RETURN = 13, KEY_ESCAPE = 27;
constexpr int ID_END = 1;
constexpr float SPEEDSTEP = 0.02f;

rollrec creditsroll;

// The headings dark brown, to be read over the light sky of the backdrop.
// clang-format off
static const creditrow ROLL[] = {
    {60, -1, 1, 1, 1, 1, "Sovrants 3"},
    {30, -1, 1, 1, 1, 1, "The Quellmark"},
    {40, -1, 1, 1, 1, 1, " "},
    {26, -1, 0.22f, 0.13f, 0.04f, 1, "A turn-based game of gods and kingdoms"},
    {60, -1, 1, 1, 1, 1, " "},
    {30, -1, 0.22f, 0.13f, 0.04f, 1, "Made with"},
    {24, -1, 1, 1, 1, 1, "SDL for the window, the input and the sound"},
    {24, -1, 1, 1, 1, 1, "OpenGL for the world map and the battles"},
    {24, -1, 1, 1, 1, 1, "The DejaVu Sans font, drawn into our own font sheet"},
    {24, -1, 1, 1, 1, 1, "CMake, Ninja and GoogleTest for building and testing"},
    {60, -1, 1, 1, 1, 1, " "},
    {30, -1, 0.22f, 0.13f, 0.04f, 1, "Pictures, sprites, sounds and maps"},
    {24, -1, 1, 1, 1, 1, "are made by the program's own generators"},
    {24, -1, 1, 1, 1, 1, "every time it is built"},
    {60, -1, 1, 1, 1, 1, " "},
    {30, -1, 0.22f, 0.13f, 0.04f, 1, "Thank you for playing"},
    {600, -1, 1, 1, 1, 1, " "},
    {0, 0, 0, 0, 0, 0, ""},
    {-1, 0, 0, 0, 0, 0, ""},
};
// clang-format on

void rollrows(std::span<const creditrow> rows, rollrec &roll, const std::function<void(const creditrow &, float)> &add)
{
    // y is the current row's height above the bottom of the screen. With offset 100 and sizes 60,
    // 30, 40, 26, 60, the rows stand at 100, 70, 30, 4 and -56; the last still counts as in view,
    // since -56 is above -60, and a next row of size 30 at -86 ends the walk.
    float y = roll.offset;
    for (size_t i = 0; i < rows.size() && rows[i].size >= 0; i++) {
        const creditrow &c = rows[i];
        // Rows further down are below the screen as well.
        if (!(y > -c.size)) break;
        // The end row shares its height with the blank row of size 600 before it, so when it rises
        // above 0 the last line of text has already passed the top at 600. The speed is kept for
        // the next round.
        if (c.size == 0) {
            roll.offset = 0;
            break;
        }
        // Rows above the top are not added, but their sizes must still be counted to place those
        // below.
        if (y < 600) add(c, y);
        if (i + 1 < rows.size()) y -= rows[i + 1].size;
    }
}

void rollmove(rollrec &roll, int ms, int wheel)
{
    // Nothing bounds the speed: from 0.04, three steps down give -0.02 and the roll runs
    // backwards. At the starting speed a frame of 10 ms moves it 0.4 units.
    roll.speed += SPEEDSTEP * float(wheel);
    roll.offset += float(ms) * roll.speed;
}

void rollcredits()
{
    // Leaves before any setting is touched, so there is nothing to restore.
    if (settings.textonly || !windowshown()) return;
    const int framems = settings.minframems;
    settings.minframems = std::min(framems, 10);
    backdropvariant = 4;
    // White rows take the credits colour, which must stay dark over the
    // animated backdrop.
    const float red[3] = {1, 0.26f, 0.26f}, dark[3] = {0.4f, 0.07f, 0.07f};
    const float *deflt = settings.animbg ? dark : red;
    // A copy, because centring writes x and the table is constant. It is done once rather than
    // every frame: a text 200 units wide on the 800 wide screen starts at 300.
    std::vector<creditrow> rows(std::begin(ROLL), std::end(ROLL));
    for (creditrow &c : rows)
        if (c.x == -1 && c.size > 0) c.x = 400 - TextWidth(c.text) * c.size / 2;

    creditsroll = rollrec{};
    // The wheel value is a running total, so it is read before the loop; turns made earlier do not
    // change the speed, and later ones count by their difference.
    int wheel = GetWheel();
    for (;;) {
        NewBox();
        rollrows(rows, creditsroll, [&](const creditrow &c, float y) {
            // The exact comparison works because the table writes white as plain ones. The row
            // keeps its own alpha.
            bool white = c.r == 1 && c.g == 1 && c.b == 1;
            if (white) AddAreaText(0, c.x, y, c.size, deflt[0], deflt[1], deflt[2], c.a, "%s", c.text);
            else AddAreaText(0, c.x, y, c.size, c.r, c.g, c.b, c.a, "%s", c.text);
        });
        AddShortcut(ID_END, KEY_ESCAPE);
        AddShortcut(ID_END, KEY_RETURN);
        AddShortcut(ID_END, ' ');
        // The click area covers the whole screen and shares its id with the three keys, so the
        // loop has a single exit and the frame time is restored after it.
        AddClickArea(ID_END, 0, 0, 800, 600);
        int r = RunScreen(0, 9);
        if (r == ID_END) break;
        int now = GetWheel();
        rollmove(creditsroll, frame.framems, now - wheel);
        wheel = now;
    }
    settings.minframems = framems;
}
