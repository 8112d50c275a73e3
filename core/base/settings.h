// The run-wide settings: built-in defaults (the initialisers below), then the
// preferences file, then the command line. The defaults live here and nowhere
// else; defaultsettings() puts them back.
#pragma once

#include "core/base/str.h"

struct settingsrec {
    // ---- Held in the preferences file as well.
    int fade = 1;
    int soundsystem = 1;    // 0 none, 1 default, 2, 3, 4 DirectSound, 5 waveout
    int animbg = 1;         // animated backgrounds
    int filtering = 2;      // 0..3
    int fullscreen = 1;
    int fsw = 1024, fsh = 768;    // fullscreen resolution
    int winw = 1024, winh = 768;  // window size (not kept in the file)
    int mainmusic = 1;      // 0 none, 1 medieval
    int battlemusic = 1;    // 0 none, 1 medieval, others as the audio screen sets
    int reserved = 0;       // kept in the file and written back, used by nothing
    int guiopacity = -1;    // 0..100, -1 default
    int battledetail = -1;  // -1 not yet chosen, else 6..16
    int lights = 1;         // light effects in battles
    int grass = 1;          // -1 default
    int renderpath = 1;     // -1..1
    int treequal = 3;       // 1..5
    float mapiconscale = 1.0f;  // -1 automatic, else 0.5..1.5
    int wheelzoom = 1;      // zoom the map with the scroll wheel
    int edgescroll = 1;     // scroll the map at the screen edge

    // ---- Graphics and sound, only from the command line.
    int texqual = 3;        // 1..5
    int musicvol = 255;     // 0..255
    int clickvol = 80;      // 0..255
    int colordepth = -1;    // -1 the desktop's
    int depthbits = 1;      // the window layer takes 1 as 16
    float gamma = -1;       // -1 not set, else 0.1..5.0
    int particles = -1;     // particle amount -1..9
    int maxtexsize = 0;     // 0 unlimited, else 32..
    int fps = 15;           // frame rate aimed for
    int minframems = 20;    // minimum frame time in milliseconds
    int noglext = 0;        // no OpenGL extensions
    int badgl = 0;          // avoid the clamp-to-edge texture mode
    int badmouse = 0;       // do not flip the mouse's vertical axis
    int popups = 1;         // helpful popups
    int arcade = 1;         // floating damage numbers

    // ---- Run mode.
    int textonly = 0;
    int fastgrx = 0;        // each --fastgrx adds one
    int hostmode = 0;       // 0 none, 1 host, 2 final host
    int verify = 0;
    int superhost = 0;      // statistics mode of hosting
    int netmode = 0;        // 0 none, 1 server, 2 client
    int perftest = 0;
    int allai = 0;          // a game of computer players only
    int comptrn = 0;        // computer nations get turn and orders files
    int statfile = 0;       // "stats.txt" after each hosting
    int scoredump = 0;      // "scores.html" after each hosting
    int credits = 1;        // end credits
    char gamename[PATHLEN] = "";  // the bare command-line word, empty when none

    // ---- Network play.
    char ipadr[250] = "";   // server address
    int port = 0;
    char preexec[500] = "";   // shell command before each hosting, empty none
    char postexec[500] = "";  // shell command after each hosting, empty none
    int hosthour[7] = {-1, -1, -1, -1, -1, -1, -1};  // per weekday from Sunday, -1 none
    int hostinterval = 0;   // minutes between hostings, 0 off
    int pauseday[7] = {};   // 1: the host timer pauses on that weekday
    int quickhost = 0;
    int nonationsel = 0;
    int clientstart = 1;    // clients may start the game in the lobby
    int lobbytime = -1;     // milliseconds until the lobby creates the game, -1 none
    int lobbymaxp = 0;      // players at which the lobby creates the game
    int nationctl[80] = {}; // 0 free, -3 closed, 20..24 computer player

    // ---- New game.
    char mapfile[500] = "";
    int randmap = 0;        // random map with this many provinces per player
    int research = 1;       // difficulty 0..3
    int hofsize = 10;       // Hall of Fame size 5..15
    int indepstr = 5;       // independents' strength 0..9
    int magicsites = -1;    // 0..75, -1 not set
    int eventrarity = -1;   // 1 common, 2 rare, -1 not set
    int totalvp = -1;       // victory points in the world, -1 not set
    int requiredvp = -1;    // victory points required, -1 not set
    int capitalvp = 0;
    int summervp = 0;
    int richness = 100;     // gold multiple in per cent
    int resources = 100;
    int supplies = 100;
    char masterpass[50] = "";
    int startprov = 1;      // 1..9
    int renaming = 0;
    int era = 0;            // 1..3, 0 not set
    int noscoregraphs = 0;
    int nonationinfo = 0;

    // ---- Random map.
    char makemap[500] = ""; // file name of a random map to make, empty none
    int riverpart = 0;      // 0..1000, 100 normal
    int seapart = 30;       // per cent
    int mountpart = 20;
    int forestpart = 20;
    int farmpart = 15;
    int wastepart = 10;
    int swamppart = 10;
    int mapaa = 0;          // antialiasing
    int mapw = -1, maph = -1;
    int mapprov = 150;
    int impassmount = 1;    // impassable mountains
    int mapgcol[4] = {-1, -1, -1, -1};   // ground colour RGBA, -1 the generator's
    int mapscol[4] = {-1, -1, -1, -1};   // sea
    int mapbcol[4] = {-1, -1, -1, -1};   // ground border
    int mapsbcol[4] = {-1, -1, -1, -1};  // sea border
    int mapnoise = 15;      // ground colour noise
    int borderwidth = -1;   // 0..500, -1 not set
};

extern settingsrec settings;

// Puts every setting back to its built-in default.
void defaultsettings();
