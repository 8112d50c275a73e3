// Four rituals against one enemy from one seed over four provinces: a
// volley of seeking arrows at a commander whose missile protection holds,
// a nightmare he resists, a whirlwind that carries him off and fire bolts
// on an army. Each cast's draws, the reports and the world after are
// pinned, so a draw that moves shows here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/magic/labspell.h"
#include "host/tests/draws.h"
#include "host/tests/ritualworld.h"

namespace {

class RitualStrikeSeed : public RitualWorld {};

TEST_F(RitualStrikeSeed, FourRitualsFromOneSeed)
{
    nbrlands = 4;
    for (int l = 1; l <= 4; l++) {
        geo[l].nbor[0] = int16_t(l == 1 ? 4 : l - 1);
        geo[l].nbor[1] = int16_t(l == 4 ? 1 : l + 1);
        land[l].owner = land[l].castle = int8_t(l <= 2 ? N : FOE);
    }
    int archer = mage(N, 1, {{6, 2}, {1, 1}});
    int dreamer = mage(N, 1, {{5, 3}, {4, 1}});
    int wind = mage(N, 1, {{1, 3}});
    int fire = mage(N, 1, {{0, 3}});
    int t = troop(2, 60);
    monster[t].mr = 30;
    int v = newcom(t, FOE, 3);
    unit[body(v)].hp = 60;
    unit[body(v)].ben |= 0x8;
    snprintf(com[v].name, sizeof com[v].name, "%s", "Warden");
    int soldier = troop(2, 12);
    for (int i = 0; i < 5; i++) newunit(soldier, FOE, 4, 12);
    struct Cast {
        int cnr;
        const char *spell;
        int target;
    } casts[] = {
        {archer, "Seeking Arrow", 3},
        {dreamer, "Nightmare Sending", 3},
        {wind, "Wind Ride", 3},
        {fire, "Fires from Afar", 4},
    };
    seedrnd(777);
    rngstaterec from = rngstate;
    std::vector<int> drawn;
    for (const Cast &c : casts) {
        com[c.cnr].hosta3 = c.target;
        int s = sp(c.spell);
        ASSERT_GT(s, 0) << c.spell;
        drawn.push_back(draws::count([&] { castlabspell(c.cnr, s, 1); }));
    }
    // Checked by hand against the reports: the arrow draws its victim (one
    // of one) and the protection's save (below 90); the nightmare its
    // victim and two pairs of open dice (7 draws: two dice rolled again);
    // the whirlwind its victim and two rnd(100) of 5 or more, Land3 to
    // Land2 to the caster's Land1; the bolts their units and chances and
    // what the one hit draws inside the blow (the run's count).
    EXPECT_EQ(drawn, (std::vector<int>{2, 7, 3, 26}));
    EXPECT_EQ(draws::since(from), 38);
    EXPECT_EQ(unit[body(v)].hp, 60);
    EXPECT_EQ(unit[body(v)].lnr, 1);
    EXPECT_EQ(com[v].hostord, 0);
    std::vector<int> hp;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].type == soldier) hp.push_back(unit[u].hp > 0 ? unit[u].hp : 0);
    EXPECT_EQ(hp, (std::vector<int>{12, 0, 12, 12, 12}));
    std::vector<std::string> mine, theirs;
    for (int m = 0; m <= highestmsg; m++) {
        if (mess[m].kind == MSG_FREE) continue;
        std::string line = std::to_string(mess[m].kind) + " " + std::to_string(mess[m].value[0]) + " " + mess[m].text;
        (mess[m].recipient == N ? mine : theirs).push_back(line);
    }
    EXPECT_EQ(mine, (std::vector<std::string>{
                        "2 0 Mage0 has cast Seeking Arrow.\n\nThe enchanted arrow found a suitable target and headed for "
                        "the enemy's heart.",
                        "2 1 Mage1 has cast Nightmare Sending.\n\nThe nightmare was projected at Warden, but Warden "
                        "managed to resist the spell.",
                        "2 2 Mage2 has cast Wind Ride.\n\n",
                        "2 3 Mage3 has cast Fires from Afar.\n\nThe spell struck the intended target properly, but "
                        "there is currently no way of knowing what damage it caused.",
                    }));
    EXPECT_EQ(theirs, (std::vector<std::string>{
                          "2 4 Suddenly an arrow appeared out of the sky and headed straight for Warden's heart. But "
                          "Warden's magical missile protection knocked the arrow from its course and he got away "
                          "without a scratch.",
                          "2 4 A magic nightmare was projected at Warden, but Warden managed to resist the spell.",
                          "1 3 Suddenly a whirlwind appeared out of the sky and snatched Warden away. The commander and "
                          "anyone who were standing too close to him was transported safely to Land1 (1).",
                          "1 4 A report from Land4\n\nSuddenly a small number of flame bolts appeared out of nowhere and "
                          "struck the army located here. 1 units were hit and of these 1 units were killed.",
                      }));
}

}  // namespace
