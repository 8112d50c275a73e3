// A ritual ordered by a human player, hosted by running the program: the
// log of the cast and the world file it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/base/paths.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/state/cleargame.h"
#include "core/state/ench.h"
#include "core/state/messages.h"
#include "core/base/str.h"
#include "core/content/spellbook.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/create.h"
#include "host/tests/hostgame.h"

namespace {

// Gives each test its own scratch directory and points savepath at "save" inside it, so the world
// written before the host runs, and the one loaded back afterwards, stay apart from those of other
// tests. The same path is handed to hostrun.
class RitualRun : public testing::Test {
public:
    ScratchDir d;
    std::string save;
    void SetUp() override
    {
        save = d.path("save");
        // savepath is a global buffer of PATHLEN bytes, hence the bounded copy. It is set before
        // the test body runs because writeturn and loadworld get no path of their own.
        strcpyn(savepath, save.c_str(), PATHLEN);
    }
};

TEST_F(RitualRun, AHumanRitualOrderIsCastAndSpent)
{
    // These live outside the lambdas, which fill them by reference, so the record numbers are
    // still at hand once the host has run and loadworld has replaced the world.
    int trolls = 0, troll = 0, mage = 0, capital = 0, before = 0;
    // The first function prepares the world; the second plays the part of the player giving
    // orders. The gems are set in both: 20 to begin with, then 20 - 12 = 8 once the order is
    // given.
    writeturn(
        [&] {
            trolls = name2spell("10 Trolls");
            // For this summoning spell the damage field holds the monster type made, which is how
            // the trolls are counted.
            troll = spell[trolls].damage;
            mage = fixnations[0].second;
            addtospellbook(trolls, 0);
            // Research comes before the rituals and rebuilds the book from
            // the levels reached.
            spellstuff[0].research.level[spell[trolls].school] = spell[trolls].researchlevel;
            // Exactly the levels the spell asks for, 3 in path 3 and 1 in path 6; one less in
            // either and the order would be refused.
            com[mage].paths[3] = 3;
            com[mage].paths[6] = 1;
            kingdom[0].treasury[3] = 20;
            capital = fixnations[0].capital;
            // Counts living trolls anywhere, while the count after the run takes only those of
            // nation 0 in its capital. The sum before + 10 therefore holds only if any trolls
            // already present stood there too.
            for (int u = 0; u <= highestunit; u++) before += unit[u].hp > 0 && unit[u].type == troll;
        },
        [&] {
            comrec &c = com[mage];
            // Code 9 casts once: hosta1 is the spell, hosta2 the gems paid and hosta3 the target,
            // which is 0 here as this summoning needs none.
            c.hostord = 9;
            c.hosta1 = trolls;
            c.hosta2 = 12;
            c.hosta3 = 0;
            kingdom[0].treasury[3] = 8;  // the order screen took the gems
        });
    RunResult r = hostrun(save, "-T -d -d --host fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    std::string log = slurp("log.txt");
    // Later searches start from this offset, so a matching line logged before the casting phase
    // cannot satisfy them.
    size_t cast = log.find("host: cast\n");
    ASSERT_NE(cast, std::string::npos);
    char casting[200];
    // The caster's name still comes from this process's own memory; the world the host wrote is
    // not loaded until further down.
    snprintf(casting, sizeof casting, "  com%d(%s) is casting spell %d(10 Trolls) (a2=12, a3=0)\n", mage,
             com[mage].name, trolls);
    size_t order = log.find(casting, cast);
    ASSERT_NE(order, std::string::npos) << log.substr(cast, 2000);
    EXPECT_NE(log.find(std::string("Labspell: ") + com[mage].name + " casts 10 Trolls\n", order), std::string::npos);
    // The order must be logged before the next phase's heading, which places the cast inside the
    // casting phase.
    EXPECT_LT(order, log.find("host: lostintimeandspace\n", cast));
    EXPECT_EQ(log.find("unexplainable increase"), std::string::npos);

    // From here on the global tables hold what the host saved, not what writeturn set up.
    loadworld();
    int after = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].type == troll && unit[u].owner == 0 && unit[u].lnr == capital) after++;
    EXPECT_EQ(after, before + 10);
    EXPECT_EQ(com[mage].hostord, 0) << "the order is spent";
    EXPECT_EQ(kingdom[0].treasury[3], 8) << "paid once, when it was given";
}

