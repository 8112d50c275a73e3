// Boxes built and laid out: rows, wrapping, scrolling, the header, the
// placement rules, the widgets' areas, and the tables' limits.
#include <functional>

#include "gfx/sprites/sprcache.h"
#include "gfx/text/font.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "gfx/window/window.h"
#include "ui/tests/toolkitfixture.h"

namespace {

// Long enough to take at least three lines at a box width of 300, which the wrapping cases below
// rely on.
const char *LONGTEXT =
    "The winter came early that year and the rivers froze from the mountains to the sea, so that the armies "
    "of the north crossed where no bridge had ever stood";

// Adds n rows with ids from 100 up, so that a check can tell them from other items by id. The
// result is the last item's index, or -1 for no rows; the format has to take one int.
int rows(int n, const char *fmt = "Row %d")
{
    int last = -1;
    for (int i = 0; i < n; i++) last = AddBoxText(100 + i, fmt, i);
    return last;
}

// The box's top edge.
float boxtop() { return box.y + box.h; }

// One box with its checks. For x and y, -1 asks for the usual place and -2 for the mouse's; other
// values are the box's left and top edges. The check runs after PlaceBox and may build a further
// box of its own.
struct LayoutCase {
    const char *name;
    std::function<void()> build;  // after NewBox
    float x, y;                   // PlaceBox arguments
    std::function<void()> check;
};

// Needs nothing beyond the base fixture: these tests run no script and read the box, item and area
// tables directly after the layout.
class Layout : public ToolkitTest {};

TEST_F(Layout, EdgeCases)
{
    const LayoutCase cases[] = {
        {"a tall icon then a short text ending the row is 1.1 times the text",
         [] {
             SetNewLine(0);
             SetTextSize(40);
             AddIcon40(0, 25, 36, 4);
             SetTextSize(22);
             AddBoxText(0, "Short");
             // Turning the flag back on ends the row at "Short", the item added last, and that
             // item sets the row's height: 1.1 x 22 = 24.2, not the 44 of the icon. Two rows make
             // 48.4.
             SetNewLine(1);
             AddBoxText(0, "Next");
         },
         -1, -1,
         [] {
             EXPECT_FLOAT_EQ(box.contenth, 2 * 1.1f * 22);
             ASSERT_TRUE(areatext("Next"));
             EXPECT_FLOAT_EQ(areatext("Next")->y, boxtop() - 2 * 1.1f * 22) << "the next row starts 24.2 lower";
             EXPECT_FLOAT_EQ(areatext("Short")->y, boxtop() - 1.1f * 22);
         }},
        {"a text ending in a blank stays one line and keeps its row going",
         [] {
             BoxAlign(IT_LEFT);
             SetNewLine(0);
             AddBoxText(0, "level %d ", 3);
             AddBoxText(0, "After");
             SetNewLine(1);
             AddBoxText(0, "Below ");
             AddBoxText(0, "Last");
         },
         100, 500,
         [] {
             // Three rows of 24.2, 72.6 in all: "level 3" with "After", then "Below", then "Last".
             // A blank at the end that was taken for a line break would add a row here.
             EXPECT_FLOAT_EQ(box.contenth, 3 * 1.1f * 22);
             // The line's text ends at its break, the blank's width kept.
             ASSERT_TRUE(areatext("level 3") && areatext("After") && areatext("Below") && areatext("Last"));
             EXPECT_FLOAT_EQ(areatext("After")->y, areatext("level 3")->y);
             EXPECT_GT(areatext("After")->x, areatext("level 3")->x + areatext("level 3")->w);
             EXPECT_FLOAT_EQ(areatext("Last")->y, areatext("Below")->y - 1.1f * 22);
         }},
        {"a long text gives lines of one id, and AddColourText colours the last",
         [] {
             SetBoxMaxWidth(300);
             AddColourText(7, 1, 0, 0, 1, "%s", LONGTEXT);
         },
         -1, -1,
         [] {
             std::vector<const guiarea *> lines;
             for (const guiarea *a : areasof(IT_TEXT))
                 if (a->id == 7) lines.push_back(a);
             ASSERT_GE(lines.size(), 3u);
             for (size_t i = 0; i < lines.size(); i++) {
                 // Half a unit is allowed over the limit of 300 for rounding in the text widths.
                 EXPECT_LE(lines[i]->w, 300.5f) << i;
                 bool last = i + 1 == lines.size();
                 // Compares two truths: a line is red exactly when it is the last. A colour on an
                 // earlier line fails as surely as a last line without it.
                 EXPECT_EQ(lines[i]->r == 1 && lines[i]->g == 0, last) << "line " << i;
                 if (i > 0) {
                     EXPECT_LT(lines[i]->y, lines[i - 1]->y) << "one below the other";
                 }
             }
             EXPECT_FLOAT_EQ(lines[0]->g, box.textcol[1]);
         }},
        {"a wrapped text stacks its lines even with the newline flag off; the last stays open",
         [] {
             SetBoxMaxWidth(300);
             SetNewLine(0);
             AddBoxText(7, "%s", LONGTEXT);
             AddColourBox(8, 20, 1, 1, 1, 1);
             SetNewLine(1);
         },
         -1, -1,
         [] {
             std::vector<const guiarea *> lines;
             for (const guiarea *a : areasof(IT_TEXT))
                 if (a->id == 7) lines.push_back(a);
             ASSERT_GE(lines.size(), 3u);
             for (size_t i = 1; i < lines.size(); i++) EXPECT_LT(lines[i]->y, lines[i - 1]->y) << i;
             const guiarea *swatch = areasof(IT_COLOURBOX).at(0);
             // The swatch was added while the flag was off, so it joins the row the wrapped text
             // left open, which is the row of its last line and not of its first.
             EXPECT_FLOAT_EQ(swatch->y, lines.back()->y) << "on the last line's row";
             EXPECT_GT(swatch->x, lines.back()->x);
         }},
        {"a box placed at the mouse stays where it was put when laid out again",
         [] {
             rows(40);
             mouse.x = screenw / 4;
             mouse.y = screenh / 2;
         },
         -2, -2,
         [] {
             float x = box.x, top = boxtop();
             // The mouse is moved away and the box scrolled before the new layout. If RelayoutBox
             // asked for the mouse again, the box would jump to the corner at each scroll step.
             mouse.x = screenw - 1;
             mouse.y = 0;
             box.scroll = 100;
             RelayoutBox();
             EXPECT_FLOAT_EQ(box.x, x);
             EXPECT_FLOAT_EQ(boxtop(), top);
         }},
        {"AddLargeText leaves the text height at 22",
         [] {
             // A size that is neither the large text's nor the default, so that AddLargeText
             // putting back the old size would show: "After" would be 30 high and not 22.
             SetTextSize(30);
             AddLargeText(0, "Large");
             AddBoxText(0, "After");
         },
         -1, -1,
         [] {
             EXPECT_FLOAT_EQ(areatext("Large")->h, 24.75f);
             EXPECT_FLOAT_EQ(areatext("After")->h, 22);
         }},
        {"content of exactly the visible height has no scrollbar; one unit more has one, 20 wider",
         [] {
             rows(10);
             // box.items is the index of the last item, so this is the height of the whole
             // content: ten rows, 242. The check builds the same rows again with 241.
             SetBoxMaxHeight(ItemsHeight(0, box.items));
         },
         -1, -1,
         [] {
             EXPECT_LT(box.sbar, 0);
             EXPECT_TRUE(areasof(GA_SCROLLBAR).empty());
             // The width is copied before NewBox starts the second box.
             float w = box.w;
             NewBox();
             rows(10);
             SetBoxMaxHeight(ItemsHeight(0, box.items) - 1);
             PlaceBox(-1, -1);
             ASSERT_GE(box.sbar, 0);
             EXPECT_EQ(areasof(GA_SCROLLBAR).size(), 1u);
             EXPECT_FLOAT_EQ(box.w, w + 20);
         }},
        {"a tooltip right after NextColumn lands on the item before the mark",
         [] {
             SetNewLine(0);
             AddBoxText(0, "Under");
             NextColumn();
             AddTooltip("%s", "Why so");
             AddBoxText(3, "Over");
             SetNewLine(1);
         },
         -1, -1,
         [] {
             // The tooltip goes to the last item that exists, not to the one about to be drawn
             // over it. Otherwise item 1 would have it, and "Under" would keep id 0 and not turn
             // hover-only.
             EXPECT_GE(bitem[0].tooltip, 0);
             EXPECT_EQ(bitem[1].tooltip, -1);
             EXPECT_STREQ(TooltipText(bitem[0].tooltip), "Why so");
             EXPECT_EQ(areatext("Under")->id, ID_HOVERONLY);
             EXPECT_FLOAT_EQ(areatext("Over")->x, areatext("Under")->x) << "drawn over the item before";
             EXPECT_FLOAT_EQ(areatext("Over")->y, areatext("Under")->y);
         }},
        {"a step-back of 0.69 starts at 31 % of the item before",
         [] {
             SetNewLine(0);
             AddColourBox(0, 100, 1, 0, 0, 1);
             AddColumn(0.69f);
             AddBoxText(0, "Half");
             SetNewLine(1);
         },
         -1, -1,
         [] {
             const guiarea *b = areasof(IT_COLOURBOX).at(0);
             // An item takes its own width and a gap of 2.2, so the colour box spans 102.2.
             // Stepping back 0.69 of that leaves 0.31, and the text starts 31.68 from the box's
             // left edge.
             EXPECT_NEAR(areatext("Half")->x - b->x, 0.31f * (100 + 2.2f), 0.01f);
         }},
        {"after MarkVisibleItem scrolling moves only the lines below the heading",
         [] {
             AddBoxText(0, "Heading");
             MarkVisibleItem();
             rows(40);
             SetBoxMaxHeight(200);
         },
         -1, -1,
         [] {
             // Kept as numbers and not as pointers, because the new layout below makes the areas
             // again.
             float heading = areatext("Heading")->y;
             ASSERT_TRUE(areatext("Row 0"));
             float row3 = areatext("Row 3")->y;
             // The scroll position counts from the top of the content, heading included. Row 2
             // ends at 24.2 + 72.6 = 96.8, and the position becomes 97, just past it, so row 3 is
             // the first to show.
             box.scroll = int(24.2f + 3 * 24.2f) + 1;
             RelayoutBox();
             ASSERT_TRUE(areatext("Heading"));
             EXPECT_FLOAT_EQ(areatext("Heading")->y, heading);
             EXPECT_FALSE(areatext("Row 0")) << "scrolled off";
             EXPECT_FALSE(areatext("Row 2"));
             ASSERT_TRUE(areatext("Row 3"));
             EXPECT_NEAR(areatext("Row 3")->y, heading - 24.2f, 0.01f) << "first under the heading, was " << row3;
         }},
        {"PlaceBox(-1, -1) of a box 500 high puts its top at 568, not 590",
         [] {
             rows(30);
             SetBoxMaxHeight(500);
         },
         -1, -1,
         [] {
             EXPECT_FLOAT_EQ(box.h, 500);
             // Centred in a height of 600, the box would have its top at 550; the usual place is
             // 18 higher.
             EXPECT_FLOAT_EQ(boxtop(), 568);
         }},
        {"a box at the mouse keeps 25 from the right edge and its top in the screen",
         [] {
             rows(3);
             SetBoxMinWidth(300);
             // The mouse is put in the upper right corner, where the box has no room. It has to
             // move left until its right edge is at 775 and down until its top is at 575, 25 from
             // either side of the screen.
             mouse.x = screenw - 1;
             mouse.y = 0;
         },
         -2, -2,
         [] {
             EXPECT_FLOAT_EQ(box.x, 800 - 300 - 25);
             EXPECT_FLOAT_EQ(boxtop(), 575);
         }},
        {"an item with a tooltip and id 0 is hover-only; one with an id keeps it",
         [] {
             AddBoxText(0, "Plain");
             AddTooltip("Just so");
             AddBoxText(5, "Button");
             AddTooltip("Press it");
         },
         -1, -1,
         [] {
             EXPECT_EQ(areatext("Plain")->id, ID_HOVERONLY);
             EXPECT_EQ(areatext("Button")->id, 5);
             EXPECT_STREQ(TooltipText(areatext("Button")->tooltip), "Press it");
         }},
        {"AddColourIcon40 in (1, 1, 1, 0.5) stores green 0.99, so it is drawn tinted",
         [] {
             // Three icons for the three ways through: white that is partly transparent gets its
             // green lowered, opaque white is left as it is, and a green above 1 is no white at
             // all and is kept.
             AddColourIcon40(1, 25, 36, 4, 1, 1, 1, 0.5f);
             AddColourIcon40(2, 25, 36, 4, 1, 1, 1, 1);
             AddColourIcon40(3, 25, 36, 4, 1, 2, 1, 1);
         },
         -1, -1,
         [] {
             EXPECT_FLOAT_EQ(bitem[0].g, 0.99f);
             EXPECT_FLOAT_EQ(bitem[1].g, 1) << "white stays white";
             EXPECT_FLOAT_EQ(bitem[2].g, 2) << "a brightening green is kept";
             EXPECT_FLOAT_EQ(area[FindArea(1)].g, 0.99f);
         }},
        {"list rows share one left edge whatever their widths",
         [] {
             AddListRow(1, 0, "A");
             AddListRow(2, 1, "A much longer row than the first");
             AddListRowEx(3, 0, 1, "Greyed");
         },
         -1, -1,
         [] {
             std::vector<const guiarea *> r = areasof(IT_LISTROW);
             ASSERT_EQ(r.size(), 3u);
             EXPECT_FLOAT_EQ(r[0]->x, r[1]->x);
             EXPECT_FLOAT_EQ(r[2]->x, r[1]->x);
             // The widest row is centred in the box and gives the left edge that the shorter rows
             // take over. Were each row centred by itself, "A" would start far to the right.
             EXPECT_FLOAT_EQ(r[1]->x, box.x + box.w / 2 - r[1]->w / 2) << "the widest centred";
             EXPECT_EQ(r[1]->p[0], 1) << "selected";
             EXPECT_EQ(r[2]->id, 0) << "a greyed row is inert";
             EXPECT_FLOAT_EQ(r[2]->a, box.textcol[3] / 2);
         }},
        {"the box is as wide as its widest row, and a title widens it",
         [] {
             SetNewLine(0);
             AddColourBox(0, 150, 1, 1, 1, 1);
             AddColourBox(0, 150, 1, 1, 1, 1);
             SetNewLine(1);
             AddColourBox(0, 200, 1, 1, 1, 1);
         },
         -1, -1,
         [] {
             // The first row counts as two boxes of 150 with a gap of 2.2 each, 304.4, and so
             // beats the single box of 200 below it.
             EXPECT_FLOAT_EQ(box.w, 2 * (150 + 2.2f));
             NewBox();
             SetBoxTitle("%s", "A title of some length");
             AddBoxText(0, "x");
             PlaceBox(-1, -1);
             // TextWidth is for a text height of 1, so it is multiplied by the title's 20. The
             // title asks for 100 more than its text, and 225 is the least width.
             float want = 20 * TextWidth("A title of some length") + 100;
             EXPECT_FLOAT_EQ(box.w, want > 225 ? want : 225);
         }},
        {"stacked lines are two half-height buttons that win over the area around them",
         [] {
             SetTextSize(40);
             AddBoxText2(11, 12, "Upper\nLower");
         },
         -1, -1,
         [] {
             const guiarea *u = areatext("Upper"), *l = areatext("Lower");
             ASSERT_TRUE(u && l);
             EXPECT_EQ(u->id, 11);
             EXPECT_EQ(l->id, 12);
             EXPECT_FLOAT_EQ(u->h, 20);
             EXPECT_FLOAT_EQ(u->y, l->y + 20);
             // The priority makes each line win the mouse over an area it lies in. Without it, a
             // click on either half could go to whatever surrounds the text.
             EXPECT_EQ(u->priority, 500);
             EXPECT_EQ(l->priority, 500);
         }},
        {"a slider's knob sits at its value along the track; one whose bounds meet at the start",
         [] {
             static int v = 75, w = 0;
             v = 75;
             AddIntSlider(50, 150, 1, &v, "Speed");
             AddIntSlider(0, 0, 1, &w, "None");
         },
         -1, -1,
         [] {
             std::vector<const guiarea *> k = areasof(IT_SLIDER);
             ASSERT_EQ(k.size(), 2u);
             const guiarea *label = areatext("Speed");
             EXPECT_FLOAT_EQ(k[0]->track, label->x + TextWidth("Speed") * 22 + 10);
             // 75 lies a quarter of the way from 50 to 150, so the knob is 37.5 along the track of
             // 150, and 5 more.
             EXPECT_FLOAT_EQ(k[0]->x, k[0]->track + 150 * 0.25f + 5);
             EXPECT_EQ(k[0]->id, ID_WIDGET);
             // With both bounds at 0 there is no range to divide by, and the knob has to stand
             // where the lowest value would put it.
             EXPECT_FLOAT_EQ(k[1]->x, k[1]->track + 5);
         }},
        {"a panel is drawn behind what lies between its marks, across the box",
         [] {
             AddBoxText(0, "Above");
             AddPanelBack(0, 0, 1, 0.5f);
             rows(2);
             // The second call, with all zeros, closes the panel that the first one opened. Only
             // the two rows between them are covered, 48.4 in all, and not "Above" or "Below".
             AddPanelBack(0, 0, 0, 0);
             AddBoxText(0, "Below");
         },
         -1, -1,
         [] {
             std::vector<const guiarea *> p = areasof(IT_COLOURBOX);
             ASSERT_EQ(p.size(), 1u);
             // Both pointers lead into the same area table, whose order is the drawing order: a
             // smaller address is drawn earlier and so lies behind.
             EXPECT_LT(p[0], areatext("Row 0")) << "before the rows it backs";
             EXPECT_FLOAT_EQ(p[0]->x, box.x);
             EXPECT_FLOAT_EQ(p[0]->w, box.w);
             EXPECT_NEAR(p[0]->h, 2 * 24.2f, 0.01f);
             EXPECT_NEAR(p[0]->y, areatext("Row 1")->y, 0.01f);
             EXPECT_FLOAT_EQ(p[0]->b, 1);
         }},
        {"a text area shows its first 12 lines and takes the keys",
         [] {
             // Static, since the text area goes on using the buffer after this build has returned.
             static char buf[2000];
             std::string t;
             for (int i = 0; i < 20; i++) t += "line" + std::to_string(i) + "\n\n";
             strcpyn(buf, t.c_str(), sizeof buf);
             AddTextArea(0, buf, 1500);
         },
         -1, -1,
         [] {
             EXPECT_TRUE(areatext("line0"));
             EXPECT_TRUE(areatext("line11"));
             EXPECT_FALSE(areatext("line12"));
             EXPECT_NE(guistate.focus, nullptr);
             EXPECT_EQ(guistate.focuskind, IT_TEXTAREA);
         }},
        {"a 2,000-row list makes areas for its visible rows only",
         [] { rows(2000); },
         -1, -1,
         [] {
             int made = 0, fits = 0;
             for (const guiarea *a : areasof(IT_TEXT)) made += a->id >= 100;
             while (24.2f * fits + 22 < 450) fits++;
             // Row n ends 24.2 n + 22 below the top. Row 17 ends at 433.4 and fits, row 18 would
             // end at 457.6, so 18 of the 2,000 rows get an area.
             EXPECT_EQ(made, fits) << "the rows whose text ends inside 450";
             EXPECT_GE(box.sbar, 0);
         }},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        NewBox();
        c.build();
        PlaceBox(c.x, c.y);
        c.check();
    }
}

// Icons of 30, 40 and 50 sprite pixels, centred or not: the sprite keeps
// its proportions inside a cell of the text height.
TEST_F(Layout, IconCells)
{
    struct {
        int (*add)(int, int, int, int);
        float cell;
        bool centred;
    } icons[] = {{AddIcon30, 30, false}, {AddIcon40, 40, false}, {AddIcon50, 50, false}, {AddIcon40C, 40, true}};
    // The sprite is loaded first, because its width and height are read just below and the
    // expected sizes rest on them.
    fetchspr(25, 35, 4);
    float sw = float(spritewidth(25, 35)), sh = float(spriteheight(25, 35));
    for (auto &ic : icons) {
        SCOPED_TRACE(ic.cell);
        NewBox();
        BoxAlign(IT_LEFT);
        ic.add(9, 25, 35, 4);
        AddBoxText(0, "Mark");
        PlaceBox(100, 500);
        const guiarea &a = area[FindArea(9)];
        EXPECT_EQ(a.kind, IT_SPRITE);
        EXPECT_FLOAT_EQ(a.w, sw * 22 / ic.cell);
        EXPECT_FLOAT_EQ(a.h, sh * 22 / ic.cell);
        // The sprite is centred across its cell. One 20 wide in a cell of 40 is drawn 11 wide at
        // text height 22, with (40 - 20) x 22 / 80 = 5.5 free on each side.
        EXPECT_FLOAT_EQ(a.x, 100 + (ic.cell - sw) * 22 / (2 * ic.cell));
        float base = 500 - 1.1f * 22;
        // The plain icons stand on the bottom of their row. The centred one is raised by half the
        // height left free: a sprite 30 high in the cell of 40 goes up by 2.75.
        EXPECT_FLOAT_EQ(a.y, ic.centred ? base + (40 - sh) * 22 / 80 : base);
    }
}

TEST_F(Layout, ListScrollSlotsKeepARebuiltListInPlace)
{
    auto build = [] {
        NewBox();
        rows(200);
    };
    build();
    PlaceBox(-1, -1);
    box.scroll = 1000;
    RelayoutBox();
    SaveListScroll(1);
    const guiarea *first = nullptr;
    for (const guiarea *a : areasof(IT_TEXT))
        if (a->id >= 100 && (!first || a->y > first->y)) first = a;
    ASSERT_TRUE(first);
    // The text is copied, as the area it belongs to does not outlast the rebuild.
    std::string top = first->text;

    build();
    // Naming the slot between the build and PlaceBox is what counts: the layout takes the position
    // from it.
    UseListScroll(1);
    PlaceBox(-1, -1);
    EXPECT_EQ(box.scroll, 1000);
    EXPECT_TRUE(areatext(top.c_str())) << "the same rows show";
    EXPECT_FALSE(areatext("Row 0"));

    // A slot saved further down than a rebuilt, shorter list reaches
    // shows that list's last rows, not an empty box.
    NewBox();
    // Thirty rows are 726 high, so the saved position of 1000 lies beyond their end and has to be
    // brought back to where the last rows show.
    rows(30);
    UseListScroll(1);
    PlaceBox(-1, -1);
    EXPECT_LE(box.scroll, int(VisibleHeight()));
    EXPECT_TRUE(areatext("Row 29"));

    // A slot waits for the first layout whose content scrolls.
    NewBox();
    // Two rows need no scrolling, so the slot cannot be used yet and has to stay pending; dropping
    // it would lose the place of a list that is filled later.
    rows(2);
    UseListScroll(1);
    PlaceBox(-1, -1);
    EXPECT_EQ(box.pendingslot, 1);
    build();
    UseListScroll(2);
    ResetListScroll(2);
    PlaceBox(-1, -1);
    EXPECT_TRUE(areatext("Row 0")) << "a reset slot starts at the top";
}

// Texts that need more rows than the text breaker's table holds: a letter
// of a thousand Enter presses, and one of a line and a blank line typed with
// Ctrl+J and the space bar. The box's texts and text blocks lay them out
// whole; a text area shows its first twelve rows.
TEST_F(Layout, TextsOfMoreRowsThanTheBreakerHoldsAreLaidOut)
{
    std::string pairs = "Top", singles = "a";
    // A pair of newlines is one row break, so 1,000 pairs give 1,001 rows.
    for (int i = 0; i < 1000; i++) pairs += "\n\n";
    pairs += "Bottom";
    // Newline, blank, newline also counts as one break, and so the 700 letters are expected on 700
    // rows with none between them.
    for (int i = 1; i < 700; i++) singles += "\n \na";
    auto areatexts = [] {
        std::vector<std::string> v;
        for (const guiarea *a : areasof(IT_TEXT)) v.push_back(a->text);
        return v;
    };
    using Lay = std::function<std::vector<std::string>(const std::string &)>;
    // Reads the box's items and not its areas, since only rows in the visible part get an area and
    // the rest would be missing from the count.
    Lay boxtext = [](const std::string &t) {
        AddBoxText(0, "%s", t.c_str());
        PlaceBox(-1, -1);
        std::vector<std::string> v;
        for (int i = 0; i <= box.items; i++)
            if (bitem[i].kind == IT_TEXT) v.push_back(bitem[i].text);
        return v;
    };
    Lay block = [&](const std::string &t) {
        // A text block makes its areas at once, without items, so no PlaceBox is needed before
        // they are read.
        AddAreaTextBlock(0, 10, 0, 0.5f, 300, 600, 1, 1, 1, 1, "%s", t.c_str());
        return areatexts();
    };
    Lay textarea = [&](const std::string &t) {
        static char buf[3000];
        strcpyn(buf, t.c_str(), sizeof buf);
        // The buffer holds both texts whole, 2,009 and 2,797 characters, so the twelve rows come
        // from what a text area shows and not from a text cut short.
        AddTextArea(0, buf, 2999);
        PlaceBox(-1, -1);
        return areatexts();
    };
    const struct {
        const char *what;
        const Lay &lay;
        const std::string &text;
        size_t rows;
        const char *first, *last;
    } cases[] = {
        {"a box text of Enter presses", boxtext, pairs, 1001, "Top", "Bottom"},
        {"a box text of single newlines", boxtext, singles, 700, "a", "a"},
        {"a text block of Enter presses", block, pairs, 1001, "Top", "Bottom"},
        {"a text block of single newlines", block, singles, 700, "a", "a"},
        {"a text area filled with Enter presses", textarea, pairs, 12, "Top", ""},
        {"a text area filled with single newlines", textarea, singles, 12, "a", "a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        NewBox();
        std::vector<std::string> rows = c.lay(c.text);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.front(), c.first);
        EXPECT_EQ(rows.back(), c.last);
    }
}

// The tables' limits: a full table refuses what does not fit, says so where
// the Part asks, and nothing breaks.
TEST_F(Layout, FullTablesRefuse)
{
    // Gaps of no height fill the item table without making any content.
    for (int i = 0; i < MAXITEMS; i++) ASSERT_GE(AddGap(0), 0) << i;
    EXPECT_EQ(AddBoxText(1, "One more"), -1);
    EXPECT_EQ(AddListRow(1, 0, "One more"), -1);
    // The item table is full but the tooltip table is empty. The tip goes to the last gap that was
    // taken in, and 0 is the tooltip's own index.
    EXPECT_EQ(AddTooltip("tip"), 0) << "still on the last item";

    NewBox();
    for (int i = 0; i < MAXAREAS; i++) ASSERT_GE(AddClickArea(1, 0, 0, 1, 1), 0) << i;
    EXPECT_EQ(AddClickArea(1, 0, 0, 1, 1), -1);
    EXPECT_NE(log().find("Warning: out of guiareas\n"), std::string::npos);

    NewBox();
    // The same key over and over is accepted: each call takes a new slot, and the result is that
    // slot's index. Key-up shortcuts share the table, so the next one is refused as well.
    for (int i = 0; i < MAXSHORTCUTS; i++) ASSERT_EQ(AddShortcut(1, 'a'), i);
    EXPECT_EQ(AddKeyUpShortcut(1, 'b'), -1);
    EXPECT_NE(log().find("Warning: out of shortcuts\n"), std::string::npos);

    NewBox();
    AddBoxText(0, "x");
    // An item and an area are there for the tips to attach to, so that the refusals below come
    // from the full table and not from having nothing to explain.
    AddClickArea(1, 0, 0, 1, 1);
    // Each tip on the same item uses up a slot of its own; the one before it is not written over.
    for (int i = 0; i < MAXTOOLTIPS; i++) ASSERT_EQ(AddTooltip("%d", i), i);
    EXPECT_EQ(AddTooltip("one more"), -1);
    EXPECT_EQ(AddAreaTooltip("one more"), -1);
    EXPECT_EQ(SetIdleTooltip("idle"), -1);
    NewBox();
    EXPECT_EQ(AddTooltip("no item"), -1) << "an empty box takes no tooltip";

    NewBox();
    EXPECT_EQ(AddImage(1, 1, "%s/no such picture.tga", datapath), -1);
    EXPECT_EQ(box.items, -1) << "no item for a missing picture";
}

TEST_F(Layout, EmptyBorderNamesAreFatal)
{
    // Each check runs its statement in a freshly started process, so an exit there does not end
    // this test. The name expected in the output shows which of the three functions refused, for
    // an empty name as for a null one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    win.reset();  // without a window fatal prints and ends
    EXPECT_EXIT(SGUITT("", 511), testing::ExitedWithCode(1), "SGUITT");
    EXPECT_EXIT(SGUIST(nullptr, 477), testing::ExitedWithCode(1), "SGUIST");
    EXPECT_EXIT(SGUIPT("", 477), testing::ExitedWithCode(1), "SGUIPT");
}

}  // namespace
