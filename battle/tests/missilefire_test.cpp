// Missile fire: when a weapon fires and reloads, where its shots land, the
// hit an instant weapon makes, flaming missiles, the pool's limit, and the
// fort batteries' volleys.
#include <gtest/gtest.h>

#include <cstring>

#include "core/rules/ammo.h"
#include "battle/setup/battlemap.h"
#include "battle/round/missilefire.h"
#include "battle/round/missiles.h"
#include "battle/round/newround.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/weapon.h"
#include "core/state/enchlist.h"

namespace {

class Fire : public BattleWorld {
public:
    static constexpr int FIRSTW = 900, NW = 20;
    static constexpr uint32_t ALLWEATHER = 1u << 23;
    weaponrow kept[NW];
    int nw = 0;

    void SetUp() override
    {
        BattleWorld::SetUp();
        memcpy(kept, &weapon[FIRSTW], sizeof kept);
        clearmissiles();
    }
    void TearDown() override
    {
        memcpy(&weapon[FIRSTW], kept, sizeof kept);
        clearmissiles();
        BattleWorld::TearDown();
    }

    // A missile weapon; flyspr -1 strikes at once.
    int bow(int range = 20, int nratt = 1, int ammo = 10, uint32_t flags = 0, int flyspr = 111)
    {
        int w = FIRSTW + nw++;
        weaponrow &r = weapon[w];
        r = weaponrow{};
        snprintf(r.name, sizeof r.name, "Bow%d", w);
        r.dmg = 5;
        r.dt = 2;
        r.range = (int16_t)range;
        r.nratt = (int16_t)nratt;
        r.ammo = (int16_t)ammo;
        r.wflags = flags;
        r.flyspr = (int16_t)flyspr;
        r.flyframes = 1;
        r.explspr = -1;
        return w;
    }
    // A shooter of the precision with the weapon, standing at (x, y).
    int archer(int w, int x, int y, int prec = 10, int owner = 1)
    {
        int t = troop(1, 10);
        monster[t].prec = (int16_t)prec;
        monster[t].str = 10;
        monster[t].weapons[0] = (int16_t)w;
        int u = onfield(t, owner, x, y, 10);
        fullammo(u);
        return u;
    }
    // A target of many hit points and no protection.
    int dummy(int owner, int x, int y, int hp = 500)
    {
        int t = troop(1, hp);
        return onfield(t, owner, x, y, hp);
    }
    void again() { BattleWorld::again(2, 1); }
};

// A weapon fires at squares 4 to its range away; nearer ones, even 3 away,
// never. A range of -1 is the shooter's strength; no shots left, or a range
// of 0, and nothing fires.
TEST_F(Fire, FromFourSquaresToTheRange)
{
    struct Case {
        int d, range, ammo, str;
        int result;
    } cases[] = {
        {1, 20, 10, 10, -2}, {2, 20, 10, 10, -2}, {3, 20, 10, 10, -2}, {3, 3, 10, 10, -2},
        {4, 20, 10, 10, 1},  {20, 20, 10, 10, 1}, {21, 20, 10, 10, -2}, {10, -1, 10, 10, 1},
        {11, -1, 10, 10, -2}, {6, -2, 10, 12, 1}, {7, -2, 10, 12, -2}, {5, 20, 0, 10, -2},
        {5, -1, 10, 0, -2},
    };
    for (const Case &c : cases) {
        prepare(FIELD, 2, 1);
        int u = archer(bow(c.range, 1, c.ammo), 5, 10);
        monster[unit[u].type].str = (int16_t)c.str;
        int before = unit[u].am0;
        EXPECT_EQ(shoot(u, 5 + c.d, 10), c.result) << "d " << c.d << " range " << c.range;
        EXPECT_EQ(unit[u].am0, c.result > 0 ? before - 1 : before) << "d " << c.d;
        EXPECT_EQ(hghmissile, c.result > 0 ? 0 : -1) << "d " << c.d;
        again();
    }
}

// Weapons that fire every second or third opportunity fire, reload and fire
// again; a reloading weapon counts as having fired. Several attacks take
// one shot from the counter.
TEST_F(Fire, ReloadingWeapons)
{
    struct Case {
        int nratt, ammo;
        int results[4];
        int counters[4];
    } cases[] = {
        {1, 10, {1, 1, 1, 1}, {9, 8, 7, 6}},
        {3, 10, {3, 3, 3, 3}, {9, 8, 7, 6}},
        {-2, 10, {1, 0, 1, 0}, {39, 9, 38, 8}},
        {-3, 10, {1, 0, 0, 1}, {69, 39, 9, 68}},
        {-2, 1, {1, -2, -2, -2}, {0, 0, 0, 0}},  // the last shot starts no reloading
        {-3, 30, {1, 0, 0, 1}, {89, 59, 29, 88}},  // a full counter still fits its byte
    };
    for (const Case &c : cases) {
        prepare(FIELD, 2, 1);
        int u = archer(bow(20, c.nratt, c.ammo), 5, 10);
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(shoot(u, 15, 10), c.results[k]) << "nratt " << c.nratt << " opportunity " << k;
            EXPECT_EQ(unit[u].am0, c.counters[k]) << "nratt " << c.nratt << " opportunity " << k;
            clearmissiles();
        }
        again();
    }
}

