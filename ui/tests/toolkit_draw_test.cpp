// Boxes as they are drawn: a shot of each kind of item read back inside its
// own rectangle, the frame holding everything, one golden image; and the
// dump of a scripted box with texts, toggles, a list and a scrollbar.
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/window/seam.h"
#include "ui/tests/toolkitfixture.h"

namespace {

enum { ID_EXIT = 999 };

class Drawing : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        if (IsSkipped()) return;
        SetSceneMode(7);
    }
    // Runs the box until the script's `key q`.
    void play(const std::string &script)
    {
        AddShortcut(ID_EXIT, 'q');
        SeamScript(script.c_str());
        while (RunScreen(1, 7) != ID_EXIT) {
        }
        RunScreen(0, 7);
    }
};

// The part of a shot that a virtual rectangle covers.
Shot crop(const Shot &s, float x, float y, float w, float h)
{
    int x0 = int(x * s.w / 800), y0 = int(y * s.h / 600);
    int x1 = int((x + w) * s.w / 800), y1 = int((y + h) * s.h / 600);
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, s.w), y1 = std::min(y1, s.h);
    Shot c;
    c.w = x1 - x0, c.h = y1 - y0;
    for (int r = y0; r < y1; r++)
        c.rgba.insert(c.rgba.end(), s.rgba.begin() + (r * s.w + x0) * 4, s.rgba.begin() + (r * s.w + x1) * 4);
    return c;
}

bool near(Rgb c, double r, double g, double b, double tol = 40)
{
    return std::abs(c.r - r) < tol && std::abs(c.g - g) < tol && std::abs(c.b - b) < tol;
}

TEST_F(Drawing, EachItemInItsRectangle)
{
    open("", 400, 300);
    static int on = 1, off = 0;
    SetBoxTitle("%s", "Drawing");
    AddBoxText(0, "Plain text line");
    AddColourBox(0, 120, 0, 1, 0, 1);
    AddValueBar(0, 200, 0.5f, 0, 0, 1, 1);
    AddProgressBar(0, 200, 0.3f, 1, 0, 0, 1);
    AddToggle(1, &on, "On");
    AddToggle(2, &off, "Off");
    AddListRow(3, 1, "Chosen");
    AddListRow(4, 0, "Not chosen");
    PlaceBox(-1, -1);
    play("wait 2\nshot drawing\nwait 1\nkey q\n");
    Shot s = LoadShot(win->shot("drawing"));
    ASSERT_TRUE(s.ok());

    Rgb panel = MeanColour(s, box.x + box.w - 12, box.y + 2, 10, 6);
    auto find = [](int kind, int n = 0) -> const guiarea & { return *areasof(kind).at(n); };
    const guiarea &text = *areatext("Plain text line");
    EXPECT_GT(InkShare(s, text.x, text.y, text.w, text.h, panel, 16), 0.1) << "the text is drawn";
    const guiarea &green = find(IT_COLOURBOX);
    EXPECT_TRUE(near(MeanColour(s, green.x + 2, green.y + 2, green.w - 4, green.h - 4), 0, 255, 0));
    const guiarea &bar = find(IT_VALUEBAR);
    float fill = (bar.w - 8) * 0.5f;
    Rgb barfill = MeanColour(s, bar.x + 6, bar.y + 8, fill - 4, bar.h - 16);
    EXPECT_GT(barfill.b, 150);
    EXPECT_LT(barfill.r, 80);
    EXPECT_LT(MeanColour(s, bar.x + 4 + fill + 6, bar.y + 8, fill - 12, bar.h - 16).b, 120) << "half filled";
    const guiarea &prog = find(IT_PROGRESS);
    float pf = (prog.w - 4) * 0.3f;
    EXPECT_TRUE(near(MeanColour(s, prog.x + 4, prog.y + 4, pf - 4, prog.h - 8), 255, 0, 0));
    Rgb rest = MeanColour(s, prog.x + 2 + pf + 4, prog.y + 4, prog.w - pf - 12, prog.h - 8);
    EXPECT_LT(rest.r - (rest.g + rest.b) / 2, 30) << "the rest is not filled";
    // A ticked box carries more ink than an empty one; a chosen row's mark
    // differs from an open one.
    const guiarea &t1 = find(IT_TOGGLE, 0), &t0 = find(IT_TOGGLE, 1);
    EXPECT_GT(InkShare(s, t1.x, t1.y, 18, t1.h, panel, 16), InkShare(s, t0.x, t0.y, 18, t0.h, panel, 16) + 0.04);
    const guiarea &r1 = find(IT_LISTROW, 0), &r0 = find(IT_LISTROW, 1);
    EXPECT_GT(std::abs(InkShare(s, r1.x, r1.y, 18, r1.h, panel, 16) - InkShare(s, r0.x, r0.y, 18, r0.h, panel, 16)),
              0.03);

    // Nothing outside the frame: its edges, the top band and the ornaments.
    Rgb black = {0, 0, 0};
    float fx = box.x - 2 - 27 - 32, fw = box.w + 4 + 2 * (27 + 32), top = box.y + box.h + 47;
    EXPECT_EQ(InkShare(s, 0, 0, 800, box.y - 14, black), 0);
    EXPECT_EQ(InkShare(s, 0, top + 1, 800, 600 - top - 1, black), 0);
    EXPECT_EQ(InkShare(s, 0, 0, fx, 600, black), 0);
    EXPECT_EQ(InkShare(s, fx + fw, 0, 800 - fx - fw, 600, black), 0);

    Shot framed = crop(s, box.x - 40, box.y - 20, box.w + 80, box.h + 80);
    EXPECT_EQ(MatchGolden(framed, std::string(SOV3_SOURCE_DIR) + "/ui/tests/golden/toolkit-box.tga", 24, 0.02), "");
}

