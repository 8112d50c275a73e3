// Rituals that strike at single commanders: the duel in the scratch
// province and its reports, the monster sent, nightmares, the vengeance of
// the dead, mental attacks and seeking arrows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/content/spellbook.h"
#include "core/state/enchlist.h"
#include "core/rules/afflict.h"
#include "host/magic/labspell.h"
#include "host/tests/draws.h"
#include "host/tests/ritualworld.h"

namespace {

// Casts one ritual at a time at a foe's province and checks the caster's report, the foe's report
// and what became of the victim. A case usually runs in a fixed order: fresh() rebuilds the world,
// victim() puts a commander in the target, ritual() writes the spell row, draws::seek fixes the
// coming draws and cast() hands the row to the host. Seeking comes last, because any draw in
// between would shift the ones that were fixed. Duels are fought in province 0, which has to be
// empty again afterwards, while reports name the real province.
constexpr int S = 1100;
constexpr int TARGET = 5;

class Attack : public RitualWorld {
public:
    // Index of the casting mage. fresh() assigns a new one, so an index or body taken before it
    // must not be used after it.
    int caster = -1;
    void SetUp() override
    {
        RitualWorld::SetUp();
        fresh();
    }
    // SetUp() calls this already, so the first case of a test can cast at once and later ones call
    // it themselves.
    void fresh()
    {
        world();
        caster = mage(N, 2, {{0, 1}, {4, 2}});
        // Owner and castle holder are set together, so that the target is the foe's in both
        // respects.
        land[TARGET].owner = land[TARGET].castle = FOE;
    }
    // What damage means depends on the effect: a monster type for those that send or summon one,
    // such as 10050 and 10037, where negative numbers pick a kind of raised dead instead.
    static void ritual(int effect, int damage, int count = 1)
    {
        spellrow &s = spell[S];
        // Clearing the whole row keeps values of an earlier case from leaking into this one.
        s = spellrow{};
        snprintf(s.name, sizeof s.name, "%s", "Attack");
        s.path[0] = 0;
        // 0 is a path of its own, so having no second path must be written as -1.
        s.path[1] = -1;
        s.effect = int16_t(effect);
        s.damage = damage;
        s.nreff = int16_t(count);
    }
    void cast()
    {
        // The target province travels in the mage's order, not as an argument of the call.
        com[caster].hosta3 = TARGET;
        castlabspell(caster, S, 1);
    }
    // The caster's report after its first line.
    std::string said() const
    {
        // Takes the first message to N and cuts it after the first full stop followed by an empty
        // line. Without that mark the text is returned whole, and without a message an empty
        // string, so a comparison with a text also proves that a report came.
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind != MSG_FREE && mess[m].recipient == N) {
                std::string t = mess[m].text;
                size_t at = t.find(".\n\n");
                return at == std::string::npos ? t : t.substr(at + 3);
            }
        return "";
    }
    int reportmsg() const
    {
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind != MSG_FREE && mess[m].recipient == N) return m;
        return -1;
    }
    // i skips that many of the foe's messages. It is counted down only on a message that is the
    // foe's, because the tests before it stop the condition early. The result is -1 when there are
    // too few.
    int foemsg(int i = 0) const
    {
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind != MSG_FREE && mess[m].recipient == FOE && i-- == 0) return m;
        return -1;
    }
    // A commander of the foe in the target, named Victim.
    int victim(int hp = 50, int mr = 10, int mor = 10)
    {
        // Resistance and morale belong to the monster type, hit points to the unit. A test that
        // alters the type therefore changes every unit of that type.
        int t = troop(2, hp);
        monster[t].mr = int16_t(mr);
        monster[t].mor = int16_t(mor);
        int v = newcom(t, FOE, TARGET);
        unit[body(v)].hp = int16_t(hp);
        snprintf(com[v].name, sizeof com[v].name, "Victim");
        return v;
    }
    // Bodies without hit points do not count, so one who fell in a duel may still be recorded
    // there.
    static bool province0empty()
    {
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].lnr == 0) return false;
        return true;
    }
};