// Three rituals ordered by the human: seeking arrows and winged monkeys at
// nation 1's capital (the monkeys' duel is fought and may carry the victim
// off), and the ravens over a field of corpses at home.
TEST_F(RitualRun, StrikesAtCommandersAndTheRavensHarvest)
{
    int arrow = 0, monkeys = 0, ravens = 0, archer = 0, keeper = 0, raven = 0, home = 0, gems = 0;
    // foes and hpbefore run in parallel: entry i of one belongs to entry i of the other, so they
    // must be filled together.
    std::vector<int> foes;
    std::vector<int> hpbefore;
    writeturn(
        [&] {
            arrow = name2spell("Seeking Arrow");
            monkeys = name2spell("Winged Monkeys");
            ravens = name2spell("Raven Feast");
            archer = fixnations[0].second;
            keeper = fixnations[0].god;
            home = fixnations[0].capital;
            // A third caster is made with the same unit type as the archer, then placed in the
            // capital by hand so that the corpses are under his feet.
            raven = newcom(unit[com[archer].unr].type, 0);
            unit[com[raven].unr].lnr = int16_t(home);
            snprintf(com[raven].name, sizeof com[raven].name, "%s", "Ravenmaster");
            com[raven].paths[5] = 2, com[raven].paths[1] = 1;
            land[home].corpses[0] = 100;
            land[home].corpses[1] = 0;
            for (int s : {arrow, monkeys, ravens}) {
                addtospellbook(s, 0);
                // The maximum matters when two of the spells share a school: a plain assignment
                // could lower the level an earlier spell needs.
                spellstuff[0].research.level[spell[s].school] =
                    std::max<int>(spellstuff[0].research.level[spell[s].school], spell[s].researchlevel);
            }
            com[archer].paths[6] = 2, com[archer].paths[1] = 1;
            com[keeper].paths[1] = 3, com[keeper].paths[6] = 1;
            for (int p : {1, 5, 6}) kingdom[0].treasury[p] = 50;
            // Taken after the pile is set to 50 and never reduced by the orders below, so four
            // gems harvested should leave 54.
            gems = kingdom[0].treasury[5];
            // The gods' bodies bear the god's mark, as in a made game: a god
            // who falls waits for his rebirth with his record kept.
            for (const FixNation &f : fixnations) unit[com[f.god].unr].ben2 |= 1u << 10;
            // Gathers nation 1's living commanders in their own capital, the possible victims. The
            // test for unr >= 0 comes first because unr is then used as an index into unit.
            for (int c = 0; c <= highestcom; c++)
                if (com[c].unr >= 0 && unit[com[c].unr].hp > 0 && unit[com[c].unr].owner == 1 &&
                    unit[com[c].unr].lnr == fixnations[1].capital)
                    foes.push_back(c), hpbefore.push_back(unit[com[c].unr].hp);
        },
        [&] {
            auto order = [](int c, int s, int g, int target) {
                com[c].hostord = 9;
                com[c].hosta1 = s;
                com[c].hosta2 = g;
                com[c].hosta3 = target;
            };
            order(archer, arrow, 2, fixnations[1].capital);
            order(keeper, monkeys, 6, fixnations[1].capital);
            order(raven, ravens, 1, home);
        });
    // With no commander at the target there would be nothing to compare afterwards, so the test
    // stops before running the host.
    ASSERT_FALSE(foes.empty());
    RunResult r = hostrun(save, "-T -d -d --host fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    std::string log = slurp("log.txt");
    for (const char *s : {"Seeking Arrow", "Winged Monkeys", "Raven Feast"})
        EXPECT_NE(log.find(std::string(" casts ") + s + "\n"), std::string::npos) << s;
    size_t monkeyline = log.find("Monkey battle winner ");
    ASSERT_NE(monkeyline, std::string::npos) << "the monkeys found a victim and fought";
    int winner = -9, hp = -9, abduct = -9;
    // The values start at -9 and all three must be read, so a changed log format fails here rather
    // than feeding stale numbers into the abduction check.
    ASSERT_EQ(sscanf(log.c_str() + monkeyline, "Monkey battle winner %d (hp %d abductable %d)", &winner, &hp, &abduct),
              3);
    EXPECT_NE(log.find("host_battle att 24 def 1"), std::string::npos);

    loadworld();
    // 100 corpses: (10 + 2) / 3 = 4 death gems, the field picked clean.
    EXPECT_EQ(kingdom[0].treasury[5], gems + 4);
    EXPECT_EQ(land[home].corpses[0], 0);
    // The arrow struck home or a protection held: some foe's report tells.
    int hurt = 0, abducted = 0;
    // A commander whose body is gone or who has lost hit points counts as hurt; otherwise one now
    // standing in nation 0's capital or beside the keeper counts as abducted. Nobody is counted
    // twice.
    for (size_t i = 0; i < foes.size(); i++) {
        int u = com[foes[i]].unr;
        if (u < 0 || unit[u].hp < hpbefore[i]) hurt++;
        else if (unit[u].lnr == fixnations[0].capital || unit[u].lnr == unit[com[keeper].unr].lnr) abducted++;
    }
    EXPECT_GT(hurt + abducted, 0);
    // The duel can go either way, so a captive is demanded only when the log says that side 24
    // won, survived and could carry the victim off.
    if (winner == 24 && hp > 0 && abduct) {
        EXPECT_EQ(abducted, 1) << "the monkeys carried their catch home";
    }
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0) {
            // Province 0 is no province, so a living unit left there would have been lost by a
            // move or an abduction.
            EXPECT_NE(unit[u].lnr, 0) << "unit " << u;
        }
}

