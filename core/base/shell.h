// Commands of the operator, run through the system shell.
#pragma once

// Runs the text with /bin/sh -c and waits for it to end; the command's exit
// status (128 + the signal when a signal ended it), or -1 when it could not
// be started. The command starts with the default action for SIGPIPE, as
// a shell run from a terminal would, whatever this program does with it.
int runshell(const char *command);
