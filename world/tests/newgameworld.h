// New games made by the tests: the start-up's content, the command line's
// defaults in text-only mode, and maps of their own drawn as province
// pictures in the map directory with a ".map" file beside each.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <string>

#include "core/base/settings.h"
#include "core/content/casterspells.h"
#include "core/content/extratables.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/mods/general.h"
#include "core/state/terrain.h"
#include "world/newgame/cng.h"
#include "world/newgame/settings.h"
#include "world/tests/mappics.h"
#include "world/tests/mapworld.h"

// A map of cols x rows provinces; the top searows rows of cells are sea.
struct FixtureMap {
    std::string name = "fixture";  // the files are name + ".map" and name + ".tga"
    int cols = 24, rows = 16, searows = 4;
    uint32_t seed = 7;
    std::string extra;             // more lines of the map file
    std::string title = "The Fixture Isles";
};

class NewGameWorld : public MapWorld {
public:
    newgamerec keptnewgame = newgame;
    ProvincePic pic;

    void SetUp() override
    {
        MapWorld::SetUp();
        static bool loaded = false;
        if (!loaded) {
            loadcasterspells();
            loadextratables();
            loaded = true;
        }
        defaultgeneral();
        defaultsettings();
        settings.textonly = 1;
        vsrand(5);
    }
    void TearDown() override
    {
        newgame = keptnewgame;
        defaultsettings();
        MapWorld::TearDown();
    }

    // The map's text as the tests write it: title, picture, terrain,
    // neighbours from the picture's borders, then the extra lines.
    std::string maptext(const FixtureMap &m)
    {
        std::string t = "#sov2title " + m.title + "\n#imagefile " + m.name + ".tga\n";
        t += "#description \"Islands made for the tests\"\n#maptextcol 0.9 0.8 0.1 1.0\n";
        double ch = double(m.rows * 24) / m.rows;
        for (size_t i = 0; i < pic.centres.size(); i++) {
            int row = int(pic.centres[i].second / ch);
            uint32_t spec = row >= m.rows - m.searows ? GEO_SEA : 0;
            t += "#terrain " + std::to_string(i + 1) + " " + std::to_string(spec) + "\n";
        }
        for (auto [a, b] : pic.touching) t += "#neighbour " + std::to_string(a) + " " + std::to_string(b) + "\n";
        return t + m.extra;
    }
    // Draws the picture and writes both files into the map directory.
    void writefixturemap(const FixtureMap &m = FixtureMap())
    {
        pic = provincepic(m.cols * 24, m.rows * 24, m.cols, m.rows, m.seed);
        spit(dir.path("maps") + "/" + m.name + ".tga", tgafile(pic.pic, 24, false, false));
        spit(dir.path("maps") + "/" + m.name + ".map", maptext(m));
    }
    // Province number of the cell at column c, row r (row 0 the bottom).
    int province(int c, int r) const
    {
        int cw = 24, chh = 24;
        for (size_t i = 0; i < pic.centres.size(); i++)
            if (pic.centres[i].first / cw == c && pic.centres[i].second / chh == r) return int(i) + 1;
        return -1;
    }
    // The program run with the scratch directories: its save, map and
    // local map directories and its configuration are the test's; stdin is
    // the text given.
    RunResult run(const std::string &args, const std::string &env = "", const std::string &input = "")
    {
        std::string here = dir.dir.string();
        std::filesystem::create_directories(here + "/home");
        spit(here + "/input.txt", input);
        // The build's data: the sprites the random maps are decorated with.
        std::string data = (std::filesystem::path(SOV3_BINARY).parent_path() / "data").string();
        std::string base = "HOME=" + here + "/home SOV3_DATA=" + data + " SOV3_CONF=" + here + " SOV3_SAVE=" +
                           dir.path("save") + " SOV3_MAPS=" + dir.path("maps") + " SOV3_LOCALMAPS=" +
                           dir.path("local") + " TMPDIR=" + here + " SDL_AUDIODRIVER=dummy ";
        std::string cmd = "cd " + here + " && env " + base + env + " " SOV3_BINARY " " + args +
                          " >out.txt 2>err.txt <input.txt";
        int rc = system(cmd.c_str());
        RunResult r;
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = slurp(here + "/out.txt");
        r.err = slurp(here + "/err.txt");
        return r;
    }
    std::string gamedir(const std::string &g) const { return dir.path("save") + "/" + g; }
    std::string trn(const std::string &g, int n) const { return gamedir(g) + "/" + nationstem(n) + ".trn"; }
};
