/*
 * Turns one command-line switch into a change of the shared settings or the end of the program.
 * Repeating -d or --fastgrx counts up, while the last of --windowed and --fullscreen wins. An
 * unknown switch is printed and ends the run with status 0.
 */
#include "core/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/dbg.h"
#include "core/settings.h"

void parsearg(const char *arg)
{
    if (!strcmp(arg, "-d")) {
        dbglevel++;
    } else if (!strcmp(arg, "--textonly") || !strcmp(arg, "-T")) {
        settings.textonly = 1;
    } else if (!strcmp(arg, "--verify")) {
        settings.verify = 1;
    } else if (!strcmp(arg, "--fastgrx") || !strcmp(arg, "-x")) {
        settings.fastgrx++;
    } else if (!strcmp(arg, "--windowed") || !strcmp(arg, "-w")) {
        settings.fullscreen = 0;
    } else if (!strcmp(arg, "--fullscreen") || !strcmp(arg, "-f")) {
        settings.fullscreen = 1;
    } else if (!strcmp(arg, "--exit")) {
        exit(15);
    } else {
        printf("unknown switch: %s\n", arg);
        exit(0);
    }
}

// Whether a value is waiting for the next argument.
int argpending() { return 0; }
