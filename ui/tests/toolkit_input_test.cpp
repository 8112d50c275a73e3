// A box used as a player uses it: scripted clicks, keys, drags and the
// wheel through the real frame function, read back from the ids returned,
// the bound variables, the dump and the mixer.
#include <functional>

#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/sound/sound.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "gfx/window/window.h"
#include "ui/tests/toolkitfixture.h"

namespace {

// The scripts reach this id last, and the RunScreen loops stop on it before storing it, so it
// never shows up in a list of collected ids. The other ids used here end at 299, the last row of
// the 200-row list.
enum { ID_EXIT = 999 };

// A window of 800 x 600, so that a window pixel is a virtual unit.
class Input : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // A skip in the base SetUp leaves only that function, so it has to be asked for again here
        // before a window is opened.
        if (IsSkipped()) return;
        open("", 800, 600);
        SetSceneMode(7);
    }
    // The returned ids of the box under the script, until Exit (the
    // script's last line clicks it or presses its key).
    std::vector<int> play(const std::string &script)
    {
        // A line that finds an area needs the box drawn once.
        SeamScript(("wait 1\n" + script).c_str());
        std::vector<int> ids;
        // Ids are kept in the order RunScreen gives them, clicks and shortcuts alike. The loop has
        // no other way out than ID_EXIT, so a script for play has to bring it about as its last
        // step.
        for (int id; (id = RunScreen(1, 7)) != ID_EXIT;) ids.push_back(id);
        settle();
        return ids;
    }
    // One more frame, so that the click that ended the loop is let go.
    static void settle() { RunScreen(0, 7); }
    // The window position of a point in an area, as script text. A negative offset means the
    // middle, so 0 is the left or lower edge. Areas count y upwards and the window downwards,
    // hence the 600 - y: an area at 100, 200 of size 50 x 20 gives "125 390".
    static std::string at(const guiarea &a, float dx = -1, float dy = -1)
    {
        float x = dx < 0 ? a.x + a.w / 2 : a.x + dx, y = dy < 0 ? a.y + a.h / 2 : a.y + dy;
        return std::to_string(int(x + 0.5f)) + " " + std::to_string(600 - int(y + 0.5f));
    }
};

void exitbutton() { AddBoxText(ID_EXIT, "Exit"); }

