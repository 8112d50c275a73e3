// What every screen test uses: the program run with a script in scratch
// directories, an in-process window with a script string, and the readers
// of shots and layout dumps. Linked into every test binary (gfx/build.cmake).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- Shots: the TGA files `shot NAME` writes, read through the program's
// own picture reader. Pixels are RGBA, rows from the bottom.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    bool ok() const { return w > 0 && h > 0; }
};
Shot LoadShot(const std::string &path);

struct Rgb {
    double r, g, b;
};
// The mean colour of a rectangle given in virtual units (800 x 600, y up,
// x and y its lower-left corner), scaled to the shot's size.
Rgb MeanColour(const Shot &s, float x, float y, float w, float h);
// The share (0..1) of the rectangle's pixels that differ from the paper
// colour by more than tol in some channel: how much is drawn there.
double InkShare(const Shot &s, float x, float y, float w, float h, Rgb paper, int tol = 32);
// Compares a shot with a golden image: "" when at most maxshare of the
// pixels differ by more than tol in some channel, else what differs. With
// SOV3_GOLDEN_UPDATE=1 in the environment the golden file is written.
std::string MatchGolden(const Shot &s, const std::string &golden, int tol = 16, double maxshare = 0.01);

// ---- Layout dumps: the files `dump NAME` writes and SOV3_LAYOUT collects.
struct DumpArea {
    int index = 0, kind = 0, id = 0;
    float x = 0, y = 0, w = 0, h = 0;
    int group = 0;
    std::string text;
};
struct Dump {
    std::string title;
    float x = 0, y = 0, w = 0, h = 0;
    int scroll = 0;
    std::vector<DumpArea> areas;
    // The first area with that text (or id), null when none.
    const DumpArea *find(const std::string &text) const;
    const DumpArea *findid(int id) const;
};
// Every dump in the file, in order (one `box` line starts each).
std::vector<Dump> ReadDumps(const std::string &path);

// ---- An in-process window: opened at w x h with the renderer set up (the
// data directory and the sprites' one the build's data) and the script
// loaded (SOV3_SHOTS points into a scratch directory). Closing
// drops the script, releases the GL objects and quits SDL. Needs a
// display (make test gives Xvfb).
struct ScriptedWindow {
    explicit ScriptedWindow(const std::string &script, int w = 320, int h = 240);
    ~ScriptedWindow();
    ScriptedWindow(const ScriptedWindow &) = delete;
    ScriptedWindow &operator=(const ScriptedWindow &) = delete;
    bool open = false;
    std::string shots;  // the shots directory
    std::string shot(const std::string &name) const { return shots + "/" + name + ".tga"; }
    std::string dump(const std::string &name) const { return shots + "/" + name + ".txt"; }
};

// ---- The program itself: build/sov3 run in the current directory (make it
// a ScratchDir) with conf/, save/ and shots/ made there, a preferences file
// that skips the first-start benchmark, the generated data, dummy audio and
// the script in SOV3_EVENTS. args come after "-w --res 320 240".
struct ScriptRun {
    int status = -1;
    std::string out, err, log;
    std::string shots;  // the shots directory
    std::string shot(const std::string &name) const { return shots + "/" + name + ".tga"; }
    std::string dump(const std::string &name) const { return shots + "/" + name + ".txt"; }
};
ScriptRun RunScripted(const std::string &script, const std::string &args = "", const std::string &env = "");
