// Candles of Sovrant and the turn's spread: where candles start, how one
// wanders, and what it does where it stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/content/fxids.h"
#include "host/economy/sovspread.h"
#include "host/tests/draws.h"
#include "host/tests/sovworld.h"

namespace {

using draws::any;
using draws::eq;
using draws::ge;
using draws::lt;

// Checks how candles change the Sovrant of provinces, both for one candle through host_sd and for
// the whole turn through h_sd. A case clears the world with fresh and sovfresh, lays out provinces
// and gods, applies its own changes and then runs the spread. Where the outcome hangs on dice,
// draws::seek comes last before the call and draws::count checks how many were used. Results are
// read from the sovstr and sovnation of the provinces, and from the log for candles that find no
// place.
constexpr int ORD_SACRIFICE = 33;

class Spread : public SovWorld {
public:
    // Adds the strength up to nbrlands whoever holds it, so it equals the number of started
    // candles only while none of them weakens a foreign Sovrant.
    int sum() const
    {
        int s = 0;
        for (int l = 1; l <= nbrlands; l++) s += land[l].sovstr;
        return s;
    }
    // Provinces 1..n in a ring.
    static void ring(int n)
    {
        nbrlands = n;
        // The remainder closes the ring: with n 10, province 9 links to 10 and province 10 back to
        // 1.
        for (int l = 1; l <= n; l++) link(l, l % n + 1);
    }
    static int count(const std::string &text, const std::string &what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
        return n;
    }
};

// One candle of nation N (Sovrant strength 3 from its god) from province 1,
// whose only neighbour is 2.
TEST_F(Spread, OneCandle)
{
    // Wants fixes the first draws, while draws is the exact number used, which may be larger. The
    // first draw is the start roll against chance; after it come growth or weakening rolls of 100
    // and neighbour slots of 20. An own province of strength 2 grows below 30 - 3 * 2 = 24, and a
    // foreign one of strength 4 weakens below 45. An empty slot is drawn again, as with slot 3
    // before slot 0. With no neighbour at all, 1000 tries follow the start roll, giving 1001.
    struct Case {
        const char *name;
        int chance;
        std::function<void()> world;
        std::vector<draws::want> wants;
        int draws;
        int str1, nat1, str2, nat2;
        const char *log;
    } cases[] = {
        {"an unclaimed province is taken at once", 100, [] {}, {any(100)}, 1, 1, N, 0, -1, nullptr},
        {"the start roll fails", 40, [] {}, {ge(100, 40)}, 1, 0, -1, 0, -1, nullptr},
        {"a chance of 0 still draws", 0, [] {}, {any(100)}, 1, 0, -1, 0, -1, nullptr},
        {"an own province grows with 30 - 3h", 100, [] { sov(1, N, 2); }, {any(100), lt(100, 24)}, 2, 3, N, 0, -1,
         nullptr},
        {"a failed growth moves on", 100, [] { sov(1, N, 2); }, {any(100), ge(100, 24), eq(20, 0)}, 3, 2, N, 1, N,
         nullptr},
        {"a full province is left", 100, [] { sov(1, N, 3); }, {any(100), eq(20, 3), eq(20, 0)}, 3, 3, N, 1, N,
         nullptr},
        {"a foreign Sovrant is weakened", 100, [] { sov(1, OTHER, 4); }, {any(100), lt(100, 45)}, 2, 3, OTHER, 0, -1,
         nullptr},
        {"a foreign Sovrant that holds stops the candle", 100, [] { sov(1, OTHER, 4); }, {any(100), ge(100, 45)}, 2,
         4, OTHER, 0, -1, nullptr},
        {"a foreign Sovrant weakened to 0 is no one's", 100, [] { sov(1, OTHER, 1); }, {any(100), lt(100, 60)}, 2,
         0, -1, 0, -1, nullptr},
        {"suppression of foreign Sovrant", 100, [] { sov(1, OTHER, 15), natfx(N, LFX_SUPPRESSFOREIGN, 50); },
         {any(100), lt(100, 10)}, 2, 14, OTHER, 0, -1, nullptr},
        {"the foreign province past the full one", 100, [] { sov(1, N, 3), sov(2, OTHER, 2); },
         {any(100), eq(20, 0), lt(100, 55)}, 3, 3, N, 1, OTHER, nullptr},
        {"no neighbour: a black hole", 100, [] { sov(1, N, 3), geo[1].nbor[0] = 0; }, {any(100)}, 1001, 3, N, 0, -1,
         "Sovrant sucked into black hole at 1\nSovrant couldn't spread  start 1 end 1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        sovfresh();
        // The god's value of 3 is the most the candle can raise a province to, which is why
        // strength 3 counts as full in the cases.
        god(N, 5, 3);
        nbrlands = 2;
        geo[1].nbor[0] = 2;
        geo[2].nbor[0] = 1;
        // Runs after the default neighbours are set, so that a case can take them away again.
        c.world();
        ASSERT_TRUE(draws::seek(c.wants));
        EXPECT_EQ(draws::count([&] { host_sd(N, 1, c.chance); }), c.draws);
        EXPECT_EQ(land[1].sovstr, c.str1);
        EXPECT_EQ(land[1].sovnation, c.nat1);
        EXPECT_EQ(land[2].sovstr, c.str2);
        EXPECT_EQ(land[2].sovnation, c.nat2);
        std::string log = logtext();
        // A lost candle writes two lines with this word, one for the black hole and one for giving
        // up; other candles must write none.
        EXPECT_EQ(count(log, "Sovrant "), c.log ? 2 : 0);
        if (c.log) EXPECT_NE(log.find(c.log), std::string::npos);
    }
}

// Two full provinces that name each other in every slot: each step draws
// one neighbour, and after 1500 steps the candle gives up where it stands.
TEST_F(Spread, TheWalkEndsAfter1500Steps)
{
    god(N, 5, 3);
    nbrlands = 2;
    // With all 20 slots filled no draw lands on an empty one, so steps and neighbour draws are
    // equal in number. Two provinces that swap at each step bring the candle back to 1 after an
    // even 1500, as the log line says.
    for (int i = 0; i < 20; i++) geo[1].nbor[i] = 2, geo[2].nbor[i] = 1;
    sov(1, N, 3);
    sov(2, N, 3);
    EXPECT_EQ(draws::count([] { host_sd(N, 1, 100); }), 1 + 1500);
    EXPECT_EQ(land[1].sovstr + land[2].sovstr, 6);
    EXPECT_NE(logtext().find("Sovrant couldn't spread  start 1 end 1\n"), std::string::npos);
}

// A nation's strength is its god's value and a fifth of its temples; a
// nation without a god has only the temples, and a candle outside the map
// draws nothing.
TEST_F(Spread, TheCandlesStrength)
{
    nbrlands = 10;
    // Ten temples give a strength of 10 / 5 = 2 without any god. Province 1 at strength 1 has room
    // to grow, with a chance of 30 - 3 * 1 = 27.
    for (int l = 1; l <= 10; l++) land[l].castle = N, land[l].temple = 1;
    sov(1, N, 1);
    geo[1].nbor[0] = 2;
    sov(2, N, 2);
    geo[2].nbor[0] = 1;
    // Strength 2: province 1 may grow, to 2.
    ASSERT_TRUE(draws::seek({any(100), lt(100, 27)}));
    host_sd(N, 1, 100);
    EXPECT_EQ(land[1].sovstr, 2);
    // Provinces 0 and 11 lie just outside 1 to 10, and the candle is dropped before even its start
    // roll.
    EXPECT_EQ(draws::count([] { host_sd(N, 0, 100); }), 0);
    EXPECT_EQ(draws::count([] { host_sd(N, 11, 100); }), 0);
}

TEST_F(Spread, ANeighbourOffTheTableIsFatal)
{
    god(N, 5, 3);
    nbrlands = 2;
    // The province is full, so the candle must move on, and since every slot holds 1505 whichever
    // it draws is off the table.
    sov(1, N, 3);
    for (int i = 0; i < 20; i++) geo[1].nbor[i] = 1505;
    EXPECT_DEATH(host_sd(N, 1, 100), "host_sd: bad c");
}

// Where the turn's candles start: with a god of value 10 every candle of
// chance 10 × S starts, and in a ring of unclaimed provinces each one
// raises some province by one: the Sovrant gained counts the candles.
TEST_F(Spread, WhereTheCandlesStart)
{
    // Candles is the total expected from all sources. A living god gives 1 + 2, the second lot
    // falling away with a dying Sovrant; a held capital adds 2, a living prophet 1, a temple 1 and
    // a unit as many as its attribute says. A nation without god or temples has strength 0, so the
    // candles of its unit never start.
    struct Case {
        const char *name;
        std::function<void(Spread &)> world;
        int candles;
    } cases[] = {
        {"a living god: one candle, then two", [](Spread &) {}, 3},
        {"a dying Sovrant: the god's first candle only", [](Spread &) { natfx(N, LFX_DYINGSOV, 1); }, 1},
        {"a dead god", [](Spread &) { unit[body(kingdom[N].king_cnr)].hp = 0; }, 0},
        {"a god off the map", [](Spread &) { unit[body(kingdom[N].king_cnr)].lnr = -6; }, 0},
        {"the capital", [](Spread &) { prov(7, N), kingdom[N].capital = 7; }, 3 + 2},
        {"a capital lost", [](Spread &) { kingdom[N].capital = 7; }, 3},
        {"a dying Sovrant's capital", [](Spread &) { prov(7, N), kingdom[N].capital = 7, natfx(N, LFX_DYINGSOV, 1); },
         1},
        {"the prophet",
         [](Spread &w) { kingdom[N].prophet = int16_t(w.newcom(w.newtype(), N, 8)); }, 3 + 1},
        {"a dead prophet",
         [](Spread &w) {
             kingdom[N].prophet = int16_t(w.newcom(w.newtype(), N, 8));
             unit[body(kingdom[N].prophet)].hp = 0;
         },
         3},
        {"a temple held", [](Spread &) { land[9].castle = N, land[9].temple = 1; }, 3 + 1},
        {"a temple of a nation not in play", [](Spread &) { land[9].castle = 3, land[9].temple = 1; }, 3},
        {"a dying Sovrant's temple",
         [](Spread &) { land[9].castle = N, land[9].temple = 1, natfx(N, LFX_DYINGSOV, 1); }, 1},
        {"a unit of candles",
         [](Spread &w) {
             int t = w.newtype();
             typefx(t, UFX_SOVCANDLES, 2);
             w.newunit(t, N, 4);
         },
         3 + 2},
        {"a unit of candles off the map",
         [](Spread &w) {
             int t = w.newtype();
             typefx(t, UFX_SOVCANDLES, 2);
             w.newunit(t, N, -6);
         },
         3},
        {"a unit of candles of a godless nation",
         [](Spread &w) {
             int t = w.newtype();
             typefx(t, UFX_SOVCANDLES, 2);
             w.newunit(t, OTHER, 4);
         },
         3},
        {"a nation not in play",
         [](Spread &) { kingdom[N].controller = 0; }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        sovfresh();
        ring(10);
        // Late enough that the early floor for capitals, which ends with turn 4, adds no Sovrant
        // to the count.
        curturn = 10;
        god(N, 1, 10);
        // Called after the god is made, because several cases kill or move the body found through
        // king_cnr.
        c.world(*this);
        h_sd();
        EXPECT_EQ(sum(), c.candles);
        for (int l = 1; l <= 10; l++)
            if (land[l].sovstr > 0) EXPECT_EQ(land[l].sovnation, N) << l;
    }
}

// A province's victory points light candles of chance 50 for its holder.
TEST_F(Spread, ProvinceCandles)
{
    ring(4);
    curturn = 10;
    // Off the map the god lights no candles himself, so the draws counted below come from the
    // provinces alone.
    god(N, -6, 3);
    land[2].castle = N;
    // The value has three bits set but lights two candles, so the number is not simply a count of
    // set bits.
    land[2].flags = 0x1a;  // two candles
    land[3].castle = 3;    // a nation not in play
    land[3].flags = 7;
    // One start roll for each of the two candles: the first passes 50 and takes the unclaimed
    // province without a further draw, the second fails.
    ASSERT_TRUE(draws::seek({lt(100, 50), ge(100, 50)}));
    EXPECT_EQ(draws::count(h_sd), 2);
    EXPECT_EQ(land[2].sovstr, 1);
    EXPECT_EQ(sum(), 1);
}

TEST_F(Spread, BloodSacrifice)
{
    // The priest set up here slays two slaves for four candles. Only afterwards does he restock
    // from the treasury, up to two and only at a laboratory: carrying 2 with 5 stored, he ends
    // with 2 and leaves 3. Slaves taken this turn light nothing until the next. The order lasts
    // while he has slaves in hand and is dropped when he has none, or when his nation may not
    // sacrifice.
    struct Case {
        const char *name;
        int carried, treasury, lab;
        bool sacrificesov;
        int candles, carried2, treasury2, order;
    } cases[] = {
        {"two of three slain", 3, 0, 0, true, 4, 1, 0, ORD_SACRIFICE},
        {"all slain, none left to take", 2, 0, 1, true, 4, 0, 0, 0},
        {"all slain, more taken at the laboratory", 2, 5, 1, true, 4, 2, 3, ORD_SACRIFICE},
        {"the laboratory's last slave", 2, 1, 1, true, 4, 1, 0, ORD_SACRIFICE},
        {"all slain, no laboratory", 2, 5, 0, true, 4, 0, 5, 0},
        {"none carried: taken at the laboratory", 0, 5, 1, true, 0, 2, 3, ORD_SACRIFICE},
        {"a nation that may not sacrifice", 3, 0, 0, false, 0, 3, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        sovfresh();
        ring(10);
        curturn = 10;
        // Even off the map his value of 10 still gives the nation its strength, without which the
        // sacrificed candles would not start.
        god(N, -6, 10);  // no candles of his own
        if (c.sacrificesov) natfx(N, LFX_SACRIFICESOV, 1);
        int t = newtype();
        typefx(t, UFX_SACRIFICE, 1);
        int priest = newcom(t, N, 3);
        com[priest].paths[8] = 1;
        com[priest].gems[7] = int8_t(c.carried);
        com[priest].hostord = ORD_SACRIFICE;
        kingdom[N].treasury[7] = int16_t(c.treasury);
        land[3].lab = int8_t(c.lab);
        h_sd();
        EXPECT_EQ(sum(), c.candles);
        EXPECT_EQ(com[priest].gems[7], c.carried2);
        EXPECT_EQ(kingdom[N].treasury[7], c.treasury2);
        EXPECT_EQ(com[priest].hostord, c.order);
        if (!c.sacrificesov) EXPECT_NE(logtext().find("Invalid blood sacrifice, 1\n"), std::string::npos);
    }
}

TEST_F(Spread, Inquisition)
{
    // The attribute gives a power of 1 and a temple raises it to 2, which is also how far own
    // Sovrant can grow. The wanted bounds double with it, from 20 to 40 for growth and from 30 to
    // 60 for weakening. Own Sovrant at the power, or a province without any, costs no draw.
    struct Case {
        const char *name;
        int temple, sn, str;
        std::vector<draws::want> wants;
        int sn2, str2;
    } cases[] = {
        {"own Sovrant grows", 0, N, 0, {lt(100, 20)}, N, 1},
        {"own Sovrant fails to grow", 0, N, 0, {ge(100, 20)}, N, 0},
        {"own Sovrant at the inquisition's power", 0, N, 1, {}, N, 1},
        {"a temple adds one", 1, N, 1, {lt(100, 40)}, N, 2},
        {"a foreign Sovrant weakened", 0, OTHER, 2, {lt(100, 30)}, OTHER, 1},
        {"a foreign Sovrant holds", 0, OTHER, 2, {ge(100, 30)}, OTHER, 2},
        {"a foreign Sovrant ended", 1, OTHER, 1, {lt(100, 60)}, -1, 0},
        {"no Sovrant is left alone", 0, -1, 0, {}, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        sovfresh();
        nbrlands = 3;
        curturn = 10;
        natfx(N, LFX_INQUISITION, 1);
        land[2].castle = N;
        land[2].temple = int8_t(c.temple);
        sov(2, c.sn, c.str);
        // No god: a temple's candle has no chance, but it draws.
        ASSERT_TRUE(draws::seek(c.wants));
        // Wants lists the inquisition's draws alone, so the start roll of the temple's candle is
        // added: 1 with a temple, 0 without.
        EXPECT_EQ(draws::count(h_sd), int(c.wants.size()) + c.temple);
        EXPECT_EQ(land[2].sovnation, c.sn2);
        EXPECT_EQ(land[2].sovstr, c.str2);
        EXPECT_NE(logtext().find("  inquisition preaching for player 70\n"), std::string::npos);
    }
}

// Until the fourth turn every capital holds at least one point of its own
// nation's Sovrant, whatever the candles did.
TEST_F(Spread, CapitalsEarlyInTheGame)
{
    // Before turn 4 a capital under foreign Sovrant changes hands and keeps its strength, so 4 of
    // OTHER becomes 4 of N; an unclaimed one gets 1, and one already its own stays at 2. From turn
    // 4 on nothing is touched.
    struct Case {
        int turn, sn, str;
        int sn2, str2;
    } cases[] = {
        {1, -1, 0, N, 1}, {3, OTHER, 4, N, 4}, {3, N, 2, N, 2}, {4, -1, 0, -1, 0}, {4, OTHER, 4, OTHER, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("turn " + std::to_string(c.turn));
        fresh();
        sovfresh();
        nbrlands = 3;
        curturn = c.turn;
        kingdom[N].capital = 2;
        sov(2, c.sn, c.str);
        // A capital by itself is not enough: with controller 0 the nation is passed over and
        // province 3 stays unclaimed.
        kingdom[OTHER].capital = 3;
        kingdom[OTHER].controller = 0;  // not in the game: no floor
        h_sd();
        EXPECT_EQ(land[2].sovnation, c.sn2);
        EXPECT_EQ(land[2].sovstr, c.str2);
        EXPECT_EQ(land[3].sovnation, -1);
    }
}

TEST_F(Spread, Faults)
{
    nbrlands = 3;
    int g = god(N, 1, 1);
    // Cuts the god's commander off from his unit, which h_sd must refuse as soon as it looks for
    // the god's place.
    com[g].unr = -1;
    EXPECT_DEATH(h_sd(), "god has no unit cnr0 comname=");
    // A death test runs its call in a child process, so the broken god is still there afterwards.
    // Clearing king_cnr lets h_sd get past him to the next fault.
    sovfresh();
    int u = newunit(newtype(), N, 2);
    unit[u].owner = -1;
    EXPECT_DEATH(h_sd(), "fx_sovi.: bad p");
    // With another owner and no hit points the unit no longer stops h_sd at the previous fault, so
    // the sacrificing commander of nation 90 is reached.
    unit[u].owner = 90;
    unit[u].hp = 0;
    int c = newcom(newtype(), 90, 2);
    com[c].hostord = ORD_SACRIFICE;
    EXPECT_DEATH(h_sd(), "h_sd: bad p");
}

}  // namespace
