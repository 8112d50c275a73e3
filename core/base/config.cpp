/*
 * Stores the preferences as one flat binary sequence without field names, so readconfig and
 * writeconfig must handle the same fields in the same order. Any change to that sequence needs a
 * new CONFIGVERSION, because the reader deletes a file that carries another one. Numbers go into a
 * local copy that replaces the shared settings at the end, while mod names go straight into the
 * shared enabled-mod list.
 */
#include "core/base/config.h"

#include <cstdio>

#include "core/base/binio.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/modlist.h"
#include "core/base/paths.h"
#include "core/base/settings.h"

static void configname(char *path) { snprintf(path, PATHLEN, "%s/sov3config", confpath); }

void readconfig()
{
    char path[PATHLEN];
    configname(path);
    FILE *f = fopen(path, "rb");
    if (!f) return;

    // Read into a copy: a file that turns out not to be ours leaves the
    // settings as they were.
    settingsrec s = settings;
    int version = readint(f);
    s.fade = readint(f);
    s.soundsystem = readint(f);
    s.animbg = readint(f);
    s.filtering = readint(f);
    s.fullscreen = readint(f);
    s.fsw = readint(f);
    s.fsh = readint(f);
    s.mainmusic = readint(f);
    s.battlemusic = readint(f);
    s.reserved = readint(f);
    s.guiopacity = readint(f);
    s.battledetail = readint(f);
    int nmods = readint(f);
    // A count the writer never produces means the rest cannot be trusted.
    if (version != CONFIGVERSION || nmods < 0 || nmods > MAXMODS) {
        fclose(f);
        remove(path);
        return;
    }
    // Cleared only once the header has passed, so a rejected file leaves the enabled mods alone
    // too.
    clearenabledmods();
    for (int i = 0; i < nmods; i++) {
        char name[MODNAMELEN];
        get_string(name, sizeof name, f);
        // The name of a vanished mod is still read, which keeps the following fields aligned, but
        // it is not enabled.
        if (fileexists("%s/%s", modpath, name)) enablemod(name);
    }
    s.lights = readint(f);
    s.grass = readint(f);
    s.renderpath = readint(f);
    s.treequal = readint(f);
    s.mapiconscale = readfixed(f);
    s.wheelzoom = readint(f);
    s.edgescroll = readint(f);
    fclose(f);

    if (s.fsw <= 640) s.fsw = 640;
    if (s.fsh <= 400) s.fsh = 400;
    if (s.treequal < 1 || s.treequal > 5) s.treequal = 3;
    if (s.mapiconscale < 0.5f || s.mapiconscale > 1.5f) s.mapiconscale = -1;
    settings = s;
}

void writeconfig()
{
    char path[PATHLEN];
    configname(path);
    FILE *f = fopen(path, "wb");
    dbgprint1("writing config file\n");
    if (!f) {
        fatal("cannot create config file\n");
        return;
    }
    const settingsrec &s = settings;
    // hem is the highest index in use, so hem + 1 is the count: -1 gives 0 names, 99 gives 100.
    const int head[] = {CONFIGVERSION, s.fade,       s.soundsystem, s.animbg,     s.filtering,
                        s.fullscreen,  s.fsw,        s.fsh,         s.mainmusic,  s.battlemusic,
                        s.reserved,    s.guiopacity, s.battledetail, hem + 1};
    bool ok = true;
    // The write stands before "&& ok" so that it still runs after an earlier failure.
    for (int v : head) ok = writeint(v, f) == 4 && ok;
    for (int i = 0; i <= hem; i++) ok = put_string(enabledmods[i], f) > 0 && ok;
    const int tail[] = {s.lights, s.grass, s.renderpath, s.treequal};
    for (int v : tail) ok = writeint(v, f) == 4 && ok;
    ok = writefixed(s.mapiconscale, f) == 6 && ok;
    ok = writeint(s.wheelzoom, f) == 4 && ok;
    ok = writeint(s.edgescroll, f) == 4 && ok;
    // Buffered bytes may fail only when fclose flushes them.
    if (fclose(f) != 0) ok = false;
    // A half-written file would be read back wrong at every start; without
    // it the next start has the defaults.
    if (!ok) {
        // Removal comes first because fatal normally does not return.
        remove(path);
        fatal("cannot write config file");
    }
}
