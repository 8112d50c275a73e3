// Ending the program on SIGTERM, SIGINT and SIGHUP. The handler only notes
// the signal; the loops that can stop between two steps (the frame loop, the
// server's rounds, hosting between its phases, a console prompt) ask
// checksignals, which ends the program through fatal with an empty message:
// the orderly exit that removes the temporary files and folder.
#pragma once

// Installs the handlers. Called once, first thing at start-up, so that the
// window's library keeps them instead of putting in its own.
void catchsignals();
// The signal that asked the program to end, 0 while none has.
int signalcaught();
// Ends the program (fatal("")) when a signal asked for it and no
// signalhold is alive; returns otherwise.
void checksignals();

// Waits until fd has something to read, or its end; returns 1 then, and 0
// when a signal asked the program to end (with no signalhold alive), even
// one that came just before the wait began. The console waits here before
// each read instead of sleeping in the read itself.
int waitinput(int fd);

// While one lives, checksignals returns without ending the program: a step
// that must run to its end (the turn's commit) holds it. The signal stays
// noted for the next check after it.
struct signalhold {
    signalhold();
    ~signalhold();
    signalhold(const signalhold &) = delete;
    signalhold &operator=(const signalhold &) = delete;
};
