/*
 * Turns SDL's events into state that callers read when they like. PollEvents drains the queue and
 * sends key presses to HandleKey, which takes out the display-switching combinations before it
 * marks keydown and queues a translated code. Mouse events go straight into the mouse record.
 * Reading uses things up: PopKey removes the oldest code, and the mouse getters clear a pending
 * click. A resize waits until the queue is empty.
 */
#include "gfx/window/input.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

#include "core/base/fatal.h"
#include "core/base/signals.h"
#include "core/base/settings.h"
#include "gfx/window/window.h"
#include "gfx/window/seam.h"

unsigned char keydown[NKEYS];
keyqueuerec key_queue = {{}, -1};
mouserec mouse = {0, 0, -1, -1, 0, 0, 0, NOPRESS, NOPRESS};

int key_up = SDLK_UP, key_down = SDLK_DOWN, key_right = SDLK_RIGHT, key_left = SDLK_LEFT;
int key_insert = SDLK_INSERT, key_delete = SDLK_DELETE, key_home = SDLK_HOME, key_end = SDLK_END;
int key_pageup = SDLK_PAGEUP, key_pagedown = SDLK_PAGEDOWN, key_print = SDLK_PRINT;
int key_lshift = SDLK_LSHIFT, key_rshift = SDLK_RSHIFT, key_lctrl = SDLK_LCTRL, key_rctrl = SDLK_RCTRL;
int key_lalt = SDLK_LALT, key_mode = SDLK_MODE, key_kpperiod = SDLK_KP_PERIOD;
int key_return = SDLK_RETURN, key_escape = SDLK_ESCAPE, key_backspace = SDLK_BACKSPACE, key_tab = SDLK_TAB;
int key_kp[10];
int key_f[13];

// key_kp and key_f have no starting values and are all zero until this runs. F1 to F12 become 282
// to 293.
void SetKeyNames()
{
    key_up = 273, key_down = 274, key_right = 275, key_left = 276;
    key_insert = 277, key_delete = 127, key_home = 278, key_end = 279;
    key_pageup = 280, key_pagedown = 281, key_print = 316;
    key_lshift = 304, key_rshift = 303, key_lctrl = 306, key_rctrl = 305, key_lalt = 308, key_mode = 313;
    for (int i = 0; i < 10; i++) key_kp[i] = 256 + i;
    key_kpperiod = 266;
    key_return = 13, key_escape = 27, key_backspace = 8, key_tab = 9;
    key_f[0] = 0;
    for (int i = 1; i <= 12; i++) key_f[i] = 281 + i;
}

// Prefers the typed character to the key symbol, so Shift+A gives 65 and not 97.
int KeyCode(int sym, int unicode)
{
    // Ctrl with a digit can arrive as a control character. Returning the symbol keeps it a digit:
    // '3' arriving with unicode 27 gives 51, not Escape.
    bool control = unicode == 0 || (unicode >= 27 && unicode <= 31) || unicode == 127;
    if (sym >= '0' && sym <= '8' && control) return sym;
    if (unicode > 1000) return sym;
    // Tests the low seven bits but returns the full value, so 233 stays 233, while 128 falls
    // through to the symbol.
    if (unicode & 0x7f) return unicode;
    // Shift, Ctrl, Alt and mode keys queue nothing by themselves, though HandleKey still marks
    // them in keydown.
    if (sym == 301 || (sym >= 303 && sym <= 308) || sym == 313) return 0;
    return sym;
}

// A full queue drops the new key and keeps the older ones.
static void queuekey(int code)
{
    if (code == 0 || key_queue.top >= KEYQUEUELEN - 1) return;
    key_queue.key[++key_queue.top] = short(code);
}

int PopKey()
{
    if (key_queue.top < 0) return -1;
    int k = key_queue.key[0];
    // top is one less than the number queued, which is just how many codes must move down.
    memmove(key_queue.key, key_queue.key + 1, sizeof(short) * size_t(key_queue.top));
    key_queue.top--;
    return k;
}

static void quitquietly() { fatal(""); }

