// What the network client's screens decide. The client does the talking
// and keeps the files; every choice of the player goes through these, so
// that the window's boxes, the console and a test's script can each answer
// them. The screens read what they show from clientgame and clientnation
// (net/client/client.h) and compose their lines with its text functions.
#pragma once

// What a screen that runs once a frame hands back besides a nation number.
constexpr int SCREEN_NOTHING = -1;    // no choice in this frame
constexpr int SCREEN_EXIT = -2;       // status screen: "Exit"
constexpr int SCREEN_START = -3;      // lobby: "Start Game"
constexpr int SCREEN_DISCONNECT = -4; // lobby: "Disconnect"

struct clientscreensrec {
    // One frame of the "Connecting to Server" box; 1 when the player
    // cancelled. The address line is "IP address: ..." as it is shown.
    int (*connecting)(const char *addressline, int port);
    // The "Connection Failed" box with its text: 1 Retry, 0 Cancel.
    int (*connectfailed)(const char *text);
    // One frame of a screen that only says what is being waited for.
    void (*waiting)(const char *text);
    // A message the player acknowledges.
    void (*message)(const char *text);
    // What to do with a game of this name already on this computer before
    // the server's files come: 1 go on, 0 cancel.
    int (*oldgame)(const char *gname);
    // "Play the following nation(s)" for the nations flagged: 1 Yes, 0 "No,
    // reselect nations".
    int (*playthese)(const int *nations);
    // The nation selection over the kingdom controllers: the nations
    // marked -3 may be chosen, a chosen one becomes 1. 1 Ok, 0 Cancel.
    int (*selectnations)();
    // A one-line entry of at most length characters into buffer (length +
    // 1 bytes): 1 Ok, 0 Cancel.
    int (*entry)(const char *title, char *buffer, int length);
    // "Select Pretender God" among count saved gods, each shown by its
    // line: the index chosen, or -1 for Cancel.
    int (*pickgod)(const char (*lines)[100], int count);
    // A question answered Yes (1) or Cancel (0).
    int (*confirm)(const char *question);
    // One frame of the lobby's "Select which nation to play": a nation's
    // button, SCREEN_START, SCREEN_DISCONNECT or SCREEN_NOTHING.
    int (*lobby)();
    // One frame of the status screen: a nation to play, SCREEN_EXIT or
    // SCREEN_NOTHING.
    int (*status)();
    // Plays a local turn of the nation from its turn file; its orders file
    // is there afterwards when the player finished the turn.
    void (*playturn)(const char *gname, int n);
};

// The screens the client asks; set before tcpc runs.
extern const clientscreensrec *clientscreens;