// In a storm a weapon that is not made for it misses its shot half the
// time, spending it; under water it does not fire at all.
TEST_F(Fire, StormsAndWater)
{
    prepare(FIELD, 2, 1);
    addench(1, FIELD, -1, 3);  // a storm over the battle
    int plain = bow(20), hardy = bow(20, 1, 10, ALLWEATHER);
    int a = archer(plain, 5, 10), b = archer(hardy, 5, 12);
    dbglevel = 2;
    // The storm's draw comes after the animation's.
    int wet = seedwhere([] { rnd(100); return rnd(100) < 50; });
    int dry = seedwhere([] { rnd(100); return rnd(100) >= 50; });
    seedrnd(wet);
    remove("log.txt");
    EXPECT_EQ(shoot(a, 15, 10), 0);
    EXPECT_EQ(unit[a].am0, 9);
    EXPECT_EQ(hghmissile, -1);
    EXPECT_EQ(count(logtext(), "storm, no fire\n"), 1);
    seedrnd(dry);
    EXPECT_EQ(shoot(a, 15, 10), 1);
    EXPECT_EQ(hghmissile, 0);
    clearmissiles();
    for (int s : {wet, dry}) {
        seedrnd(s);
        EXPECT_EQ(shoot(b, 15, 12), 1) << "made for storms";
        clearmissiles();
    }
    EXPECT_EQ(count(logtext(), "storm, no fire\n"), 1);

    btlstate.underwater = 1;
    EXPECT_EQ(shoot(a, 15, 10), -2);
    EXPECT_EQ(unit[a].am0, 8);
    EXPECT_EQ(shoot(b, 15, 12), 1);
}

