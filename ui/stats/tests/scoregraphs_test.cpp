// The score graphs in the window on the fixture game: each shown nation's
// line at the heights its history gives against the scale, the victory
// line where the game's condition has one, the flags hiding lines, and the
// graph kept between visits. Pixels are read inside the plot's cell only.
#include "ui/stats/tests/statwindow.h"

#include <algorithm>

#include "core/content/nation.h"
#include "core/rules/provcounts.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "ui/stats/stats.h"
#include "ui/stats/tests/gametables.h"


namespace {

constexpr int NATIONS[3] = {FIXHUMAN, FIXCOMPUTERS[0], FIXCOMPUTERS[1]};

class ScoreGraphs : public StatWindow {
public:
    void SetUp() override
    {
        StatWindow::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The first visit of the program shows every nation.
        run("waittext \"Exit\"\nkey Escape\n", [] { scoregraphs(FIXHUMAN); });
        graphshown = 0;
    }
    // n stored turns of graph g, every in-play nation's value v(k, t).
    static void history(int n, int g, const std::function<int(int, int)> &v)
    {
        setlastturn(n - 1);
        for (int t = 0; t < n; t++)
            for (int k : NATIONS) setstat(g, t, k, v(k, t));
    }
    static Rgb colour(int k) { return {nation[k].color[0] * 255.0, nation[k].color[1] * 255.0, nation[k].color[2] * 255.0}; }
};

struct Plot {
    Dump d;
    Shot s;
    DumpArea cell;
    int n = 0;
    float m = 1;
    float x(int t) const { return cell.x + float(t) * 800 / float(n - 1) * cell.w / 800; }
    float y(float v) const { return cell.y + v * 500 / m * cell.h / 500; }
    // The box with the lists lies over the plot's top left.
    bool underbox(float x, float y) const
    {
        return x > d.x - 25 && x < d.x + d.w + 25 && y > d.y - 25 && y < d.y + d.h + 40;
    }
};

struct GraphCase {
    const char *what;
    int cond, value;
    const char *keys;    // typed on the screen before the shot
    int graph;           // the graph they lead to
    int graphs;          // listed
    int n;               // stored turns
    std::vector<int> shown;
    std::function<int(int, int)> v;
    std::function<float()> m;  // the scale's top
    bool line;
};

TEST_F(ScoreGraphs, LinesScalesAndTheVictoryLine)
{
    auto constant = [](int a, int b) {
        return std::function<int(int, int)>([a, b](int k, int) { return k == FIXHUMAN ? a : b; });
    };
    const int vp = victpoints(-1);
    ASSERT_GT(vp, 1);
    auto vpm = [vp](int highest, int value) { return [=] { return float(std::max({highest, vp, value})); }; };
    const GraphCase cases[] = {
        {"provinces in a province game: the scale reaches the value", 3, 100, "p", 0, 7, 10, {FIXHUMAN},
         constant(40, 999), [] { return 100.0f; }, true},
        {"provinces in a province game: the victory line", 3, 100, "", 0, 7, 10, {FIXHUMAN, FIXCOMPUTERS[0]},
         constant(40, 160), [] { return 160.0f; }, true},
        {"provinces in a standard game: no line", 0, 100, "", 0, 7, 10, {FIXHUMAN, FIXCOMPUTERS[0]},
         constant(40, 160), [] { return 160.0f; }, false},
        {"research in a research game", 4, 300, "r", 4, 7, 12, {FIXHUMAN, FIXCOMPUTERS[0]}, constant(100, 400),
         [] { return 400.0f; }, true},
        {"Sovrant in a Sovrant game", 2, 50, "d", 5, 7, 5, {FIXHUMAN, FIXCOMPUTERS[0]}, constant(20, 80),
         [] { return 80.0f; }, true},
        {"research in a Sovrant game: no line", 2, 50, "r", 4, 7, 5, {FIXHUMAN, FIXCOMPUTERS[0]}, constant(20, 80),
         [] { return 80.0f; }, false},
        {"victory points accumulated: eight graphs and the line", 5, vp / 2, "v", 7, 8, 20,
         {FIXHUMAN, FIXCOMPUTERS[0]}, constant(0, 1), vpm(1, vp / 2), true},
        {"victory points: the line in every game that lists them", 1, vp / 2, "v", 7, 8, 20,
         {FIXHUMAN, FIXCOMPUTERS[0]}, constant(0, 1), vpm(1, vp / 2), true},
        {"'v' where there are seven graphs", 0, 100, "v", 0, 7, 10, {FIXHUMAN}, constant(40, 999),
         [] { return 40.0f; }, false},
        {"tab, space and n step on; the last wraps to the first", 0, 100, "n space Tab Tab n space Tab", 0, 7, 10,
         {FIXHUMAN}, constant(40, 999), [] { return 40.0f; }, false},
    };
    for (const GraphCase &c : cases) {
        SCOPED_TRACE(c.what);
        gameinfo.victorycond = int16_t(c.cond);
        gameinfo.victoryvalue = int16_t(c.value);
        graphshown = 0;
        for (short &s : graphnation) s = 0;
        for (int k : c.shown) graphnation[k] = 1;
        for (int g = 0; g < 8; g++) history(c.n, g, g == c.graph ? c.v : constant(0, 0));
        std::string script = "waittext \"Exit\"\n";
        for (const char *k = c.keys; *k;) {
            const char *e = strchr(k, ' ');
            std::string key = e ? std::string(k, e) : std::string(k);
            script += "key " + (key == "space" ? std::string("Space") : key) + "\nwait 1\n";
            k = e ? e + 1 : k + strlen(k);
        }
        script += "wait 2\nshot s\ndump d\nkey Escape\n";
        Plot p;
        p.d = run(script, [] { scoregraphs(FIXHUMAN); });
        p.s = LoadShot(win->shot("s"));
        ASSERT_TRUE(p.s.ok());
        p.n = c.n;
        p.m = c.m();
        EXPECT_EQ(graphshown, c.graph);
        int rows = 0;
        for (const DumpArea &a : p.d.areas) rows += a.id >= STAT_GRAPH && a.id < STAT_GRAPH + 8;
        EXPECT_EQ(rows, c.graphs);
        std::vector<const DumpArea *> cells = areasofkind(p.d, IT_CALLBACK);
        ASSERT_EQ(cells.size(), 1u);
        p.cell = *cells[0];
        EXPECT_GT(p.cell.w, 600);
        for (int k : NATIONS) {
            bool on = std::find(c.shown.begin(), c.shown.end(), k) != c.shown.end();
            for (int t : {1, c.n / 2, c.n - 2}) {
                float y = p.y(float(c.v(k, t)));
                if (y > p.cell.y + p.cell.h - 3 || p.underbox(p.x(t), y)) continue;
                EXPECT_EQ(colournear(p.s, p.x(t), y, colour(k)), on) << "nation " << k << " turn " << t;
            }
        }
        // The victory line, away from the nations' lines and the box.
        float ly = c.value * 500 / p.m * p.cell.h / 500;
        if (ly < p.cell.h - 3) {
            Rgb at = pixel(p.s, p.cell.x + p.cell.w * 3 / 4, p.cell.y + ly);
            bool white = at.r > 100 && at.g > 100 && at.b > 100;
            EXPECT_EQ(white, c.line) << "at " << ly << ": " << at.r << " " << at.g << " " << at.b;
        }
    }
}

// With 150 stored turns the line joins every second turn: the odd turns'
// peaks are not drawn.
TEST_F(ScoreGraphs, ManyTurnsPlotEverySecondTurn)
{
    gameinfo.victorycond = 0;
    for (short &s : graphnation) s = 0;
    graphnation[FIXHUMAN] = 1;
    history(150, 0, [](int, int t) { return t == 1 ? 80 : t % 2 ? 60 : 20; });
    Plot p;
    p.d = run("waittext \"Exit\"\nwait 2\nshot s\ndump d\nkey Escape\n", [] { scoregraphs(FIXHUMAN); });
    p.s = LoadShot(win->shot("s"));
    std::vector<const DumpArea *> cells = areasofkind(p.d, IT_CALLBACK);
    ASSERT_EQ(cells.size(), 1u);
    p.cell = *cells[0];
    p.n = 150;
    p.m = 80;
    const Rgb own = colour(FIXHUMAN);
    for (int t : {60, 100, 148}) EXPECT_TRUE(colournear(p.s, p.x(t), p.y(20), own, 1)) << "turn " << t;
    for (int t : {61, 101, 147}) EXPECT_FALSE(colournear(p.s, p.x(t), p.y(60), own, 1)) << "turn " << t;
    ASSERT_FALSE(p.underbox(p.x(61), p.y(60)));
}

// Every flag clicked away: the plot keeps its bands and the victory line,
// and no nation's colour is left in it; the flags are drawn dimmed.
TEST_F(ScoreGraphs, EveryNationHidden)
{
    gameinfo.victorycond = 3;
    gameinfo.victoryvalue = 100;
    for (short &s : graphnation) s = 1;
    history(10, 0, [](int k, int t) { return 10 * (k + 1) + t; });
    Plot p;
    p.d = run("waittext \"Exit\"\nclickid 100\nwait 3\nclickid 101\nwait 3\nclickid 102\nwait 3\nshot s\ndump d\n"
              "key Escape\n",
              [] { scoregraphs(FIXHUMAN); });
    for (int k : NATIONS) EXPECT_EQ(graphnation[k], 0) << k;
    int dim = 0;
    for (int i = 0; i <= areas; i++)
        if (area[i].h > 0 && area[i].id >= STAT_NATION && area[i].id < STAT_NATION + 80)
            dim += std::fabs(area[i].r - 0.5f) < 0.01f;
    EXPECT_EQ(dim, 3);
    p.s = LoadShot(win->shot("s"));
    std::vector<const DumpArea *> cells = areasofkind(p.d, IT_CALLBACK);
    ASSERT_EQ(cells.size(), 1u);
    const DumpArea &c = *cells[0];
    int coloured = 0, white = 0;
    for (float y = c.y + 1; y < c.y + c.h - 1; y += 2)
        for (float x = c.x + 1; x < c.x + c.w - 1; x += 3) {
            if (p.underbox(x, y)) continue;
            Rgb q = pixel(p.s, x, y);
            for (int k : NATIONS) coloured += distance(q, colour(k)) < 40;
            white += q.r > 100 && q.g > 100 && q.b > 100;
        }
    EXPECT_EQ(coloured, 0);
    // Nothing shown: the scale is the value, the line along the top.
    Rgb top = pixel(p.s, c.x + c.w * 3 / 4, c.y + c.h - 1);
    EXPECT_GT(top.r, 100);
    EXPECT_GT(white, 0);
}

TEST_F(ScoreGraphs, NoHistoryAndTheGraphKeptBetweenVisits)
{
    setlastturn(-1);
    Dump none = run("waittext \"Exit\"\ndump d\nkey r\nwait 1\nkey Escape\n", [] { scoregraphs(FIXHUMAN); });
    EXPECT_NE(none.find("No statistics available yet"), nullptr);
    EXPECT_TRUE(areasofkind(none, IT_CALLBACK).empty());
    auto selected = [] {
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && area[i].kind == IT_LISTROW && area[i].p[0] != 0) return std::string(area[i].text);
        return std::string();
    };
    run("waittext \"Exit\"\nwait 1\nkey F2\n", [] { scoregraphs(FIXHUMAN); });
    EXPECT_EQ(selected(), "Research") << "'r' of the visit before";
    // The victory-point graph kept from a game that had it is clamped away
    // in one that does not.
    gameinfo.victorycond = 5;
    run("waittext \"Exit\"\nkey v\nwait 1\nkey Return\n", [] { scoregraphs(FIXHUMAN); });
    EXPECT_EQ(selected(), "Victory Points");
    gameinfo.victorycond = 0;
    run("waittext \"Exit\"\nwait 1\nkey Escape\n", [] { scoregraphs(FIXHUMAN); });
    EXPECT_EQ(selected(), "Provinces");
}

}  // namespace
