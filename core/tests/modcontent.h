// A small content of known rows, a mod directory of its own and a fresh
// debug log, for tests that apply mod text through the mod application.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/content/content.h"
#include "core/base/dbg.h"
#include "core/mods/mods.h"
#include "core/content/nation.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/tests/moddir.h"

namespace modcontent {

inline const contentsource content[] = {
    {"monster.txt",
     "0 \"no one\"\n"
     "1 \"Warrior\"\n"
     "2 \"Scout\"\n"
     "3 \"Captain\"\n"
     "4 \"Hero of Tests\"\n"},
    {"site.txt",
     "0 \"No Site\"\n"
     "6 \"Old Well\" path=water\n"
     "7 \"Stone Circle\" path=earth\n"},
    {"item.txt",
     "0 \"No Item\"\n"
     "1 \"Spear of Tests\" constlevel=2 mainpath=earth mainlevel=2 secondarypath=fire secondarylevel=1\n"
     "2 \"Ring of Tests\" mainpath=astral\n"},
    {"spell.txt",
     "1 \"Bolt\" school=evocation researchlevel=1 path=fire pathlevel=1 effect=2\n"
     "100 \"Spark\" school=evocation researchlevel=3 path=air,fire pathlevel=2,1 fatiguecost=10 aoe=1\n"
     "    effect=2 range=20 precision=5 damage=7 nreff=2 spec=4 sound=3 restricted=4\n"},
    {"nation.txt",
     "0 \"Testland\" epithet=\"Era of Tests\" era=early\n"
     "    units=\"Warrior\",\"Scout\" coms=\"Captain\"\n"
     "    startcom=\"Captain\" startunittype1=\"Warrior\" startunitnbrs1=10\n"
     "    startsite=\"Old Well\" startsite=\"Stone Circle\" startsite=\"Old Well\"\n"
     "    hero1=\"Hero of Tests\" hero2=\"Warrior\" defmult1=5 templepic=3\n"
     "1 \"Otherland\" era=middle units=1 coms=3\n"
     "23 \"Special Monsters\"\n"
     "24 \"Special Monsters\"\n"
     "25 \"Independents\"\n"},
    {"names.txt", "list 0\nAnna, Bo, Cai\nlist 5\nDag\n"},
    {"descr.txt", ":mon1\nA warrior.\n"},
    {"spelldescr.txt", ":Spark\nA spark.\n"},
};

// The nations a new game could offer: rows in use, not the special ones,
// of one of the three eras.
inline std::vector<int> playable()
{
    std::vector<int> v;
    for (int i = 0; i < MAXNATION; i++)
        if (nation[i].inuse != NATIONUNUSED && !specialnation(i) && nation[i].era >= 1 && nation[i].era <= 3)
            v.push_back(i);
    return v;
}

// A regular expression that matches the text literally.
inline std::string literal(const std::string &s)
{
    std::string r;
    for (char c : s) {
        if (strchr("\\^$.|?*+()[]{}", c)) r += '\\';
        r += c;
    }
    return r;
}

}  // namespace modcontent

struct ModContent : ModDirTest {
    int applied = 0;

    void SetUp() override
    {
        // The table copies of earlier tests hold other content: put it back
        // and forget them, so that this content is what the mods change.
        restoretables();
        droptablebackups();
        loadcontentfrom(modcontent::content, int(sizeof modcontent::content / sizeof modcontent::content[0]));
        entermoddir();
        clearenabledmods();
        updatemods();
        freshlog();
    }
    // The built-in content again, with no table copies, for the tests
    // that follow in the same process.
    void TearDown() override
    {
        clearenabledmods();
        updatemods();
        restoretables();
        droptablebackups();
        loadcontent();
        leavemoddir();
    }
    // Applies the text as the only enabled mod; the tables start again
    // from the content each time.
    void apply(const std::string &body)
    {
        std::string name = "m" + std::to_string(applied++) + ".sm";
        writemod(name, body);
        clearenabledmods();
        enablemod(name.c_str());
        updatemods();
    }
    std::string log() { return slurp("log.txt"); }
};
