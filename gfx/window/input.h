// Keyboard and mouse state read by the whole program, filled from SDL's
// event queue once per frame.
#pragma once

constexpr int NKEYS = 320;
constexpr int KEYQUEUELEN = 50;

extern unsigned char keydown[NKEYS];  // by SDL key symbol, 1 while held

struct keyqueuerec {
    short key[KEYQUEUELEN];  // translated key codes, oldest first
    int top;                 // index of the newest, -1 empty
};
extern keyqueuerec key_queue;

// Named key codes; every key test uses these (set when the window opens).
extern int key_up, key_down, key_right, key_left, key_insert, key_delete, key_home, key_end;
extern int key_pageup, key_pagedown, key_print, key_lshift, key_rshift, key_lctrl, key_rctrl;
extern int key_lalt, key_mode, key_kpperiod, key_return, key_escape, key_backspace, key_tab;
extern int key_kp[10];  // keypad 0..9
extern int key_f[13];   // F1..F12 at 1..12

constexpr unsigned NOPRESS = 0xffffffffu;  // no press recorded yet

struct mouserec {
    int x, y;            // current position, pixels, y from the top
    int clickx, clicky;  // pending click position, -1 when read
    int held;            // buttons held now: 1 left, 2 right, 4 middle
    int pressed;         // buttons pressed since the last read
    int wheel;           // +1 per wheel-up, -1 per wheel-down
    unsigned lastpress, prevpress;  // tick counts of the last two presses
};
extern mouserec mouse;

void SetKeyNames();
void PollEvents();
void HandleKey(int sym, int mod, int unicode);
// The code a key press queues, 0 for none.
int KeyCode(int sym, int unicode);
int PopKey();

int GetMouseX();
int GetMouseY();
int GetMouseButtons();
int GetWheel();
int DoubleClicked();
int IsDoubleClick();
