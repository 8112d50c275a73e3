/*
 * Builds the score page as one string of HTML and writes it out in a single go. scoredump picks
 * the history slot, opens the file before any text is built so that a failure costs nothing, then
 * has scoretable append a table for each series. The numbers come straight from endstats, so
 * updateendstats must have filled the slot for the turn beforehand.
 */
#include "host/victory/scorepage.h"

#include <cstdarg>
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/content/nation.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "host/driver/commit.h"

// The order must match the series numbers updateendstats stores, from 0 for provinces to 7 for
// victory points, because one index picks both title and values.
static const char *const titles[NSTATSERIES] = {"Provinces", "Forts", "Income",
                                                 "Gem Income", "Research", "Sovrant", "Army Size", "Victory Points"};

// Names come from content and mods, and a game from a server: the page
// shows them as text, never as markup.
static std::string escaped(const char *text)
{
    std::string s;
    for (const char *p = text; *p; p++) {
        switch (*p) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        case '"': s += "&quot;"; break;
        default: s += *p;
        }
    }
    return s;
}

static void line(std::string &page, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static void line(std::string &page, const char *fmt, ...)
{
    // Formatted text beyond 399 characters is cut here; text added to the page directly has no
    // such limit.
    char buf[400];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    page += buf;
    page += '\n';
}

void scoretable(std::string &page, const char *title, int series, int slot)
{
    page += "<table cellpadding=\"0\" cellspacing=\"0\" border=\"2\" bgcolor=\"#E9E9E9\">\n";
    page += "<tr>\n<td>Nation</td>\n";
    line(page, "<td>%s</td>", title);
    page += "</tr>\n";
    for (int n = 0; n < 80; n++) {
        // Only controller 0 is left out: an eliminated nation, at -1 or -2, keeps its row.
        if (kingdom[n].controller == 0) continue;
        page += "<tr>\n";
        line(page, "<td>%s</td>", escaped(nation[n].name).c_str());
        line(page, "<td>%d</td>", endstats.series[series][slot][n]);
        page += "</tr>\n";
    }
    page += "</table>\n";
}

bool scoredump(const char *gname, int turn)
{
    // The same choice as in updateendstats, so change both together: turn 0 reads slot 0, turn 248
    // reads slot 248, and turn 249 onwards reads the last slot.
    int slot = turn < 1 ? 0 : turn > 248 ? MAXSTATTURNS - 1 : turn;
    char path[3000];
    snprintf(path, sizeof path, "%s/%s/scores.html", savepath, gname);
    // The game's directory must already exist; it is not created here.
    FILE *f = direxists("%s/%s", savepath, gname) ? newturnfile(path) : nullptr;
    if (!f) {
        dbgprint("Failed to create %s\n", path);
        return false;
    }
    std::string page, name = escaped(gname);
    page += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
            "\"http://www.w3.org/TR/html4/loose.dtd\">\n";
    page += "<html>\n<head>\n";
    line(page, "<title>Sovrants 3 Scores, %s turn %d</title>", name.c_str(), slot + 1);
    page += "</head>\n<body>\n\n";
    line(page, "<h3>Sovrants 3 Scores, %s turn %d</h3>", name.c_str(), slot + 1);
    page += "\n";
    for (int s = 0; s < NSTATSERIES; s++) {
        line(page, "<h4>%s</h4>", titles[s]);
        scoretable(page, titles[s], s, slot);
        page += "\n";
    }
    page += "<br><br>\n\n";
    fwrite(page.data(), 1, page.size(), f);
    doneturnfile(f, path, 0);
    return true;
}
