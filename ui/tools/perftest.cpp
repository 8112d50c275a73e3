// The performance test: frames counted unpaced over a box of sprites on
// black, over the world map and over a box built anew every frame.
#include "ui/tools/perftest.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/base/clock.h"
#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "ui/toolkit/gui.h"
#include "world/maps/maptiles.h"
#include "world/maps/mapview.h"

// At zero or below no scene counts a frame, and all three rates come out as 0.
int perftestms = 9000;

namespace {

constexpr int KEYENTER = 13, KEYESC = 27, ID_EXIT = 999;
constexpr int FILLERLEN = 838, LINELEN = 70;

void title()
{
    AddLargeText(0, "Sovrants 3 Performance Test");
    AddGap(10);
}

// The same words over and over, cut at the filler's length and wrapped.
void filler()
{
    static const char *const words[] = {"The", "quick", "frames", "of", "the", "battle", "view", "run", "over",
                                        "the", "ground", "and", "the", "box", "is", "built", "again", "each", "time"};
    std::string text;
    for (int i = 0; int(text.size()) < FILLERLEN; i++) {
        if (!text.empty()) text += ' ';
        text += words[i % (sizeof words / sizeof *words)];
    }
    // The loop can overshoot by part of a word, so the text is cut to exactly 838 characters,
    // inside a word if need be.
    text.resize(FILLERLEN);
    size_t at = 0;
    while (at < text.size()) {
        // A row ends at the last space within 70 characters: from 0 the search finds the space at
        // 70, after "box is", and the next row starts at 71.
        size_t end = at + LINELEN < text.size() ? text.rfind(' ', at + LINELEN) : text.size();
        // With no space past the row's start the row is cut at 70 characters; a row of no length
        // would leave at unmoved and the loop endless.
        if (end == std::string::npos || end <= at) end = at + LINELEN < text.size() ? at + LINELEN : text.size();
        AddBoxText(0, "%s", text.substr(at, end - at).c_str());
        at = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
}

// Zero ms count as 1, so nothing is divided by zero: 450 frames in 9000 ms give 50.
float rate(int frames, uint32_t ms) { return float(frames) * 1000.0f / float(ms > 0 ? ms : 1); }

}  // namespace

int PerformanceTest()
{
    // Frames are not paced for the rest of the run.
    settings.minframems = 0;
    uint32_t ms = uint32_t(perftestms > 0 ? perftestms : 0);

    uint32_t t0 = getticks();
    NewBox();
    title();
    AddBoxText(0, "Evaluating...");
    for (int i = 0; i < 5; i++) AddSprite(0, 11, 50, 4);
    PlaceBox(-1, -1);
    RunScreen(0, 4);
    int n0 = 0;
    uint32_t e0;
    // e0 keeps the time of the last check, which can be past ms, and the rate is taken over it. As
    // t0 was read before the box was built, that setup is in e0 too.
    while ((e0 = getticks() - t0) < ms) {
        RunScreen(0, 4);
        n0++;
    }

    uint32_t t1 = getticks();
    NewBox();
    CreateMapTextures("", "eye.tga");
    mapview.cx = 800;
    mapview.cy = 600;
    RunScreen(0, 6);
    int n1 = 0;
    uint32_t e1;
    while ((e1 = getticks() - t1) < ms) {
        RunScreen(0, 6);
        n1++;
    }

    uint32_t t2 = getticks();
    // The fade is off while a new box comes every frame, and on again before the results.
    SetBoxFade(0);
    int n2 = 0;
    uint32_t e2;
    while ((e2 = getticks() - t2) < ms) {
        NewBox();
        title();
        filler();
        AddBoxText(0, "Evaluating...");
        PlaceBox(-1, -1);
        RunScreen(0, 4);
        n2++;
    }
    SetBoxFade(1);

    NewBox();
    AddBoxText(0, "Test 0, %f frames per second", rate(n0, e0));
    AddBoxText(0, "Test 1, %f frames per second", rate(n1, e1));
    AddBoxText(0, "Test 2, %f frames per second", rate(n2, e2));
    AddGap(4);
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, KEYESC);
    AddShortcut(ID_EXIT, KEYENTER);
    PlaceBox(-1, -1);
    return RunScreen(1, 4);
}