TEST_F(Drawing, HoveredTextTurnsRedButHoverOnlyTextDoesNot)
{
    open("", 400, 300);
    SetTextSize(30);
    AddBoxText(1, "Button");
    AddBoxText(0, "Remark");
    AddTooltip("Only explains");
    PlaceBox(-1, -1);
    const guiarea b = *areatext("Button"), r = *areatext("Remark");
    auto px = [](float vx, float vy) { return std::to_string(int(vx / 2)) + " " + std::to_string(300 - int(vy / 2)); };
    // A shot is of the next frame drawn: a wait after it keeps the next
    // line's move out of it.
    play("wait 1\nshot plain\nwait 1\nmove " + px(b.x + b.w / 2, b.y + b.h / 2) + "\nshot button\nwait 1\nmove " +
         px(r.x + r.w / 2, r.y + r.h / 2) + "\nshot remark\nwait 1\nkey q\n");
    auto redness = [](const Shot &s, const guiarea &a) {
        Rgb c = MeanColour(s, a.x, a.y, a.w, a.h);
        return c.r - (c.g + c.b) / 2;
    };
    Shot plain = LoadShot(win->shot("plain")), button = LoadShot(win->shot("button")),
         remark = LoadShot(win->shot("remark"));
    EXPECT_GT(redness(button, b), redness(plain, b) + 10) << "hovered, it is red";
    EXPECT_NEAR(redness(remark, r), redness(plain, r), 3) << "hover-only text keeps its colour";
}