// A combination that acts on the display returns early, so it reaches neither the queue nor
// keydown.
void HandleKey(int sym, int mod, int unicode)
{
    const bool alt = mod & KMOD_ALT, ctrl = mod & KMOD_CTRL;
    if (sym == SDLK_TAB) {
        if (alt && displaystate == DISP_FULLSCREEN) {
            PutAway();
            return;
        }
        if ((ctrl || (mod & KMOD_LMETA)) && displaystate == DISP_FULLSCREEN) {
            SwitchDisplay(0, 1);
            return;
        }
        if (ctrl && displaystate == DISP_WINDOWED) {
            // With left Alt also held, the key is swallowed without switching.
            if (!(mod & KMOD_LALT)) SwitchDisplay(1, 1);
            return;
        }
        if (alt && displaystate == DISP_AWAY) {
            SwitchDisplay(1, 1);
            return;
        }
    }
    if (sym == SDLK_RETURN && (alt || (mod & KMOD_MODE)) && displaystate != DISP_AWAY) {
        // The first argument is 1 from a window and 0 from full screen, which makes this a toggle.
        SwitchDisplay(displaystate == DISP_WINDOWED, 1);
        return;
    }
    if (sym == SDLK_F12) {
        if ((mod & KMOD_LSHIFT) && (mod & KMOD_LCTRL)) quitquietly();
        // F12 is marked as held but never queued.
        if (sym < NKEYS) keydown[sym] = 1;
        return;
    }
    // Keeps the index inside keydown; symbols outside it are not queued either.
    if (sym < 1 || sym >= NKEYS) return;
    queuekey(KeyCode(sym, unicode));
    keydown[sym] = 1;
}

// A key or mouse event from the window system, not from the script.
static bool isplayer(const SDL_Event &e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.which != SEAMWHICH;
    case SDL_MOUSEMOTION: return e.motion.which != SEAMWHICH;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.which != SEAMWHICH;
    }
    // Resize, activation and quit events do not count as the player's, so they get through even
    // while real input is dropped.
    return false;
}

void PollEvents()
{
    // The script's lines for this frame go first, drained as a player's.
    if (!seam.hold) SeamRun();
    // Several resizes in one drain come down to the last size.
    int resizew = 0, resizeh = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (SeamDropsReal() && isplayer(e)) continue;
        switch (e.type) {
        case SDL_ACTIVEEVENT:
            if (e.active.state & SDL_APPACTIVE) {
                windowactive = e.active.gain ? 1 : 0;
                if (e.active.gain && displaystate == DISP_AWAY) SwitchDisplay(1, 0);
            }
            break;
        case SDL_KEYDOWN:
            HandleKey(e.key.keysym.sym, e.key.keysym.mod, e.key.keysym.unicode);
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym >= 1 && e.key.keysym.sym < NKEYS) keydown[e.key.keysym.sym] = 0;
            break;
        case SDL_MOUSEMOTION:
            mouse.x = e.motion.x;
            mouse.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
            switch (e.button.button) {
            case SDL_BUTTON_LEFT: mouse.held |= 1; break;
            case SDL_BUTTON_MIDDLE: mouse.held |= 4; break;
            case SDL_BUTTON_RIGHT: mouse.held |= 2; break;
            case SDL_BUTTON_WHEELUP: mouse.wheel++; break;
            case SDL_BUTTON_WHEELDOWN: mouse.wheel--; break;
            }
            // Collects presses until they are read, so a click pressed and released within one
            // drain is not lost.
            mouse.pressed |= mouse.held;
            mouse.clickx = e.button.x;
            mouse.clicky = e.button.y;
            mouse.prevpress = mouse.lastpress;
            mouse.lastpress = SDL_GetTicks();
            break;
        case SDL_MOUSEBUTTONUP:
            mouse.held = 0;
            break;
        case SDL_QUIT:
            quitquietly();
            break;
        case SDL_VIDEORESIZE:
            resizew = e.resize.w;
            resizeh = e.resize.h;
            break;
        }
    }
    // Full screen put away counts as full screen: Alt+Tab must bring it back.
    if (resizew >= 1 && !IsFullscreen()) {
        storedwinw = resizew;
        storedwinh = resizeh;
        SwitchDisplay(0, 0);
    }
    checksignals();
}

// A pending click's position is given once, before the current one, so a click counts where it was
// made even if the pointer has moved on. GetMouseY keeps its own half, so read both.
int GetMouseX()
{
    int x = mouse.x;
    if (mouse.clickx != -1) {
        x = mouse.clickx;
        mouse.clickx = -1;
    }
    return x;
}

int GetMouseY()
{
    int y = mouse.y;
    if (mouse.clicky != -1) {
        y = mouse.clicky;
        mouse.clicky = -1;
    }
    if (settings.badmouse && displaystate == DISP_WINDOWED) return y;
    // Flips y to count from the bottom: 100 on a screen 600 high gives 500.
    return screenh - y;
}

int GetMouseButtons()
{
    // Presses since the last read are reported once; after that, the buttons held now.
    if (mouse.pressed) {
        int b = mouse.pressed;
        mouse.pressed = 0;
        return b;
    }
    return mouse.held;
}

// A running total that reading does not reset; compare it with an earlier value to get the
// movement.
int GetWheel() { return mouse.wheel; }

// Two presses there must have been: the first one alone is no double click.
int DoubleClicked() { return mouse.prevpress != NOPRESS && mouse.lastpress - mouse.prevpress <= 250 ? 1 : 0; }
// Asking does not clear the presses, so the answer stays the same until another press. Presses 250
// ms apart still count.
int IsDoubleClick() { return DoubleClicked(); }
