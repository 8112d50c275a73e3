// The SDL window with its OpenGL context, video-mode probing and the
// switches between full screen and window at run time.
#pragma once

// Display states.
enum { DISP_AWAY = -1, DISP_WINDOWED = 0, DISP_FULLSCREEN = 1 };

extern int displaystate;        // DISP_FULLSCREEN, DISP_WINDOWED or DISP_AWAY (iconified by Alt+Tab)
extern int screenw, screenh;    // size of the surface now, in pixels
extern int storedfsw, storedfsh;    // stored full-screen size
extern int storedwinw, storedwinh;  // stored windowed size
extern int videobpp, videozbits, videodoublebuf;
extern int maxfsw, maxfsh;      // largest full-screen mode the display accepts
extern int windowactive;        // 0 while iconified
extern int glflushed;           // GL objects were released for a mode change
extern int glreloaded;          // set after every reload; the frame function clears it

void SetIconPath(const char *path);
int TestVideoMode(int width, int height, int depth);
int OpenWindow(const char *caption, int width, int height, int depth, int zbits, int doublebuf, int fullscreen);
void SetFullscreenSize(int width, int height);
void SetWindowSize(int width, int height);
int ChangeResolution(int width, int height, int depth, int unused1, int unused2, int fullscreen);
// ChangeResolution without the fatal end: 0 when the mode could not be set,
// with no window left open (the caller sets one that worked).
int TryResolution(int width, int height, int depth, int fullscreen);
// Asked before every mode is set, when not null: 0 refuses the mode as a
// display would (tests stand in such a display).
extern int (*videomodeok)(int width, int height, int fullscreen);
int SetGamma(float gamma);
int IsFullscreen();
// Whether the OpenGL window is open now (never in text-only runs).
int HaveGLWindow();

// Fills maxfsw and maxfsh from the modes that accepts() takes (each tried at
// 32 bits); OpenWindow calls it with SDL's own test.
void ProbeModes(int (*accepts)(int width, int height));

// Switches to full screen (at the stored full-screen size) or to a window
// (at the stored windowed size), releasing and reloading the GL objects.
// A failure is fatal when fatalonfail is set, otherwise printed; returns 1
// on success.
int SwitchDisplay(int fullscreen, int fatalonfail);

// Alt+Tab from full screen: releases the GL objects, goes windowed (fatal
// when that fails) and iconifies; activation brings full screen back.
void PutAway();

// Releases the GL objects unless they already are (before a mode change).
void ReleaseGL();

// The release and reload of every GL object around a mode change, as the
// preferences layer sets them (flushopengl, reloadopengl).
extern void (*glrelease)();
extern void (*glreload)();