TEST_F(Attack, AMonsterSentAgainstACommander)
{
    ritual(10050, 307);
    cast();
    EXPECT_EQ(said(), "The Lesser Horror did not find anyone to kill.");
    // A captain who wins: armed, steady, the horror falls at a blow.
    fresh();
    // So many hit points that the captain outlasts the duel whatever the draws are.
    int v = victim(5000);
    int t = unit[body(v)].type;
    monster[t].prot = 100;
    monster[t].mor = 30;
    monster[t].att = monster[t].str = 30;
    // He borrows the knight's weapons so that he can strike back.
    memcpy(monster[t].weapons, monster[KNIGHT].weapons, sizeof monster[t].weapons);
    // The monster table is shared by all tests. The row is put back right after the cast and
    // before the first ASSERT, which would leave the test early on a failure.
    monsterrow keep = monster[307];
    monster[307].hp = 1;
    ritual(10050, 307);
    cast();
    monster[307] = keep;
    int m = foemsg();
    ASSERT_GE(m, 0);
    EXPECT_STREQ(mess[m].text, "Suddenly a huge Lesser Horror appeared out of nowhere and attacked Victim.");
    EXPECT_EQ(mess[m].kind, MSG_BATTLE);
    // The report points at the victim's own province, not at the scratch province where the duel
    // was fought.
    EXPECT_EQ(mess[m].value[1], TARGET);
    int r = reportmsg();
    EXPECT_EQ(mess[r].kind, MSG_BATTLE);
    EXPECT_EQ(mess[r].value[0], mess[m].value[0]) << "both carry the battle's result";
    EXPECT_EQ(mess[r].value[1], TARGET);
    EXPECT_GT(unit[body(v)].hp, 0);
    // The winner has to be brought home from the scratch province.
    EXPECT_EQ(unit[body(v)].lnr, TARGET);
    EXPECT_TRUE(province0empty());
    // The mark of the casting commander is cleared after the duel, so that a later battle does not
    // take it up.
    EXPECT_EQ(spellbattlecaster, -1);
    // The monster fights for 24, the side of the special monsters, and not for the caster's
    // nation.
    EXPECT_NE(logtext().find("host_battle att 24 def 2"), std::string::npos) << logtext();
}

TEST_F(Attack, SeekingArrows)
{
    // Three arrows, no one there.
    ritual(10040, 5, 3);
    // Each arrow of the volley looks for its own target and reports by itself, and the three texts
    // follow each other without a separator.
    cast();
    std::string none = "The enchanted arrow did not find any suitable target and plummeted uselessly to the ground.";
    EXPECT_EQ(said(), none + none + none);
    // A missile protection that holds spends the rest of the volley.
    fresh();
    int v = victim(100);
    unit[body(v)].ben |= 0x8;
    ritual(10040, 20, 2);
    // Each arrow takes two draws, the choice among one commander and then the protection, which
    // holds below 90. The second arrow draws 90 or more and gets past it, yet must do no harm.
    ASSERT_TRUE(draws::seek({draws::any(1), draws::lt(100, 90), draws::any(1), draws::ge(100, 90)}));
    cast();
    EXPECT_EQ(unit[body(v)].hp, 100) << "the second arrow has no force left";
    EXPECT_STREQ(mess[foemsg()].text,
                 "Suddenly an arrow appeared out of the sky and headed straight for Victim's heart. But Victim's "
                 "magical missile protection knocked the arrow from its course and he got away without a "
                 "scratch.");
    // A killing arrow and a wound.
    for (int hp : {1, 500}) {
        fresh();
        int w = victim(hp);
        ritual(10040, 20, 1);
        cast();
        int m = foemsg();
        ASSERT_GE(m, 0);
        // A death is reported with the province as its subject, a wound with the commander.
        if (hp == 1) {
            EXPECT_LE(unit[body(w)].hp, 0);
            EXPECT_EQ(mess[m].kind, MSG_LAND);
            EXPECT_EQ(mess[m].value[0], TARGET);
            EXPECT_STREQ(mess[m].text, "Suddenly an arrow appeared out of the sky and struck Victim straight in the "
                                       "heart. He died instantly.");
        } else {
            EXPECT_EQ(mess[m].kind, MSG_COM);
            // Only the opening is compared, since the draws of the hit are not fixed here.
            EXPECT_NE(std::string(mess[m].text).find("Suddenly an arrow appeared out of the sky and"),
                      std::string::npos);
        }
    }
    // Perpetual Storm: three in four arrows blown away, after the victim's
    // draw.
    fresh();
    victim(100);
    addench(16, -1, -1, 1000);
    ritual(10040, 20, 1);
    // Below 75 the storm takes the arrow. The draw for the victim comes first and has to be
    // listed, although with one commander it can have only one result.
    ASSERT_TRUE(draws::seek({draws::any(1), draws::lt(100, 75)}));
    cast();
    EXPECT_EQ(said(), "Mighty storms blew the arrow of course and it was not able to find any target.");
}

