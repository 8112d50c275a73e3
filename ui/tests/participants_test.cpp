// "Choose Participants" through the script seam: what Ok asks of the list,
// how far the list grows, the player column's cycle and the keys that
// change every slot at once; and "Select Era" greying the eras too thin to
// play.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/content/nation.h"
#include "core/rules/players.h"
#include "core/state/kingdoms.h"
#include "ui/newgame/era.h"
#include "ui/newgame/nations.h"
#include "ui/newgame/participants.h"
#include "ui/tests/newgamescreens.h"
#include "world/newgame/participants.h"

namespace {

class Participants : public NewGameScreen {};

std::string repeat(const std::string &line, int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += line;
    return s;
}

// The script lines that give slot i the nation shown as label.
std::string nationclick(int i, const std::string &label)
{
    return "wait 1\nclickid " + std::to_string(ROW_NATION + i) + "\nwaitbox \"Select Nation\"\nclickon \"" + label +
           "\"\nwaitbox \"Choose Participants\"\n";
}

// The first nation of the era the list offers, as it is shown.
int firstnation(int era)
{
    for (int n = 0; n < MAXNATION; n++)
        if (nation[n].inuse != NATIONUNUSED && nation[n].era == era && !specialnation(n)) return n;
    return -1;
}

TEST_F(Participants, WhatOkAsksOfTheList)
{
    int n = firstnation(FIXERA);
    ASSERT_GE(n, 0);
    std::string label = nationlabel(n);
    struct Case {
        const char *what;
        std::string steps;       // after the box is up
        int okoffered;
        std::string tip;         // Ok's tooltip
    };
    const Case cases[] = {
        {"the two default slots: a human and a computer", "", 1, ""},
        {"an empty list", "key R\n", 0, ""},
        {"computers only", "key A\n", 0, ""},
        {"a human and a computer on one nation",
         nationclick(0, label) + nationclick(1, label),
         0, "Two players cannot be control the same nation"},
        {"two humans, one on a nation, one random", "key H\n" + nationclick(1, label), 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool seen = false;
        script("waitbox \"Choose Participants\"\n" + c.steps + "wait 2\nmark ok\nclickon \"Cancel\"\n",
               [&](const std::string &) {
                   seen = true;
                   ASSERT_TRUE(shown("Ok"));
                   EXPECT_EQ(!greyed("Ok"), bool(c.okoffered));
                   EXPECT_EQ(tipof("Ok"), c.tip);
                   EXPECT_EQ(slotsready(), c.okoffered) << "the screen shows the list's own rule";
               });
        EXPECT_EQ(participantsbox(FIXERA), 0) << "Cancel";
        EXPECT_TRUE(seen);
        RunScreen(0, 0);
    }

    // Ok takes the list only while it may be taken: Enter on a list of
    // computers does nothing, on the default list it answers.
    script("waitbox \"Choose Participants\"\nkey A\nkey Return\nwait 2\nmark still\nkey H\nkey Return\n",
           [&](const std::string &) { EXPECT_STREQ(box.title, "Choose Participants"); });
    EXPECT_EQ(participantsbox(FIXERA), 1);
    EXPECT_EQ(partlist.slot[0].controller, 1);
    EXPECT_EQ(partlist.slot[1].controller, 1);
}

// "<Add new player>" copies the last slot and stops at the era's playable
// nations: the list never holds more slots than can be given nations.
TEST_F(Participants, AddingStopsAtTheErasPlayableNations)
{
    int playable = eranations(FIXERA);
    ASSERT_GT(playable, 2);
    ASSERT_LT(playable, MAXSLOTS);
    int shownslots = -1;
    // The list scrolls by then: the wheel brings its end into view.
    script("waitbox \"Choose Participants\"\n" + repeat("key n\n", playable + 3) +
               "wait 2\nmove 400 300\nwheel -40\nwait 2\nmark full\nkey Escape\n",
           [&](const std::string &) {
               shownslots = 0;
               for (int i = 0; i <= areas; i++)
                   if (area[i].h > 0 && slotof(area[i].id, ROW_NATION, MAXSLOTS) >= 0) shownslots++;
               EXPECT_TRUE(greyed("<Add new player>"));
               EXPECT_EQ(tipof("<Add new player>"), "(n) Add another player by copying settings from the last player");
           });
    EXPECT_EQ(participantsbox(FIXERA), 0);
    EXPECT_EQ(partlist.last + 1, playable);
    EXPECT_GT(shownslots, 0) << "the rows at the end of the list";
    for (int i = 2; i <= partlist.last; i++) {
        EXPECT_EQ(partlist.slot[i].controller, 2) << "a copy of the last slot, " << i;
        EXPECT_EQ(partlist.slot[i].ai[SLOT_AILEVEL], 2) << i;
        EXPECT_EQ(partlist.slot[i].nation, -1) << i;
    }

    // A map that allows only three nations of the era allows three slots.
    allowedlist = 1;
    for (int8_t &a : allowedplayer) a = 0;
    int allowed = 0;
    for (int n = 0; n < MAXNATION && allowed < 3; n++)
        if (nation[n].inuse != NATIONUNUSED && nation[n].era == FIXERA && !specialnation(n)) {
            allowedplayer[n] = 1;
            allowed++;
        }
    script("waitbox \"Choose Participants\"\n" + repeat("key n\n", 5) + "wait 2\nkey Escape\n");
    EXPECT_EQ(participantsbox(FIXERA), 0);
    EXPECT_EQ(partlist.last + 1, 3);
    allowedlist = 0;
}

// The player column of the computer slot, clicked over and over: computer
// levels up to 5, human, level 1, and on; the AI type column cycles 0..3;
// the keys turn every slot human, computer or remove them all.
TEST_F(Participants, ThePlayerColumnAndTheKeys)
{
    struct Step {
        std::string line;
        int controller, level;  // of slot 1
        const char *text;       // its player cell
    };
    const std::string click = "wait 1\nclickid " + std::to_string(ROW_PLAYER + 1) + "\n";
    const Step steps[] = {
        {"", 2, 2, "Normal AI"},        {click, 2, 3, "Difficult AI"}, {click, 2, 4, "Mighty AI"},
        {click, 2, 5, "Impossible AI"}, {click, 1, -1, "Human"},       {click, 2, 1, "Easy AI"},
        {click, 2, 2, "Normal AI"},
    };
    std::string s = "waitbox \"Choose Participants\"\n";
    for (size_t i = 0; i < std::size(steps); i++) s += steps[i].line + "wait 2\nmark " + std::to_string(i) + "\n";
    s += "clickid " + std::to_string(ROW_AITYPE + 1) + "\nwait 2\nmark type1\n";
    s += repeat("wait 1\nclickid " + std::to_string(ROW_AITYPE + 1) + "\nwait 2\n", 3) + "mark type0\n";
    s += "key H\nwait 2\nmark humans\nkey A\nwait 2\nmark computers\nkey R\nwait 2\nmark none\nclickon \"Cancel\"\n";
    std::vector<std::string> seen;
    script(s, [&](const std::string &m) {
        seen.push_back(m);
        const slotrec &one = partlist.slot[1];
        if (m == "type1" || m == "type0") {
            EXPECT_EQ(one.ai[SLOT_AITYPE], m == "type1" ? 1 : 0);
            EXPECT_TRUE(shown(m == "type1" ? "Standard" : "Random"));
        } else if (m == "humans") {
            EXPECT_EQ(partlist.slot[0].controller, 1);
            EXPECT_EQ(one.controller, 1);
        } else if (m == "computers") {
            for (int i = 0; i <= 1; i++) {
                EXPECT_EQ(partlist.slot[i].controller, 2) << i;
                EXPECT_EQ(partlist.slot[i].ai[SLOT_AILEVEL], 2) << i;
                EXPECT_EQ(partlist.slot[i].ai[SLOT_AITYPE], 0) << i;
            }
        } else if (m == "none") {
            EXPECT_EQ(partlist.last, -1);
            EXPECT_FALSE(shown("Random"));
        } else {
            const Step &st = steps[std::stoi(m)];
            SCOPED_TRACE(st.text);
            EXPECT_EQ(one.controller, st.controller);
            if (st.level > 0) {
                EXPECT_EQ(one.ai[SLOT_AILEVEL], st.level);
            }
            const guiarea *cell = nullptr;
            for (int i = 0; i <= areas; i++)
                if (area[i].h > 0 && area[i].id == ROW_PLAYER + 1) cell = &area[i];
            ASSERT_TRUE(cell);
            EXPECT_STREQ(cell->text, st.text);
            bool typecell = false;
            for (int i = 0; i <= areas; i++) typecell = typecell || (area[i].h > 0 && area[i].id == ROW_AITYPE + 1);
            EXPECT_EQ(typecell, st.controller == 2) << "a human has no AI type";
        }
    });
    EXPECT_EQ(participantsbox(FIXERA), 0);
    EXPECT_EQ(seen.size(), std::size(steps) + 5);
}

// "Select Era": with grey set an era of fewer than two playable nations
// cannot be chosen; Cancel gives 0.
TEST_F(Participants, ErasTooThinToPlayAreGreyed)
{
    allowedlist = 1;
    for (int8_t &a : allowedplayer) a = 0;
    // One nation of the middle era and every nation of the late era.
    for (int n = 0; n < MAXNATION; n++) {
        if (nation[n].inuse == NATIONUNUSED || specialnation(n)) continue;
        if (nation[n].era == 3) allowedplayer[n] = 1;
    }
    for (int n = 0; n < MAXNATION; n++)
        if (nation[n].inuse != NATIONUNUSED && nation[n].era == 2 && !specialnation(n)) {
            allowedplayer[n] = 1;
            break;
        }
    ASSERT_EQ(eranations(2), 1);
    ASSERT_EQ(eranations(1), 0);
    script("waitbox \"Select Era\"\nwait 1\nmark eras\nclickon \"Middle Ages\"\nwait 2\nclickon \"Late Ages\"\n",
           [&](const std::string &) {
               EXPECT_TRUE(greyed("Early Ages"));
               EXPECT_TRUE(greyed("Middle Ages"));
               EXPECT_FALSE(greyed("Late Ages"));
           });
    EXPECT_EQ(chooseerabox(1), 3) << "the click on the greyed era did nothing";
    RunScreen(0, 0);
    script("waitbox \"Select Era\"\nclickon \"Middle Ages\"\n");
    EXPECT_EQ(chooseerabox(0), 2) << "without grey every era may be chosen";
    RunScreen(0, 0);
    script("waitbox \"Select Era\"\nkey Escape\n");
    EXPECT_EQ(chooseerabox(1), 0);
    allowedlist = 0;
}

}  // namespace

namespace {

// The nation's box answers Ok, the random god's 'R' and Cancel; the network
// client's list moves a nation between played here and offered, and its Ok
// gives the played ones to this player and frees the others.
TEST_F(Participants, TheNationsBoxAndTheClientsList)
{
    int n = firstnation(FIXERA);
    ASSERT_GE(n, 0);
    for (auto [keys, cancel, answer] : {std::tuple{"key Return\n", 1, 1}, {"key R\n", 1, 2}, {"key Escape\n", 1, 0},
                                        {"key Escape\n", 0, 1}}) {
        script(std::string("waitbox \"") + nation[n].name + "\"\n" + keys);
        EXPECT_EQ(nationdescr(n, 0, cancel), answer) << keys << cancel;
        RunScreen(0, 0);
    }

    int other = n + 1;
    while (nation[other].inuse == NATIONUNUSED) other++;
    kingdom[n].controller = 1;
    kingdom[other].controller = -3;
    const std::string mine = std::string(nation[n].name) + " (played by me)";
    script("waitbox \"Select Your Nation(s)\"\nclickon \"" + mine + "\"\nwait 2\nclickon \"" + nation[other].name +
               "\"\nwait 2\nmark swapped\nkey Return\n",
           [&](const std::string &) {
               EXPECT_TRUE(shown(nation[n].name));
               EXPECT_TRUE(shown(std::string(nation[other].name) + " (played by me)"));
           });
    EXPECT_EQ(selectnations(), 1);
    EXPECT_EQ(kingdom[n].controller, 0);
    EXPECT_EQ(kingdom[other].controller, 1);
}

}  // namespace
