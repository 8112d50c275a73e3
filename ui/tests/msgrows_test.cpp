// The report list's rows as the message screen shows them, worked out from
// a hand-made state without a window: which reports a player sees, their
// icons, first rows and actions.
#include <gtest/gtest.h>

#include <string>

#include "core/rules/getters.h"
#include "core/tests/armyworld.h"
#include "ui/messages/msgrows.h"

namespace {

// Checks the list msgrows() builds for a player against messages made by hand, with no window
// open. The fixture sets up a unit type with a known sprite, a commander of nation 0, and one
// owned and one ownerless province; report() then stores a message and the tests compare the row
// that comes back. Some tests alter the commander between calls, so they depend on msgrows()
// working from the present state each time. The date text of a turn and the letters between
// players are checked here as well.
class MsgRows : public ArmyWorld {
public:
    int type = 0, com0 = 0;
    void SetUp() override
    {
        ArmyWorld::SetUp();
        type = newtype();
        // A number found nowhere else in the setup, so the commander case, which expects picture
        // 1234, proves that the figure is taken from his unit type.
        monster[type].sprite = 1234;
        com0 = newcom(type, 0, 2);
        // The province icon is the owner plus one: owner 4 gives picture 5, and owner -1 below
        // gives picture 0.
        land[3].owner = 4;
        land[5].owner = -1;
    }
    static int report(int to, int kind, int value, const char *text, int value1 = 0)
    {
        int m = newmsg(-1, to, kind, value);
        // A battle has its province in this second value: 3 leads to a "Goto province" action, 0
        // to none.
        mess[m].value[1] = value1;
        // The text goes in as an argument and not as the format, so percent signs in it stay as
        // they are.
        t2msg(m, "%s", text);
        return m;
    }
    static const msgrow *rowfor(const std::vector<msgrow> &rows, int msg)
    {
        for (const msgrow &r : rows)
            if (r.msg == msg) return &r;
        return nullptr;
    }
};

TEST_F(MsgRows, EachKindHasItsIconTextAndActions)
{
    struct Case {
        const char *what;
        int kind, value, value1;
        const char *text;
        int sprfile, sprnr;
        const char *action;  // null none
        int actionbase;      // ROW_GOTO, ROW_BATTLELAND, or the research id
        bool battle;
        const char *row;
    } cases[] = {
        {"plain", MSG_PLAIN, 0, 0, "Taxes\n\nThe peasants paid.", 24, 78, nullptr, 0, false, "Taxes"},
        {"unknown kind", 9, 0, 0, "Odd", 24, 78, nullptr, 0, false, "Odd"},
        {"province of a nation", MSG_LAND, 3, 0, "Unrest", 8, 5, "Goto province", ROW_GOTO, false, "Unrest"},
        {"province of nobody", MSG_LAND, 5, 0, "Quiet", 8, 0, "Goto province", ROW_GOTO, false, "Quiet"},
        {"no province", MSG_LAND, 0, 0, "Lost", 8, 0, nullptr, 0, false, "Lost"},
        {"province beyond the map", MSG_LAND, 11, 0, "Far", 8, 0, nullptr, 0, false, "Far"},
        {"commander", MSG_COM, -100, 0, "Hero", 11, 1234, "Goto commander", ROW_GOTO, false, "Hero"},
        {"battle", MSG_BATTLE, 77, 3, "Battle", 25, 11, "Goto province", ROW_BATTLELAND, true, "Battle"},
        {"battle nowhere", MSG_BATTLE, 77, 0, "Skirmish", 25, 11, nullptr, 0, true, "Skirmish"},
        {"research", MSG_RESEARCH, 0, 0, "Research", 24, 151, "View research", ID_RESEARCH, false, "Research"},
        {"empty text", MSG_PLAIN, 0, 0, "", 24, 78, nullptr, 0, false, "..."},
        {"blank first row", MSG_PLAIN, 0, 0, "  \n\nBody", 24, 78, nullptr, 0, false, "..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must leave exactly one report, or rows[0] below could belong to an earlier
        // case.
        clearmsgs();
        // In the table -100 stands for the commander made in SetUp; other values are passed on
        // unchanged.
        int m = report(0, c.kind, c.value == -100 ? com0 : c.value, c.text, c.value1);
        std::vector<msgrow> rows = msgrows(0);
        ASSERT_EQ(rows.size(), 1u);
        const msgrow &r = rows[0];
        EXPECT_EQ(r.msg, m);
        EXPECT_EQ(r.sprfile, c.sprfile);
        EXPECT_EQ(r.sprnr, c.sprnr);
        EXPECT_EQ(r.text, c.row);
        if (c.action) {
            EXPECT_STREQ(r.actiontext, c.action);
            // Goto actions carry the message number on top of their base, so message 2 gives
            // ROW_GOTO + 2; research has one fixed id whatever the message.
            EXPECT_EQ(r.action, c.actionbase == ID_RESEARCH ? ID_RESEARCH : c.actionbase + m);
        } else {
            EXPECT_EQ(r.action, 0);
        }
        // The battle has its own field beside the action, so a battle without a province still
        // offers it while action is 0.
        EXPECT_EQ(r.battle, c.battle ? ROW_GOTO + m : 0);
    }
}

TEST_F(MsgRows, OnlyThePlayersReportsAndThoseToEveryoneAreListed)
{
    int own = report(0, MSG_PLAIN, 0, "Own");
    report(1, MSG_PLAIN, 0, "Other's");
    int all = report(-2, MSG_PLAIN, 0, "Everyone's");
    report(0, MSG_SCOUT, 5, "Scout note");
    report(-2, MSG_HIDDEN, 0, "Hidden");
    int last = report(0, MSG_RESEARCH, 0, "Research");
    for (int player : {0, 1}) {
        std::vector<msgrow> rows = msgrows(player);
        std::vector<int> got;
        for (const msgrow &r : rows) got.push_back(r.msg);
        if (player == 0) EXPECT_EQ(got, (std::vector<int>{own, all, last}));
        else EXPECT_EQ(got, (std::vector<int>{own + 1, all}));
        EXPECT_EQ(int(rows.size()), nbrofmsg(player));
    }
}

TEST_F(MsgRows, GotoCommanderOnlyWhileHeLivesAndServesTheReader)
{
    int m = report(0, MSG_COM, com0, "Hero");
    // The rows are built anew at each call; a stored row would not show the changes made to the
    // commander below.
    auto action = [&] { return msgrows(0)[0].action; };
    EXPECT_EQ(action(), ROW_GOTO + m);
    unit[body(com0)].owner = 1;
    EXPECT_EQ(action(), 0) << "he changed sides";
    // He is given back to the reader first, so that only his death can explain the missing action.
    unit[body(com0)].owner = 0;
    unit[body(com0)].hp = 0;
    EXPECT_EQ(action(), 0) << "he died";
    EXPECT_EQ(msgrows(0)[0].sprfile, 11) << "the dead keep their figure";
    com[com0].unr = -1;
    EXPECT_EQ(action(), 0);
    EXPECT_EQ(msgrows(0)[0].sprnr, 78) << "a record gone leaves the letter";
}

TEST_F(MsgRows, AFirstRowIsFoundInALetterOfEmptyLines)
{
    // A player's letter may hold hundreds of empty lines, typed with Enter
    // or as a newline, a blank and a newline (Ctrl+J and the space bar);
    // only the first row is looked for.
    const struct {
        const char *what, *line;
    } cases[] = {{"Enter presses", "\n\n"}, {"single newlines around blanks", "\n \n"}};
    // Each case writes to another reader, so one row per reader is expected without clearing the
    // messages in between.
    int reader = 0;
    for (const auto &c : cases) {
        int m = newmsg(-1, reader, MSG_PLAIN, 0);
        t2msg(m, "A messenger has arrived.");
        for (int i = 0; i < 700; i++) t2msg(m, "%s", c.line);
        ASSERT_EQ(msgrows(reader).size(), 1u) << c.what;
        EXPECT_EQ(msgrows(reader)[0].text, "A messenger has arrived.") << c.what;
        reader++;
    }
}

TEST(MsgDate, TheMonthAndYearOfTheTurn)
{
    struct Case {
        int turn;
        const char *date;
    } cases[] = {
        {0, "Early Spring in the first year of the vorquill wars"},
        {11, "Late Winter in the first year of the vorquill wars"},
        {12, "Early Spring in the year 2 of the vorquill wars"},
        {31, "Fall in the year 3 of the vorquill wars"},
    };
    // Twelve turns make a year: turn 31 is 2 * 12 + 7, thus the eighth month of year 3.
    for (const Case &c : cases) EXPECT_EQ(msgdate(c.turn), c.date) << c.turn;
}

TEST_F(MsgRows, ALetterIsKeptLiterallyToItsFirst1400Characters)
{
    // The percent codes would be altered if the letter were ever used as a format, and the filling
    // to 1500 characters passes the limit of 1400.
    std::string text = "%s%d%n ";
    while (text.size() < 1500) text += 'w';
    EXPECT_EQ(sendletter(0, 1, text.c_str()), 0);
    EXPECT_EQ(std::string(pmess[0][0].text), text.substr(0, 1400));
    EXPECT_EQ(sendletter(0, 1, ""), -1) << "an empty letter is not sent";
    EXPECT_EQ(sendletter(0, 7, "To whom?"), 1);
    EXPECT_EQ(sendletter(0, -3, "To nobody"), -1);
    // Only the two accepted letters count, those that returned 0 and 1; the two refused with -1
    // take no place.
    EXPECT_EQ(usedpmess(0), 2);
}

}  // namespace
