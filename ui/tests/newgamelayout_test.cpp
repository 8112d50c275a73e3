// Every new-game and designer screen built at the limits of its tables: the
// box inside the screen, its clickable areas inside the box and apart from
// one another, no "out of guiareas" in the log. A screen of ui/newgame or
// ui/gods missing from the table fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "core/base/dbg.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "ui/gods/designer.h"
#include "ui/gods/password.h"
#include "ui/newgame/era.h"
#include "ui/newgame/mapchooser.h"
#include "ui/newgame/nations.h"
#include "ui/newgame/participants.h"
#include "ui/newgame/preview.h"
#include "ui/newgame/settings.h"
#include "ui/tests/newgamescreens.h"
#include "world/gods/design.h"
#include "world/gods/save.h"
#include "world/maps/bigmap.h"
#include "world/maps/mapinfo.h"
#include "world/maps/maptiles.h"
#include "world/newgame/choosemap.h"
#include "world/newgame/maplist.h"
#include "world/newgame/participants.h"

namespace fs = std::filesystem;

namespace {

class ScreenLayouts : public NewGameScreen {};

struct ScreenCase {
    const char *file;    // its source in ui/newgame or ui/gods
    std::string title;   // the box it shows
    std::string before;  // script lines that fill it before it is read
    std::string leave;   // script lines that end it
    std::function<void()> run;
    std::string opening = "";  // script lines before its box comes
};

// What keeps two areas from counting as overlapping: one of them answers
// no click, both answer the same, or one is a two-line item's other line.
bool apart(const DumpArea &a, const DumpArea &b)
{
    if (a.id == 0 || b.id == 0 || a.id == b.id || a.group != 0 || b.group != 0) return true;
    const float e = 1;
    return a.x + a.w <= b.x + e || b.x + b.w <= a.x + e || a.y + a.h <= b.y + e || b.y + b.h <= a.y + e;
}

TEST_F(ScreenLayouts, EveryScreenFitsAndItsButtonsLieApart)
{
    int n = 0;
    while (nation[n].inuse == NATIONUNUSED || nation[n].era != FIXERA) n++;
    // The longest lists: every playable slot of the era, a saved god in
    // many slots.
    std::string addall;
    for (int i = 0; i < MAXSLOTS; i++) addall += "key n\n";
    auto design = [n] {
        begindesign(n);
        newdesign();
    };
    kingdom[n].controller = 1;
    begindesign(n);
    newdesign();
    for (int i = 0; i < 40; i++) savedesign("newlords", 1);
    enddesign();
    kingdom[n].controller = 0;

    strcpyn(settings.mapfile, "eye.map", sizeof settings.mapfile);
    int chosen = choosemap(1, mapinfo.mapfile, mapinfo.imagefile);
    settings.mapfile[0] = 0;
    ASSERT_EQ(chosen, MAPLISTED);
    FindCapitals("", mapinfo.imagefile);
    CreateMapTextures("", mapinfo.imagefile);

    const ScreenCase cases[] = {
        {"newgame/era.cpp", "Select Era", "", "key Escape\n", [] { chooseerabox(1); }},
        {"newgame/participants.cpp", "Choose Participants", addall + "wait 1\n", "key Escape\n",
         [] { participantsbox(FIXERA); }},
        {"newgame/nations.cpp", "Select Nation", "", "key Escape\n", [] { selectnation(4, 1, 0); }},
        {"newgame/nations.cpp", nation[n].name, "", "key Escape\n", [n] { nationdescr(n, 1, 1); }},
        {"newgame/nations.cpp", "Select Your Nation(s)", "", "key Escape\n",
         [] {
             for (int k = 0; k < MAXNATION; k++) kingdom[k].controller = int16_t(k % 2 ? 1 : -3);
             selectnations();
             for (int k = 0; k < MAXKINGDOMS; k++) kingdom[k].controller = 0;
         }},
        {"newgame/settings.cpp", "Game Settings", "", "key Escape\n", [] { gamesettingsbox(2); }},
        {"newgame/settings.cpp", "Set Victory Condition", "", "key Escape\n",
         [] {
             gameinfo.victorycond = 1;
             victorycond();
         }},
        {"newgame/mapchooser.cpp", "Choose Map", "", "key Escape\n", [] { choosemapbox(1); }},
        {"newgame/preview.cpp", mapinfo.title, "", "key Escape\n", [] { deletemap(); }},
        {"gods/designer.cpp", "Design Pretender God", "", "clickon \"Cancel\"\n",
         [n] { designgod(n, FIXERA, 1, "newlords"); },
         std::string("waitbox \"") + nation[n].name + "\"\nkey Return\n"},
        {"gods/magic.cpp", "Magic Skills", "", "key Escape\n",
         [&] {
             design();
             for (int k = 0; k < 8; k++)
                 while (raisepath(k)) {
                 }
             magicscreen();
             enddesign();
         }},
        {"gods/forms.cpp", "Select Physical Form", "", "key Escape\n",
         [&] {
             design();
             chooseform(n, 1);
             enddesign();
         }},
        {"gods/sovrant.cpp", "Design Sovrant", "", "key Escape\n",
         [&] {
             design();
             while (stepstrength(1)) {
             }
             DD(n, godesign.basestr);
             enddesign();
         }},
        {"gods/awakening.cpp", "Choose Awakening", "", "key Escape\n",
         [&] {
             design();
             chooseawake(n);
             enddesign();
         }},
        {"gods/loadgod.cpp", std::string("Load Pretender God for ") + nation[n].name, "", "key Escape\n",
         [&] {
             design();
             char password[GODPASSLEN + 1];
             loadpretender(n, FIXERA, "g", password);
             enddesign();
         }},
        {"gods/password.cpp", "Enter password", "", "clickon \"Cancel\"\n",
         [] {
             char typed[GODPASSLEN + 1];
             passwordentry("Enter password", typed, GODPASSLEN);
         }},
    };

    std::set<std::string> covered;
    for (const ScreenCase &c : cases) {
        SCOPED_TRACE(c.file);
        covered.insert(c.file);
        std::string title = c.title;
        std::string wait = "waitbox \"" + title + "\"\n";
        // With SOV3_KEEP_SHOTS each screen is also kept as a picture to look at.
        std::string look = getenv("SOV3_KEEP_SHOTS") ? "shot look" + std::to_string(covered.size()) + "\n" : "";
        script(c.opening + wait + c.before + look + "dump layout\nwait 1\n" + c.leave);
        c.run();
        RunScreen(0, 0);
        std::vector<Dump> d = ReadDumps(win->dump("layout"));
        ASSERT_EQ(d.size(), 1u);
        const Dump &b = d[0];
        EXPECT_EQ(b.title, title);
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.x + b.w, 800.5f);
        EXPECT_LE(b.y + b.h, 600.5f);
        for (size_t i = 0; i < b.areas.size(); i++) {
            const DumpArea &a = b.areas[i];
            if (a.id == 0 || a.group != 0) continue;
            EXPECT_GE(a.x, b.x - 3) << a.text;
            EXPECT_LE(a.x + a.w, b.x + b.w + 3) << a.text;
            EXPECT_GE(a.y, b.y - 3) << a.text;
            EXPECT_LE(a.y + a.h, b.y + b.h + 3) << a.text;
            for (size_t j = i + 1; j < b.areas.size(); j++)
                EXPECT_TRUE(apart(a, b.areas[j])) << "\"" << a.text << "\" (" << a.id << ") over \"" << b.areas[j].text
                                                  << "\" (" << b.areas[j].id << ")";
        }
        if (getenv("SOV3_KEEP_SHOTS")) fs::copy_file(win->dump("layout"), win->shots + "/layout" + std::to_string(covered.size()) + ".txt", fs::copy_options::overwrite_existing);
        fs::remove(win->dump("layout"));
    }
    EXPECT_EQ(slurp("log.txt").find("out of guiareas"), std::string::npos);

    // Every screen source of the two folders is in the table.
    for (const char *folder : {"ui/newgame", "ui/gods"})
        for (const auto &f : fs::directory_iterator(fs::path(SOV3_SOURCE_DIR) / folder)) {
            std::string name = f.path().filename().string();
            if (f.path().extension() != ".cpp" || name == "rows.cpp" || name == "formbox.cpp") continue;
            std::string key = std::string(folder).substr(3) + "/" + name;
            EXPECT_TRUE(covered.count(key)) << key << " is not in the table";
        }
}

}  // namespace
