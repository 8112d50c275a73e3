// What the server shows in its window and what its operator chooses there.
// The serving loop and the lobby ask through serverscreens, so that the
// window's boxes answer when one is open and the text-only server prints
// its lines when none is; the screens compose what they show with the
// text functions below, the same for every screen that shows them.
#pragma once

// The operator's choice in a frame of the status screen.
enum { SERVE_NOTHING = 0, SERVE_STATS = 1, SERVE_SCHEDULE = 2, SERVE_FORCE = 3, SERVE_QUIT = 4 };
// The operator's choice in a frame of the lobby besides a nation to cycle.
constexpr int LOBBY_NOTHING = -1;
constexpr int LOBBY_START = -2;
constexpr int LOBBY_CANCEL = -3;

struct serverscreensrec {
    // One frame of the status screen of the running game, not waited on.
    int (*status)();
    // "Host Schedule" until "Exit", or until it closes by itself.
    void (*schedule)();
    // "Recent Game Activity" of the stored rows, the newest labelled turn.
    void (*activity)(int turn);
    // One frame of "Waiting for participants": a nation of the era whose
    // state is to cycle, LOBBY_START, LOBBY_CANCEL or LOBBY_NOTHING.
    int (*lobby)();
};
// Null while no window is open: the server prints its status lines.
extern const serverscreensrec *serverscreens;

// The status screen's lines: the time to the next hosting ("" when the
// timer is below 2 ms), and a nation's line (its kind: 0 none, 1 played,
// 2 not played, 3 a computer player).
void hostingwindowtext(int timer, char *out, int size);
int serverstatusline(int n, char *out, int size);
// "IP address: ...  port: ..." as the status screen (port) or the lobby
// (Port) words it; an address of 127.0.0.1 is no use to anyone else and
// shows as "???".
void serveraddressline(const char *portword, char *out, int size);

// The lobby window's lines: a nation's button ("" for a nation not of the
// era) and the time left ("" while the timer is off).
void lobbywindowline(int n, char *out, int size);
void lobbywindowtime(int timer, char *out, int size);
// Whether the lobby has a human god: "Start Game" is offered then.
int lobbyhumans();
// The operator's click on a nation: open or human -> computer level 1 ->
// 2 -> 3 -> 4 -> closed -> open.
void lobbycycle(int n);