TEST_F(Attack, MentalAttacks)
{
    // Three obstacles are met in turn: no commander, no mental spell known to the mage, a mindless
    // victim. Each case removes the obstacle of the one before it, so that its own report can
    // come.
    ritual(10057, 0);
    cast();
    EXPECT_EQ(said(), "No enemy commander was found in the targeted province.");
    fresh();
    victim();
    ritual(10057, 0);
    cast();
    EXPECT_EQ(said(), "An enemy commander was found, but Mage0 has no mental attack spell.");
    // Mindless: no effect.
    fresh();
    victim(50, 10, 50);
    learn(N, sp("Mind Burn"));
    ritual(10057, 0);
    cast();
    EXPECT_EQ(said(), "An enemy commander was mentally attacked, but there was no effect at all.");
    // The spell's dice first, 11 and the penetration 0 added, against
    // magic resistance 11 and its dice: a tie goes to the mage. Soul Slay
    // kills, and the victim's report is then a plain one.
    struct Case {
        const char *name;
        // Dice are drawn from 0, so a draw of 0 is a 1. In the first row both sides reach 11 + 1 +
        // 1 = 13. In the second the victim has 14 against 13, and in the third the mage has 1 + 5
        // + 11 = 17 against 13.
        int mine, theirs;  // the second die of each pair (the first 1)
        bool soulslay;
        const char *said;
        int kind;
    } cases[] = {
        {"a tie goes to the mage", 0, 0, false,
         "The mental attack on Victim was successful.\n\nVictim survived the attack.", MSG_COM},
        {"resisted", 0, 1, false, "An enemy commander called Victim was mentally attacked, but Victim managed to resist "
                                  "the spell.",
         MSG_COM},
        {"soul slay", 4, 0, true, "The mental attack on Victim was successful.\n\nVictim was killed by the attack.",
         MSG_PLAIN},
    };
    for (const Case &c : cases) {
        fresh();
        int v = victim(500, 11);
        // The mage uses the spell his nation knows, so teaching a single one decides whether the
        // victim is wounded or killed.
        learn(N, sp(c.soulslay ? "Soul Slay" : "Mind Burn"));
        ritual(10057, 0);
        // The victim, the astral cord (his astral level 0), then the dice.
        ASSERT_TRUE(draws::seek({draws::any(1), draws::any(100), draws::eq(6, 0), draws::eq(6, c.mine), draws::eq(6, 0),
                                 draws::eq(6, c.theirs)}));
        cast();
        EXPECT_EQ(said(), c.said) << c.name;
        EXPECT_EQ(mess[foemsg()].kind, c.kind) << c.name;
        // 500 hit points are far more than a wound takes, so death here comes from the spell
        // itself and not from its damage.
        if (c.soulslay) EXPECT_LE(unit[body(v)].hp, 0) << c.name;
        else if (c.kind == MSG_COM && std::string(c.said).find("successful") != std::string::npos)
            EXPECT_LT(unit[body(v)].hp, 500) << c.name;
    }
}

