// The run-wide settings: built-in defaults, then the preferences file, then
// the command line.
#pragma once

struct settingsrec {
    // Held in the preferences file as well.
    int fade;
    int soundsystem;   // 0 none, 1 default, 2, 3, 4, 5
    int animbg;
    int filtering;     // 0..3
    int fullscreen;
    int fsw, fsh;      // fullscreen resolution
    int winw, winh;    // window size
    int mainmusic;
    int battlemusic;
    int reserved;      // kept in the preferences file, used by nothing
    int guiopacity;    // -1 default
    int battledetail;  // -1 not yet chosen, else 6..16
    int lights;
    int grass;
    int renderpath;
    int treequal;      // 1..5
    float mapiconscale;
    int wheelzoom;
    int edgescroll;

    // Only the command line changes these.
    int texqual;       // 1..5
    int musicvol;      // 0..255
    int clickvol;      // 0..255
    int colordepth;    // -1 the desktop's
    int depthbits;     // 1 means 16
    float gamma;       // -1 not set
    int particles;     // -1..9
    int maxtexsize;
    int fps;           // target frame rate
    int minframems;
    int noext;
    int noclamp;
    int mouseaxis;

    // Run mode.
    int textonly;
    int fastgrx;       // each --fastgrx adds one
    int hostmode;      // 0 none, 1 host, 2 final host
    int superhost;
    int verify;
    int netmode;       // 0 none; non-zero runs a network server or client
    int perftest;
    int componly;      // a game of computer players only
    char makemap[2500];   // random-map file name, empty when none
    char gamename[2500];  // the bare command-line word
    int nationctl[80];    // -3 closed, 20..24 computer players
};

extern settingsrec settings;

void defaultsettings();
