// A world to host battles and marches in: the battle world with a scratch
// temporary directory, nations 1, 2 and 3 human, no relations, no bands,
// ten provinces in a ring, and armies of a captain with his troops.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>

#include "battle/tests/battleworld.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "host/battles/hostbattle.h"
#include "core/state/messages.h"

// Content types: militia, knights and the captains who lead them.
constexpr int MILITIA = 30, KNIGHT = 151, CAPTAIN = 34;

class WarWorld : public BattleWorld {
public:
    int8_t keptrelations[80][80];
    int SNEAK = -1;  // a stealthy troop
    void SetUp() override
    {
        BattleWorld::SetUp();
        SNEAK = troop(1, 10);
        monster[SNEAK].mflags |= MF_STEALTHY;
        strcpyn(temppath, dir.path("tmp").c_str(), PATHLEN);
        std::filesystem::create_directories(temppath);
        memcpy(keptrelations, relations, sizeof relations);
        memset(relations, 0, sizeof relations);
        for (kingdomrec &k : kingdom) {
            k.controller = 0;
            k.king_cnr = k.prophet = k.capital = -1;
        }
        for (int n : {1, 2, 3}) kingdom[n].controller = 1;
        kingdom[INDEPS].controller = 3;
        for (mercslotrec &m : mercslot) m = mercslotrec{}, m.cnr = -1;
        gameinfo.gametype = 0;
        gameinfo.wraparound = 0;
        gameinfo.winner = -1;
        spellbattlecaster = -1;
        arenabattle = 0;
        for (int l = 1; l <= nbrlands; l++) {
            geo[l].nbor[0] = (int16_t)(l == 1 ? nbrlands : l - 1);
            geo[l].nbor[1] = (int16_t)(l == nbrlands ? 1 : l + 1);
            land[l].unrest = 0;
            land[l].tax = 50;
        }
        dbglevel = 1;
    }
    void TearDown() override
    {
        memcpy(relations, keptrelations, sizeof relations);
        gameinfo.gametype = 0;
        gameinfo.wraparound = 0;
        BattleWorld::TearDown();
    }

    static void holds(int lnr, int owner, int castle = -1)
    {
        land[lnr].owner = (int8_t)owner;
        land[lnr].castle = (int8_t)(castle < 0 ? owner : castle);
    }
    // A captain of the nation in the province with n units of the type in
    // his first squad, on the order.
    int force(int owner, int lnr, int type, int n, int order = 0)
    {
        int c = newcom(CAPTAIN, owner, lnr);
        unit[body(c)].hp = monster[CAPTAIN].hp;
        snprintf(com[c].name, sizeof com[c].name, "Captain%d", c);
        com[c].hostord = (int8_t)order;
        int s = givesquad(c, 0);
        for (int i = 0; i < n; i++) newtroop(type, owner, lnr, s, monster[type].hp);
        return c;
    }
    static bool logs(const std::string &line) { return logtext().find(line) != std::string::npos; }
    static int firstmsg(int n)
    {
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind != MSG_FREE && mess[m].recipient == n) return m;
        return -1;
    }
};
