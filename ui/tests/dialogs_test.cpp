// The ready-made dialogs answering a script in the real window: the number
// chooser, the entries, the progress box, OkMsg and the one-frame text.
#include <chrono>
#include <functional>
#include <thread>

#include "core/base/dialogs.h"
#include "core/base/okmsg.h"
#include "core/base/progressbox.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/glsetup.h"
#include "gfx/window/seam.h"
#include "ui/dialogs/dialogs.h"
#include "ui/tests/toolkitfixture.h"

namespace {

// Runs each dialog against a script queued beforehand: SeamScript stores the input lines, the
// dialog call then blocks and draws frames while the script waits for texts, presses keys and
// clicks, and the answer is compared once the call returns. SeamDone afterwards shows whether the
// whole script was used, so a dialog that answers too early is caught as well. The tests share the
// toolkit's globals, such as box, bitem, frame and defaultentry, and read them after the call to
// see what was drawn.
class Dialogs : public ToolkitTest {
protected:
    void SetUp() override
    {
        // A skip in the base SetUp only returns from that function, so the test must ask IsSkipped
        // itself before it opens a window.
        ToolkitTest::SetUp();
        if (IsSkipped()) return;
        open("", 800, 600);
    }
    // One more frame lets go of the click that closed a dialog, so that the
    // next script starts with every button up.
    static void settle() { RunScreen(0, 0); }
};

// The field of the box up now, and the text it holds.
std::string fieldtext()
{
    // Areas without a bound buffer are passed over, and the first bound field wins, so this suits
    // boxes with a single entry.
    for (const guiarea *a : areasof(IT_INPUT))
        if (a->bound) return static_cast<const char *>(a->bound);
    return "<no field>";
}

TEST_F(Dialogs, EdgeCases)
{
    // Both are static so that the captureless lambdas below can use them. buf keeps its content
    // from one case to the next, which is why some cases fill it first.
    static char buf[2000];
    static std::string shown;
    // min and max are copied into the returned closure, which runs long after this call has ended.
    // An answer out of range is -1. Cancel is -2 for 5 to 10 but -52 for -50 to 50, two below the
    // least, so that it can't be mistaken for a number in the range. The range also sets the
    // field's length: with 99,999 at most, "-150000" is cut to six characters and reads as -15000.
    auto number = [](int min, int max) { return [=] { return std::to_string(inpnbr(min, max, "How many?")); }; };
    // plus and minus switch each direction on or off, and the answer is the signed count of steps:
    // 'd' with (0, 1) gives -1, while '+' with (0, 1) changes nothing and Ok gives 0.
    auto chooser = [](int plus, int minus) {
        return [=] { return std::to_string(plusminus("Troops", "How many to send?", "Steps", 5, plus, minus)); };
    };
    struct Case {
        const char *what;
        std::function<std::string()> run;  // the dialog's answer as text
        const char *script;
        const char *want;
    } cases[] = {
        {"a step not allowed: the up glyph and its keys do nothing, Escape is Ok", chooser(0, 1),
         "waittext \"Ok\"\nkey +\nkey u\nkey Up\nclickon \"\xf5\"\nkey Escape\n", "0"},
        {"'+' steps up", chooser(1, 1), "waittext \"Ok\"\nkey +\n", "1"},
        {"Up steps up", chooser(1, 0), "waittext \"Ok\"\nkey Up\n", "1"},
        {"the up glyph steps up", chooser(1, 0), "waittext \"Ok\"\nclickon \"\xf5\"\n", "1"},
        {"'d' steps down", chooser(0, 1), "waittext \"Ok\"\nkey d\n", "-1"},
        {"the down glyph steps down", chooser(0, 1), "waittext \"Ok\"\nclickon \"\xf7\"\n", "-1"},
        {"Enter is Ok", chooser(1, 1), "waittext \"Ok\"\nkey Return\n", "0"},
        {"a number in range", number(5, 10), "waitbox \"How many?\"\ntype \"7\"\nkey Return\n", "7"},
        {"a number above the range", number(5, 10), "waitbox \"How many?\"\ntype \"12\"\nkey Return\n", "-1"},
        {"a number cancelled", number(5, 10), "waitbox \"How many?\"\nclickon \"Cancel\"\n", "-2"},
        {"letters count as the least", number(5, 10), "waitbox \"How many?\"\ntype \"abc\"\nclickon \"Ok\"\n", "5"},
        {"a range below 0 cancelled", number(-50, 50), "waitbox \"How many?\"\nclickon \"Cancel\"\n", "-52"},
        {"a range below 0 answered", number(-50, 50), "waitbox \"How many?\"\ntype \"-49\"\nkey Return\n", "-49"},
        {"a range beyond 99,999 takes 11 characters", number(-200000, 200000),
         "waitbox \"How many?\"\ntype \"-150000\"\nkey Return\n", "-150000"},
        {"a range within 99,999 takes 6", number(-99999, 99999),
         "waitbox \"How many?\"\ntype \"-150000\"\nkey Return\n", "-15000"},
        {"an entry of 60 takes 42",
         [] {
             // The script types 52 letters and the buffer size passed is 60, yet 42 arrive, so the
             // cut comes from the entry's own limit and not from the size given.
             int r = inpline("Name", buf, 60, 1, 1);
             return std::to_string(r) + " " + std::to_string(strlen(buf));
         },
         "waitbox \"Name\"\ntype \"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz\"\nkey Return\n", "1 42"},
        {"a cancelled entry is empty",
         [] {
             // The old content makes the empty result meaningful: Cancel has to clear the buffer,
             // not merely leave it alone.
             strcpy(buf, "old");
             int r = inpstr("Name", buf, 20, 1);
             return std::to_string(r) + " [" + buf + "]";
         },
         "waitbox \"Name\"\ntype \"new\"\nclickon \"Cancel\"\n", "0 []"},
        {"the starting text shows and the first key replaces it",
         [] {
             // The starting text travels through the global defaultentry. The entry uses it up, so
             // the answer ends with "[]", and a later entry doesn't start with "Hello".
             strcpy(defaultentry, "Hello");
             // Called at the script's "mark m" line, while the box is still up and nothing has
             // been typed, so shown holds the text the field started with.
             seammark = [](const char *) { shown = fieldtext(); };
             int r = inpline("Name", buf, 25, 0, 1);
             return std::to_string(r) + " " + shown + " -> " + buf + " [" + defaultentry + "]";
         },
         "waitbox \"Name\"\nmark m\ntype \"Jo\"\nkey Return\n", "1 Hello -> Jo []"},
        {"a letter keeps Enter's line breaks and ends where the typing stopped",
         [] {
             // No zero byte is left in the buffer, so the text can only end after "cd" if the
             // letter box writes the terminator itself. The one Enter comes back as two line
             // breaks.
             memset(buf, 'x', sizeof buf);
             int r = inpscroll("A message from Ulm", buf);
             return std::to_string(r) + " " + buf;
         },
         "waittext \"A message from Ulm\"\ntype \"ab\"\nkey Return\ntype \"cd\"\nclickon \"Ok\"\n", "1 ab\n\ncd"},
        {"a letter cancelled is empty",
         [] {
             // The buffer still holds the letter of the case before. Cancel empties it and answers
             // 2, where a cancelled inpstr answers 0.
             int r = inpscroll("A message from Ulm", buf);
             return std::to_string(r) + " [" + buf + "]";
         },
         "waittext \"A message from Ulm\"\ntype \"ab\"\nclickon \"Cancel\"\n", "2 []"},
        {"an information box gives the id chosen", [] { return std::to_string(infobox(77, "Lore", "%d%s")); },
         "waittext \"%d%s\"\nclickon \"Cancel\"\n", "77"},
        {"not waiting, an entry the frame leaves unanswered gives no choice",
         [] { return std::to_string(inpline("Name", buf, 20, 1, 0)); }, "waitbox \"Name\"\nkey Return alt\n", "-1"},
        {"waiting, the entry asks again",
         [] {
             // The last argument decides: with 0 the unanswered frame returns -1 to the caller,
             // with 1 the box comes up again, and the script has to wait for it a second time
             // before typing.
             int r = inpline("Name", buf, 20, 1, 1);
             return std::to_string(r) + " " + buf;
         },
         "waitbox \"Name\"\nkey Return alt\nwaitbox \"Name\"\ntype \"x\"\nkey Return\n", "1 x"},
        {"a simple menu",
         [] {
             // The texts go in between dlgnew and dlgplace, and dlgrun answers with the id of the
             // text clicked. "%s" in a menu text is shown as it stands, since the script finds it
             // by those letters.
             dlgnew();
             dlgtext(5, "Fifty %s");
             dlgtext(6, "Sixty");
             dlgplace();
             return std::to_string(dlgrun());
         },
         "waittext \"Sixty\"\nclickon \"Fifty %s\"\n", "5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The script has to be in place before run is called, because run doesn't return until the
        // dialog is answered.
        SeamScript(c.script);
        EXPECT_EQ(c.run(), c.want);
        settle();
        EXPECT_TRUE(SeamDone()) << "the dialog answered before its script ran out, at line " << SeamLine();
        // The hook set by one case would otherwise still be there for the scripts of the cases
        // after it.
        seammark = nullptr;
    }
}

// Each Enter in a letter adds a row; the breaker that lays the letter out
// holds 199. The presses past that are refused, the letter box stays up, and
// a line typed after them still fits in the last row.
TEST_F(Dialogs, ALetterTakesEnterPressesUntilItsRowsRunOut)
{
    static char buf[SCROLLTEXT + 1];
    std::string script = "waittext \"A message from Ulm\"\ntype \"first\"\n";
    // 250 presses are well past the limit: the first row and 198 added ones make 199, so the last
    // 52 presses are refused.
    for (int i = 0; i < 250; i++) script += "key Return\n";
    script += "type \"last\"\ndump letter\nwait 1\nclickon \"Ok\"\n";
    SeamScript(script.c_str());
    EXPECT_EQ(inpscroll("A message from Ulm", buf), 1);
    settle();
    EXPECT_TRUE(SeamDone()) << "the letter box answered before its script ran out, at line " << SeamLine();
    std::string want = "first";
    // Each accepted Enter is two line breaks in the result, so 198 of them stand between "first"
    // and "last".
    for (int i = 0; i < 198; i++) want += "\n\n";
    EXPECT_EQ(std::string(buf), want + "last");
    std::vector<Dump> d = ReadDumps(win->dump("letter"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NE(d[0].find("first"), nullptr) << "the letter's first row is shown";
    EXPECT_NE(d[0].find("Ok"), nullptr);
}

TEST(DialogsDeath, AnInpscrollWithoutTitleOrBufferDies)
{
    // The threadsafe style starts the test program anew for each death check instead of only
    // forking, so the child doesn't depend on threads the parent may have running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char buf[SCROLLTEXT + 1];
    EXPECT_EXIT(inpscroll(nullptr, buf), testing::ExitedWithCode(1), "inpscroll: bad ptr");
    EXPECT_EXIT(inpscroll("Title", nullptr), testing::ExitedWithCode(1), "inpscroll: bad ptr");
}

TEST_F(Dialogs, TheProgressBoxSkipsTheSameTextWithin100ms)
{
    // A small window and a frame first, so that the box's own frame is
    // quick: the second call comes 50 ms after the first began.
    open("", 320, 240);
    // The text differs from the one used next. With the same text, the first call measured below
    // could fall within the 100 ms and be skipped.
    progressbox("Warm-up", 0, "Loading");
    int before = frame.drawn;
    // Taken before the first call, so that sleep_until counts the time its frame took as part of
    // the 50 ms. Sleeping 50 ms after the call could push the second one past the limit of 100.
    auto start = std::chrono::steady_clock::now();
    // Formatted, this is "Placing capitals", the same as the plain text of the second call: the
    // comparison is between finished texts, not formats. The title is the same too, and only the
    // percentage changes, from 10 to 70.
    progressbox("Random Map Generation", 10, "Placing %s", "capitals");
    std::this_thread::sleep_until(start + std::chrono::milliseconds(50));
    progressbox("Random Map Generation", 70, "Placing capitals");
    EXPECT_EQ(frame.drawn - before, 1) << "one frame for two calls with the same text";
    EXPECT_STREQ(box.title, "Random Map Generation");
    ASSERT_EQ(areasof(IT_PROGRESS).size(), 1u);
    EXPECT_FLOAT_EQ(areasof(IT_PROGRESS)[0]->p[0], 0.1f) << "the first call's bar stays";
    progressbox(nullptr, 140, "Drawing borders");
    EXPECT_EQ(frame.drawn - before, 2) << "another text is shown at once";
    EXPECT_STREQ(box.title, "");
    EXPECT_FLOAT_EQ(areasof(IT_PROGRESS)[0]->p[0], 1.0f) << "held to 100";
    EXPECT_FLOAT_EQ(box.w, 400);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    progressbox(nullptr, 20, "Drawing borders");
    EXPECT_EQ(frame.drawn - before, 3) << "the same text again after 100 ms";
    // The text comes in as an argument, so its own "%d" and "%s" must reach the screen without
    // being formatted a second time.
    progressbox(nullptr, 20, "%s", "50%d of %s");
    EXPECT_NE(areatext("50%d of %s"), nullptr) << "a text is shown as it is";
}

TEST_F(Dialogs, OkMsgClosesByItselfOnlyAfterATimeOut)
{
    dbglevel = 1;
    // The first box is left alone; the second waits 50 frames for its Ok.
    SeamScript("waittext \"First %s\"\nwaittext \"Second\"\nwait 50\nclickon \"Ok\"\n");
    SetMsgTimeout(2);
    auto start = std::chrono::steady_clock::now();
    int frames = frame.drawn;
    // "First %s" is the argument and not the format. The script waits for those very letters, and
    // the log is searched for them below.
    OkMsg("%s", "First %s");
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(secs, 2.0);
    // The upper bound is loose so that a slow machine passes, but a box that never times out or
    // waits far too long doesn't.
    EXPECT_LT(secs, 10.0);
    EXPECT_GT(frame.drawn - frames, 10) << "frames ran while the box waited";
    frames = frame.drawn;
    EXPECT_EQ(OkMsg("Second"), 1);
    EXPECT_GE(frame.drawn - frames, 50) << "the second box waited for its Ok";
    settle();
    EXPECT_TRUE(SeamDone());
    EXPECT_NE(log().find("First %s\n"), std::string::npos) << "the text is logged";
}

TEST_F(Dialogs, OkMsgEndsWithEscapeOrReturn)
{
    // A key closes the box here, so no mouse button stays down and the second round needs no extra
    // frame in between.
    for (const char *key : {"Escape", "Return"}) {
        SeamScript(("waittext \"Ok\"\nkey " + std::string(key) + "\n").c_str());
        EXPECT_EQ(OkMsg("Press a key"), 1) << key;
    }
}

TEST_F(Dialogs, TextOnlyOkMsgPrintsAndDrawsNothing)
{
    settings.textonly = 1;
    int frames = frame.drawn;
    // Capturing must start before OkMsg prints. GetCapturedStdout both ends the capture and hands
    // over the text.
    testing::internal::CaptureStdout();
    OkMsg("Nothing to %s", "see");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Nothing to see\n");
    EXPECT_EQ(frame.drawn, frames);
}

TEST_F(Dialogs, ShowTextDrawsOneFrameAndReturns)
{
    int frames = frame.drawn;
    EXPECT_EQ(ShowText("Loading %s", "50%"), 0);
    EXPECT_EQ(frame.drawn - frames, 1);
    ASSERT_NE(areatext("Loading 50%"), nullptr);
    EXPECT_LE(box.w, 500 + 1);
}

TEST_F(Dialogs, ListMsgAddsOnePlainLineToTheBoxBeingBuilt)
{
    NewBox();
    AddBoxText(1, "Title");
    // Each word adds 6 characters, so the loop stops at exactly 1,500. The limit of 1,000 falls
    // inside the 167th word: 166 words make 996 characters, and only its "word" is kept, without
    // the digit.
    std::string words;
    while (words.size() < 1500) words += "word" + std::to_string(words.size() % 10) + " ";
    ListMsg("%s", words.c_str());
    ListMsg("100%%");
    std::string got;
    // The items count from 1, and the long text is spread over all but the last. Wrapping drops
    // the space at each break, so one is put back after every piece, which also explains the
    // single space added to the expected text.
    for (int i = 1; i <= box.items; i++) {
        ASSERT_EQ(bitem[i].kind, IT_TEXT);
        EXPECT_EQ(bitem[i].id, 0);
        if (i < box.items) got += bitem[i].text + std::string(" ");
    }
    EXPECT_STREQ(bitem[box.items].text, "100%");
    EXPECT_EQ(got, words.substr(0, 1000) + " ") << "at most 1,000 characters";
}

TEST_F(Dialogs, PleaseWaitShowsOneFrameOnBlackAndLeavesNothingBehind)
{
    int frames = frame.drawn;
    SeamScript("shot wait\n");
    PleaseWait();
    EXPECT_EQ(frame.drawn - frames, 1);
    EXPECT_EQ(frame.lastdrawnmode, 4);
    Shot s = LoadShot(win->shot("wait"));
    ASSERT_TRUE(s.ok());
    // Some ink, over a tenth of the small rectangle in the middle, shows that the words were
    // drawn. The large rectangle checked next must be black but for one pixel in a thousand.
    EXPECT_GT(InkShare(s, 362, 298, 80, 12, {0, 0, 0}), 0.1);
    EXPECT_LT(InkShare(s, 0, 320, 800, 280, {0, 0, 0}), 0.001) << "black above";
    EXPECT_EQ(areatext("Please Wait"), nullptr) << "gone with its frame";
}

}  // namespace
