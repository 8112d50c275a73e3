// Key translation, the key queue and the mouse state. Events go through
// SDL's own queue on the dummy video driver, so no display is needed.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

#include "core/base/settings.h"
#include "gfx/window/input.h"
#include "gfx/window/window.h"

namespace {

// Checks the input layer in two ways: by calling KeyCode and HandleKey directly, and by pushing
// made-up SDL events that PollEvents then works through. The results are read back through PopKey,
// the mouse getters and the globals key_queue, keydown, mouse and displaystate. Those globals
// outlive a test, so state is reset before the input under test is sent. An empty queue has top at
// -1, because top is the index of a queued key and not a count.
void clearkeys()
{
    key_queue.top = -1;
    memset(keydown, 0, sizeof keydown);
}

TEST(KeyCode, TranslatesPressesToQueuedCodes)
{
    // The character wins when it is usable. 0xe5 has low seven bits 0x65 and is returned whole,
    // while 0x180 is below 1000 but its low seven bits are 0, so 'x' comes back.
    struct {
        int sym, unicode, code;
    } cases[] = {
        {'a', 'a', 'a'},
        {'a', 'A', 'A'},              // the character, not the key
        {'5', 0, '5'},                // digits without a character are the key
        {'8', 27, '8'},
        {'9', 0, '9'},                // '9' is not among them: no character, so the key
        {'3', '#', '#'},
        {SDLK_F1, 0, SDLK_F1},
        {SDLK_UP, 0, SDLK_UP},
        {'e', 1234, 'e'},             // characters above 1000 give the key
        {'a', 0xe5, 0xe5},
        {'x', 0x180, 'x'},            // no low seven bits: the key
        {SDLK_CAPSLOCK, 0, 0},
        {SDLK_LSHIFT, 0, 0},
        {SDLK_RSHIFT, 0, 0},
        {SDLK_LCTRL, 0, 0},
        {SDLK_RALT, 0, 0},
        {SDLK_LALT, 0, 0},
        {SDLK_MODE, 0, 0},
        {SDLK_RETURN, 13, 13},
        {SDLK_ESCAPE, 27, 27},
    };
    for (const auto &c : cases) EXPECT_EQ(KeyCode(c.sym, c.unicode), c.code) << c.sym << " " << c.unicode;
}

TEST(KeyQueue, HoldsFiftyKeysOldestFirst)
{
    clearkeys();
    EXPECT_EQ(PopKey(), -1);
    // One key more than fits: the last, i = 50, is 'a' + 24 = 'y', and must vanish without pushing
    // out the first 'a'.
    for (int i = 0; i < KEYQUEUELEN + 1; i++) HandleKey('a' + i % 26, 0, 'a' + i % 26);
    EXPECT_EQ(key_queue.top, KEYQUEUELEN - 1) << "the 51st key is dropped";
    for (int i = 0; i < KEYQUEUELEN; i++) ASSERT_EQ(PopKey(), 'a' + i % 26) << i;
    EXPECT_EQ(PopKey(), -1);
    // Popping takes keys from the queue only; 'a' counts as held until a key-up event arrives.
    EXPECT_EQ(keydown['a'], 1);
}

TEST(KeyQueue, ModifiersAndFunctionTwelveAreNotQueued)
{
    clearkeys();
    HandleKey(SDLK_LSHIFT, KMOD_LSHIFT, 0);
    HandleKey(SDLK_F12, 0, 0);
    EXPECT_EQ(PopKey(), -1);
    EXPECT_EQ(keydown[SDLK_LSHIFT], 1) << "held, though not queued";
}

TEST(KeyQueue, CtrlAltTabInAWindowDoesNothing)
{
    clearkeys();
    // Set by hand, since no window is open here and the Tab handling depends on this state.
    displaystate = DISP_WINDOWED;
    HandleKey(SDLK_TAB, KMOD_LCTRL | KMOD_LALT, 9);
    EXPECT_EQ(displaystate, DISP_WINDOWED);
    EXPECT_EQ(PopKey(), -1);
    // Plain Tab and Alt+Tab in a window are ordinary keys.
    HandleKey(SDLK_TAB, 0, 9);
    HandleKey(SDLK_TAB, KMOD_LALT, 9);
    HandleKey(SDLK_TAB, KMOD_LMETA, 9);
    EXPECT_EQ(PopKey(), 9);
    EXPECT_EQ(PopKey(), 9);
    EXPECT_EQ(PopKey(), 9);
}

TEST(KeyQueue, ShiftCtrlF12QuitsQuietly)
{
    // The exit happens in a child process, so the test run survives it. The pattern matches only
    // empty error output.
    EXPECT_EXIT(HandleKey(SDLK_F12, KMOD_LSHIFT | KMOD_LCTRL, 0), testing::ExitedWithCode(0), "^$");
}

TEST(KeyNames, AreSdlKeySymbols)
{
    // The key_ variables are filled in at run time, so this must come before they are read. key_f
    // is indexed by the number on the key: F1 is at 1.
    SetKeyNames();
    EXPECT_EQ(key_up, SDLK_UP);
    EXPECT_EQ(key_pagedown, SDLK_PAGEDOWN);
    EXPECT_EQ(key_delete, SDLK_DELETE);
    EXPECT_EQ(key_kp[0], SDLK_KP0);
    EXPECT_EQ(key_kp[9], SDLK_KP9);
    EXPECT_EQ(key_kpperiod, SDLK_KP_PERIOD);
    EXPECT_EQ(key_f[1], SDLK_F1);
    EXPECT_EQ(key_f[12], SDLK_F12);
    EXPECT_EQ(key_mode, SDLK_MODE);
    EXPECT_EQ(key_print, SDLK_PRINT);
}

// Gives each test a 200 by 100 dummy screen, an empty event queue and a mouse at rest. A test
// pushes events, calls PollEvents and then looks at the state.
class Events : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL chooses its video driver during initialisation, so the variable has to be set first.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(200, 100, 0, SDL_SWSURFACE), nullptr);
        // Events caused by opening the screen are thrown away here, so that a test sees just its
        // own.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        screenw = 200;
        screenh = 100;
        displaystate = DISP_WINDOWED;
        // Values go in by position, so reordering the fields of the mouse record changes what this
        // resets.
        mouse = {0, 0, -1, -1, 0, 0, 0, NOPRESS, NOPRESS};
        settings.badmouse = 0;
        clearkeys();
    }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }
    // SDL copies the event into its queue, so callers may pass a local one. A failed assertion
    // returns from this helper only, not from the calling test.
    static void push(const SDL_Event &e) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event *>(&e)), 0); }
    static void motion(int x, int y)
    {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    static void button(int type, int b, int x, int y)
    {
        SDL_Event e = {};
        e.type = type;
        e.button.type = type;
        e.button.button = b;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
};

TEST_F(Events, AClickIsReportedOnceThenTheCurrentPosition)
{
    motion(20, 30);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 10);
    motion(70, 80);
    PollEvents();
    // The click's place outlasts the later motion until it is read. X and y are used up
    // separately: reading x = 50 still leaves the click's y for the next call.
    EXPECT_EQ(GetMouseX(), 50);
    EXPECT_EQ(GetMouseY(), 100 - 10) << "y counts from the bottom";
    EXPECT_EQ(GetMouseX(), 70);
    EXPECT_EQ(GetMouseY(), 100 - 80);
}