// Quads that reach onto the screen from beyond an edge are drawn (the
// renderer is spared only those wholly off it); a mirrored quad, whose width
// is negative, counts from its far side.
TEST_F(Drawing, QuadsReachingOntoTheScreenFromOffItAreDrawn)
{
    open("", 400, 300);
    PlaceBox(-1, -1);
    struct {
        const char *what;
        float x, y, w, h;
        bool mirrored;
    } cases[] = {
        {"over the left edge", -30, 300, 40, 40, false},
        {"over the right edge", 790, 200, 40, 40, false},
        {"over the bottom edge", 100, -30, 40, 40, false},
        {"over the top edge", 300, 590, 40, 40, false},
        {"mirrored over the right edge", 830, 100, -40, 40, true},
        {"mirrored over the left edge", 10, 450, -40, 40, true},
    };
    for (const auto &c : cases) {
        if (c.mirrored) ASSERT_GE(AddTexQuad(0, 0, 0, c.x, c.y, c.w, c.h, 0, 0, 1, 1), 0);
        else ASSERT_GE(AGR(0, c.x, c.y, c.w, c.h, 1, 0, 0, 1), 0);
    }
    play("wait 2\nshot edges\nwait 1\nkey q\n");
    Shot s = LoadShot(win->shot("edges"));
    ASSERT_TRUE(s.ok());
    for (const auto &c : cases) {
        float x0 = std::max(c.mirrored ? c.x + c.w : c.x, 0.0f), x1 = std::min(c.mirrored ? c.x : c.x + c.w, 800.0f);
        float y0 = std::max(c.y, 0.0f), y1 = std::min(c.y + c.h, 600.0f);
        Rgb seen = MeanColour(s, x0 + 2, y0 + 2, x1 - x0 - 4, y1 - y0 - 4);
        if (c.mirrored) EXPECT_TRUE(near(seen, 255, 255, 255)) << c.what;
        else EXPECT_TRUE(near(seen, 255, 0, 0)) << c.what;
    }
}

// The done-when box: a title, texts, toggles, a list and a scrollbar,
// scripted, shot and dumped; its dump is a sound layout.
TEST_F(Drawing, AScriptedBoxLaysOutSoundly)
{
    open("", 640, 480);
    static int a = 1, b = 0;
    SetBoxTitle("%s", "Test Box");
    AddBoxText(0, "A box of every kind");
    AddToggle(1, &a, "Music");
    AddToggle(2, &b, "Sound");
    MarkVisibleItem();
    for (int i = 0; i < 30; i++) AddListRow(100 + i, i == 3, "Entry %d", i);
    SetBoxCloseId(ID_EXIT);
    PlaceBox(-1, -1);
    play("waitbox \"Test Box\"\nclickon \"Sound\"\nwheel -1\nwait 1\ndump box\nshot box\nwait 1\nkey q\n");
    EXPECT_EQ(b, 1);
    std::vector<Dump> d = ReadDumps(win->dump("box"));
    ASSERT_EQ(d.size(), 1u);
    const Dump &box1 = d[0];
    EXPECT_EQ(box1.title, "Test Box");
    EXPECT_EQ(box1.scroll, int(ItemsHeight(0, 2)) + 40) << "the header and one wheel step";
    EXPECT_GE(box1.x, 0);
    EXPECT_LE(box1.x + box1.w, 800);
    EXPECT_GE(box1.y, 0);
    EXPECT_LE(box1.y + box1.h, 600);
    std::vector<const DumpArea *> clickable;
    for (const DumpArea &ar : box1.areas) {
        if (ar.id == 0 || ar.id == ID_EXIT || ar.group != 0) continue;
        EXPECT_GE(ar.x, box1.x - 0.01f) << ar.text;
        EXPECT_LE(ar.x + ar.w, box1.x + box1.w + 0.01f) << ar.text;
        EXPECT_GE(ar.y, box1.y - 0.01f) << ar.text;
        EXPECT_LE(ar.y + ar.h, box1.y + box1.h + 0.01f) << ar.text;
        clickable.push_back(&ar);
    }
    for (size_t i = 0; i < clickable.size(); i++)
        for (size_t j = i + 1; j < clickable.size(); j++) {
            const DumpArea &p = *clickable[i], &q = *clickable[j];
            bool overlap = p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
            EXPECT_FALSE(overlap) << "\"" << p.text << "\" over \"" << q.text << "\"";
        }
    const DumpArea *music = box1.find("Music"), *entry = box1.find("Entry 3");
    ASSERT_TRUE(music && entry);
    EXPECT_GT(music->y, entry->y) << "the header stays above the list";
    const DumpArea *sb = nullptr;
    for (const DumpArea &ar : box1.areas)
        if (ar.kind == GA_SCROLLBAR) sb = &ar;
    ASSERT_TRUE(sb);
    EXPECT_FLOAT_EQ(sb->x, box1.x + box1.w - 15);
    EXPECT_TRUE(LoadShot(win->shot("box")).ok());
}

}  // namespace