TEST_F(Attack, NightmaresAndVengeance)
{
    ritual(10052, 0);
    cast();
    EXPECT_EQ(said(), "No enemy commander was found in this province.");
    // The row is written before the world is rebuilt here, which works because fresh() leaves the
    // spell row alone.
    ritual(10053, 0);
    fresh();
    cast();
    EXPECT_EQ(said(), "No suitable target was found for this spell.");
    struct Case {
        const char *name;
        int effect;
        // Applied to a fresh victim before the cast. It gets the commander's index and reaches his
        // unit or type through it.
        std::function<void(int)> set;
        const char *said;
    } cases[] = {
        {"a mindless mind", 10052, [](int v) { monster[unit[body(v)].type].mor = 50; },
         "The nightmare was projected at a mind, but there was no effect at all."},
        {"a feeble mind", 10052, [](int v) { unit[body(v)].aff |= AFF_FEEBLEMIND; },
         "The nightmare was projected at a mind, but there was no effect at all."},
        {"the dead have no one to avenge", 10053, [](int v) { com[v].kills = 0; },
         "No suitable target was found for this spell."},
        {"the dead of an undead are his own", 10053,
         [](int v) {
             // With kills to his name he would be a target, so it is the undead flag alone that
             // rules him out.
             com[v].kills = 5;
             monster[unit[body(v)].type].mflags |= MF_UNDEAD;
         },
         "No suitable target was found for this spell."},
    };
    for (const Case &c : cases) {
        fresh();
        int v = victim();
        c.set(v);
        ritual(c.effect, 0);
        cast();
        EXPECT_EQ(said(), c.said) << c.name;
    }
    // Resisted: MR 30 and its dice against 2 + 11.
    fresh();
    // The resistance is so far above the spell's strength that the draws need not be fixed.
    int v = victim(50, 30);
    // Without kills the vengeance would find no target and never come to the resistance.
    com[v].kills = 3;
    ritual(10053, 0);
    cast();
    EXPECT_EQ(said(), "The vengeance spell was projected at Victim, but Victim managed to resist it.");
    EXPECT_EQ(mess[foemsg()].kind, MSG_COM);
    fresh();
    victim(50, 40);
    // The nightmare asks for no kills, so none are set for this victim.
    ritual(10052, 0);
    cast();
    EXPECT_EQ(said(), "The nightmare was projected at Victim, but Victim managed to resist the spell.");
}

TEST_F(Attack, WhomTheManifestationsFind)
{
    // Monkeys snatch no mage; the dream finds none who never tires or is
    // mindless.
    struct Case {
        const char *name;
        int effect, damage;
        // A null function means that no victim is made at all and the target stays without a
        // commander.
        std::function<void(int)> set;
        const char *said;
    } cases[] = {
        {"monkeys, no one there", 10098, 1199, nullptr, "The Winged Monkey did not find anyone to snatch away."},
        {"monkeys, only a mage", 10098, 1199, [](int v) { com[v].paths[0] = 1; },
         "The Winged Monkey did not find anyone to snatch away."},
        {"a dream, no one there", 10110, 0, nullptr, "Mage0 did not find anyone to attack."},
        {"a dream, a mindless one", 10110, 0, [](int v) { monster[unit[body(v)].type].mor = 50; },
         "Mage0 did not find anyone to attack."},
    };
    for (const Case &c : cases) {
        fresh();
        // The victim is created only for a row that alters him.
        if (c.set) c.set(victim());
        ritual(c.effect, c.damage);
        cast();
        EXPECT_EQ(said(), c.said) << c.name;
        // A search that finds no one must not leave the sent monster waiting in the scratch
        // province.
        EXPECT_TRUE(province0empty()) << c.name;
    }
    // The Ashen Angel finds no one and turns on its summoner, in a copy of
    // his own province; the fight leaves province 0 empty.
    fresh();
    // The report speaks of the Ashen Angel whatever type the row holds. Here it is the Lesser
    // Horror, cut to one hit point so that the fight is short.
    ritual(10062, 307);
    monsterrow keep = monster[307];
    monster[307].hp = 1;
    cast();
    monster[307] = keep;
    EXPECT_EQ(said(), "The Ashen Angel manifestation didn't find any suitable victim in Land5 and decided to attack "
                      "its summoner.");
    EXPECT_EQ(mess[reportmsg()].kind, MSG_BATTLE);
    // The battle is placed in province 2, where the summoner stands, and not in the target.
    EXPECT_EQ(mess[reportmsg()].value[1], 2);
    EXPECT_TRUE(province0empty());
}

