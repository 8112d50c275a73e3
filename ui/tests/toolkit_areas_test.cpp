// The area table: hit testing, removal by group, allocation, and the frame
// a placed box gets, read back through the seam's dump.
#include <cstdio>

#include "gfx/text/font.h"
#include "gfx/window/seam.h"
#include "ui/tests/toolkitfixture.h"

namespace {

// Fills the toolkit's global area table through its Add calls and reads the entries back, either
// straight from area[] or, for a placed box, from a dump written to a file and parsed again. The
// variable areas holds the highest index in use, not a count, so area[areas] is the entry just
// added as long as no lower slot was free to take it. Coordinates grow upward: y is an entry's
// lower edge and y + h its upper one. Cases looped within one test share the table, so each begins
// with NewBox.
class Areas : public ToolkitTest {};

TEST_F(Areas, FindAreaAtPrefersTheNearerCentre)
{
    struct Rect {
        int id;
        float x, y, w, h;
        int priority;
    };
    struct {
        const char *name;
        std::vector<Rect> rects;
        float px, py;
        int want;  // the index found, -1 none
    } cases[] = {
        {"overlapping: the nearer centre", {{1, 0, 0, 100, 100, 0}, {2, 50, 50, 100, 100, 0}}, 60, 60, 0},
        {"overlapping, nearer the other", {{1, 0, 0, 100, 100, 0}, {2, 50, 50, 100, 100, 0}}, 95, 95, 1},
        {"a stacked line beats the larger area around it",
         {{1, 0, 0, 200, 100, 0}, {2, 10, 10, 50, 10, 500}}, 12, 12, 1},
        {"ties go to the lower index", {{1, 10, 10, 20, 20, 0}, {2, 10, 10, 20, 20, 0}}, 20, 20, 0},
        {"edges count", {{1, 10, 10, 20, 20, 0}}, 30, 30, 0},
        {"just outside", {{1, 10, 10, 20, 20, 0}}, 30.01f, 20, -1},
        {"id 0 is never hit", {{0, 10, 10, 20, 20, 0}}, 20, 20, -1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The wanted values are table indices, so every case needs an emptied table, where the
        // first rectangle gets index 0. In the first case the centres are (50, 50) and (100, 100);
        // the point (60, 60) is nearer the first, hence 0.
        NewBox();
        for (const Rect &r : c.rects) {
            int a = AddClickArea(r.id, r.x, r.y, r.w, r.h);
            area[a].priority = short(r.priority);
        }
        EXPECT_EQ(FindAreaAt(c.px, c.py), c.want);
    }
}

TEST_F(Areas, RemovingAGroupFreesItsSlotsForReuse)
{
    AddClickArea(1, 0, 0, 10, 10);
    int tip = AddClickArea(2, 0, 0, 10, 10);
    area[tip].group = 1;
    int kept = AddClickArea(3, 0, 0, 10, 10);
    int tip2 = AddClickArea(4, 0, 0, 10, 10);
    area[tip2].group = 1;
    // Group 1 holds one slot below kept and one above it. Freeing the upper one lets areas fall to
    // kept; the lower one stays as a hole that the next NGA call fills with default values.
    RemoveAreas(1);
    EXPECT_EQ(areas, kept) << "the highest index drops past the freed tail";
    EXPECT_EQ(FindArea(2), -1);
    EXPECT_EQ(FindArea(3), kept);
    EXPECT_EQ(NGA(), tip) << "a freed slot near the top is taken first";
    EXPECT_EQ(area[tip].tooltip, -1);
    EXPECT_EQ(area[tip].sprvar, 4);
    EXPECT_FLOAT_EQ(area[tip].h, 1);
}

TEST_F(Areas, AreaTooltipsMakeInertAreasHoverOnly)
{
    // An area with id 0 is never hit, so its tooltip could not show; attaching one therefore
    // changes the id to ID_HOVERONLY. The click area below already has id 8 and keeps it.
    AddAreaTextF(0, 10, 10, 20, "%s", "Label");
    EXPECT_GE(AddAreaTooltip("%s", "About the label"), 0);
    EXPECT_EQ(area[areas].id, ID_HOVERONLY);
    AddClickArea(8, 0, 0, 5, 5);
    AddAreaTooltip("Click");
    EXPECT_EQ(area[areas].id, 8);
    int idle = SetIdleTooltip("Idle %d", 1);
    EXPECT_EQ(SetIdleTooltip("Idle %d", 2), idle) << "the idle tooltip keeps its number";
    EXPECT_STREQ(TooltipText(idle), "Idle 2");
    // Longer than a tooltip's buffer, so the stored text is cut to leave room for the terminating
    // zero.
    std::string longtip(1500, 'x');
    EXPECT_EQ(strlen(TooltipText(AddAreaTooltip("%s", longtip.c_str()))), size_t(TOOLTIPLEN - 1));
}

TEST_F(Areas, AbsoluteTextTakesTheTextColourAndTheTintRule)
{
    // Colour components of -1 stand for the box's own text colour.
    int a = AddAreaText(1, 10, 20, 18, -1, -1, -1, -1, "%s", "Plain");
    EXPECT_FLOAT_EQ(area[a].r, box.textcol[0]);
    EXPECT_FLOAT_EQ(area[a].w, TextWidth("Plain") * 18);
    int b = AddAreaText(1, 10, 20, 18, 0.5f, 1, 1, 1, "%s", "Tinted");
    EXPECT_FLOAT_EQ(area[b].g, 0.99f);
    EXPECT_EQ(area[AddAreaTextPri(2, 0, 0, 10, "p")].priority, 250);
    // The text is too long for the block, which spans y 200 to 260; the index returned is that of
    // the last line that fitted.
    int last = AddAreaTextBlock(3, 100, 200, 20, 200, 60, 1, 1, 1, 1, "%s",
                                "one two three four five six seven eight nine ten eleven twelve thirteen fourteen");
    ASSERT_GE(last, 0);
    EXPECT_FLOAT_EQ(area[last].y, 200) << "the lines stop at the block's bottom";
    EXPECT_EQ(AddSprite50At(1, 25, 36, 4, 900, 10, 50, 50), -1) << "off the screen";
}

// The frame as the dump shows it: a titled box's top band is 47 high, an
// untitled box's top edge 12; the centre panel shows the GUI's opacity.
TEST_F(Areas, FramesFromTheDump)
{
    struct {
        const char *title;
        float band;
    } cases[] = {{"Titled", 47}, {"", 12}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.title);
        NewBox();
        if (c.title[0]) SetBoxTitle("%s", c.title);
        SetBoxCloseId(99);
        AddBoxText(1, "Inside");
        PlaceBox(-1, -1);
        std::string path = dir->path("frame.txt");
        FILE *f = fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        ASSERT_EQ(SeamDump(f), 1);
        // Closing flushes the buffered dump, which ReadDumps then reads by path.
        fclose(f);
        std::vector<Dump> d = ReadDumps(path);
        ASSERT_EQ(d.size(), 1u);
        const Dump &b = d[0];
        EXPECT_EQ(b.title, c.title);
        float top = b.y + b.h;
        int above = 0;
        for (const DumpArea &a : b.areas) {
            // Keeps only textured quads resting on the box's top edge within the panel's width,
            // which is 2 wider than the box on either side. Pieces further out have other sizes.
            if (a.kind != GA_TEXQUAD || a.y != top || a.x < b.x - 2 || a.x >= b.x + b.w + 2) continue;
            EXPECT_FLOAT_EQ(a.h, c.band) << "piece at " << a.x;
            above++;
        }
        // Without this count the loop would pass even if no piece had matched.
        EXPECT_GE(above, c.title[0] ? 3 : 1);
        const guiarea &centre = area[0];
        EXPECT_EQ(centre.kind, GA_TEXQUAD);
        EXPECT_FLOAT_EQ(centre.x, b.x - 2);
        EXPECT_FLOAT_EQ(centre.w, b.w + 4);
        EXPECT_FLOAT_EQ(centre.a, box.boxcol[3]);
        EXPECT_FLOAT_EQ(centre.target, box.boxcol[3]);
        const DumpArea *close = b.findid(99);
        ASSERT_TRUE(close);
        // The offset is taken from the panel's right edge: with b.x 100 and b.w 200 that edge is
        // 302, so the button starts at 276.
        EXPECT_FLOAT_EQ(close->x, b.x - 2 + b.w + 4 - 26);
        EXPECT_FLOAT_EQ(close->y, top + 2);
        EXPECT_STREQ(TooltipText(area[close->index].tooltip), "Exit this window");
        if (c.title[0]) {
            const DumpArea *t = b.find(c.title);
            ASSERT_TRUE(t);
            EXPECT_FLOAT_EQ(t->y, top + 12);
        }
    }
}

TEST_F(Areas, FadingFramesStartBelowTheirAlphaAndOrnamentsStayOnTheScreen)
{
    guistart.fade = 1;
    SetBoxFade(1);
    AddBoxText(1, "Inside");
    PlaceBox(-10, 300);
    EXPECT_FLOAT_EQ(area[0].a, box.boxcol[3] - 0.35f);
    int ornaments = 0;
    // A mirrored quad has a negative width, so the width is squared to match both the left and the
    // right ornament.
    for (int i = 0; i <= areas; i++)
        if (area[i].kind == GA_TEXQUAD && area[i].texture == guiborder.head && area[i].w * area[i].w == 32 * 32) {
            ornaments++;
            EXPECT_GT(area[i].x, 0) << "the left one is wholly off the screen";
        }
    EXPECT_EQ(ornaments, 1);
}

}  // namespace
