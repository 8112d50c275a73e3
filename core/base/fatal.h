// The one exit routine of the program and the index check built on it.
#pragma once

// Ends the program: runs the at-exit list's clean-up (the temporary files),
// reports a non-empty message and runs its shutdown (graphics, SDL and
// sound), as core/base/notice.h has them. An empty message is the orderly
// quiet end (status 0); a message means failure (status 1). Returns to its
// caller only when five calls are already under way.
void fatal(const char *message);

// Calls fatal(message) when cond is true; returns 0 otherwise.
static inline int fatalif(bool cond, const char *message)
{
    if (cond) fatal(message);
    return 0;
}

// How many times fatal has been entered; never lowered.
int fatalnesting();