TEST_F(Attack, ArmiesSummonedIntoTheTarget)
{
    struct Case {
        const char *name;
        int nation, type, count;
        bool forest;
        // What must stand in the target afterwards: the type and number of the troops, and the
        // type of the one leader who comes on top of them.
        int troop, troops, leader;
    } cases[] = {
        {"wolves outside a forest: halved", N, 284, 6, false, 284, 3, 633},
        {"wolves in a forest", N, 284, 6, true, 284, 6, 633},
        {"imps and their devil", N, 303, 4, false, 303, 4, 304},
        {"hawks", N, 517, 2, false, 517, 2, 1380},
        {"angels", N, 543, 2, false, 543, 2, 465},
        {"trolls lead themselves", N, 518, 2, false, 518, 2, 518},
    };
    for (const Case &c : cases) {
        fresh();
        if (c.forest) geo[TARGET].spec = GEO_FOREST;
        ritual(10037, c.type, c.count);
        cast();
        // When the leader is of the same type he is counted with his troops: two trolls and their
        // leader make three of type 518.
        EXPECT_EQ(alive(c.troop, TARGET, N), c.troops + (c.leader == c.troop ? 1 : 0)) << c.name;
        if (c.leader != c.troop) EXPECT_EQ(alive(c.leader, TARGET, N), 1) << c.name;
    }
    // The long dead of the side of the special monsters, led by a Wraith
    // Lord, for the battle the phase fights.
    fresh();
    // Unlike effect 10037, which gives the army to the caster's nation, this one puts it on side
    // 24.
    ritual(10038, 189, 5);
    cast();
    EXPECT_EQ(alive(189, TARGET, 24), 5);
    EXPECT_EQ(alive(182, TARGET, 24), 1);
    // The numbers are troop type, leader type, count and province.
    EXPECT_NE(logtext().find("Farsummon24 189 182 5 5\n"), std::string::npos);
}

