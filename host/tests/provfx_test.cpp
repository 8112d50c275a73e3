// Province effects of Sovrants and sites on a one-province world, the
// Void's creatures, carrion creatures and the insanity a fright adds.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/damage/btlfx.h"
#include "core/content/fxids.h"
#include "core/rules/unitfx.h"
#include "core/state/terrain.h"
#include "core/rules/afflict.h"
#include "host/events/horrors.h"
#include "host/bodies/insanity.h"
#include "host/economy/provfx.h"
#include "host/tests/draws.h"
#include "host/tests/sovworld.h"

namespace {

using draws::any;
using draws::eq;
using draws::ge;
using draws::lt;

constexpr int P = 1;

// The tests share one pattern: one() rebuilds the world, a row changes it, the random generator is
// moved to a state giving the wanted draws, and dofeat then runs on province P. A row therefore
// never depends on the one before.
class ProvFx : public SovWorld {
public:
    int plain = 0;
    void SetUp() override
    {
        SovWorld::SetUp();
        one();
    }
    // Province 1 of nation N under its own Sovrant of strength 2.
    void one()
    {
        // The clearing calls come first, so that the province, its Sovrant and its unrest set
        // below are what the test sees.
        fresh();
        sovfresh();
        nbrlands = 1;
        prov(P, N);
        sov(P, N, 2);
        // Unrest of 100 leaves room both ways: 30 off gives 70, while a value of -450 would give
        // 550 and has to stop at 500.
        land[P].unrest = 100;
        // The plain type is made anew with each world, so the rows read it through w when they run
        // and keep no index of their own.
        plain = newtype();
    }
    // The living units of the province other than those listed, by type.
    static std::multiset<int> madesince(int last)
    {
        std::multiset<int> s;
        // New units are told by index: whatever lies above the highestunit noted before the call
        // counts as made since. With last at -1 the whole table is scanned.
        for (int u = last + 1; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].lnr == P) s.insert(unit[u].type);
        return s;
    }
};