TEST_F(Input, EdgeCases)
{
    // Static, so that the lambdas below reach them without a capture and the widgets' bound
    // variables outlive the build that hands them over. They keep their values from case to case,
    // which is why the builds set what they use.
    static int toggle, slider;
    static char field[64];
    static std::vector<int> marks;
    // One box and its use. The script is a function because it may read area positions, which
    // exist only once build has run and PlaceBox has laid the box out. The check gets the returned
    // ids without the exit's.
    struct Case {
        const char *name;
        std::function<void()> build;
        std::function<std::string()> script;  // after the box is placed
        std::function<void(const std::vector<int> &)> check;
    };
    const Case cases[] = {
        {"a click on a stacked line inside a larger button returns the line's id",
         [] {
             SetNewLine(0);
             AddColourBox(5, 200, 0.2f, 0.2f, 0.2f, 1);
             // Puts the two-line text over the colour box, on the same row. At text size 44 each
             // line is a button 22 high, so a click on either lies inside the larger button 5 too,
             // and a 5 among the ids would mean the lower one had won.
             NextColumn();
             SetTextSize(44);
             AddBoxText2(11, 12, "Upper\nLower");
             SetNewLine(1);
             SetTextSize(22);
             exitbutton();
         },
         [] { return "clickon \"Lower\"\nclickon \"Upper\"\nclickon \"Exit\"\n"; },
         [](const std::vector<int> &ids) { EXPECT_EQ(ids, (std::vector<int>{12, 11})); }},
        {"a toggle flips on the press and not again while held",
         [] {
             toggle = 0;
             AddToggle(3, &toggle, "Sound");
             exitbutton();
         },
         [] {
             // The two marks sample the toggle just after the press and again after a wait with
             // the button still down. A toggle that flipped on the held button as well would
             // return 3 more than once.
             return "press " + at(*areatext("Sound")) + "\nmark held\nwait 5\nmark later\nrelease\nclickon \"Exit\"\n";
         },
         [](const std::vector<int> &ids) {
             EXPECT_EQ(ids, (std::vector<int>{3}));
             EXPECT_EQ(toggle, 1);
             EXPECT_EQ(marks, (std::vector<int>{1, 1}));
         }},
        {"a right click on a toggle or a list row does nothing; on a text button it returns -id",
         [] {
             toggle = 0;
             AddToggle(3, &toggle, "Sound");
             AddListRow(6, 0, "Row");
             AddBoxText(4, "Button");
             exitbutton();
         },
         [] {
             return "clickon \"Sound\" 1 right\nclickon \"Row\" 1 right\nclickon \"Button\" 1 right\n"
                    "clickon \"Exit\"\n";
         },
         [](const std::vector<int> &ids) {
             // Only the text button answers, with its id 4 negated. The toggle's 3 and the row's 6
             // must be missing in either sign.
             EXPECT_EQ(ids, (std::vector<int>{-4}));
             EXPECT_EQ(toggle, 0);
         }},
        {"a field without a label has the keys once drawn, and what is typed replaces what it showed",
         [] {
             // The field starts with text so that replacing and appending give different results:
             // "ab" against "Helloab".
             strcpyn(field, "Hello", sizeof field);
             AddTextInput(field, 20, 0, "%s", "");
             exitbutton();
         },
         [] { return "wait 1\nmark focus\ntype \"ab\"\nclickon \"Exit\"\n"; },
         [](const std::vector<int> &ids) {
             EXPECT_TRUE(ids.empty());
             // The mark stored whether guistate.focus was this field. No click came before it, so
             // the 1 shows that the field had taken the keys by itself.
             EXPECT_EQ(marks, (std::vector<int>{1}));
             EXPECT_STREQ(field, "ab");
         }},
        {"Enter in a field whose Enter id is 0 does nothing; with an id it returns it",
         [] {
             field[0] = 0;
             AddTextInput(field, 20, 0, "Name");
             exitbutton();
         },
         [] { return "clickon \"Name\"\ntype \"x\"\nkey Return\nclickon \"Exit\"\n"; },
         [](const std::vector<int> &ids) {
             EXPECT_TRUE(ids.empty());
             EXPECT_STREQ(field, "x");
         }},
        {"Enter in a field with an Enter id returns it",
         [] {
             field[0] = 0;
             AddTextInput(field, 20, 77, "Name");
             exitbutton();
         },
         [] { return "clickon \"Name\"\ntype \"y\"\nkey Return\nclickon \"Exit\"\n"; },
         [](const std::vector<int> &ids) {
             EXPECT_EQ(ids, (std::vector<int>{77}));
             EXPECT_STREQ(field, "y");
         }},
        {"a function key typed into a field writes nothing; a clicked field keeps the keys beside a text area",
         [] {
             // Static, because the box is run after this build has returned and the text area
             // still works on the buffer then.
             static char notes[64];
             strcpyn(notes, "notes", sizeof notes);
             field[0] = 0;
             AddTextInput(field, 20, 0, "Name");
             AddTextArea(0, notes, 40);
             exitbutton();
         },
         [] { return "clickon \"Name\"\ntype \"a\"\nkey F1\nkey KP5\ntype \"b\"\nclickon \"Exit\"\n"; },
         [](const std::vector<int> &ids) {
             EXPECT_TRUE(ids.empty());
             EXPECT_STREQ(field, "a5b") << "the keypad gives digits";
         }},
        {"Escape typed into a focused field reaches no shortcut",
         [] {
             field[0] = 0;
             AddTextInput(field, 20, 0, "Name");
             // 27 is the character code of Escape. Were the key to get past the field, 50 would
             // turn up among the ids; the "z" typed afterwards shows that the field also keeps the
             // keys after Escape.
             AddShortcut(50, 27);
             exitbutton();
         },
         [] { return "clickon \"Name\"\nkey Escape\ntype \"z\"\nclickon \"Exit\"\n"; },
         [](const std::vector<int> &ids) {
             EXPECT_TRUE(ids.empty());
             EXPECT_STREQ(field, "z");
         }},
        {"a slider from 100 to 5000 with step 10 holds multiples of 10 wherever it is dragged",
         [] {
             slider = 100;
             AddIntSlider(100, 5000, 10, &slider, "Gold");
             exitbutton();
         },
         [] {
             const guiarea &k = *areasof(IT_SLIDER).at(0);
             std::string s = "press " + at(k) + "\n";
             // Each fraction is a place along the track, which is 150 long, and each move is
             // followed by a mark, so six values are stored. 0.5 is 75 along the track; 1.2 is
             // 180, 30 past its end, where the value has to stay at the upper bound.
             for (float f : {0.13f, 0.377f, 0.5f, 0.711f, 0.999f, 1.2f})
                 s += "move " + std::to_string(int(k.track + 150 * f)) + " " + std::to_string(600 - int(k.y + 5)) +
                      "\nmark m\n";
             return s + "release\nclickon \"Exit\"\n";
         },
         [](const std::vector<int> &ids) {
             ASSERT_EQ(marks.size(), 6u);
             for (int v : marks) {
                 EXPECT_EQ(v % 10, 0) << v;
                 EXPECT_GE(v, 100);
                 EXPECT_LE(v, 5000);
             }
             EXPECT_EQ(marks.back(), 5000) << "past the end holds the top";
             EXPECT_LT(marks[0], marks[2]);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        marks.clear();
        // The mark's name chooses what is stored: the toggle for "held" and "later", the field's
        // focus for "focus", and the slider for any other name. A case that samples something else
        // needs a branch of its own here.
        seammark = [](const char *name) {
            if (!strcmp(name, "held") || !strcmp(name, "later")) marks.push_back(toggle);
            else if (!strcmp(name, "focus")) marks.push_back(guistate.focus == field);
            else marks.push_back(slider);
        };
        NewBox();
        // Clears the hover, press and focus of the case before. It has to come before the build
        // and PlaceBox, since a text area already has the focus when PlaceBox returns, and a later
        // reset would take it away.
        guistate = guistaterec{};
        c.build();
        PlaceBox(-1, -1);
        std::vector<int> ids = play(c.script());
        c.check(ids);
    }
    // Taken off again, so that a mark in a later test does not write into this test's variables.
    seammark = nullptr;
}

TEST_F(Input, TheTooltipOfThreeLinesStands54HighAboveTen)
{
    AddBoxText(0, "About");
    // Two newlines make one row break here, not a break and an empty row: this text has two such
    // pairs and is expected to give three rows.
    AddTooltip("%s", "First line of it\n\nSecond line of it\n\nThird line");
    exitbutton();
    PlaceBox(-1, -1);
    static float tip[4];
    static std::vector<float> ys;
    seammark = [](const char *) {
        for (int i = 0; i < 4; i++) tip[i] = frame.tip[i];
        ys.clear();
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && area[i].group == 1 && area[i].kind == IT_TEXT) ys.push_back(area[i].y);
    };
    static float panel;
    // Runs at the script's mark, while the mouse rests on "About". The variable areas is the last
    // index in use, so the loop includes it, and slots of no height are passed over. Group 1 holds
    // the tooltip: its text rows give ys in table order, its textured quad the panel's alpha.
    seammark = [](const char *name) {
        for (int i = 0; i < 4; i++) tip[i] = frame.tip[i];
        ys.clear();
        for (int i = 0; i <= areas; i++) {
            if (area[i].h <= 0 || area[i].group != 1) continue;
            if (area[i].kind == IT_TEXT) ys.push_back(area[i].y);
            if (area[i].kind == GA_TEXQUAD) panel = area[i].target;
        }
    };
    play("move " + at(*areatext("About")) + "\nwait 1\nmark tip\nclickon \"Exit\"\n");
    seammark = nullptr;
    EXPECT_FLOAT_EQ(panel, box.boxcol[3] * 0.9f) << "a shade lighter than the box with the Fade effect";
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_FLOAT_EQ(ys[2], 10) << "the last line at y = 10";
    // The rows are 18 apart: the last stands at 10 and the first at 46, whose upper edge is 64.
    // Three rows of 18 make the 54.
    EXPECT_FLOAT_EQ(ys[0] + 18, 64) << "54 high";
    EXPECT_FLOAT_EQ(tip[1], 3);
    // With 3 as the lower edge and 68 as the height, the panel ends at 71. That leaves 7 below the
    // last row at 10 and 7 above the first row's upper edge at 64.
    EXPECT_FLOAT_EQ(tip[3], 68);
    EXPECT_NEAR(tip[0] + tip[2] / 2, 400, 0.01f) << "centred";

    settings.popups = 0;
    NewBox();
    guistate = guistaterec{};
    AddBoxText(0, "About");
    AddTooltip("Not shown");
    exitbutton();
    PlaceBox(-1, -1);
    // Areas of every kind count this time, not just text, so a panel left standing without its
    // words would be found as well.
    seammark = [](const char *) {
        ys.clear();
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && area[i].group == 1) ys.push_back(area[i].y);
        tip[2] = frame.tip[2];
    };
    play("move " + at(*areatext("About")) + "\nwait 1\nmark tip\nclickon \"Exit\"\n");
    seammark = nullptr;
    // ys still held the three rows of the first half until the mark cleared it, so a mark that was
    // never reached would fail here too.
    EXPECT_TRUE(ys.empty()) << "--nopopups";
    EXPECT_EQ(tip[2], 0);
}

