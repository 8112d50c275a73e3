/*
 * Gathers two text reports in memory and writes each in one go. writestats makes its file at once.
 * The superstats block takes two steps: host_addstats fills a string shared in this source, and
 * appendsuperstats later writes it out and empties it. The first must therefore run before the
 * second in the same process, and an empty string means there is nothing to add.
 */
#include "host/driver/stats.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/content/nation.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/provcounts.h"
#include "core/state/kingdoms.h"
#include "host/driver/commit.h"
#include "host/driver/intake.h"

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;

static std::string superblock;

static void addf(std::string &s, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static void addf(std::string &s, const char *fmt, ...)
{
    // vsnprintf cuts a longer text to 599 characters, so each call should add no more than a line
    // or so.
    char line[600];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    s += line;
}

void writestats(const char *gname)
{
    char path[PATHLEN];
    snprintf(path, sizeof path, "%s/%s/stats.txt", savepath, gname);
    FILE *f = newturnfile(path);
    if (!f) {
        fatal("error creating statfile");
        return;
    }
    std::string s;
    addf(s, "Statistics for game '%s' turn %d\n\n", gname, curturn);
    // Nations under any other controller get no line. played must already hold this turn's result,
    // so the orders have to be read first.
    for (int n = 0; n < 80; n++) {
        int ctrl = kingdom[n].controller;
        if (ctrl == CTRL_HUMAN)
            addf(s, played[n] ? "%s played this turn\n" : "%s didn't play this turn\n", nation[n].name);
        else if (ctrl == CTRL_COMPUTER)
            addf(s, "%s is computer controlled\n", nation[n].name);
    }
    fwrite(s.data(), 1, s.size(), f);
    doneturnfile(f, path, 0);
}

void host_addstats(const char *gname)
{
    // Emptied before the settings are looked at, so a block left from an earlier call cannot be
    // appended again.
    superblock.clear();
    if (!settings.superhost) return;
    dbgprint("host: addstats\n");
    // The participants are listed on turn 5 and the standings on turns 50, 100, 150 and 200; on
    // other turns the block stays empty.
    if (curturn == 5) {
        addf(superblock, "Participating nations in game '%s'\n", gname);
        for (int n = 0; n < 80; n++)
            if (kingdom[n].controller == CTRL_COMPUTER)
                addf(superblock, "%s (ai %d  type %d)\n", nation[n].name, kingdom[n].ailevel, kingdom[n].aggression);
        superblock += "----------------------------------------\n";
    } else if (curturn == 50 || curturn == 100 || curturn == 150 || curturn == 200) {
        addf(superblock, "Stats turn %d for game '%s'\n", curturn, gname);
        for (int n = 0; n < 80; n++) {
            if (kingdom[n].controller != CTRL_COMPUTER) continue;
            const char *name = nation[n].name;
            // With tab stops every eight columns, a six-letter name and its blank end at 7 and
            // need two tabs to reach 16, while a seven-letter name ends at 8 and needs one.
            addf(superblock, strlen(name) < 7 ? "%s \t\t provinces %d \t inc %d\n" : "%s \t provinces %d \t inc %d\n",
                 name, nbroflands(n), getkinc(n));
        }
        superblock += "----------------------------------------\n";
    }
}

void appendsuperstats()
{
    if (superblock.empty()) return;
    FILE *f = fopen("superstats.txt", "ab");
    if (!f) {
        fatal("error opening superstats.txt");
        return;
    }
    fwrite(superblock.data(), 1, superblock.size(), f);
    fclose(f);
    superblock.clear();
}