TEST_F(Events, TheMouseAxisSettingKeepsYTopDownInAWindowOnly)
{
    settings.badmouse = 1;
    motion(5, 10);
    PollEvents();
    EXPECT_EQ(GetMouseY(), 10);
    displaystate = DISP_FULLSCREEN;
    // No new event is needed: the stored 10 now reads as 100 - 10 = 90, so the flip is made on
    // reading.
    EXPECT_EQ(GetMouseY(), 90);
    settings.badmouse = 0;
}

TEST_F(Events, ButtonsHeldPressedAndReleased)
{
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1);
    PollEvents();
    // Left is bit 1, right is 2 and middle is 4, so left and right together give 3.
    EXPECT_EQ(mouse.held, 3);
    EXPECT_EQ(GetMouseButtons(), 3) << "pressed since the last read";
    EXPECT_EQ(mouse.pressed, 0);
    EXPECT_EQ(GetMouseButtons(), 3) << "then what is held";
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1);
    PollEvents();
    EXPECT_EQ(GetMouseButtons(), 0) << "releasing one button clears both";

    // A press and release inside one frame is still seen once.
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 1);
    PollEvents();
    EXPECT_EQ(GetMouseButtons(), 4);
    EXPECT_EQ(GetMouseButtons(), 0);
}

TEST_F(Events, WheelCountsUpAndDown)
{
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 1, 1);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 1, 1);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN, 1, 1);
    PollEvents();
    // Two steps up and one down: 1 + 1 - 1 = 1. Wheel steps arrive as button presses but must not
    // show up as held buttons.
    EXPECT_EQ(GetWheel(), 1);
    EXPECT_EQ(mouse.held, 0);
}

TEST_F(Events, DoubleClickNeedsTwoPressesWithinAQuarterSecond)
{
    EXPECT_EQ(DoubleClicked(), 0);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    PollEvents();
    EXPECT_EQ(DoubleClicked(), 0) << "one press is no double click";
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    PollEvents();
    EXPECT_EQ(DoubleClicked(), 1);
    // Asking DoubleClicked first does not use up the answer given here.
    EXPECT_EQ(IsDoubleClick(), 1);
    // Longer than the quarter second, so the next press has no recent one to pair with.
    SDL_Delay(300);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    PollEvents();
    EXPECT_EQ(DoubleClicked(), 0);
}

TEST_F(Events, KeysGoDownAndUp)
{
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LEFT;
    push(e);
    PollEvents();
    EXPECT_EQ(keydown[SDLK_LEFT], 1);
    EXPECT_EQ(PopKey(), SDLK_LEFT);
    // The same event is sent again with its key symbol kept; only the type changes.
    e.type = SDL_KEYUP;
    push(e);
    PollEvents();
    EXPECT_EQ(keydown[SDLK_LEFT], 0);
}

TEST_F(Events, ResizingWhileFullScreenIsIgnored)
{
    // Full screen, and full screen put away (it comes back on Alt+Tab).
    for (int state : {DISP_FULLSCREEN, DISP_AWAY}) {
        displaystate = state;
        // Differs from the 300 by 200 in the event, so a resize that got through would show.
        storedwinw = 640;
        storedwinh = 480;
        SDL_Event e = {};
        e.type = SDL_VIDEORESIZE;
        e.resize.w = 300;
        e.resize.h = 200;
        push(e);
        PollEvents();
        EXPECT_EQ(storedwinw, 640) << state;
        EXPECT_EQ(displaystate, state);
    }
}

TEST_F(Events, AQuitRequestEndsTheProgramQuietly)
{
    SDL_Event e = {};
    e.type = SDL_QUIT;
    push(e);
    // The quit event is already queued when the child process reaches PollEvents, so that one call
    // has to end it with status 0.
    EXPECT_EXIT(PollEvents(), testing::ExitedWithCode(0), "^$");
}

}  // namespace
