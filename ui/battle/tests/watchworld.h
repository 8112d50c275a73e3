// Battles watched in a real window, held against the same battles fought
// unseen: the replay fixtures fought from their records once headless and
// once in the viewer while a script plays the player, then the winner, the
// checksums and the unit and commander tables compared.
#pragma once

#include <gtest/gtest.h>

#include <SDL_opengl.h>
#include <GL/glu.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/setup/driver.h"
#include "battle/tests/replayworld.h"
#include "battle/view/btlview.h"
#include "core/base/settings.h"
#include "core/content/visfx.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/window/seam.h"
#include "gfx/window/window.h"
#include "battle/setup/battlemap.h"
#include "gfx/tests/support/screentest.h"
#include "ui/battle/viewer.h"

// The viewer's clock in a test: a drawn frame takes the frame time and a
// sleep as long as it asks, and nothing else takes any. Battles run as
// fast as they draw, the same frames each run; the detail is held at full,
// so that what is seen and picked does not move with the machine's speed.
struct ViewClock {
    static inline uint32_t slept = 0;
    static uint32_t now() { return 20 * uint32_t(frame.drawn) + slept; }
    static void sleep(int ms) { slept += uint32_t(ms); }
    viewtimerec kept = viewtime;
    int keptms = settings.minframems, adaptive = frame.adaptive, pct = frame.detailpct;
    ViewClock()
    {
        viewtime = {now, sleep, 20};
        settings.minframems = 0;  // frames unpaced
        frame.adaptive = 0;
        frame.detailpct = 100;
    }
    ~ViewClock()
    {
        viewtime = kept;
        settings.minframems = keptms;
        frame.adaptive = adaptive, frame.detailpct = pct;
    }
};

// The unit and commander tables as the battle left them, without the
// animation the view runs down (no rule, checksum or file reads it).
struct Tables {
    std::vector<unitrec> units;
    std::vector<comrec> coms;
    static Tables now()
    {
        Tables t;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            unitrec r = unit[u];
            r.animkind = 0;
            r.animtime = 0;
            t.units.push_back(r);
        }
        t.coms.assign(com, com + (highestcom + 1));
        return t;
    }
    // "" or the first unit or commander that differs.
    std::string differs(const Tables &o) const
    {
        if (units.size() != o.units.size()) return "highest unit " + std::to_string(units.size()) + " vs " +
                                                   std::to_string(o.units.size());
        if (coms.size() != o.coms.size()) return "highest commander";
        for (size_t i = 0; i < units.size(); i++)
            if (memcmp(&units[i], &o.units[i], sizeof(unitrec)) != 0) return "unit " + std::to_string(i);
        for (size_t i = 0; i < coms.size(); i++)
            if (memcmp(&coms[i], &o.coms[i], sizeof(comrec)) != 0) return "commander " + std::to_string(i);
        return "";
    }
};

// The switches a player may turn while watching, put back after a test.
struct ViewSwitches {
    int grid = bview.grid, terrain = bview.terrain, freemove = bgd3d_freemove, blocked = viewer.blocked;
    int detail = settings.battledetail, arcade = settings.arcade, lights = settings.lights;
    void restore() const
    {
        bview.grid = grid, bview.terrain = terrain, bgd3d_freemove = freemove, viewer.blocked = blocked;
        settings.battledetail = detail, settings.arcade = arcade, settings.lights = lights;
    }
};

class WatchWorld : public Replay {
public:
    ViewSwitches keep;
    // The battle turn of every interactive frame of the last watched fight,
    // noted around each of the engine's calls that may draw.
    static inline std::vector<int> turns;
    static inline btlviewhooks viewhooks;
    static void note(long before)
    {
        for (long k = before; k < viewer.frames; k++) turns.push_back(btlstate.turn);
    }
    static void counting()
    {
        viewhooks = btlview;
        btlview.draw = [] {
            long f = viewer.frames;
            int id = viewhooks.draw();
            note(f);
            return id;
        };
        btlview.tick = [](int n) {
            long f = viewer.frames;
            viewhooks.tick(n);
            note(f);
        };
        btlview.delay = [](int ms) {
            long f = viewer.frames;
            viewhooks.delay(ms);
            note(f);
        };
        btlview.hold = [] {
            long f = viewer.frames;
            viewhooks.hold();
            note(f);
        };
        btlview.msframe = [] {
            long f = viewer.frames;
            viewhooks.msframe();
            note(f);
        };
    }
    void TearDown() override
    {
        keep.restore();
        Replay::TearDown();
    }

