#include "core/base/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/dbg.h"
#include "core/base/notice.h"

static int nesting = 0;

int fatalnesting() { return nesting; }

void fatal(const char *message)
{
    // Shutting down can fail and land here again; five levels stop the chain.
    if (nesting >= 5) return;
    nesting++;

    runatexit(EXIT_CLEANUP);

    bool failed = message && message[0];
    if (failed) {
        // "\xe5" is the Latin-1 a-ring: the caption is a fixed byte string.
        fputs("N\xe5got gick fel!\n", stderr);
        fprintf(stderr, "%s\n", message);
        fflush(stderr);
        dbgprint1("N\xe5got gick fel!\n");
        dbgprint1("%s\n", message);
        // A headless host must never wait on a dialog nobody can see.
        if (windowshown()) showmessagebox("N\xe5got gick fel!", message);
    }

    runatexit(EXIT_SHUTDOWN);
    fflush(stdout);
    exit(failed ? 1 : 0);
}