TEST_F(Attack, TheWhirlwind)
{
    // The caster stands in Land4, next to the target.
    struct Case {
        const char *name;
        std::function<void(int)> set;
        const char *text;
    } cases[] = {
        {"ethereal", [](int v) { unit[body(v)].ben |= 0x8000000; },
         "Suddenly a whirlwind appeared out of the sky and tried to snatch Victim away. But the whirlwind could not get "
         "any hold on the ethereal commander."},
        {"too heavy", [](int v) { monster[unit[body(v)].type].size = 6; },
         "Suddenly a whirlwind appeared out of the sky and tried to snatch Victim away. But the shear weight of Victim "
         "stopped the whirlwind from lifting him away."},
        {"bound to the earth", [](int v) { com[v].paths[3] = 4; },
         "Suddenly a whirlwind appeared out of the sky and tried to snatch Victim away. But Victim's connection to "
         "earth below made it impossible for the whirlwind to lift him away."},
    };
    for (const Case &c : cases) {
        fresh();
        // Moved from province 2, as the caster's distance from the target matters to this ritual.
        unit[body(caster)].lnr = 4;
        int v = victim(100);
        c.set(v);
        ritual(10049, 0);
        cast();
        EXPECT_STREQ(mess[foemsg()].text, c.text) << c.name;
        // Whatever holds him to the ground, the victim stays in the target, and the foe is still
        // told of the attempt.
        EXPECT_EQ(unit[body(v)].lnr, TARGET) << c.name;
    }
    // Size 2: a chance of 5 to stop at each step. Stopped at once: he falls
    // in his own province with half the fall of (5 - 0) x 5.
    fresh();
    unit[body(caster)].lnr = 4;
    int v = victim(100);
    ritual(10049, 0);
    // One draw for the victim, then one for the first step, where anything below 5 drops him.
    ASSERT_TRUE(draws::seek({draws::any(1), draws::lt(100, 5)}));
    cast();
    EXPECT_EQ(unit[body(v)].lnr, TARGET);
    EXPECT_LT(unit[body(v)].hp, 100);
    // The full fall is 25 and half of it, rounded down, is 12, so between 1 and 12 hit points are
    // lost.
    EXPECT_GE(unit[body(v)].hp, 100 - 12);
    EXPECT_NE(std::string(mess[foemsg()].text).find("about a hundred feet up the wind lost its grip"),
              std::string::npos);
    // Carried on: one step along the ring reaches the caster, who takes him
    // safely.
    fresh();
    // Joins the provinces in a ring, the first to the last, so that province 4 lies one step from
    // the target and the wind's way is known.
    for (int l = 1; l <= nbrlands; l++) {
        geo[l].nbor[0] = int16_t(l == 1 ? nbrlands : l - 1);
        geo[l].nbor[1] = int16_t(l == nbrlands ? 1 : l + 1);
    }
    unit[body(caster)].lnr = 4;
    v = victim(100);
    com[v].hostord = 5;
    ritual(10049, 0);
    // A single step draw is enough: it does not stop the wind, and the next province is already
    // the caster's.
    ASSERT_TRUE(draws::seek({draws::any(1), draws::ge(100, 5)}));
    cast();
    EXPECT_EQ(unit[body(v)].lnr, 4);
    EXPECT_EQ(unit[body(v)].hp, 100);
    // An order given in the old province is dropped when he is carried off.
    EXPECT_EQ(com[v].hostord, 0);
    EXPECT_EQ(mess[foemsg()].kind, MSG_LAND);
    EXPECT_STREQ(mess[foemsg()].text, "Suddenly a whirlwind appeared out of the sky and snatched Victim away. The "
                                      "commander and anyone who were standing too close to him was transported safely "
                                      "to Land4 (4).");
    // Not in the caster's own province.
    fresh();
    unit[body(caster)].lnr = TARGET;
    victim(100);
    ritual(10049, 0);
    // The ritual has to end before it even draws a victim, and the foe hears nothing of it.
    EXPECT_EQ(draws::count([&] { cast(); }), 0);
    EXPECT_EQ(foemsg(), -1);
}