// Follows a global enchantment from the log of its casting to the enchantment record, then to the
// message another nation finds in its turn file.
TEST_F(RitualRun, AHumanGlobalEnchantmentIsLaidAndForetold)
{
    int storm = 0, mage = 0;
    writeturn(
        [&] {
            storm = name2spell("Perpetual Storm");
            mage = fixnations[0].second;
            addtospellbook(storm, 0);
            spellstuff[0].research.level[spell[storm].school] = spell[storm].researchlevel;
            com[mage].paths[1] = 5;
            // The order below costs 52 gems, and 60 - 52 = 8 is what the player is left with.
            kingdom[0].treasury[1] = 60;
        },
        [&] {
            comrec &c = com[mage];
            c.hostord = 9;
            c.hosta1 = storm;
            c.hosta2 = 52;
            c.hosta3 = 0;
            kingdom[0].treasury[1] = 8;
        });
    RunResult r = hostrun(save, "-T -d -d --host fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::string log = slurp("log.txt");
    size_t cast = log.find("host: cast\n");
    ASSERT_NE(cast, std::string::npos);
    EXPECT_NE(log.find(" Perpetual Storm (might 7)\n", cast), std::string::npos) << log.substr(cast, 3000);
    EXPECT_NE(log.find("  created global ench ", cast), std::string::npos);

    loadworld();
    int e = -1;
    // Looks through the slots up to and including highestench; e stays -1 if enchantment 16 was
    // not laid.
    for (int i = 0; i <= highestench; i++)
        if (ench[i].id == 16) e = i;
    ASSERT_GE(e, 0);
    // lnr -1 marks an enchantment bound to no province. Its might must agree with the 7 in the
    // log, and xid leads back to the spell's row.
    EXPECT_EQ(ench[e].lnr, -1);
    EXPECT_EQ(ench[e].nation, 0);
    EXPECT_EQ(ench[e].might, 7);
    EXPECT_EQ(ench[e].xid, storm);
    // Copied into a string before cleargame, since the prophecy is checked against this name after
    // the world has been cleared.
    std::string god = com[fixnations[0].god].name;

    cleargame(1);
    int turn = -1;
    // The header has to be read first: it leaves the file open at the data gettrndta goes on to
    // read. The caller closes the file.
    FILE *f = readfileheader(FIXGAME, FIXGNUMBER, 4, 1, 1, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    gettrndta(1, f);
    fclose(f);
    bool foretold = false;
    for (int m = 0; m <= highestmsg; m++) {
        std::string t = mess[m].text;
        // rfind with position 0 matches only at the start of the text, so the message must open
        // with the portent and also name the god.
        foretold = foretold || (t.rfind("A dire portent.\n\n", 0) == 0 && t.find(god) != std::string::npos);
    }
    EXPECT_TRUE(foretold) << "nation 1 reads the prophecy naming " << god;
}

}  // namespace
