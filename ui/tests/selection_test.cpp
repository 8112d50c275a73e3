// The selection list and the groups on the screen tests' game: the list's
// limit and refusals, groups drawn and formed, and the commander panel's
// pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/rules/create.h"
#include "ui/orders/selection.h"
#include "ui/tests/orderfixture.h"

namespace {

class Selection : public OrderGame {
public:
    static std::vector<int> selected()
    {
        return std::vector<int>(selection.cnr, selection.cnr + selection.last + 1);
    }
    // One more commander of the type for the nation in the province.
    static int another(int type, int nation, int lnr)
    {
        int c = newcom(type, nation);
        EXPECT_GE(c, 0);
        unit[com[c].unr].lnr = int16_t(lnr);
        return c;
    }
    static bool samestate(const rngstaterec &a, const rngstaterec &b)
    {
        return a.index == b.index && a.shift == b.shift && a.xorw == b.xorw;
    }
};

TEST_F(Selection, TheListRefusesTheInsaneAndWhatIsBeyondItsEnd)
{
    EXPECT_EQ(selcom(lead), -1);
    EXPECT_EQ(selcom(scout), -1);
    EXPECT_EQ(selcom(lead), 0) << "already in: its index";
    EXPECT_EQ(selected(), (std::vector<int>{lead, scout}));

    selection.last = -1;
    givefx(scout, UFX_ACTEDINSANE);
    EXPECT_EQ(selcom(scout), -1);
    EXPECT_EQ(selection.last, -1) << "a commander acting insanely is not selected";

    // 999 entries in use: the last place is taken, then nothing more.
    for (int i = 0; i < MAXSELECTED - 1; i++) selection.cnr[i] = 5999;
    selection.last = MAXSELECTED - 2;
    EXPECT_EQ(selcom(lead), -1);
    EXPECT_EQ(selection.last, MAXSELECTED - 1);
    EXPECT_EQ(selection.cnr[MAXSELECTED - 1], lead);
    unit[body(scout)].fxid[0] = 0;
    EXPECT_EQ(selcom(scout), -1);
    EXPECT_EQ(selection.last, MAXSELECTED - 1) << "the full list takes no more";
}

TEST_F(Selection, GroupsAreDrawnOnceAndSelectedTogether)
{
    int type = unit[body(lead)].type;
    int third = another(type, FIXHUMAN, home);
    int away = another(type, FIXHUMAN, enemyland());
    com[lead].armynr = com[scout].armynr = com[third].armynr = com[away].armynr = 0;

    // A commander without a group gets a fresh number, one draw of the
    // game's generator, and is selected alone.
    selcom(scout);
    rngstaterec before = rngstate;
    EXPECT_EQ(selgroup(lead), -1);
    rngstaterec after = rngstate;
    rngstate = before;
    rnd(1);
    EXPECT_TRUE(samestate(rngstate, after)) << "one draw";
    int nr = com[lead].armynr;
    EXPECT_GE(nr, 1);
    EXPECT_LE(nr, 30000);
    EXPECT_EQ(selected(), std::vector<int>{lead});

    // With a group: no draw, and the group's living members in his
    // province come along, he first.
    com[third].armynr = com[away].armynr = int16_t(nr);
    int fourth = another(type, FIXHUMAN, home);
    com[fourth].armynr = int16_t(nr);
    unit[body(fourth)].hp = 0;
    before = rngstate;
    selgroup(third);
    EXPECT_TRUE(samestate(before, rngstate)) << "nothing drawn for a commander with a group";
    EXPECT_EQ(selected(), (std::vector<int>{third, lead}));
    EXPECT_EQ(selgroupof(), nr);

    // By number, added to what is selected; group 0 adds nothing.
    selection.last = -1;
    selcom(scout);
    selgroupnr(FIXHUMAN, home, 0);
    EXPECT_EQ(selected(), std::vector<int>{scout});
    EXPECT_EQ(selgroupof(), 0);
    selgroupnr(FIXHUMAN, home, nr);
    EXPECT_EQ(selected(), (std::vector<int>{scout, std::min(lead, third), std::max(lead, third)}));
    EXPECT_EQ(selgroupof(), nr) << "the first selected commander with a group";
}

TEST_F(Selection, AGroupIsMadeOfOneType)
{
    int type = unit[body(lead)].type;
    int third = another(type, FIXHUMAN, home);
    int away = another(type, FIXHUMAN, enemyland());
    int foreign = another(type, 1, home);
    int dead = another(type, FIXHUMAN, home);
    unit[body(dead)].hp = 0;
    for (int c : {lead, scout, third, away, foreign, dead}) com[c].armynr = 0;
    selcom(scout);

    EXPECT_EQ(mkgroup(lead), -1);
    const std::vector<int> both = {std::min(lead, third), std::max(lead, third)};  // in number order
    EXPECT_EQ(selected(), both);
    int nr = com[lead].armynr;
    EXPECT_GE(nr, 1);
    EXPECT_EQ(com[third].armynr, nr);
    for (int c : {scout, away, foreign, dead}) EXPECT_EQ(com[c].armynr, 0) << c;

    // Made again: a new number for the same members.
    mkgroup(third);
    EXPECT_EQ(selected(), both);
    EXPECT_EQ(com[lead].armynr, com[third].armynr);
}

TEST_F(Selection, PagesOfThePanel)
{
    // The nation's living commanders in the capital, in number order, the
    // panel's first page holding 4 x 5 of them.
    std::vector<int> here;
    int type = unit[body(lead)].type;
    for (int i = 0; i < 21; i++) another(type, FIXHUMAN, home);
    int dead = another(type, FIXHUMAN, home);
    unit[body(dead)].hp = 0;
    for (int c = 0; c <= highestcom; c++) {
        int u = com[c].unr;
        if (u >= 0 && unit[u].hp > 0 && unit[u].owner == FIXHUMAN && unit[u].lnr == home) here.push_back(c);
    }
    ASSERT_EQ(here.size(), 23u);
    companel = {4, 5};
    struct { int place, offset, on; } cases[] = {
        {1, 0, 1}, {20, 0, 1}, {21, 0, 0}, {1, 1, 0}, {2, 1, 1}, {21, 1, 1}, {22, 1, 0}, {23, 20, 1}, {20, 20, 0},
    };
    for (auto &t : cases)
        EXPECT_EQ(comonpage(here[t.place - 1], t.offset), t.on) << "place " << t.place << " offset " << t.offset;
    companel = {10, 6};
    EXPECT_EQ(comonpage(here[22], 0), 1) << "the panel's own size decides";
    companel = {4, 5};
    EXPECT_EQ(comonpage(dead, 0), 0) << "a dead commander has no token";
    unit[body(scout)].lnr = 0;
    EXPECT_EQ(comonpage(scout, 0), -1) << "no province";
    EXPECT_EQ(comonpage(highestcom + 1, 0), -1) << "no unit";
}

}  // namespace
