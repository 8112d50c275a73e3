// The one-line entry dialogs: text and numbers typed by the user.
#pragma once

// Filled by a caller before an entry to offer it as the starting text; the
// next entry clears it.
extern char defaultentry[100];

// Asks for one line of at most length characters (never more than 42) into
// buffer, which holds length + 1. 1 accepted, 0 cancelled (buffer emptied),
// -1 no choice yet when not waiting. With a window the screens' box asks
// (core/base/notice.h); without one the console: the prompt "title: " and
// one word without blanks. The end of the input ends the run with a
// message naming the prompt, since no answer can come any more.
int inpline(const char *title, char *buffer, int length, int cancel, int wait);
int inpstr(const char *title, char *buffer, int length, int cancel);
// A number in min..max. Cancelled: min(min, 0) - 2; out of range:
// min(min, 0) - 1; an answer that is not a number counts as min.
int inpnbr(int min, int max, const char *title);

// 1 when the console holds nothing more to read but blanks, so that a
// prompt would find the end of the input.
int inputended();
// 1 when the entries ask in the window's box, 0 when they read the console.
int entryonscreen();

// The console word behind every text prompt: prints the prompt as it is and
// reads one word (at most 4,999 characters) into out, cut to size. The end
// of the input ends the run with a message naming the prompt.
void consoleword(const char *prompt, char *out, int size);