TEST_F(Attack, TheDeadRaisedIntoTheTarget)
{
    // Soulless from the target's corpses: as many as lie there, taken from
    // the first counter and then the second.
    land[TARGET].corpses[0] = 3;
    land[TARGET].corpses[1] = 4;
    // Ten are asked for, but 3 + 4 corpses set the limit at seven.
    ritual(10037, -1, 10);
    cast();
    EXPECT_EQ(land[TARGET].corpses[0], 0);
    EXPECT_EQ(land[TARGET].corpses[1], 0);
    int raised = 0;
    // Counted by owner and place instead of type. The caster stands in province 2 and so does not
    // raise the number.
    for (int u = 0; u <= highestunit; u++)
        raised += unit[u].hp > 0 && unit[u].lnr == TARGET && unit[u].owner == N;
    EXPECT_EQ(raised, 7 + 1) << "seven and their leader";
    // Ghouls, and for the four peoples of the Pisacha a chance of them.
    struct Case {
        int nation;
        // The first draw is for the troops, who change below 10, and the second for their leader,
        // who changes below 50. The two are independent, so the last rows have one without the
        // other.
        std::vector<draws::want> w;
        int troop, leader;
    } cases[] = {
        {N, {}, 198, 198},
        {18, {draws::lt(100, 10), draws::lt(100, 50)}, 1715, 1715},
        {43, {draws::ge(100, 10), draws::lt(100, 50)}, 198, 1715},
        {64, {draws::lt(100, 10), draws::ge(100, 50)}, 1715, 198},
    };
    for (const Case &c : cases) {
        fresh();
        // A second mage, of the nation under test, takes over as caster. The one from fresh()
        // stays behind unused.
        caster = mage(c.nation, 2, {{0, 1}});
        ritual(10037, -4, 3);
        // The first row takes whatever draws come, since its nation has no such chance.
        if (!c.w.empty()) ASSERT_TRUE(draws::seek(c.w));
        cast();
        // With one type for both, three ghouls and their leader give four of it; otherwise three
        // and one.
        EXPECT_EQ(alive(c.troop, TARGET, c.nation), c.troop == c.leader ? 4 : 3) << c.nation;
        EXPECT_EQ(alive(c.leader, TARGET, c.nation), c.troop == c.leader ? 4 : 1) << c.nation;
    }
}

TEST_F(Attack, HorrorsCalledUnderAstralCorruption)
{
    addench(57, -1, -1, 1000);
    ritual(10038, 307, 3);
    // One draw decides for the whole group: below 25 all three are turned from type 307 into 308.
    ASSERT_TRUE(draws::seek({draws::lt(100, 25)}));
    cast();
    EXPECT_EQ(alive(308, TARGET, 24), 3) << "the lesser become horrors";
    // The type logged is the one after the change, and -1 stands for no leader.
    EXPECT_NE(logtext().find("Farsummon24 308 -1 3 5\n"), std::string::npos) << logtext();
    fresh();
    addench(57, -1, -1, 1000);
    ritual(10038, 307, 3);
    // From 25 on the horrors come as they were called, even under the enchantment.
    ASSERT_TRUE(draws::seek({draws::ge(100, 25)}));
    cast();
    EXPECT_EQ(alive(307, TARGET, 24), 3);
}

TEST_F(Attack, ANightmareAndTheVengeanceWinATie)
{
    // Magic resistance 11 and two dice of 1 against the spell's two dice of
    // 1, 11 and the penetration 0: 13 against 13 goes to the spell.
    struct Case {
        int effect;
        // The nightmare first draws its victim, so its list is one longer. The vengeance goes
        // straight to the four dice.
        std::vector<draws::want> w;
        const char *said;
    } cases[] = {
        {10052, {draws::any(1), draws::eq(6, 0), draws::eq(6, 0), draws::eq(6, 0), draws::eq(6, 0)},
         "Victim was successfully attacked by one of his dream horrors, a "},
        {10053, {draws::eq(6, 0), draws::eq(6, 0), draws::eq(6, 0), draws::eq(6, 0)},
         "Victim was successfully targeted by the spell."},
    };
    for (const Case &c : cases) {
        fresh();
        int v = victim(5000, 11);
        // Needed by the vengeance, which passes over a commander without kills.
        com[v].kills = 2;
        ritual(c.effect, 0);
        ASSERT_TRUE(draws::seek(c.w));
        cast();
        // Only as much of the report as the expected text is long is compared, as what follows is
        // left open.
        EXPECT_EQ(said().substr(0, std::string(c.said).size()), c.said) << c.effect;
        // A tie has to lead to a real fight: the report carries a battle, and the scratch province
        // is empty again after it.
        EXPECT_EQ(mess[reportmsg()].kind, MSG_BATTLE) << c.effect;
        EXPECT_TRUE(province0empty()) << c.effect;
    }
}

}  // namespace