    struct Fought {
        Result result;
        btlcomparerec compare;
        Tables tables;
        std::string log;
    };

    const Fixture &fixture(const char *name)
    {
        static std::vector<Fixture> all = fixtures();
        for (const Fixture &f : all)
            if (strcmp(f.name, name) == 0) return f;
        ADD_FAILURE() << "no fixture " << name;
        return all.front();
    }

    // The fixture hosted from the seed and recorded, then fought again from
    // its record: unseen, or watched in a window playing the script.
    // setup runs with the window open, before the battle.
    Fought refight(const Fixture &f, int seed, const std::string *script, const std::function<void()> &setup = nullptr)
    {
        build(f);
        host(f, seed);
        Fought r;
        if (script) {
            ViewClock clock;
            ScriptedWindow w(*script);
            EXPECT_TRUE(w.open);
            // The effects drawn as the program draws them, the ground lit.
            loadvisfx();
            settings.lights = 1;
            if (setup) setup();
            turns.clear();
            counting();
            r.result = replay(f, 0);
            btlview = viewhooks;
        } else {
            r.result = replay(f, 1);
        }
        r.compare = btlcompare;
        r.tables = Tables::now();
        r.log = logtext();
        return r;
    }

    // The text of the battle's announcement, in the fixture's world.
    std::string announcement(const Fixture &f)
    {
        build(f);
        return std::string(nation[f.att].name) + " attacking " + nation[f.def].name + " in " + land[f.showland].name;
    }
};

// A battlefield on screen without a battle being fought: plain0.d3m loaded
// for a watched battle in the field, units put on their squares, and the
// viewer's frames drawn as the engine would ask for them.
class ViewScene : public BattleWorld {
public:
    static constexpr int DEF = 1, ATT = 2, MILITIA = 30, KNIGHT = 151;
    ViewSwitches keep;
    std::unique_ptr<ViewClock> clock;
    std::unique_ptr<ScriptedWindow> window;

    void TearDown() override
    {
        window.reset();
        clock.reset();
        btlstate.watching = 0;
        keep.restore();
        BattleWorld::TearDown();
    }
    // The window with the script, the field loaded and the camera at its
    // start; false without a display.
    bool open(const std::string &script = "", int w = 320, int h = 240)
    {
        if (!getenv("DISPLAY")) return false;
        clock = std::make_unique<ViewClock>();
        window = std::make_unique<ScriptedWindow>("", w, h);
        if (!window->open) return false;
        prepare(FIELD, DEF, ATT);
        btlstate.watching = 1;
        LoadBattleMap((builddata() + "/battlemaps/plain0.d3m").c_str(), 1, 1, 1);
        btlview.reset();
        // A first frame enters the battle scene, then the camera starts.
        drawbattle();
        btlview.camerastart();
        SeamScript(script.c_str());
        return true;
    }
    // A unit of the type on the square, facing the way its side does.
    int put(int type, int owner, int x, int y)
    {
        int u = onfield(type, owner, x, y, 10);
        unit[u].facing = int8_t(owner == ATT ? 0 : 1);
        return u;
    }
    // The square's centre on the ground.
    static void centre(int x, int y, float *wx, float *wy, float *wz)
    {
        *wx = bgoriginx + 0.5f * float(x);
        *wz = bgoriginz + 0.5f * float(y);
        *wy = HfHeight(*wx, *wz);
    }
};

// World points seen through the matrices of the next frame's 3D pass, in
// window pixels (y up): registered, drawn, read.
struct Projector {
    static inline std::vector<std::array<float, 3>> points;
    static inline std::vector<std::array<double, 3>> seen;
    static inline void (*next)() = nullptr;
    static void pass()
    {
        GLdouble m[16], p[16];
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        glGetDoublev(GL_PROJECTION_MATRIX, p);
        glGetIntegerv(GL_VIEWPORT, vp);
        seen.clear();
        for (const auto &q : points) {
            std::array<double, 3> s;
            gluProject(q[0], q[1], q[2], m, p, vp, &s[0], &s[1], &s[2]);
            seen.push_back(s);
        }
        if (next) next();
    }
    Projector(std::vector<std::array<float, 3>> pts)
    {
        points = std::move(pts);
        seen.clear();
        next = scenehooks.floattexts;
        scenehooks.floattexts = pass;
    }
    ~Projector() { scenehooks.floattexts = next; }
};