// Where shots land. c := rnd(100) first: below 2 the precision is a third,
// below 6 a half; then precision above 10 counts double less 10. A
// shooter whose precision covers the distance lands on the target; others
// scatter by (rnd(p) + 5g/4) / p, two scatters of that many draws. The
// victim is drawn last, for an empty square too: the draw counts show it.
TEST_F(Fire, WhereAShotLands)
{
    prepare(FIELD, 2, 1);
    // Precision 48 covers 5 squares even at a third (16 -> 22; 22/2 - 2 = 9).
    for (int seed = 0; seed < 300; seed += 7) {
        seedrnd(seed);
        rngstaterec from = rngstate;
        EXPECT_EQ(hitwhere(48, 10, 10, 15, 10, 20), -1);
        EXPECT_EQ(landx, 15);
        EXPECT_EQ(landy, 10);
        EXPECT_EQ(drawsfrom(from), 2) << "the roll and the victim";
    }
    // Precision 30 at 40 squares: 50 when the roll is 6 or more (one draw
    // of each scatter), 20 below 6 (two or three), 10 below 2 (five).
    int seen[3] = {0, 0, 0};
    for (int seed = 0; seed < 0x3e00; seed += 13) {
        seedrnd(seed);
        int c = peekrnd(100);
        int k = c < 2 ? 0 : c < 6 ? 1 : 2;
        rngstaterec from = rngstate;
        hitwhere(30, 5, 10, 45, 10, 1000);
        int draws = drawsfrom(from);
        if (k == 0) EXPECT_EQ(draws, 1 + 1 + 2 * 5 + 1) << seed;
        if (k == 1) EXPECT_TRUE(draws == 1 + 1 + 2 * 2 + 1 || draws == 1 + 1 + 2 * 3 + 1) << seed;
        if (k == 2) EXPECT_EQ(draws, 1 + 1 + 2 * 1 + 1) << seed;
        EXPECT_LE(abs(landx - 45), k == 0 ? 5 : k == 1 ? 3 : 1);
        seen[k]++;
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    // Next to the target no try is made.
    seedrnd(5);
    rngstaterec from = rngstate;
    hitwhere(0, 10, 10, 11, 10, 20);
    EXPECT_EQ(landx, 11);
    EXPECT_EQ(drawsfrom(from), 2);
    // The one unit on the landing square is hit.
    int v = dummy(2, 15, 10);
    EXPECT_EQ(hitwhere(48, 10, 10, 15, 10, 20), v);
}

// A wild shot at the corner of the field lands inside its border.
TEST_F(Fire, LandingsStayInsideTheBorder)
{
    prepare(FIELD, 2, 1);
    bool edge = false;
    for (int seed = 0; seed < 2000; seed++) {
        seedrnd(seed);
        hitwhere(0, 40, 20, 1, 1, 1000);
        ASSERT_GE(landx, 1);
        ASSERT_LE(landx, bgsize.w - 2);
        ASSERT_GE(landy, 1);
        ASSERT_LE(landy, bgsize.h - 2);
        seedrnd(seed);
        hitwhere(0, 10, 5, bgsize.w - 2, bgsize.h - 2, 1000);
        ASSERT_LE(landx, bgsize.w - 2);
        ASSERT_LE(landy, bgsize.h - 2);
        edge |= landx == bgsize.w - 2 && landy == bgsize.h - 2;
    }
    EXPECT_TRUE(edge);
    EXPECT_EXIT(hitwhere(10, -1, 3, 5, 5, 10), testing::ExitedWithCode(1), "hitwhere: bad x,y");
    EXPECT_EXIT(hitwhere(10, 3, 3, 5, -1, 10), testing::ExitedWithCode(1), "hitwhere: bad destx,desty");
}

// A unit whose missiles burn fires the flaming form of its weapon.
TEST_F(Fire, FlamingMissiles)
{
    const int table[][2] = {{21, 209}, {22, 210}, {23, 211}, {24, 212}, {152, 212}, {25, 213}, {26, 214},
                            {27, 215}, {154, 217}, {264, 356}, {361, 405}, {362, 406}, {382, 407}};
    for (auto [w, f] : table) EXPECT_EQ(flamingweapon(w), f) << w;
    for (int w : {1, 28, 209, 900}) EXPECT_EQ(flamingweapon(w), w);
    prepare(FIELD, 2, 1);
    int u = archer(22, 5, 10);
    unit[u].ben |= 1u << 23;
    ASSERT_EQ(shoot(u, 15, 10), 1);
    EXPECT_EQ(missile[0].weapon, 210);
    EXPECT_STREQ(weapon[210].name, "Flaming Short Bow");
    unit[u].ben = 0;
    clearmissiles();
    ASSERT_EQ(shoot(u, 15, 10), 1);
    EXPECT_EQ(missile[0].weapon, 22);
}

// A weapon without a missile strikes at once; its chain follows always
// (a negative link) or after a hit (a positive one), and every link
// strikes the one victim drawn for the square.
TEST_F(Fire, AnInstantChainStrikesOneVictim)
{
    struct Case {
        int firstdmg;
        bool always;
        int hits;
    } cases[] = {{30, true, 2}, {30, false, 2}, {0, false, 1}, {0, true, 2}};
    for (const Case &c : cases) {
        prepare(FIELD, 2, 1);
        int second = bow(20, 1, 10, 0, -1);
        int first = bow(20, 1, 10, 0, -1);
        weapon[first].dmg = c.firstdmg;
        weapon[first].secondaryeffect = (int16_t)(c.always ? -second : second);
        weapon[second].dmg = 30;
        weapon[first].explspr = weapon[second].explspr = 5;
        weapon[first].explframes = weapon[second].explframes = 1;
        int u = archer(first, 5, 10, 60);
        int v1 = dummy(2, 15, 10), v2 = dummy(2, 15, 10);
        dbglevel = 2;
        remove("log.txt");
        EXPECT_EQ(shoot(u, 15, 10), 1);
        std::string log = logtext();
        char one[40], two[40];
        snprintf(one, sizeof one, "hitunit %d %d ", u, v1);
        snprintf(two, sizeof two, "hitunit %d %d ", u, v2);
        int h1 = count(log, one), h2 = count(log, two);
        EXPECT_EQ(h1 + h2, c.hits) << c.firstdmg << " " << c.always;
        EXPECT_TRUE(h1 == 0 || h2 == 0) << "one victim";
        EXPECT_EQ(hghmissile >= 0, true) << "the hit sprite shows on the victim";
        EXPECT_EQ(missile[0].sprite, -1);
        again();
    }
}

// A volley of 2,001 shots fills the pool's 2,000 missiles and loses one.
TEST_F(Fire, TheLastMissileOfAFullPoolIsLost)
{
    prepare(FIELD, 2, 1);
    int u = archer(bow(20, 2001, 5), 5, 10);
    dbglevel = 1;
    remove("log.txt");
    EXPECT_EQ(shoot(u, 15, 10), 2001);
    EXPECT_EQ(hghmissile, MAXMISSILES - 1);
    EXPECT_EQ(count(logtext(), "addmw: out of spr"), 1);
    EXPECT_EQ(unit[u].am0, 4);
}

// The batteries of a fort fire at the start of the defender's rounds of
// the battle itself: every battery once with each of its shots.
TEST_F(Fire, BatteriesOfAFort)
{
    struct Case {
        int battery1, shots1, battery2, shots2;
        int volley;
    } cases[] = {
        {0, 0, 0, 0, 10 * 8},    // the plain wall battery, 8 shots a fortress of size 2
        {401, 3, 402, 5, 5 * 8},  // the nation's own pair on five squares
        {401, 4, 0, 0, 10 * 4},
    };
    for (const Case &c : cases) {
        nationrow keep = nation[6];
        int i = 0;
        while (nation[6].fxid[i] != 0) i++;
        auto give = [&i](int id, int v) {
            nation[6].fxid[i] = id;
            nation[6].fxval[i++] = v;
        };
        if (c.shots1) give(LFX_BATTERY1, c.battery1), give(LFX_BATTERYSHOTS1, c.shots1);
        if (c.shots2) give(LFX_BATTERY2, c.battery2), give(LFX_BATTERYSHOTS2, c.shots2);
        land[FIELD].owner = land[FIELD].castle = 6;
        land[FIELD].fort = 3;
        prepare(FIELD, 6, 7, 1);
        LoadBattleMap((builddata() + "/battlemaps/hillfort.d3m").c_str(), 1, 1, 1);
        fortwalls(6);
        int fired = 0;
        for (int k = 0; k <= hghwalldef; k++) fired += walldef[k].shots;
        ASSERT_EQ(fired, c.volley);
        for (int k = 0; k < 12; k++) dummy(7, 4 + k, 5 + k % 8);
        dbglevel = 2;
        struct Round {
            int side, setup, aftermath, shots;
        } rounds[] = {{6, 1, 0, 0}, {7, 1, 0, 0}, {6, 0, 0, c.volley}, {7, 0, 0, 0}, {6, 0, 1, 0}, {6, 0, 0, c.volley}};
        for (const Round &r : rounds) {
            remove("log.txt");
            newround(r.side, r.setup, r.aftermath);
            EXPECT_EQ(count(logtext(), "blastsqr: unr-1 "), r.shots)
                << "side " << r.side << " setup " << r.setup << " aftermath " << r.aftermath;
        }
        nation[6] = keep;
        batland = -1;
        again();
    }
}

}  // namespace