// Areas move on by the frame time: textured quads rise from 0.65 of their
// alpha from the fade's start (0.35 a second without one), rectangles by
// 0.35 a second, arrows grow by ten widths a second, blinking sprites wrap.
// A tooltip's text is kept to 549 characters, enough for 250 empty lines:
// more rows than the text breaker's table holds, all shown.
TEST_F(Input, ATooltipOfMoreRowsThanTheBreakerHoldsIsShownWhole)
{
    std::string tip = "First";
    // 250 pairs of newlines with "First" and "Last" make 509 characters, which stays under the 549
    // that are kept, so nothing is cut off and the last row can be looked for.
    for (int i = 0; i < 250; i++) tip += "\n\n";
    tip += "Last";
    AddBoxText(0, "About");
    AddTooltip("%s", tip.c_str());
    exitbutton();
    PlaceBox(-1, -1);
    static std::vector<std::string> lines;
    seammark = [](const char *) {
        lines.clear();
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && area[i].group == 1 && area[i].kind == IT_TEXT) lines.push_back(area[i].text);
    };
    play("move " + at(*areatext("About")) + "\nwait 1\nmark tip\nclickon \"Exit\"\n");
    seammark = nullptr;
    ASSERT_EQ(lines.size(), 251u) << "the first line, 249 empty ones and the last";
    EXPECT_EQ(lines.front(), "First");
    EXPECT_EQ(lines.back(), "Last");
}