// The effects that need no new units, each with its draws.
TEST_F(ProvFx, Effects)
{
    struct Case {
        const char *name;
        // A nation of -1 stands for a site's effect, which has no nation behind it; some codes act
        // only for a nation, others for either.
        int nation, code, value;
        // May be left empty when the standard world will do; the loop tests for that before
        // calling.
        std::function<void(ProvFx &, std::vector<int> &)> world;  // may list units to check
        std::vector<draws::want> wants;
        int draws;
        std::function<void(const std::vector<int> &)> check;
        const char *log;
    } cases[] = {
        {"unrest falls", N, LFX_UNREST, 30, {}, {}, 0, [](auto &) { EXPECT_EQ(land[P].unrest, 70); },
         "  changing morale in lnr 1\n"},
        {"unrest rises, at most 500", -1, LFX_UNREST, -450, {}, {}, 0, [](auto &) { EXPECT_EQ(land[P].unrest, 500); },
         nullptr},
        {"disease, unit by unit", -1, LFX_DISEASE, 30,
         [](ProvFx &w, std::vector<int> &v) {
             // Four units but two draws: the one with 0 hit points and the one in province 2 must
             // be passed over without a roll. The unit of the other nation does get one.
             v = {w.newunit(w.plain, N, P), w.newunit(w.plain, OTHER, P), w.newunit(w.plain, N, P, 0),
                  w.newunit(w.plain, N, 2)};
         },
         {lt(100, 30), ge(100, 30)}, 2,
         [](const std::vector<int> &v) {
             EXPECT_EQ(unit[v[0]].aff, AFF_DISEASED);
             EXPECT_EQ(unit[v[1]].aff, 0u);
         },
         "  disease in lnr 1\n"},
        {"horror marks", -1, LFX_HORRORMARK, 10,
         [](ProvFx &w, std::vector<int> &v) { v = {w.newunit(w.plain, N, P), w.newunit(w.plain, N, P)}; },
         {ge(100, 10), lt(100, 10)}, 2,
         [](const std::vector<int> &v) {
             // The failing roll comes first, so a mark on the first unit or none on the second
             // would show the rolls going to the wrong units.
             EXPECT_EQ(getunitfx(v[0], UFX_HORRORMARKED, 1), 0);
             EXPECT_EQ(getunitfx(v[1], UFX_HORRORMARKED, 1), 1);
         },
         "  horror marking in lnr 1\n"},
        {"a scale towards its first side", -1, LFX_GOODSCALE, SC_HEAT, [](ProvFx &, auto &) { land[P].scale[SC_HEAT] = 1; },
         {lt(100, 50)}, 1, [](auto &) { EXPECT_EQ(land[P].scale[SC_HEAT], 0); }, nullptr},
        {"no scale below -3", -1, LFX_GOODSCALE, SC_LUCK, [](ProvFx &, auto &) { land[P].scale[SC_LUCK] = -3; },
         {lt(100, 50)}, 1, [](auto &) { EXPECT_EQ(land[P].scale[SC_LUCK], -3); }, nullptr},
        {"a scale towards its second side", -1, LFX_BADSCALE, SC_MAGIC, {}, {lt(100, 50)}, 1,
         [](auto &) { EXPECT_EQ(land[P].scale[SC_MAGIC], 1); }, nullptr},
        {"the roll fails", -1, LFX_BADSCALE, SC_MAGIC, {}, {ge(100, 50)}, 1,
         [](auto &) { EXPECT_EQ(land[P].scale[SC_MAGIC], 0); }, nullptr},
        {"no seventh scale", -1, LFX_BADSCALE, 6, {}, {lt(100, 50)}, 1,
         [](auto &) { EXPECT_EQ(land[P].scale[SC_ORDER], 0); }, nullptr},
        {"deaths under the own Sovrant", N, LFX_DEATHS, 10, {}, {}, 0,
         [](auto &) {
             // Of 1000 people 20 die, and each leaves a corpse in the first counter.
             EXPECT_EQ(land[P].pop, 980);
             EXPECT_EQ(land[P].corpses[0], 20);
         },
         nullptr},
        {"deaths take at most everyone", N, LFX_DEATHS, 1000, {}, {}, 0,
         [](auto &) {
             // The toll is held to the people there are, so the population ends at 0 and not
             // below, and the corpses match the 1000 who lived.
             EXPECT_EQ(land[P].pop, 0);
             EXPECT_EQ(land[P].corpses[0], 1000);
         },
         nullptr},
        {"no deaths under a foreign Sovrant", OTHER, LFX_DEATHS, 10, {}, {}, 0,
         [](auto &) { EXPECT_EQ(land[P].pop, 1000); }, nullptr},
        {"fevers of the own Sovrant", N, LFX_INCOME, 5,
         [](ProvFx &w, std::vector<int> &v) {
             // Three types whose flags should spare them the fever. With five units and two draws
             // allowed, at least three units must be passed over without rolling.
             int swamp = w.newtype(10, MF_SWAMPSURVIVAL), cold = w.newtype(10, MF_COLDBLOOD),
                 lifeless = w.newtype(10, MF_INANIMATE);
             v = {w.newunit(w.plain, N, P), w.newunit(swamp, N, P), w.newunit(cold, N, P),
                  w.newunit(lifeless, N, P), w.newunit(w.plain, OTHER, P)};
         },
         {lt(75, 2), ge(75, 2)}, 2,
         [](const std::vector<int> &v) {
             EXPECT_EQ(unit[v[0]].aff, AFF_DISEASED);
             for (int i = 1; i < 5; i++) EXPECT_EQ(unit[v[i]].aff, 0u) << i;
         },
         nullptr},
        {"a site's fevers never act", -1, LFX_INCOME, 5,
         [](ProvFx &w, std::vector<int> &v) { v = {w.newunit(w.plain, N, P)}; }, {}, 0,
         [](const std::vector<int> &v) { EXPECT_EQ(unit[v[0]].aff, 0u); }, nullptr},
        {"healing passes the starving", -1, LFX_HEALING, 0,
         [](ProvFx &w, std::vector<int> &v) {
             v = {w.newunit(w.plain, N, P), w.newunit(w.plain, N, P), w.newunit(w.plain, N, P)};
             // The middle unit is starving and diseased. It takes no draw, which leaves 2 for
             // three units, and it keeps both afflictions.
             unit[v[1]].aff = AFF_STARVING | AFF_DISEASED;
         },
         {}, 2, [](const std::vector<int> &v) { EXPECT_EQ(unit[v[1]].aff, AFF_STARVING | AFF_DISEASED); },
         "  healing in lnr 1\n"},
        {"curses", -1, LFX_CURSING, 50,
         [](ProvFx &w, std::vector<int> &v) { v = {w.newunit(w.plain, N, P), w.newunit(w.plain, N, P)}; },
         {lt(100, 50), ge(100, 50)}, 2,
         [](const std::vector<int> &v) {
             EXPECT_EQ(unit[v[0]].aff, AFF_CURSED);
             EXPECT_EQ(unit[v[1]].aff, 0u);
         },
         "  cursing in lnr 1\n"},
        {"fright: the Sovrant's own people", -1, LFX_INSANITY, 50,
         [](ProvFx &w, std::vector<int> &v) { v = {w.newunit(w.plain, N, P), w.newunit(w.plain, OTHER, P)}; },
         {lt(100, 50), eq(6, 2), lt(100, 50), eq(6, 4)}, 4,
         [](const std::vector<int> &v) {
             // A draw of 2 from 6 counts as 3 and a draw of 4 as 5. The Sovrant's own unit gets 1
             // on top and the other nation's 2, so they end at 4 and 7.
             EXPECT_EQ(getunitfx(v[0], UFX_INSANE, 1), 3 + 1);
             EXPECT_EQ(getunitfx(v[1], UFX_INSANE, 1), 5 + 2);
         },
         nullptr},
        {"an unknown code", N, LFX_GOLD, 50, [](ProvFx &w, std::vector<int> &v) { v = {w.newunit(w.plain, N, P)}; },
         {}, 0, [](auto &) { EXPECT_EQ(land[P].unrest, 100); }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        one();
        std::vector<int> units;
        if (c.world) c.world(*this, units);
        // The generator is set only after the world is built, so that the first wanted draw falls
        // to dofeat and not to the setup.
        ASSERT_TRUE(draws::seek(c.wants));
        // dofeat runs inside the counter, so a roll too many or too few fails the row even if the
        // province ends up right.
        EXPECT_EQ(draws::count([&] { dofeat(c.nation, P, c.code, c.value); }), c.draws);
        c.check(units);
        if (c.log) EXPECT_NE(logtext().find(c.log), std::string::npos);
    }
}

TEST_F(ProvFx, HolyForces)
{
    struct Case {
        int code;
        const char *text;
        // The second entry also drives the later checks: if demons are struck, two units roll
        // instead of one and the last victim belongs to N.
        std::vector<bool> struck;  // undead, demon, living
    } cases[] = {
        {LFX_KILLUNDEAD, "Your undead troops in Land1 are being killed by a holy force native to this province.",
         {true, false, false}},
        {LFX_KILLDEMONS, "Your undead and demonic troops in Land1 are being struck by holy fire.", {true, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        one();
        int ghost = newtype(40, MF_UNDEAD), fiend = newtype(40, MF_DEMON);
        monster[ghost].mr = monster[fiend].mr = 0;  // no magic resistance to save them
        // Each unit starts with 40 hit points, so any harm shows as a lower number. The undead one
        // belongs to OTHER and the demon to N, which lets the reports tell the owners apart.
        int undead = newunit(ghost, OTHER, P, 40);
        int demon = newunit(fiend, N, P, 40);
        int living = newunit(plain, N, P, 40);
        // No chance: each unholy one draws, none is struck, no one hears.
        int d = draws::count([&] { dofeat(-1, P, c.code, 0); });
        EXPECT_EQ(d, c.struck[1] ? 2 : 1);
        EXPECT_TRUE(reports(N).empty());
        EXPECT_TRUE(reports(OTHER).empty());
        // A value of 100 strikes for certain, so no generator state has to be sought.
        dofeat(-1, P, c.code, 100);
        std::vector<int> v = {undead, demon, living};
        for (int i = 0; i < 3; i++) {
            // How much is lost is left open; the test asks only that the struck lose something and
            // the others nothing.
            if (c.struck[i]) EXPECT_LT(unit[v[i]].hp, 40) << i;
            else EXPECT_EQ(unit[v[i]].hp, 40) << i;
        }
        // The owner of the last one struck hears of it.
        int last = c.struck[1] ? N : OTHER;
        // One report is expected even when both nations lose troops: with holy fire N hears, as
        // owner of the demon struck after the undead, and OTHER hears nothing.
        EXPECT_EQ(reports(last), std::vector<std::string>{c.text});
        EXPECT_TRUE(reports(last == N ? OTHER : N).empty());
    }
}

// The dead rise in a province owned under the own Sovrant: s / 2 + 2 tries,
// more with a temple, each drawing rnd(s); at sea none of the landbound
// come. With strength 1 every try is a Ghoul's.
TEST_F(ProvFx, TheDeadRise)
{
    struct Case {
        const char *name;
        int nation, owner, str, temple, goldmult, sea;
        // Written as tries times two draws each. With a temple, lowering goldmult from 100 to 25
        // cuts the tries from 17 to 7.
        int draws;
    } cases[] = {
        {"three tries at sea: nothing comes", N, N, 1, 0, 100, 1, 3 * 2},
        {"a temple adds eight hundredths of the income multiple", N, N, 1, 1, 100, 1, 17 * 2},
        {"four and three quarters", N, N, 1, 1, 25, 1, 7 * 2},
        {"not owned", N, OTHER, 1, 0, 100, 1, 0},
        {"a site", -1, N, 1, 0, 100, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        one();
        land[P].owner = int8_t(c.owner);
        land[P].sovstr = int16_t(c.str);
        land[P].temple = int8_t(c.temple);
        gameinfo.goldmult = int16_t(c.goldmult);
        // At sea the tries still roll but nothing can arrive, so the draws can be counted without
        // units disturbing the count.
        geo[P].spec = c.sea ? GEO_SEA : 0;
        int last = highestunit;
        EXPECT_EQ(draws::count([&] { dofeat(c.nation, P, LFX_DEADRISE, 1); }), c.draws);
        EXPECT_TRUE(madesince(last).empty());
    }

    // On land the Ghouls come half of the time; a capital's dead are the
    // legion's, a fortress's mostly.
    struct Kind {
        const char *name;
        std::function<void()> world;
        // The types that may come, not ones that must: the rolls are left to chance here, so each
        // unit made is only tested for membership.
        std::set<int> types;
    } kinds[] = {
        {"the ghouls of strength 1", [] {}, {198}},
        {"a capital's legion", [] { kingdom[N].capital = P; }, {198, 184, 186, 187, 1657, 1658, 260}},
        {"a fortress", [] { land[P].fort = 1; }, {198, 184, 186, 187, 1657, 1658, 260}},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        one();
        land[P].sovstr = 1;
        // The temple brings more tries, which makes it very unlikely that a land province ends up
        // with no dead at all.
        land[P].temple = 1;
        k.world();
        int last = highestunit;
        dofeat(N, P, LFX_DEADRISE, 1);
        std::multiset<int> made = madesince(last);
        EXPECT_FALSE(made.empty());
        for (int t : made) EXPECT_TRUE(k.types.count(t)) << t;
        for (int u = last + 1; u <= highestunit; u++) EXPECT_EQ(unit[u].owner, N);
    }
}

TEST_F(ProvFx, Carrion)
{
    struct Case {
        const char *name;
        std::function<void()> world;
        // lt(10, 10) holds for every roll from 0 to 9, so it only stands for a draw that must take
        // place. The roll of 100 after it picks the Mandragora at 0 and the Manikin otherwise.
        std::vector<draws::want> wants;
        std::set<int> types;  // what may come
        int made, c0, c1;
    } cases[] = {
        {"a Manikin from the first counter", [] { land[P].corpses[0] = 3; }, {lt(10, 10), ge(100, 1)}, {313}, 1, 2,
         0},
        {"a Mandragora", [] { land[P].corpses[0] = 3; }, {lt(10, 10), lt(100, 1)}, {314}, 1, 2, 0},
        {"from the second counter", [] { land[P].corpses[1] = 3; }, {lt(10, 10), ge(100, 1)}, {313}, 1, 0, 2},
        {"no corpses, no Manikin", [] {}, {lt(10, 10)}, {}, 0, 0, 0},
        {"the forest's carrion beasts", [] { geo[P].spec = GEO_FOREST; }, {lt(10, 10), lt(10, 10)},
         {718, 1005, 1006, 1093, 712, 713, 715, 716, 717}, 1, 0, 0},
        {"at sea nothing grows", [] { geo[P].spec = GEO_SEA, land[P].corpses[0] = 3; }, {}, {}, 0, 3, 0},
        {"not owned", [] { land[P].owner = OTHER, land[P].corpses[0] = 3; }, {}, {}, 0, 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        one();
        land[P].sovstr = 10;
        // Without a temple the Sagittarian Carcass cannot come, so each row is left with one
        // creature at most.
        land[P].temple = 0;
        c.world();
        ASSERT_TRUE(draws::seek(c.wants));
        int last = highestunit;
        dofeat(N, P, LFX_CARRION, 1);
        std::multiset<int> made = madesince(last);
        EXPECT_EQ(int(made.size()), c.made);
        for (int t : made) EXPECT_TRUE(c.types.count(t)) << t;
        // A creature grown from the dead uses up one corpse, 3 going to 2. The second counter is
        // drawn on when the first is empty.
        EXPECT_EQ(land[P].corpses[0], c.c0);
        EXPECT_EQ(land[P].corpses[1], c.c1);
    }
    // A Sagittarian Carcass needs a temple in a forest; at strength 100 it
    // comes for certain, after a creature of the forest.
    one();
    land[P].sovstr = 100;
    land[P].scale[SC_GROWTH] = -3;
    land[P].temple = 1;
    geo[P].spec = GEO_FOREST;
    int last = highestunit;
    dofeat(N, P, LFX_CARRION, 1);
    std::multiset<int> made = madesince(last);
    // One creature of the forest and the Carcass. The forest may itself send a 1093, hence at
    // least one of that type below and not exactly one.
    EXPECT_EQ(made.size(), 2u);
    EXPECT_GE(made.count(1093), 1u);
}

TEST_F(ProvFx, TheVoid)
{
    // No people: no cultists, madmen or dreamers; the spawning of strength
    // 1 and magic 0 comes with rnd(500) < 10, and a roll of 8 brings Things
    // from the Void.
    land[P].pop = 0;
    land[P].sovstr = 1;
    // A first roll of 10 or more keeps the Void shut. The call still makes 4 draws in all, and no
    // unit exists afterwards.
    ASSERT_TRUE(draws::seek({ge(500, 10)}));
    EXPECT_EQ(draws::count([] { dofeat(N, P, LFX_HERESY, 1); }), 4);
    EXPECT_EQ(highestunit, -1);

    // The two draws of 3 from 4 lead to the roll of 8, and the last draw sets the number: a 1 from
    // 3 means two creatures, as the row for 8 in VoidSpawnRows also implies.
    ASSERT_TRUE(draws::seek({lt(500, 10), eq(4, 3), eq(4, 3), eq(3, 1)}));
    dofeat(N, P, LFX_HERESY, 1);
    EXPECT_EQ(madesince(-1), (std::multiset<int>{753, 753}));

    // Strength 80: a certain cultist leader, madmen and dreamers of the
    // land, and a spawning of the Void.
    const std::set<int> spawn = {754, 762, 751, 759, 750, 755, 966, 752, 753, 758, 757, 756};
    struct Case {
        const char *name;
        uint32_t spec;
        bool coast;
        std::set<int> leaders, madmen, dreamers;
    } cases[] = {
        {"inland", 0, false, {1640, 1564}, {962}, {1570}},
        {"on a coast", 0, true, {1575, 1640, 1564}, {1576}, {1570}},
        {"at sea", GEO_SEA, false, {1639}, {1565, 1566, 1568}, {1571, 1572, 1574}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        one();
        // A second province exists in every row, but only the coast row links it to the first and
        // turns it into sea.
        nbrlands = 2;
        if (c.coast) {
            link(1, 2);
            geo[2].spec = GEO_SEA;
        }
        geo[P].spec = c.spec;
        land[P].sovstr = 80;
        land[P].pop = 1000;
        dofeat(N, P, LFX_HERESY, 1);
        int leaders = 0, madmen = 0, dreamers = 0, spawned = 0;
        // one() makes a unit type but no units, so every living unit found here came from the
        // call.
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].hp <= 0) continue;
            int t = unit[u].type;
            EXPECT_EQ(unit[u].owner, N);
            if (c.leaders.count(t)) {
                leaders++;
                // A leader must come with a commander record, not just as a body.
                EXPECT_GE(unit[u].cnr, 0);
            } else if (c.madmen.count(t)) {
                madmen++;
            } else if (c.dreamers.count(t)) {
                dreamers++;
            } else if (spawn.count(t)) {
                spawned++;
            } else {
                // A type in none of the four sets fails the test, so a creature wrong for the
                // terrain is caught and not merely left uncounted.
                ADD_FAILURE() << "type " << t;
            }
        }
        EXPECT_EQ(leaders, 1);
        // Only lower bounds are tested, since no generator state is sought and the exact numbers
        // vary.
        EXPECT_GE(madmen, 2);
        EXPECT_GE(dreamers, 2);
        EXPECT_GE(spawned, 1);
    }
    // Not owned, or a site: nothing.
    one();
    land[P].owner = OTHER;
    // Zero draws shows that the effect gives up before its first roll, which is stricter than
    // finding no new units.
    EXPECT_EQ(draws::count([] { dofeat(N, P, LFX_HERESY, 1); }), 0);
    EXPECT_EQ(draws::count([] { dofeat(-1, P, LFX_HERESY, 1); }), 0);
}

TEST_F(ProvFx, AProvinceOffTheTableIsFatal)
{
    // The two calls take one number below the table and one beyond it. Both die in a child
    // process, so the fixture's world survives.
    EXPECT_DEATH(dofeat(N, -1, LFX_UNREST, 1), "dofeat: bad lnr");
    EXPECT_DEATH(dofeat(N, 1505, LFX_UNREST, 1), "dofeat: bad lnr");
}

TEST_F(ProvFx, VoidSpawnRows)
{
    struct Case {
        // The rolls sit on the edges of the rows: 21 and 30 give the same result while 20 differs,
        // and 5, 2 and -4 share the lowest row, so rolls beyond either end still find a creature.
        int roll, type, die;  // die 0: exactly one, no draw
    } cases[] = {
        {30, 754, 2}, {21, 754, 2}, {20, 762, 0}, {19, 754, 0}, {18, 754, 0}, {17, 754, 0}, {16, 762, 0},
        {15, 751, 0}, {14, 754, 4}, {13, 759, 2}, {12, 750, 3}, {11, 755, 4}, {10, 966, 4}, {9, 752, 5},
        {8, 753, 3},  {7, 758, 3},  {6, 757, 4},  {5, 756, 6},  {2, 756, 6},  {-4, 756, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.roll);
        // The highest face is sought, because a draw of die - 1 must give exactly die creatures:
        // for roll 5 a 5 from 6 makes six.
        if (c.die) ASSERT_TRUE(draws::seek({eq(c.die, c.die - 1)}));
        int count = 0, type = -1;
        EXPECT_EQ(draws::count([&] { type = voidspawn(c.roll, &count); }), c.die ? 1 : 0);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(count, c.die ? c.die : 1);
    }
}

TEST_F(ProvFx, RandHorror)
{
    // The order matters: the second draw is used as an index, so face k must give entry k of its
    // list.
    const int rare[5] = {314, 718, 1005, 1006, 1093}, common[6] = {313, 712, 713, 715, 716, 717};
    for (int k = 0; k < 5; k++) {
        ASSERT_TRUE(draws::seek({lt(100, 30), eq(5, k)}));
        // Nation and province are -1 here and real ones in the loop below, so neither may be
        // needed to find the type.
        EXPECT_EQ(randhorror(-1, -1, 30), rare[k]);
    }
    for (int k = 0; k < 6; k++) {
        ASSERT_TRUE(draws::seek({ge(100, 30), eq(6, k)}));
        EXPECT_EQ(randhorror(N, P, 30), common[k]);
    }
    // Even with a chance of 0 the first roll is made, so the number of draws does not depend on
    // the chance.
    EXPECT_EQ(draws::count([] { randhorror(0, 0, 0); }), 2);
}

TEST_F(ProvFx, Insanity)
{
    struct Case {
        // Mode 0 adds all of the amount below 50, half from 50 and a quarter from 75. Mode -1
        // moves those steps to 25 and 50, and mode 1 matches mode 0 here. At least 1 is added: 3
        // at insanity 50 in mode -1 would come to 0 by quarters but adds 1.
        int mode, before, amount, added;
    } cases[] = {
        {0, 0, 8, 8},   {0, 24, 8, 8},   {0, 25, 8, 8},   {0, 49, 8, 8},   {0, 50, 8, 4},   {0, 74, 8, 4},
        {0, 75, 8, 2},  {0, 75, 1, 1},   {-1, 24, 8, 8},  {-1, 25, 8, 4},  {-1, 49, 8, 4},  {-1, 50, 8, 2},
        {-1, 74, 8, 2}, {-1, 75, 8, 2},  {-1, 50, 3, 1},  {1, 24, 8, 8},   {1, 25, 8, 8},   {1, 49, 8, 8},
        {1, 50, 8, 4},  {1, 74, 8, 4},   {1, 75, 8, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " insanity " + std::to_string(c.before));
        one();
        int u = newunit(plain, N, P);
        if (c.before) addunitfx(u, UFX_INSANE, c.before, 1);
        // The return value is the full amount even where less is added: 8 on top of 50 returns 8
        // while insanity rises only to 54.
        EXPECT_EQ(addinsanity(u, c.amount, c.mode), c.amount);
        EXPECT_EQ(getunitfx(u, UFX_INSANE, 1), c.before + c.added);
    }

    // The immune: beings of the Void, the steadfast, and the gods of a
    // heretic nation; forcing passes every immunity.
    struct Immune {
        const char *name;
        std::function<int(ProvFx &)> make;
    } immune[] = {
        {"a being of the Void",
         [](ProvFx &w) {
             int t = w.newtype();
             typefx(t, UFX_VOIDBEING, 1);
             return w.newunit(t, N, P);
         }},
        {"morale 50",
         [](ProvFx &w) {
             int t = w.newtype();
             monster[t].mor = 50;
             return w.newunit(t, N, P);
         }},
        {"a heretic nation's god",
         [](ProvFx &w) {
             natfx(N, LFX_HERESY, 1);
             int u = w.newunit(w.plain, N, P);
             // This bit marks the unit as a god. It protects only together with the nation's
             // heresy, as the god tested after this loop shows.
             unit[u].ben2 |= 1u << 10;
             return u;
         }},
    };
    for (const Immune &i : immune) {
        SCOPED_TRACE(i.name);
        one();
        // Built after one(), so a heresy given to N for one row is not carried into the next.
        int u = i.make(*this);
        // A refusal returns 0 in both unforced modes and stores nothing. Mode 1 then adds all 8 to
        // the same unit.
        EXPECT_EQ(addinsanity(u, 8, 0), 0);
        EXPECT_EQ(addinsanity(u, 8, -1), 0);
        EXPECT_EQ(getunitfx(u, UFX_INSANE, 1), 0);
        EXPECT_EQ(addinsanity(u, 8, 1), 8);
        EXPECT_EQ(getunitfx(u, UFX_INSANE, 1), 8);
    }
    // A god of a nation that is no heretic goes mad like anyone.
    one();
    int god = newunit(plain, N, P);
    unit[god].ben2 |= 1u << 10;
    EXPECT_EQ(addinsanity(god, 8, 0), 8);
    // Forcing does not help where there is no proper unit: index -1 and a unit without a type both
    // return 0.
    EXPECT_EQ(addinsanity(-1, 8, 1), 0);
    int bad = newunit(plain, N, P);
    unit[bad].type = -1;
    EXPECT_EQ(addinsanity(bad, 8, 1), 0);
}

// Every attribute of every site, found or not, until a slot or an
// attribute ends the list.
TEST_F(ProvFx, SiteEffects)
{
    nbrlands = 3;
    prov(2, OTHER);
    prov(3, OTHER);
    land[2].unrest = land[3].unrest = 100;
    addsite(2, {{LFX_UNREST, 10}, {LFX_GOLD, 5}, {LFX_UNREST, 5}});
    int s = addsite(2, {{LFX_UNREST, 1}});
    // The second site is marked as not found, yet its 1 point of unrest must still count.
    land[2].sitefound[1] = 0;
    addsite(2, {{0, 0}, {LFX_UNREST, 50}});  // ended at once
    // Slot 0 of province 3 stays empty, so the search ends there and this site in slot 1 leaves
    // unrest at 100.
    land[3].site[1] = int16_t(s);            // after an empty slot: not reached
    sov(2, OTHER, 3);
    natfx(OTHER, LFX_DEATHS, 100);  // a nation's own code: not the sites'
    // The deaths code is also placed on a site that does act, so that the unchanged population
    // shows it is passed over there as well.
    site[s].fxid[1] = LFX_DEATHS;
    site[s].fxval[1] = 100;
    EXPECT_EQ(draws::count(host_featfx), 0);
    // 100 less 10, 5 and 1. The gold attribute between the first two does nothing but does not end
    // the list either, while the 50 behind a zero code is never reached.
    EXPECT_EQ(land[2].unrest, 84);
    EXPECT_EQ(land[3].unrest, 100);
    EXPECT_EQ(land[2].pop, 1000);
    EXPECT_NE(logtext().find("host: featfx (highestland 3)\n"), std::string::npos);
}

}  // namespace
