// The program's progress screens in the window: a hosted turn shows its
// screen and writes the bytes the text-only hosting writes, and a game made
// on a random map shows the map's progress boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/tests/scratchdir.h"
#include "gfx/tests/support/screentest.h"
#include "host/tests/hostgame.h"

namespace fs = std::filesystem;

namespace {

class HostScreen : public testing::Test {
public:
    ScratchDir d;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
};

// The label of a progress screen: the text below the title and above the
// tip's heading.
const DumpArea *labelof(const Dump &s)
{
    const DumpArea *head = s.find("Tip of the turn:");
    for (const DumpArea &a : s.areas)
        if (a.kind == 1 && !a.text.empty() && a.text != s.title && (!head || a.y > head->y)) return &a;
    return nullptr;
}

TEST_F(HostScreen, AHostedTurnShowsItsScreenAndWritesWhatTextOnlyHostingWrites)
{
    // The same game twice: one hosted in the window, one in text mode.
    std::string windowed = d.path("save"), textonly = d.path("textsave");
    strcpyn(savepath, windowed.c_str(), PATHLEN);
    writefixture();
    fs::copy(windowed, textonly, fs::copy_options::recursive);
    std::string before = slurp(windowed + "/fixture/ftherlnd");

    // Every box placed goes to the layout file. The first frame is the
    // start's "Please Wait" on black; the next is the screen's first, shot
    // and dumped.
    ScriptRun w = RunScripted("shot first\nwaitmode 4\ndump host\nshot host\n", "--host fixture",
                              "SOV3_SEED=7 TMPDIR=" + d.dir.string() + " SOV3_LAYOUT=" + d.path("layout.txt"));
    ASSERT_EQ(w.status, 0) << w.err << w.out;
    RunResult t = hostrun(textonly, "-T --host fixture", "SOV3_SEED=7");
    ASSERT_EQ(t.status, 0) << t.err << t.out;

    std::vector<std::string> files = {"ftherlnd"};
    for (int n : {0, 1}) files.push_back(nationstem(n) + std::string(".trn"));
    for (const std::string &f : files) {
        SCOPED_TRACE(f);
        std::string a = slurp(windowed + "/fixture/" + f), b = slurp(textonly + "/fixture/" + f);
        ASSERT_FALSE(a.empty());
        size_t k = 0;
        while (k < a.size() && k < b.size() && a[k] == b[k]) k++;
        EXPECT_TRUE(a == b) << "the windowed turn's " << f << " differs from the text-only turn's at " << k
                            << " of " << a.size() << " and " << b.size();
    }
    EXPECT_NE(slurp(textonly + "/fixture/ftherlnd"), before) << "a turn was hosted";

    // The screen from its first frame to its last, the tip kept throughout.
    std::vector<Dump> boxes = ReadDumps(d.path("layout.txt"));
    ASSERT_GE(boxes.size(), 2u);
    std::vector<std::string> tip;
    for (const Dump &b : boxes) {
        EXPECT_EQ(b.title, "Generating new turn");
        EXPECT_FLOAT_EQ(b.w, 400);
        const DumpArea *head = b.find("Tip of the turn:");
        ASSERT_NE(head, nullptr);
        std::vector<std::string> lines;
        for (const DumpArea &a : b.areas)
            if (a.kind == 1 && a.y < head->y) lines.push_back(a.text);
        EXPECT_FALSE(lines.empty());
        if (tip.empty()) tip = lines;
        EXPECT_EQ(lines, tip);
    }
    ASSERT_NE(labelof(boxes.front()), nullptr);
    EXPECT_EQ(labelof(boxes.front())->text, "Please Wait");
    ASSERT_NE(labelof(boxes.back()), nullptr);
    EXPECT_EQ(labelof(boxes.back())->text, "new turn completed");

    Shot first = LoadShot(w.shot("first"));
    ASSERT_TRUE(first.ok());
    EXPECT_GT(InkShare(first, 362, 298, 80, 12, {0, 0, 0}), 0.1) << "Please Wait";
    EXPECT_LT(InkShare(first, 0, 0, 800, 290, {0, 0, 0}), 0.001) << "on black";

    std::vector<Dump> dumps = ReadDumps(w.dump("host"));
    ASSERT_FALSE(dumps.empty());
    const Dump &s = dumps.back();
    const DumpArea *title = s.find("Generating new turn"), *label = labelof(s), *head = s.find("Tip of the turn:");
    ASSERT_TRUE(title && label && head);
    EXPECT_LT(head->x, label->x) << "the tip is left-aligned, the label centred";
    Shot shot = LoadShot(w.shot("host"));
    ASSERT_TRUE(shot.ok());
    Rgb black{0, 0, 0};
    EXPECT_LT(InkShare(shot, 0, 0, s.x - 40, 600, black), 0.01) << "the screen is black around the box";
    // The panel where nothing is written: right of the tip's heading.
    Rgb panel = MeanColour(shot, head->x + head->w + 20, head->y + 2, 40, head->h - 4);
    // Ink is what differs from the panel by more than 16.
    for (const DumpArea *a : {title, label, head})
        EXPECT_GT(InkShare(shot, a->x, a->y, a->w, a->h, panel, 16), 0.1) << "\"" << a->text << "\" is drawn";
    EXPECT_LT(InkShare(shot, label->x + label->w + 20, label->y + 2, 40, label->h - 4, panel, 16), 0.02)
        << "beside it, nothing";
}

TEST_F(HostScreen, AGameMadeOnARandomMapShowsTheMapsProgressThenTheWorldsThenTheTurns)
{
    ScriptRun r = RunScripted("", "--host --superhost --allai --randmap 10 G",
                              "SOV3_SEED=3 TMPDIR=" + d.dir.string() + " SOV3_LAYOUT=" + d.path("layout.txt"));
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::vector<Dump> boxes = ReadDumps(d.path("layout.txt"));
    // The titles in the order they came, each run of one title once.
    std::vector<std::string> runs;
    int maps = 0, bars = 0;
    for (const Dump &b : boxes) {
        if (runs.empty() || runs.back() != b.title) runs.push_back(b.title);
        if (b.title != "Random Map Generation") continue;
        maps++;
        EXPECT_FLOAT_EQ(b.w, 400);
        for (const DumpArea &a : b.areas) bars += a.kind == 37;
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"Random Map Generation", "Creating World", "Generating new turn"}));
    EXPECT_GT(maps, 3) << "the map's steps each show";
    EXPECT_EQ(bars, maps) << "each with its bar";

    strcpyn(savepath, d.path("save").c_str(), PATHLEN);
    int turn = -1;
    FILE *f = readfileheader("G", 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr) << "the game was made";
    fclose(f);
    EXPECT_EQ(turn, 2) << "and hosted once";
}

}  // namespace
