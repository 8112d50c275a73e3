/*
 * Turns command-line arguments into fields of settings, one argument per call. parsearg looks the
 * argument up in a table; takeswitch sets the plain flags, and a switch with values stays pending
 * so that takevalue gets the next arguments with their position. Arguments take effect at once and
 * in order, so where two switches write the same field the later one wins. The state between calls
 * lives in a few variables of this file, which resetparsearg clears before another command line is
 * read. Bad values are clamped, ignored or fatal depending on the switch, while an unknown switch
 * ends the program.
 */
#include "core/base/options.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/gamename.h"
#include "core/base/modlist.h"
#include "core/base/paths.h"
#include "core/base/settings.h"

namespace {

// One id for each effect, not for each spelling. The ids are only compared in the two switch
// statements below and never index an array, so their order carries no meaning.
enum sw {
    // General
    SW_DEBUG, SW_HOST, SW_FINALHOST, SW_VERIFY, SW_STATFILE, SW_SCOREDUMP, SW_NOCREDITS,
    // Network
    SW_TCPCLIENT, SW_TCPSERVER, SW_IPADR, SW_PORT, SW_PREEXEC, SW_POSTEXEC, SW_HOSTTIME,
    SW_MINUTES, SW_HOURS, SW_PAUSEDAY, SW_QUICKHOST, SW_NONATIONSEL, SW_NOCLIENTSTART,
    SW_UPLOADTIME, SW_UPLOADMAXP, SW_CLOSED, SW_EASYAI, SW_NORMAI, SW_DIFFAI, SW_MIGHTYAI, SW_IMPAI,
    // New game
    SW_MAPFILE, SW_RANDMAP, SW_RESEARCH, SW_HOFSIZE, SW_INDEPSTR, SW_MAGICSITES, SW_EVENTRARITY,
    SW_TOTALVP, SW_REQUIREDVP, SW_CAPITALVP, SW_SUMMERVP, SW_RICHNESS, SW_RESOURCES, SW_SUPPLIES,
    SW_MASTERPASS, SW_STARTPROV, SW_RENAMING, SW_NOSCOREGRAPHS, SW_NONATIONINFO, SW_ERA, SW_ENABLEMOD,
    // Random map
    SW_MAKEMAP, SW_RIVERPART, SW_SEAPART, SW_MOUNTPART, SW_FORESTPART, SW_FARMPART, SW_WASTEPART,
    SW_SWAMPPART, SW_MAPAA, SW_MAPSIZE, SW_MAPPROV, SW_PASSMOUNT, SW_MAPGCOL, SW_MAPSCOL, SW_MAPBCOL,
    SW_MAPSBCOL, SW_MAPNOISE, SW_BORDERWIDTH,
    // Video
    SW_WINDOWED, SW_FULLSCREEN, SW_BITPLANES, SW_ZBUFFER, SW_TEXTONLY, SW_GAMMA, SW_OPACITY, SW_RES,
    SW_ANIMBACK, SW_NOANIMBACK, SW_FADE, SW_NOFADE, SW_NOPOPUPS, SW_FPS, SW_MAXFPS, SW_FILTERING,
    SW_MAXTEXSIZE, SW_TREEQUAL, SW_TEXQUAL, SW_LIGHTFX, SW_NOLIGHTFX, SW_PARTAMOUNT, SW_GRASS,
    SW_NOGRASS, SW_NOARCADE, SW_NOGLEXT, SW_RENDERPATH, SW_FASTGRX, SW_PERFTEST,
    // Audio
    SW_NOSOUND, SW_NOMUSIC, SW_MUSICVOL, SW_CLICKVOL, SW_DEFSOUND, SW_ESD, SW_OSS, SW_DIRECTSOUND,
    SW_WAVEOUT,
    // Not in the help text
    SW_ACCEPTED, SW_SUPERHOST, SW_ALLAI, SW_COMPTRN, SW_BADMOUSE, SW_BADGL,
};

// One accepted spelling of a switch. parsearg keeps a pointer to such a row while values are due,
// so the rows have to outlive the call; the constant table below does.
struct switchdef {
    // The whole argument with its dashes, compared exactly: "-c" and "-C" are different switches.
    const char *name;
    sw id;
    // 0 means takeswitch does all the work. Above 0 it is the upper limit on values; takevalue may
    // stop sooner by returning 0.
    int nvalues;  // arguments that follow as its values
};

// Aliases are rows of their own with the same id, and must agree on the number of values, as
// "--res" and "-r" both say 2. Rows with SW_ACCEPTED change nothing, but they have to stay:
// without them the argument would count as unknown and end the program.
constexpr switchdef switches[] = {
    {"-d", SW_DEBUG, 0},
    {"--host", SW_HOST, 0},
    {"-g", SW_HOST, 0},
    {"--finalhost", SW_FINALHOST, 0},
    {"--verify", SW_VERIFY, 0},
    {"--statfile", SW_STATFILE, 0},
    {"--scoredump", SW_SCOREDUMP, 0},
    {"--nocredits", SW_NOCREDITS, 0},
    {"-c", SW_NOCREDITS, 0},

    {"--tcpclient", SW_TCPCLIENT, 0},
    {"-C", SW_TCPCLIENT, 0},
    {"--tcpserver", SW_TCPSERVER, 0},
    {"-S", SW_TCPSERVER, 0},
    {"--ipadr", SW_IPADR, 1},
    {"--port", SW_PORT, 1},
    {"--preexec", SW_PREEXEC, 1},
    {"--postexec", SW_POSTEXEC, 1},
    {"--hosttime", SW_HOSTTIME, 2},
    {"-t", SW_HOSTTIME, 2},
    {"--minutes", SW_MINUTES, 1},
    {"--hours", SW_HOURS, 1},
    {"--pauseday", SW_PAUSEDAY, 1},
    {"--quickhost", SW_QUICKHOST, 0},
    {"-q", SW_QUICKHOST, 0},
    {"--nonationsel", SW_NONATIONSEL, 0},
    {"-n", SW_NONATIONSEL, 0},
    {"--noclientstart", SW_NOCLIENTSTART, 0},
    {"--uploadtime", SW_UPLOADTIME, 1},
    {"--uploadmaxp", SW_UPLOADMAXP, 1},
    {"--closed", SW_CLOSED, 1},
    {"--easyai", SW_EASYAI, 1},
    {"--normai", SW_NORMAI, 1},
    {"--diffai", SW_DIFFAI, 1},
    {"--mightyai", SW_MIGHTYAI, 1},
    {"--impai", SW_IMPAI, 1},

    {"--mapfile", SW_MAPFILE, 1},
    {"--randmap", SW_RANDMAP, 1},
    {"--research", SW_RESEARCH, 1},
    {"--hofsize", SW_HOFSIZE, 1},
    {"--indepstr", SW_INDEPSTR, 1},
    {"--magicsites", SW_MAGICSITES, 1},
    {"--eventrarity", SW_EVENTRARITY, 1},
    {"--totalvp", SW_TOTALVP, 1},
    {"--requiredvp", SW_REQUIREDVP, 1},
    {"--capitalvp", SW_CAPITALVP, 0},
    {"--summervp", SW_SUMMERVP, 0},
    {"--richness", SW_RICHNESS, 1},
    {"--resources", SW_RESOURCES, 1},
    {"--supplies", SW_SUPPLIES, 1},
    {"--masterpass", SW_MASTERPASS, 1},
    {"--startprov", SW_STARTPROV, 1},
    {"--renaming", SW_RENAMING, 0},
    // Listed in the help text; they give the new game's defaults for hiding
    // the score graphs and the other nations' information.
    {"--noscoregraphs", SW_NOSCOREGRAPHS, 0},
    {"--nonationinfo", SW_NONATIONINFO, 0},
    {"--era", SW_ERA, 1},
    {"--enablemod", SW_ENABLEMOD, 1},
    {"-M", SW_ENABLEMOD, 1},

    {"--makemap", SW_MAKEMAP, 1},
    {"--riverpart", SW_RIVERPART, 1},
    {"--seapart", SW_SEAPART, 1},
    {"--mountpart", SW_MOUNTPART, 1},
    {"--forestpart", SW_FORESTPART, 1},
    {"--farmpart", SW_FARMPART, 1},
    {"--wastepart", SW_WASTEPART, 1},
    {"--swamppart", SW_SWAMPPART, 1},
    {"--mapaa", SW_MAPAA, 0},
    {"--mapsize", SW_MAPSIZE, 2},
    {"--mapprov", SW_MAPPROV, 1},
    {"--passmount", SW_PASSMOUNT, 0},
    {"--mapgcol", SW_MAPGCOL, 4},
    {"--mapscol", SW_MAPSCOL, 4},
    {"--mapbcol", SW_MAPBCOL, 4},
    {"--mapsbcol", SW_MAPSBCOL, 4},
    {"--mapnoise", SW_MAPNOISE, 1},
    {"--borderwidth", SW_BORDERWIDTH, 1},

    {"--windowed", SW_WINDOWED, 0},
    {"--window", SW_WINDOWED, 0},
    {"-w", SW_WINDOWED, 0},
    {"--fullscreen", SW_FULLSCREEN, 0},
    {"-u", SW_FULLSCREEN, 0},
    {"--bitplanes", SW_BITPLANES, 1},
    {"--zbuffer", SW_ZBUFFER, 1},
    {"--textonly", SW_TEXTONLY, 0},
    {"-T", SW_TEXTONLY, 0},
    {"--gamma", SW_GAMMA, 1},
    {"--opacity", SW_OPACITY, 1},
    {"--res", SW_RES, 2},
    {"-r", SW_RES, 2},
    {"--animback", SW_ANIMBACK, 0},
    {"--noanimback", SW_NOANIMBACK, 0},
    {"-a", SW_NOANIMBACK, 0},
    {"--fade", SW_FADE, 0},
    {"--nofade", SW_NOFADE, 0},
    {"-f", SW_NOFADE, 0},
    {"--nopopups", SW_NOPOPUPS, 0},
    {"--fps", SW_FPS, 1},
    {"--maxfps", SW_MAXFPS, 1},
    {"--filtering", SW_FILTERING, 1},
    {"--maxtexsize", SW_MAXTEXSIZE, 1},
    {"--treequal", SW_TREEQUAL, 1},
    {"--texqual", SW_TEXQUAL, 1},
    {"--lightfx", SW_LIGHTFX, 0},
    {"--nolightfx", SW_NOLIGHTFX, 0},
    {"--partamount", SW_PARTAMOUNT, 1},
    {"--grass", SW_GRASS, 0},
    {"--nograss", SW_NOGRASS, 0},
    {"--noarcade", SW_NOARCADE, 0},
    {"--noglext", SW_NOGLEXT, 0},
    {"--vsync", SW_ACCEPTED, 0},
    {"--novsync", SW_ACCEPTED, 0},
    {"-V", SW_ACCEPTED, 0},
    {"--renderpath", SW_RENDERPATH, 1},
    {"--fastgrx", SW_FASTGRX, 0},
    {"-x", SW_FASTGRX, 0},
    {"--perftest", SW_PERFTEST, 0},
    {"-p", SW_PERFTEST, 0},

    {"--nosound", SW_NOSOUND, 0},
    {"-s", SW_NOSOUND, 0},
    {"--nomusic", SW_NOMUSIC, 0},
    {"-m", SW_NOMUSIC, 0},
    {"--musicvol", SW_MUSICVOL, 1},
    {"--clickvol", SW_CLICKVOL, 1},
    {"--defsound", SW_DEFSOUND, 0},
    {"--arts", SW_DEFSOUND, 0},
    {"--esd", SW_ESD, 0},
    {"-e", SW_ESD, 0},
    {"--oss", SW_OSS, 0},
    {"-o", SW_OSS, 0},
    {"--directsound", SW_DIRECTSOUND, 0},
    {"--waveout", SW_WAVEOUT, 0},

    {"--intro", SW_ACCEPTED, 0},
    {"--nointro", SW_ACCEPTED, 0},
    {"-i", SW_ACCEPTED, 0},
    {"--antialiasing", SW_ACCEPTED, 0},
    {"--noantialiasing", SW_ACCEPTED, 0},
    {"--fullgrx", SW_ACCEPTED, 0},
    {"--superhost", SW_SUPERHOST, 0},
    {"--allai", SW_ALLAI, 0},
    {"--comptrn", SW_COMPTRN, 0},
    {"--badmouse", SW_BADMOUSE, 0},
    {"--badgl", SW_BADGL, 0},
};

// Printed line by line as it stands. Nothing ties it to the table above, so a switch that is
// added, renamed or given another range needs its line edited here by hand.
constexpr const char *helptext[] = {
    "usage: sov3 [option(s)] [gamename]",
    "options:",
    "-v  --version       Print version number and exit",
    "-d                  Increase debug level",
    "-g  --host          Generate new turn and exit",
    "    --verify        Verify all 2h-files and exit (creates .chk files)",
    "    --statfile      Create a player info file after each turn (stats.txt)",
    "    --scoredump     Create a score file after each turn (scores.html)",
    "    --finalhost     Generate new turn, send out final score msg and exit",
    "-c  --nocredits     Disables the end credits",
    "******* Network Options *******",
    "-C  --tcpclient     Connect to a Sovrants multiplayer server",
    "-S  --tcpserver     Start a Sovrants multiplayer server",
    "    --ipadr XXX     Use this IP-adr when connecting to server",
    "    --port X        Use this port nbr",
    "    --preexec CMD   Execute this command before each turn generation",
    "    --postexec CMD  Execute this command after each turn generation",
    "-t  --hosttime X Y  Host on day X (0=sunday) hour Y (0-23)",
    "    --minutes X     Set host interval in minutes",
    "-h  --hours X       Set host interval in hours",
    "    --pauseday X    Stop timer on this day (0=sunday)",
    "-q  --quickhost     Host as soon as all turns are done",
    "-n  --nonationsel   No nation selection when resuming a network game",
    "    --noclientstart Clients cannot start the game during Choose Participants",
    "    --uploadtime X  Game is created after this many minutes.",
    "    --uploadmaxp X  Game is created if this many players join.",
    "    --closed X      Nation closed X=nation number (0-79)",
    "    --easyai X      Nation ai controlled X=nation number (0-79)",
    "    --normai X      Nation ai controlled X=nation number (0-79)",
    "    --diffai X      Nation ai controlled X=nation number (0-79)",
    "    --mightyai X    Nation ai controlled X=nation number (0-79)",
    "    --impai X       Nation ai controlled X=nation number (0-79)",
    "******* New Game Options *******",
    "    --mapfile XXX   Filename of map. E.g. eye.map",
    "    --randmap X     Make and use a random map with X prov per player (10,15,20)",
    "    --research X    Research difficulty 0-3 (default 1)",
    "    --hofsize X     Size of Hall of Fame 5-15 (default 10)",
    "    --indepstr X    Strength of Independents 0-9 (default 5)",
    "    --magicsites X  Magic site frequency 0-75 (default 40)",
    "    --eventrarity X Random event rarity 1-2, 1=common 2=rare",
    "    --totalvp X     Vic. points available in the world 0-25",
    "    --capitalvp     One extra victory per capital",
    "    --requiredvp X  Vic. points required for victory (default total/2)",
    "    --summervp      Vic. points are accumulated each summer",
    "    --richness X    Money multiple 50-300 (default 100)",
    "    --resources X   Resource multiple 50-300 (default 100)",
    "    --supplies X    Supply multiple 50-300 (default 100)",
    "    --masterpass XX Master password. E.g. quinceharbors",
    "    --startprov X   Number of starting provinces (1-9)",
    "    --renaming      Enable commander renaming",
    "    --noscoregraphs Disable score graphs",
    "    --nonationinfo  No info at all on other nations",
    "    --era X         New game created in this era (1-3)",
    "-M  --enablemod XXX Enable the mod with filename XXX",
    "******* Random Map Options *******",
    "    --makemap XXX   Generate a random map with filename XXX and exit",
    "    --riverpart X   100 = normal amount of rivers, 0=no rivers",
    "    --seapart X     Percent of map that is below water level (default=30)",
    "    --mountpart X   Percent of map that is mountains (default=20)",
    "    --forestpart X  Percent of lands that are forests (default=20)",
    "    --farmpart X    Percent of lands that are farm lands (default=15)",
    "    --wastepart X   Percent of lands that are wastes (default=10)",
    "    --swamppart X   Percent of lands that are swamps (default=10)",
    "    --mapaa         Enable antialiasing for random maps",
    "    --mapsize W H   Set width and height of random map (default=1600 1200)",
    "    --mapprov X     Set number of provinces (default=150)",
    "    --passmount     Don't use impassable mountains on random maps",
    "    --mapgcol RGBA  Ground color 0-255 (default=170 146 116 255)",
    "    --mapscol RGBA  Sea color 0-255 (default=54 54 130 255)",
    "    --mapbcol RGBA  Ground border color 0-255 (x4)",
    "    --mapsbcol RGBA Sea border color 0-255 (x4)",
    "    --mapnoise X    Ground color noise 0-255 (default 15)",
    "    --borderwidth X Border width 0-500 (default 100)",
    "******* Video Options *******",
    "-w  --window        Run Sovrants 3 in a window",
    "-u  --fullscreen    Use the entire screen",
    "    --bitplanes X   Try to use a color depth of X bits per pixel",
    "    --zbuffer X     Try to use a depth buffer of X bits per pixel (default=16)",
    "-T  --textonly      Use this with --tcpserver to get graphicless server",
    "    --gamma X       Set gamma function (brightness) 0.1 - 5.0 (default=1.0)",
    "    --opacity X     Set gui opacity 0 - 100",
    "-r  --res X Y       Set screen resolution / window size (default=800 600)",
    "    --animback      Use animated backgrounds",
    "-a  --noanimback    Don't use animated backgrounds",
    "    --fade          Use fade effects",
    "-f  --nofade        No fade effects",
    "    --nopopups      No helpful popups",
    "    --fps X         Aim for this nbr of frames per second (default=20)",
    "    --maxfps X      Maximum nbr of frames per second (default=50)",
    "    --filtering X   Quality of OpenGL filtering 0-3 (default=2)",
    "    --maxtexsize X  Max texture size in pixels 32-4096 (default=unlimited)",
    "    --treequal X    Tree quality 1-5 (default=3)",
    "    --texqual X     Texture quality 1-5 (default=3)",
    "    --nolightfx     No light effects in battles",
    "    --partamount X  Max nbr of particles 0-8 (0=none, 4=default, 8=max)",
    "    --nograss       Don't draw the grass",
    "    --noarcade      Don't draw floating damage numbers",
    "    --noglext       Don't use any OpenGL extensions",
    "    --vsync         Enable vsync",
    "-V  --novsync       Disable vsync",
    "    --renderpath X  Use different optimizations 0-1 (0=good for low mem cards)",
    "-x  --fastgrx       Faster graphics (use 3 times for best performance (-xxx))",
    "-p  --perftest      Run a performance test and exit",
    "******* Audio Options *******",
    "-s  --nosound       No sound effects or music",
    "-m  --nomusic       No music",
    "    --musicvol X    Set music volume, 0-100",
    "    --clickvol X    Set mouse click volume, 0-100",
    "    --defsound      Use default sound device",
    "    --directsound   Use direct sound",
    "    --waveout       Use waveout for sound",
    "Example: sov3 -wm   Run Sovrants 3 in a window and without music",
};

// The value-pending state between arguments.
const switchdef *pending = nullptr;
// Set to 0 when a switch becomes pending and counted up as each value is handed over, so the four
// numbers of a colour arrive as 0, 1, 2 and 3.
int valueindex = 0;       // which value of the pending switch comes next
// Stays set from one switch to the next, so that a second "--enablemod" adds to the list instead
// of emptying it again; resetparsearg alone sets it back.
int modlistcleared = 0;   // the first --enablemod of a command line empties the list
// Needed because day and hour arrive in two separate calls of takevalue.
int hostday = 0;          // the day of a --hosttime, waiting for its hour

// A decimal integer from the start of the text; 0 when it does not begin
// with one; saturated at the limits of int.
int argint(const char *s)
{
    // Read in a wider type so that the limits can be tested after the conversion: "3000000000"
    // gives 2147483647. strtoll itself stops at its own limits, so even longer digit strings
    // saturate too. "12abc" gives 12, and "010" gives 10, since the base is fixed at ten.
    long long v = strtoll(s, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

// For the settings where a value out of range moves to the nearest limit. The cases of takevalue
// that test with an if leave the old setting in place instead.
int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Makes no length check of its own, unlike setcommand; size is the size of the whole buffer,
// including the closing zero.
void settext(char *dst, int size, const char *v) { strcpyn(dst, v, size); }

// A shell command that does not fit is refused: a cut command would run
// something other than what the operator wrote.
void setcommand(char *dst, int size, const char *v, const char *which)
{
    // The closing zero needs a place as well, so a text exactly as long as the buffer is already
    // too long. The message therefore names size - 1 as the limit.
    if (int(strlen(v)) >= size) {
        char msg[160];
        snprintf(msg, sizeof msg, "The %s command is too long (at most %d characters)", which, size - 1);
        fatal(msg);
        // Keeps the copy below from being reached with a command that was refused.
        return;
    }
    strcpyn(dst, v, size);
}

// Stores the level as 20 to 24 in the nation's entry: "--easyai 7" puts 20 into nationctl[7] and
// "--impai 7" puts 24 there. "--closed" writes the same entry, so the last switch for a nation
// counts.
void setai(const char *v, int level)
{
    int n = argint(v);
    // The bounds guard the index into nationctl. Unlike most number switches, which quietly ignore
    // a bad value, a nation number out of range or one of the three refused here is fatal.
    if (n < 0 || n > 79 || n == 23 || n == 24 || n == 25) {
        fatal("bad ai player");
        return;
    }
    settings.nationctl[n] = 20 + level;
}

// Serves both "--totalvp" and "--requiredvp". Too much is lowered to 25, so 40 gives 25, while a
// negative number leaves the field as it was.
void settotalvp(int &field, int n)
{
    if (n > 24) n = 25;
    if (n >= 0) field = n;
}

void setmakemap(const char *v)
{
    char *name = settings.makemap;
    // The name is copied into the settings first, then shortened and checked in place, so the
    // check sees exactly what will be used.
    strcpyn(name, v, sizeof settings.makemap);
    int len = int(strlen(name));
    // Drops an extension of three letters by looking for the dot four places from the end:
    // "island.map" has length 10, the dot is at index 6, and "island" remains. The length test
    // keeps the index from going below 0. An extension of another length stays in the name and is
    // left to validgamename.
    if (len > 3 && name[len - 4] == '.') name[len - 4] = 0;
    if (!validgamename(name)) fatal("Bad filename for random map");
}

// The mods of a command line replace the list enabled before it, and do not add to it. The list is
// emptied before the file is looked for, so a first mod that can't be found still leaves the
// earlier ones disabled.
void setenablemod(const char *v)
{
    if (!modlistcleared) {
        clearenabledmods();
        modlistcleared = 1;
    }
    // Looks under modpath, so setpaths has to run before the arguments are read. A missing mod is
    // only reported, and the start goes on without it.
    if (fileexists("%s/%s", modpath, v))
        enablemod(v);
    else
        printf("Can't find mod: %s\n", v);
}

// Takes value k (0 first) of switch id; returns 1 when a further value is
// expected after this one.
int takevalue(sw id, int k, const char *v)
{
    // Worked out for every switch; the cases that take a text or a fraction use v and leave n
    // alone.
    int n = argint(v);
    switch (id) {
    case SW_IPADR: settext(settings.ipadr, sizeof settings.ipadr, v); break;
    case SW_PORT: settings.port = n; break;
    case SW_PREEXEC: setcommand(settings.preexec, sizeof settings.preexec, v, "--preexec"); break;
    case SW_POSTEXEC: setcommand(settings.postexec, sizeof settings.postexec, v, "--postexec"); break;
    // Each use fills the entry of one day: "--hosttime 5 20" sets hosthour[5] to 20, and a second
    // use with another day adds to it.
    case SW_HOSTTIME:
        if (k == 0) {
            hostday = n;
            return 1;
        }
        // The day is checked only here, with the hour. A bad day therefore still uses up its hour,
        // which would otherwise be read as a switch of its own.
        if (hostday >= 0 && hostday <= 6 && n >= 0 && n <= 23) settings.hosthour[hostday] = n;
        break;
    case SW_MINUTES:
        if (n > 0) settings.hostinterval = n;
        break;
    case SW_HOURS:
        // Kept in minutes in the same field as "--minutes": 2 hours give 120. The number is capped
        // at 35791394 before multiplying, so the product still fits an int.
        if (n > 0) settings.hostinterval = 60 * (n > INT_MAX / 60 ? INT_MAX / 60 : n);
        break;
    case SW_PAUSEDAY:
        // Marks one more day; repeating the switch with other days pauses those too.
        if (n >= 0 && n <= 6) settings.pauseday[n] = 1;
        break;
    // 5 minutes give 300000, and from 35791 minutes on the value no longer grows.
    case SW_UPLOADTIME:
        // Minutes are kept in milliseconds; the product must stay an int.
        if (n >= 0) settings.lobbytime = (n > INT_MAX / 60000 ? INT_MAX / 60000 : n) * 60000;
        break;
    case SW_UPLOADMAXP:
        if (n >= 0 && n <= 80) settings.lobbymaxp = n;
        break;
    case SW_CLOSED:
        // The bounds guard the index. -3 goes where setai stores its levels, so closing a nation
        // undoes an earlier ai switch for it, and the other way round.
        if (n >= 0 && n <= 79) settings.nationctl[n] = -3;
        break;
    case SW_EASYAI: setai(v, 0); break;
    case SW_NORMAI: setai(v, 1); break;
    case SW_DIFFAI: setai(v, 2); break;
    case SW_MIGHTYAI: setai(v, 3); break;
    case SW_IMPAI: setai(v, 4); break;

    case SW_MAPFILE: settext(settings.mapfile, sizeof settings.mapfile, v); break;
    case SW_RANDMAP:
        if (n >= 0 && n <= 100) settings.randmap = n;
        break;
    case SW_RESEARCH:
        if (n >= 0 && n <= 3) settings.research = n;
        break;
    case SW_HOFSIZE:
        if (n >= 5 && n <= 15) settings.hofsize = n;
        break;
    case SW_INDEPSTR:
        if (n >= 0 && n <= 9) settings.indepstr = n;
        break;
    case SW_MAGICSITES:
        if (n >= 0 && n <= 75) settings.magicsites = n;
        break;
    case SW_EVENTRARITY:
        if (n >= 1 && n <= 2) settings.eventrarity = n;
        break;
    case SW_TOTALVP: settotalvp(settings.totalvp, n); break;
    case SW_REQUIREDVP: settotalvp(settings.requiredvp, n); break;
    // This switch and the two after it pull the number into range instead of ignoring it: 20
    // becomes 50 and 500 becomes 300.
    case SW_RICHNESS: settings.richness = clampi(n, 50, 300); break;
    case SW_RESOURCES: settings.resources = clampi(n, 50, 300); break;
    case SW_SUPPLIES: settings.supplies = clampi(n, 50, 300); break;
    case SW_MASTERPASS: settext(settings.masterpass, sizeof settings.masterpass, v); break;
    case SW_STARTPROV:
        if (n >= 1 && n <= 9) settings.startprov = n;
        break;
    case SW_ERA:
        if (n >= 1 && n <= 3) settings.era = n;
        break;
    case SW_ENABLEMOD: setenablemod(v); break;

    case SW_MAKEMAP: setmakemap(v); break;
    case SW_RIVERPART: settings.riverpart = clampi(n, 0, 1000); break;
    case SW_SEAPART: settings.seapart = clampi(n, 0, 100); break;
    case SW_MOUNTPART: settings.mountpart = clampi(n, 0, 100); break;
    case SW_FORESTPART: settings.forestpart = n; break;
    case SW_FARMPART: settings.farmpart = n; break;
    case SW_WASTEPART: settings.wastepart = n; break;
    case SW_SWAMPPART: settings.swamppart = n; break;
    // The width is stored as soon as it arrives, and returning 1 asks for the height. Both are
    // held between 100 and 11000.
    case SW_MAPSIZE:
        if (k == 0) {
            settings.mapw = clampi(n, 100, 11000);
            return 1;
        }
        settings.maph = clampi(n, 100, 11000);
        break;
    case SW_MAPPROV: settings.mapprov = clampi(n, 10, 1495); break;
    // The position is the index: "170 146 116 255" fills entries 0 to 3. The result stays true up
    // to the third number and ends the switch after the fourth, which keeps the index inside the
    // four numbers. The three cases below work the same way.
    case SW_MAPGCOL: settings.mapgcol[k] = n; return k < 3;
    case SW_MAPSCOL: settings.mapscol[k] = n; return k < 3;
    case SW_MAPBCOL: settings.mapbcol[k] = n; return k < 3;
    case SW_MAPSBCOL: settings.mapsbcol[k] = n; return k < 3;
    case SW_MAPNOISE: settings.mapnoise = n; break;
    case SW_BORDERWIDTH: settings.borderwidth = clampi(n, 0, 500); break;

    case SW_BITPLANES:
        // Zero, a negative number or a text without a number leaves the setting alone, so in the
        // clamp only the upper limit has an effect.
        if (n > 0) settings.colordepth = clampi(n, 1, 256);
        break;
    case SW_ZBUFFER:
        if (n >= 0 && n <= 32) settings.depthbits = n;
        break;
    case SW_GAMMA: {
        // Read from the text itself, because n has lost the fraction. A text that is no number
        // gives 0 and ends up at 0.1.
        float g = float(strtod(v, nullptr));
        if (!(g >= 0.1f)) g = 0.1f;  // also catches "nan"
        if (g > 5.0f) g = 5.0f;
        settings.gamma = g;
        break;
    }
    case SW_OPACITY: settings.guiopacity = clampi(n, 0, 100); break;
    case SW_RES:
        if (k == 0) {
            if (n < 160 || n > 32768) return 0;  // a refused width takes no height
            // One width serves both fields, and the height below does the same, so the switch
            // holds with or without "--fullscreen".
            settings.fsw = settings.winw = n;
            return 1;
        }
        if (n >= 100 && n <= 32768) settings.fsh = settings.winh = n;
        break;
    case SW_FPS: settings.fps = clampi(n, 4, 200); break;
    case SW_MAXFPS:
        // Stored as the milliseconds of one frame, not as a rate: 50 gives 20, and 60 gives 16
        // because the division drops the rest. The test for above 0 together with the clamp keeps
        // the divisor between 1 and 200, so the result is never below 5.
        if (n > 0) settings.minframems = 1000 / clampi(n, 1, 200);
        break;
    case SW_FILTERING:
        if (n >= 0 && n <= 3) settings.filtering = n;
        break;
    case SW_MAXTEXSIZE:
        // 1 to 31 are raised to 32, while 0 is kept as 0 and not raised.
        if (n >= 0) settings.maxtexsize = (n >= 1 && n <= 31) ? 32 : n;
        break;
    case SW_TREEQUAL: settings.treequal = clampi(n, 1, 5); break;
    case SW_TEXQUAL: settings.texqual = clampi(n, 1, 5); break;
    case SW_PARTAMOUNT:
        if (n >= -1 && n <= 9) settings.particles = n;
        break;
    case SW_RENDERPATH:
        if (n >= -1 && n <= 1) settings.renderpath = n;
        break;

    case SW_MUSICVOL:
        // Percent become a scale up to 255: 100 gives 255 and 50 gives 127. The multiplication has
        // to come first, since n / 100 would be 0 for everything below 100.
        if (n >= 0 && n <= 100) settings.musicvol = n * 255 / 100;
        break;
    case SW_CLICKVOL:
        if (n >= 0 && n <= 100) settings.clickvol = n * 255 / 100;
        break;
    // A switch without values never arrives here, because parsearg doesn't leave it pending.
    default: break;
    }
    // Reached by the cases that end in break: the switch has all its values.
    return 0;
}

// A switch itself: sets its flag, or does what it does before its values.
void takeswitch(sw id)
{
    // Runs when the switch itself is read, before its first value is known, so what is done here
    // stays done even if the value is then ignored.
    switch (id) {
    // Counted, not set: each "-d" raises the level by one.
    case SW_DEBUG: dbglevel++; break;
    case SW_HOST: settings.hostmode = 1; break;
    // Shares its field with "--host", so of the two the later one on the command line counts.
    case SW_FINALHOST: settings.hostmode = 2; break;
    case SW_VERIFY: settings.verify = 1; break;
    case SW_STATFILE: settings.statfile = 1; break;
    case SW_SCOREDUMP: settings.scoredump = 1; break;
    case SW_NOCREDITS: settings.credits = 0; break;

    case SW_TCPCLIENT: settings.netmode = 2; break;
    // A server starts silent. As the arguments work in order, a sound or volume switch after this
    // one turns that part on again, while one before it is overridden.
    case SW_TCPSERVER:
        settings.netmode = 1;
        settings.musicvol = 0;
        settings.soundsystem = 0;
        break;
    // Fixed hours and an interval exclude each other, so this drops the interval. The hours of
    // earlier "--hosttime" switches are kept, which is how several days can be given.
    case SW_HOSTTIME: settings.hostinterval = 0; break;
    case SW_MINUTES:
    case SW_HOURS:
        // The reverse of "--hosttime": choosing an interval drops the hours of all days. The mark
        // is -1 because 0 is a valid hour, midnight.
        for (int &h : settings.hosthour) h = -1;
        break;
    case SW_QUICKHOST: settings.quickhost = 1; break;
    case SW_NONATIONSEL: settings.nonationsel = 1; break;
    // The field says the opposite of the switch, so it is cleared here; "--passmount" below does
    // the same with impassmount.
    case SW_NOCLIENTSTART: settings.clientstart = 0; break;

    case SW_CAPITALVP: settings.capitalvp = 1; break;
    case SW_SUMMERVP: settings.summervp = 1; break;
    case SW_RENAMING: settings.renaming = 1; break;
    case SW_NOSCOREGRAPHS: settings.noscoregraphs = 1; break;
    case SW_NONATIONINFO: settings.nonationinfo = 1; break;

    case SW_MAPAA: settings.mapaa = 1; break;
    case SW_PASSMOUNT: settings.impassmount = 0; break;

    case SW_WINDOWED: settings.fullscreen = 0; break;
    case SW_FULLSCREEN: settings.fullscreen = 1; break;
    case SW_TEXTONLY: settings.textonly = 1; break;
    case SW_ANIMBACK: settings.animbg = 1; break;
    case SW_NOANIMBACK: settings.animbg = 0; break;
    case SW_FADE: settings.fade = 1; break;
    case SW_NOFADE: settings.fade = 0; break;
    case SW_NOPOPUPS: settings.popups = 0; break;
    case SW_LIGHTFX: settings.lights = 1; break;
    case SW_NOLIGHTFX: settings.lights = 0; break;
    case SW_GRASS: settings.grass = 1; break;
    case SW_NOGRASS: settings.grass = 0; break;
    case SW_NOARCADE: settings.arcade = 0; break;
    case SW_NOGLEXT: settings.noglext = 1; break;
    // Counts how often it is given, and switches off three effects as well. Order matters:
    // "--fastgrx --fade" ends with fading on, "--fade --fastgrx" with fading off.
    case SW_FASTGRX:
        settings.fastgrx++;
        settings.fade = 0;
        settings.animbg = 0;
        settings.filtering = 0;
        break;
    case SW_PERFTEST: settings.perftest = 1; break;

    // This switch and the sound device switches below write one number, so only the last of them
    // has an effect.
    case SW_NOSOUND: settings.soundsystem = 0; break;
    // Sets the volume only; a "--musicvol" later on the line brings the music back.
    case SW_NOMUSIC: settings.musicvol = 0; break;
    case SW_DEFSOUND: settings.soundsystem = 1; break;
    case SW_ESD: settings.soundsystem = 2; break;
    case SW_OSS: settings.soundsystem = 3; break;
    case SW_DIRECTSOUND: settings.soundsystem = 4; break;
    case SW_WAVEOUT: settings.soundsystem = 5; break;

    case SW_SUPERHOST: settings.superhost = 1; break;
    case SW_ALLAI: settings.allai = 1; break;
    case SW_COMPTRN: settings.comptrn = 1; break;
    case SW_BADMOUSE: settings.badmouse = 1; break;
    case SW_BADGL: settings.badgl = 1; break;
    // Taken by the SW_ACCEPTED rows and by the switches whose whole work is done with their values
    // in takevalue.
    default: break;
    }
}

// Ends the program with status 1, the same as an unknown switch. parsearg relies on it not
// returning: it has no return after the call and would run on to its last lines.
[[noreturn]] void printhelp()
{
    for (const char *line : helptext) puts(line);
    fflush(stdout);
    exit(1);
}

}  // namespace

// Takes the argument as a value if one is due, else as a switch from the table, else as one of the
// few that end the program.
void parsearg(const char *arg)
{
    // A value that is due takes the argument whatever it looks like. That lets negative numbers
    // through, but it also means that in "--port --host" the second word is read as the port and
    // no turn is generated.
    if (pending) {
        const switchdef *s = pending;
        // Cleared before the value is used, so that the switch is finished unless the next line
        // puts it back.
        pending = nullptr;
        // The index is passed first and counted up before the comparison. For "--mapsize 1600
        // 1200" the first call gets 0 and returns 1, and 1 < 2 keeps the switch pending; the
        // second gets 1 and returns 0. Both conditions must hold, so neither takevalue nor the
        // table alone can ask for more values than the other allows.
        if (takevalue(s->id, valueindex++, arg) && valueindex < s->nvalues) pending = s;
        return;
    }
    for (const switchdef &s : switches) {
        if (strcmp(arg, s.name)) continue;
        // Comes before any value is read, so clearing the host hours or the interval can't wipe
        // out what this switch's own value sets.
        takeswitch(s.id);
        if (s.nvalues > 0) {
            pending = &s;
            valueindex = 0;
        }
        return;
    }
    // Looked up after the table, so a row added there with one of these names would take it over.
    if (!strcmp(arg, "--help") || !strcmp(arg, "-h")) printhelp();
    if (!strcmp(arg, "--version") || !strcmp(arg, "-v")) {
        printf("Sovrants 3, version %.2f (%s %s)\n", 3.04, __DATE__, __TIME__);
        fflush(stdout);
        exit(1);
    }
    // Its own status, 15, tells this ending apart from the status 1 of help, version and unknown
    // switches.
    if (!strcmp(arg, "--exit")) exit(15);
    // Everything not recognised ends here, a plain game name included, so a caller has to sort out
    // names before calling.
    printf("unknown switch: %s\n", arg);
    fflush(stdout);
    exit(1);
}

// Asked after the last argument, a true answer means that the last switch is still short of a
// value; parsearg itself does not report that.
int argpending() { return pending != nullptr; }

// Clears only the state of the reading. What earlier arguments wrote into settings stays, and so
// does the enabled-mod list until the next "--enablemod".
void resetparsearg()
{
    pending = nullptr;
    valueindex = 0;
    modlistcleared = 0;
    hostday = 0;
}