TEST_F(Input, AreasAnimateByTheFrameTime)
{
    int quad = AddTexQuad(0, 0, 2, 0, 0, 10, 10, 0, 0, 1, 1);
    // The current alphas are set below their end values by hand, so that one frame leaves room to
    // rise and the step can be measured.
    area[quad].a = 0.2f;
    int rect = AGR(0, 0, 0, 10, 10, 1, 1, 1, 0.8f);
    area[rect].a = 0.1f;
    int arrow = AddArrowArea(0, 25, 15, 100, 100, 8, 100, 0, 10, 0.9f, 0.1f);
    int pulse = AddPulseSprite(0, 25, 36, 4, 0, 0, 10, 10, 1.0f);
    area[pulse].p[1] = 0.1f;
    // One frame of half a second: the quad goes from 0.2 to 0.375, the rectangle from 0.1 to
    // 0.275, and the arrow, 8 wide and 10 long at first, to 50. The pulse counts down from 0.1 to
    // -0.4 and comes back by its period of 1 to 0.6.
    GUIHandleInput(0.5f, 0, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(area[quad].a, 0.2f + 0.35f * 0.5f) << "no fade begun";
    EXPECT_FLOAT_EQ(area[rect].a, 0.1f + 0.35f * 0.5f);
    EXPECT_FLOAT_EQ(area[arrow].h, 10 + 10 * 8 * 0.5f);
    EXPECT_FLOAT_EQ(area[arrow].a, 0.6f);
    EXPECT_NEAR(area[pulse].p[1], 0.6f, 1e-5) << "0.1 - 0.5 wrapped by the period";
    // Five more seconds, far more than is needed: without a limit the rectangle would pass 2 and
    // the arrow would be 450 long. The checks that follow are about the limits, not the speed.
    for (int i = 0; i < 10; i++) GUIHandleInput(0.5f, 0, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(area[quad].a, 1);
    EXPECT_FLOAT_EQ(area[rect].a, 0.8f);
    EXPECT_FLOAT_EQ(area[arrow].h, 100) << "never past its length";
    EXPECT_FLOAT_EQ(area[arrow].a, 0.9f);
    StartBoxFade();
    area[quad].a = 0;
    // A frame of no duration. The quad still jumps from 0 to 0.65, so during a fade the alpha is
    // reckoned from the fade's start and not added up from what it was.
    GUIHandleInput(0, 0, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(area[quad].a, 0.65f) << "from the fade's start";
}

// A screen that removes the hovered area and adds others, the mouse still:
// the press goes to what lies under the mouse, not to the old slot.
TEST_F(Input, APressFindsWhatIsUnderTheMouseAfterTheAreasChanged)
{
    int a = AddClickArea(5, 0, 0, 20, 20);
    // A group of its own lets RemoveAreas take away this area and nothing else.
    area[a].group = 3;
    // A frame without a button, just to make the area the hovered one before it is removed.
    EXPECT_EQ(GUIHandleInput(0, 10, 10, 0, 0, 1), 0);
    ASSERT_EQ(guistate.hover, a);
    RemoveAreas(3);
    EXPECT_EQ(AddClickArea(6, 100, 100, 10, 10), a) << "the slot is taken again";
    // The remembered hover is the slot's number, and the slot now belongs to area 6 at 100, 100. A
    // press that trusted the number would return 6, though the mouse is at 10, 10.
    EXPECT_EQ(GUIHandleInput(0, 10, 10, 0, 1, 1), 0) << "nothing under the mouse";
    // Lets the button go. Without this frame the next call would see the button still held and not
    // a new press.
    GUIHandleInput(0, 10, 10, 0, 0, 1);
    AddClickArea(7, 5, 5, 10, 10);
    EXPECT_EQ(GUIHandleInput(0, 10, 10, 0, 1, 1), 7);
}

// The click that left a box, let go in the frame of its press (a quick
// click: no frame saw the button up), leaves no press behind: the first
// click on the next box counts. A button still down as the next box is
// placed stays locked until it is let go.
TEST_F(Input, AQuickClickThatLeftABoxLeavesTheNextOneItsFirstClick)
{
    // Hands its result back through pointers, since ASSERT_NE can only stand in a function that
    // returns void.
    auto centre = [](const char *text, int *x, int *y) {
        const guiarea *a = areatext(text);
        ASSERT_NE(a, nullptr) << text;
        *x = int(a->x + a->w / 2), *y = int(a->y + a->h / 2);
    };
    for (int held : {0, 1}) {
        SCOPED_TRACE(held ? "the button still down" : "let go");
        int x, y;
        NewBox();
        AddBoxText(1, "Leave");
        PlaceBox(-1, -1);
        centre("Leave", &x, &y);
        GUIHandleInput(0, x, y, 0, 0, 1);
        ASSERT_EQ(GUIHandleInput(0, x, y, 0, 1, 1), 1);
        // Sets the button's state as the next box will find it. With 0 it was let go within the
        // frame of the press, so GUIHandleInput never saw it up; with 1 it is still down and the
        // next box must wait.
        mouse.held = held;
        NewBox();
        AddGap(30);
        AddBoxText(2, "Next");
        PlaceBox(-1, -1);
        centre("Next", &x, &y);
        EXPECT_EQ(GUIHandleInput(0, x, y, 0, 1, 1), held ? 0 : 2);
        mouse.held = 0;
        // The frame with the button up ends the lock in the held case. In the other case it ends
        // the press just counted, so that both go on to a fresh press.
        GUIHandleInput(0, x, y, 0, 0, 1);
        EXPECT_EQ(GUIHandleInput(0, x, y, 0, 1, 1), 2) << "once let go, a press counts";
        GUIHandleInput(0, x, y, 0, 0, 1);
    }
}

// A widget whose bound variable is missing ends the program naming it.
TEST_F(Input, MissingBoundVariablesAreFatal)
{
    // In this style each death test starts the test program anew and runs this test up to its
    // statement. A plain fork would bring along only the calling thread, which is a risk in a
    // program with window and audio threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    win.reset();  // without a window fatal prints and ends
    struct {
        int kind;
        int buttons, wheel;
        const char *message;
    } cases[] = {
        {IT_TOGGLE, 1, 0, "bad toggle pointer"},
        {IT_INPUT, 1, 0, "bad input pointer"},
        {GA_SCROLLBAR, 1, 0, "bad scrollbar pointer"},
        {IT_SLIDER, 1, 0, "bad int slider pointer"},
        {GA_SCROLLBAR, 0, 1, "gui.h: bad sbar value pntr"},
    };
    for (auto &c : cases) {
        // The area is given a widget's kind but no variable. The first frame lets the mouse find
        // and press it, the second moves it by 2 and brings the wheel, so handlers that act on a
        // press, a drag or the wheel are all reached. Living through both ends in exit(7), which
        // does not match the expected code 1.
        EXPECT_EXIT(
            {
                int a = AddClickArea(c.kind == IT_INPUT ? ID_FIELD : ID_WIDGET, 0, 0, 20, 20);
                area[a].kind = short(c.kind);
                if (c.kind == GA_SCROLLBAR) box.sbar = a;
                GUIHandleInput(0, 10, 10, 0, c.buttons, 1);
                GUIHandleInput(0, 12, 10, c.wheel, c.buttons, 1);
                exit(7);
            },
            testing::ExitedWithCode(1), c.message)
            << c.message;
    }
    EXPECT_EXIT(
        {
            int a = AddClickArea(1, 0, 0, 20, 20);
            area[a].kind = IT_TOGGLE;
            guiinput(-1, -1);
            exit(7);
        },
        testing::ExitedWithCode(1), "guiinput: bad value");
    // This test adds no tooltip, so index 42 names none. The hover alone has to find that out, as
    // no button is pressed.
    EXPECT_EXIT(
        {
            int a = AddClickArea(1, 0, 0, 20, 20);
            area[a].tooltip = 42;
            GUIHandleInput(0, 10, 10, 0, 0, 1);
            exit(7);
        },
        testing::ExitedWithCode(1), "gui: bad apop");
}

TEST_F(Input, AFadingFrameRisesFromTwoThirdsToFullInAboutASecondAndAThird)
{
    guistart.fade = 1;
    SetBoxFade(1);
    AddBoxText(1, "Fading");
    PlaceBox(-1, -1);
    StartBoxFade();
    const guiarea &centre = area[0];
    float target = centre.target;
    GUIHandleInput(0, 0, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(centre.a, 0.65f * target);
    GUIHandleInput(0.7f, 0, 0, 0, 0, 1);
    // The rise is 0.2625 of the target a second: 0.65 becomes 0.83375 after 0.7 s. The missing
    // 0.35 takes 1.33 s, so the second frame, at 1.4 s, would reach 1.0175 and has to be held at
    // the target.
    EXPECT_NEAR(centre.a, (0.65f + 0.0002625f * 700) * target, 1e-4);
    GUIHandleInput(0.7f, 0, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(centre.a, target) << "full after 1.4 s, never past it";
}

TEST_F(Input, Shortcuts)
{
    static char field[64];
    AddShortcut(7, 'x');
    AddKeyUpShortcut(8, 'k');
    exitbutton();
    PlaceBox(-1, -1);
    // k goes down before x and comes up after it. A key-up shortcut that fired on the way down
    // would therefore put 8 ahead of 7.
    SeamScript("down k\nkey x\nwait 3\nup k\nwait 1\nclickon \"Exit\"\n");
    std::vector<int> ids;
    for (int id; (id = RunScreen(1, 7)) != ID_EXIT;) {
        ids.push_back(id);
        if (id == 8) {
            // Held up, it would come back every frame: the screen lets go.
            NewBox();
            exitbutton();
            PlaceBox(-1, -1);
        }
    }
    settle();
    EXPECT_EQ(ids, (std::vector<int>{7, 8})) << "8 only once k was up";

    NewBox();
    strcpyn(field, "", sizeof field);
    AddTextInput(field, 40, 0, "Words");
    exitbutton();
    PlaceBox(-1, -1);
    // Alt is held by a separate down and up, so that it is still down when the first Backspace
    // arrives and no longer when the second does: "one two" becomes "one " and then "one".
    play("clickon \"Words\"\ntype \"one two\"\ndown lalt\nkey Backspace\nup lalt\nkey Backspace\n"
         "clickon \"Exit\"\n");
    EXPECT_STREQ(field, "one") << "Alt+Backspace takes the word, Backspace the blank";
}

TEST_F(Input, TextAreasHoldWhatTheyHaveRoomFor)
{
    // The buffer is larger than both the limit of 20 and the 40 letters typed, so a limit that
    // failed would show up as a longer text and not as a write past the end.
    static char text[64];
    text[0] = 0;
    AddTextArea(0, text, 20);
    exitbutton();
    PlaceBox(-1, -1);
    play("type \"abcdefghijabcdefghijabcdefghijabcdefghij\"\nclickon \"Exit\"\n");
    EXPECT_EQ(strlen(text), 20u);
    EXPECT_STREQ(text, "abcdefghijabcdefghij");
}

TEST_F(Input, HoverOnlyAreasNeverAnswer)
{
    AddBoxText(0, "Plain");
    AddTooltip("It only explains");
    exitbutton();
    PlaceBox(-1, -1);
    // A right click gives an id with its sign turned, so a negative id for hover-only areas would
    // pass for some other item if it were ever returned. Both buttons are tried for that reason.
    EXPECT_TRUE(play("clickon \"Plain\"\nclickon \"Plain\" 1 right\nclickon \"Exit\"\n").empty())
        << "a left click would read as a right click on item 9, a right click as item 9";
}

// A 200-row list scrolled by the wheel, the scrollbar and the middle
// button: the position the dump reports and the first row it shows agree,
// and a list rebuilt after a click keeps its place.
TEST_F(Input, ScrollingAListKeepsPositionAndRowsTogether)
{
    static int kept = -1;
    auto build = [] {
        NewBox();
        for (int i = 0; i < 200; i++) AddListRow(100 + i, i == kept, "Row %d", i);
        // A key ends this screen in place of the exit button: a button added after 200 rows would
        // lie far below the visible part, where no script could click it.
        AddShortcut(ID_EXIT, 'q');
    };
    // The first row shown: the highest list row.
    auto first = [](const Dump &d) {
        const DumpArea *top = nullptr;
        for (const DumpArea &a : d.areas)
            if (a.kind == IT_LISTROW && (!top || a.y > top->y)) top = &a;
        return top ? top->id - 100 : -1;
    };
    build();
    PlaceBox(-1, -1);
    ASSERT_GE(box.sbar, 0);
    // A copy, so that the figures stay those of the unscrolled box whatever the run does to the
    // area table.
    const guiarea sb = area[box.sbar];
    int x = int(sb.x + 7), y = 600 - int(sb.y + sb.h / 2);
    // A dump is of the next frame drawn: a wait after it keeps the next
    // line's input out of it.
    std::string script = "press " + std::to_string(x) + " " + std::to_string(y) + "\nmove " + std::to_string(x) +
                         " " + std::to_string(y + 100) + "\nrelease\ndump a\nwait 1\n";
    script += "wheel -3\ndump b\nwait 1\n";
    // The steps are meant to be taken together. If dump a stands at s, the wheel brings b to s +
    // 120, the middle button's two moves of 10 bring c to s + 80, and the last wheel step brings d
    // to s + 40.
    script += "press 400 300 middle\nmove 400 290\nmove 400 280\nrelease\ndump c\nwait 1\n";
    script += "wheel 1\ndump d\nwait 1\nkey q\n";
    play(script);
    std::vector<Dump> d;
    for (const char *n : {"a", "b", "c", "d"}) {
        std::vector<Dump> one = ReadDumps(win->dump(n));
        ASSERT_EQ(one.size(), 1u) << n;
        d.push_back(one[0]);
    }
    EXPECT_GT(d[0].scroll, 500) << "dragged a quarter of the track down";
    EXPECT_EQ(d[1].scroll, d[0].scroll + 120) << "three steps down, 40 each";
    EXPECT_EQ(d[2].scroll, d[1].scroll - 40) << "two frames of 10 up, twice the move each";
    EXPECT_EQ(d[3].scroll, d[2].scroll - 40);
    // Rows are 1.1 times the text height of 22 apart, 24.2. At a scroll of 600, row 23 ends at
    // 580.8 and is gone, while row 24 ends at 605 and is the first one shown.
    for (const Dump &b : d) {
        // The first row whose end reaches the scroll position.
        int r = 0;
        while (24.2f * (r + 1) < b.scroll) r++;
        EXPECT_EQ(first(b), r) << "at " << b.scroll;
    }

    int shown = first(d[3]);
    SeamScript(("wait 1\nclickon \"Row " + std::to_string(shown + 2) + "\"\ndump e\nwait 1\nkey q\n").c_str());
    for (int id; (id = RunScreen(1, 7)) != ID_EXIT;) {
        kept = id - 100;
        // The order matters: the position is saved while the old box still stands, build then
        // starts a new one, and the slot has to be named before PlaceBox, which lays the rows out
        // from it.
        SaveListScroll(0);
        build();
        UseListScroll(0);
        PlaceBox(-1, -1);
    }
    EXPECT_EQ(kept, shown + 2);
    std::vector<Dump> e = ReadDumps(win->dump("e"));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(first(e[0]), shown) << "the rebuilt list shows the same rows";
    EXPECT_EQ(e[0].scroll, d[3].scroll);
}

// Scrollbars and sliders whose bounds meet: a box all header and taller
// than its visible height, a box of one item taller than it, each with a
// slider from 0 to 0, under the wheel, drags and the middle button. The
// position stays at its minimum and nothing divides by the empty range.
TEST_F(Input, DegenerateScrollbarsAndSlidersSurvive)
{
    static int zero = 0;
    // Two ways to an empty scroll range. In the first, the mark comes after the last item, so all
    // of it is heading, and the height is one unit short of the content to force a scrollbar. In
    // the second, a single item of 1.1 x 300 = 330 stands in a visible height of 200.
    std::function<void()> builds[] = {
        [] {
            AddBoxText(0, "Heading");
            SetTextSize(150);
            AddColourBox(0, 100, 0.3f, 0.3f, 0.3f, 1);
            SetTextSize(22);
            AddIntSlider(0, 0, 1, &zero, "Empty");
            MarkVisibleItem();
            SetBoxMaxHeight(ItemsHeight(0, box.items) - 1);
        },
        [] {
            SetTextSize(300);
            AddColourBox(0, 100, 0.3f, 0.3f, 0.3f, 1);
            SetTextSize(22);
            SetBoxMaxHeight(200);
        },
    };
    for (auto &b : builds) {
        NewBox();
        b();
        AddShortcut(ID_EXIT, 'q');
        PlaceBox(-1, -1);
        ASSERT_GE(box.sbar, 0);
        const guiarea sb = area[box.sbar];
        EXPECT_LE(sb.max, sb.min);
        std::string s = "wheel -2\nwheel 3\n";
        s += "press " + at(sb) + "\nmove 400 500\nmove 400 10\nrelease\n";
        s += "press 400 300 middle\nmove 400 200\nmove 400 500\nrelease\n";
        std::vector<const guiarea *> knobs = areasof(IT_SLIDER);
        // Only the first build adds a slider, so the second box has no knob to drag.
        if (!knobs.empty()) s += "press " + at(*knobs[0]) + "\nmove 700 300\nmove 10 300\nrelease\n";
        play(s + "key q\n");
        EXPECT_EQ(zero, 0);
        EXPECT_EQ(box.scroll, int(sb.min));
        EXPECT_FLOAT_EQ(area[box.sbar].y, sb.y) << "the knob stays at the top";
    }
}

// The GUI's sounds: a new hover plays its sample, a click sample 6 and a
// toggle sample 5, through the mixer (dummy audio here).
TEST_F(Input, ClicksAndTogglesSound)
{
    ASSERT_TRUE(sound_init(1, datapath));
    SetGUISounds(3, 6, 5);
    SetGUISoundVolumes(80, 80, 80);
    static int t = 0;
    static int rows[2];
    static int hovered = -1;
    AddBoxText(1, "Click");
    AddToggle(2, &t, "Toggle");
    exitbutton();
    PlaceBox(-1, -1);
    // The mixer fills its buffers on a thread of its own, so the channels are read under the audio
    // lock. Stopping everything afterwards leaves the mixer empty, and the next sound found is
    // then the click's and not this hover's.
    seammark = [](const char *) {
        SDL_LockAudio();
        hovered = sndhighest >= 0 ? sndchan[sndhighest].row : -1;
        SDL_UnlockAudio();
        sound_stop(-1);
    };
    SeamScript(("wait 1\nmove " + at(*areatext("Click")) +
                "\nmark hover\nclickon \"Click\"\nclickon \"Toggle\"\nclickon \"Exit\"\n")
                   .c_str());
    int n = 0;
    for (int id; (id = RunScreen(1, 7)) != ID_EXIT;) {
        SDL_LockAudio();
        rows[n++] = sndchan[sndhighest].row;
        SDL_UnlockAudio();
        sound_stop(-1);
        ASSERT_LE(n, 2) << id;
    }
    seammark = nullptr;
    sound_quit();
    // The sample numbers outlive the box, so they are set back to -1 and not left for the tests
    // that follow.
    SetGUISounds(-1, -1, -1);
    EXPECT_EQ(hovered, 3) << "a new hover";
    EXPECT_EQ(rows[0], 6);
    EXPECT_EQ(rows[1], 5);
}

}  // namespace
