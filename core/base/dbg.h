// The leveled debug log "log.txt" in the working directory.
#pragma once

extern int dbglevel;

void dbgreset();
void dbgprint(const char *format, ...) __attribute__((format(printf, 1, 2)));
void dbgprint1(const char *format, ...) __attribute__((format(printf, 1, 2)));
void dbgprint2(const char *format, ...) __attribute__((format(printf, 1, 2)));
void dbgflush();
// The messages written to the log since the program started.
extern long dbgmessages;
