#include "core/base/signals.h"

#include <csignal>
#include <initializer_list>

#include "core/base/dbg.h"
#include "core/base/fatal.h"

static volatile sig_atomic_t caught = 0;
static int holds = 0;

static void onsignal(int sig) { caught = sig; }

void catchsignals()
{
    struct sigaction sa = {};
    sa.sa_handler = onsignal;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a console prompt waiting for a line gets its read
    // interrupted and can look at the flag. The program's sockets, sleeps,
    // log writes and child waits already go on after EINTR.
    sa.sa_flags = 0;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

int signalcaught() { return caught; }

void checksignals()
{
    if (!caught || holds > 0) return;
    dbgprint("Ending on signal %d\n", int(caught));
    fatal("");
}

signalhold::signalhold() { holds++; }
signalhold::~signalhold() { holds--; }
