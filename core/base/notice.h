// What the layers below the window show, and what fatal does on its way out,
// in one small interface. Each call works without a window: text-only is the
// default. The layers above put in their window's forms as the program
// loads (gfx/msgbox.cpp the window's visibility and its message box,
// gfx/window.cpp the shutdown of graphics and sound, app/dispatch.cpp the
// removal of the temporary files), so that no lower layer includes gfx/ or
// ui/ to show something.
#pragma once

// The window's forms; a form left null keeps the text-only behaviour.
struct noticeformsrec {
    // Whether a window is open that someone can see.
    bool (*windowshown)();
    // A modal box with the text until the user closes it, or with timeoutms
    // above 0 until that many milliseconds have passed; asked for only while
    // windowshown says so.
    void (*messagebox)(const char *caption, const char *text, int timeoutms);
    // The progress box on screen, in place of the line progressbox prints
    // (core/base/progressbox.h); until the screens set it the line is
    // printed in every mode.
    void (*progressbox)(const char *title, int percent, const char *text);
    // One frame of the progress screen of long jobs when one is due
    // (core/state/progress.h); until the screens set it nothing is drawn.
    void (*progressframe)();
    // The progress screen closed: the screens fade in again.
    void (*progressclose)();
    // The "Ok" box of OkMsg (core/base/okmsg.h) until "Ok", or with
    // timeoutms above 0 until that time has passed: the frame function's
    // last answer. Null: the window's plain message box.
    int (*okbox)(const char *text, int timeoutms);
    // The one-line entry box of inpline (core/base/dialogs.h), its answer
    // as inpline gives it; the buffer already holds the starting text.
    // Null: the console's word.
    int (*entry)(const char *title, char *buffer, int length, int cancel, int wait);
};
extern noticeformsrec noticeforms;

// Whether a window someone can see is open: false without the form.
bool windowshown();
// The window's message box while a window is shown; nothing otherwise.
void showmessagebox(const char *caption, const char *text, int timeoutms = 0);

// The at-exit list: the calls fatal makes on its way out. Those of
// EXIT_CLEANUP run before the message is reported (temporary files and
// half-made games go), those of EXIT_SHUTDOWN after it (graphics and sound
// shut down), each stage in the order its calls were added.
enum { EXIT_CLEANUP, EXIT_SHUTDOWN };
// Adds the call to the stage, once however often it is added. Returns 1,
// or 0 for a bad stage or a full list (eight calls a stage), so that a
// layer adds its calls as the program loads:
//     [[maybe_unused]] static const int added = atexitadd(EXIT_SHUTDOWN, shutdown);
// Calls added from different files that way come in no fixed order, so no
// call of a stage may depend on another of the same stage.
int atexitadd(int stage, void (*call)());
// Runs the calls of the stage in order.
void runatexit(int stage);
