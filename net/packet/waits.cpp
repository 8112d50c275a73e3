#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "net/packet/packet.h"
#include "core/base/progressbox.h"

// A frame without a window: the frame time passes and nothing is drawn.
static int headlessframe(int wait, int scenemode)
{
    sleepms(20);
    return 0;
}

static void noscreen() {}

int (*netframe)(int wait, int scenemode) = headlessframe;
void (*netnewscreen)() = noscreen;

int waitpacket()
{
    dbgprint("Waiting for packet\n");
    int r;
    while ((r = tcp_anypacket()) == -2) sleepms(50);
    dbgprint("  got it\n");
    return r;
}

int waitastral()
{
    dbgprint("Waiting for astral packet\n");
    netnewscreen();
    int r;
    while ((r = tcp_anypacket()) == -2) netframe(0, 0);
    return r;
}

int waitastralto(int ms)
{
    dbgprint("Waiting for astral packet\n");
    netnewscreen();
    uint32_t last = getticks();
    for (;;) {
        int r = tcp_anypacket();
        if (r != -2) return r;
        netframe(0, 0);
        // A step of the clock that is no step of time (it jumped, or did
        // not move) is not counted.
        uint32_t now = getticks();
        uint32_t step = now - last;
        last = now;
        if (step >= 1 && step <= 9999) ms -= int(step);
        if (ms <= 0) return -2;
    }
}

int waitastralprog(int conn, const char *text)
{
    dbgprint("Waiting for astral packet\n");
    netnewscreen();
    for (;;) {
        int received, expected;
        tcp_progress(conn, received, expected);
        if (expected < 1) expected = 1;
        progressbox("Sovrants 3", int(received * 100LL / expected), "%s", text);
        int r = tcp_anypacket();
        if (r != -2) return r;
        netframe(0, 0);
    }
}
