// A small world to fight battles in: the generated battle maps, a few
// named provinces, unit types of known size and speed, and armies of a
// commander with his squads.
#pragma once

#include <cstring>
#include <functional>
#include <string>

#include "battle/setup/battlemap.h"
#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/record/checksum.h"
#include "battle/setup/driver.h"
#include "battle/setup/grid.h"
#include "battle/round/missiles.h"
#include "core/rules/squads.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/content.h"
#include "core/tests/createworld.h"

// The data directory the build generated, beside the program.
inline std::string builddata()
{
    std::string b = SOV3_BINARY;
    return b.substr(0, b.rfind('/')) + "/data";
}

class BattleWorld : public CreateWorld {
public:
    static constexpr int FIELD = 3;  // the province battles are fought in

    void SetUp() override
    {
        static bool loaded = false;
        if (!loaded) loadcontent();
        loaded = true;
        CreateWorld::SetUp();
        strcpyn(datapath, builddata().c_str(), PATHLEN);
        nbrlands = 12;
        for (int l = 0; l <= 12; l++) {
            snprintf(land[l].name, sizeof land[l].name, "Land%d", l);
            land[l].owner = 25;
            land[l].castle = 25;
        }
        memset(btlchecks, 0, sizeof btlchecks);
        btlstate.endcondition = 0;
        btlstate.turn = 0;
        batland = -1;
    }
    void TearDown() override
    {
        batland = -1;
        btlunitsclear();
        squadindexclear();  // the next test's squads are counted from the table
        btlstate.storm = btlstate.rain = btlstate.underwater = 0;
        CreateWorld::TearDown();
    }

    // A unit type of the size and hit points, with action points to move.
    int troop(int size = 1, int hp = 10)
    {
        int t = newtype(hp);
        monster[t].size = (int16_t)size;
        monster[t].ap = 12;
        return t;
    }
    // A commander of the owner in lnr with n troops of the type in his
    // first squad; the commander.
    int army(int owner, int lnr, int type, int n)
    {
        int c = newcom(type, owner, lnr);
        int s = givesquad(c, 0);
        for (int i = 0; i < n; i++) newtroop(type, owner, lnr, s);
        return c;
    }
    // A unit of the type and owner with hp hit points, in the battle at
    // (x, y) of the field.
    int onfield(int type, int owner, int x, int y, int hp)
    {
        int u = newunit(type, owner, FIELD, hp);
        btlunitadd(u);
        EXPECT_EQ(deploy(u, x, y), 1);
        return u;
    }
    // A seed after which the draws that `want` makes come as it asks; the
    // draws are taken back.
    static int seedwhere(const std::function<bool()> &want)
    {
        for (int s = 0; s < 0x3e00; s++) {
            seedrnd(s);
            rngstaterec keep = rngstate;
            bool ok = want();
            rngstate = keep;
            if (ok) return s;
        }
        ADD_FAILURE() << "no seed";
        return 0;
    }
    // The draws made since the generator stood at `from`.
    static int drawsfrom(rngstaterec from)
    {
        rngstaterec to = rngstate;
        rngstate = from;
        int n = 0;
        while (n < 200000 && (rngstate.index != to.index || rngstate.shift != to.shift || rngstate.xorw != to.xorw)) {
            rnd(2);
            n++;
        }
        rngstate = to;
        return n;
    }
    // How often the text holds what.
    static int count(const std::string &text, const std::string &what)
    {
        int n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
        return n;
    }
    // An empty world again, for the next case of a table: no units, the
    // field's province and its neighbours held by the independents, a
    // fresh battle between def and att prepared there, no log.
    void again(int def, int att)
    {
        clearmissiles();
        reset();
        nbrlands = 12;
        for (int l = 0; l <= 12; l++) land[l].owner = land[l].castle = 25;
        prepare(FIELD, def, att);
        remove("log.txt");
    }
    // A battle prepared in lnr with the grid of the units there.
    void prepare(int lnr, int def, int att, int castlemode = 0)
    {
        initbtl(lnr, def, att, castlemode, 0, 0);
    }
};
