#include "core/base/signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/fatal.h"

static volatile sig_atomic_t caught = 0;
static int holds = 0;
// A pipe the handler writes a byte to, so that a wait for input that began
// a moment after the signal came still wakes: the flag alone is seen only
// by a check, and a read that starts after the check sleeps on.
static int wake[2] = {-1, -1};

static void onsignal(int sig)
{
    caught = sig;
    if (wake[1] >= 0) {
        int saved = errno;
        ssize_t n = write(wake[1], "", 1);  // a full pipe already wakes
        (void)n;
        errno = saved;
    }
}

void catchsignals()
{
    if (wake[0] < 0 && pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) wake[0] = wake[1] = -1;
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

int waitinput(int fd)
{
    for (;;) {
        if (caught && holds == 0) return 0;
        pollfd p[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
        int n = poll(p, wake[0] >= 0 ? 2 : 1, -1);
        if (n < 0 && errno == EINTR) continue;
        // An error or the end of the input is for the read to find.
        if (n < 0 || p[0].revents) return 1;
        char drained[64];
        while (read(wake[0], drained, sizeof drained) > 0) {
        }
    }
}

signalhold::signalhold() { holds++; }
signalhold::~signalhold() { holds--; }
