// The network client: it joins a game served by another computer, reads
// the game's information, lets the player pick the nations to play (or, in
// a lobby, hand in a saved pretender god), installs the game's mods,
// uploads finished orders, downloads every missing or outdated turn file
// and a missing map picture, and plays local turns of its nations. What the
// screens decide is asked through clientscreens (net/client/screens.h).
#pragma once

// The game as the server last described it (message 4), with the timer
// counted down here between its answers.
struct clientgamerec {
    int hostmode;        // 1 lobby, 2 running game
    char gname[100];
    int era;
    int timer;           // ms until the next hosting (lobby: until creation), -1 none
    char message[5000];  // the server's message to its players
    int state[80];       // lobby: 0 open, 1 human, 2 computer, -3 closed; game: the controller
    int played[80];      // the nation's orders of this turn are on the server
    int connected[80];   // some client plays the nation
    int turn;            // -1 in the lobby
    int maystart;        // players may start the game from the lobby
};
extern clientgamerec clientgame;

// What this client knows of each nation.
struct clientnationrec {
    int plays;           // this client plays the nation
    int passreq;         // the nation has a password on the server
    char password[50];   // the password given, "" when none is known
};
extern clientnationrec clientnation[80];

extern int clientbaddownloads;  // turn files that arrived with a bad checksum
extern int inforefresh;         // ms until the game information is asked for again
extern int inforeads;           // answers of the game information read

// 1 after a normal end (also after two wrong passwords ended the
// connection), 0 when the player cancelled or a step ended the connection.
int tcpc();
// The lobby of a game not yet created: 1 once the game runs, 0 when the
// player disconnected.
int ngclient();
// The saved-god slot of the nation the player picks, or -1.
int choosegod(int n);
// Asks for the nation's password when one is required and none is known;
// forgets a known one when none is required.
void askpass(int n);
// 1 when the game's mods are installed here, enabled and applied; else the
// failure of the check (<= 0).
int Installmods();

// Game information: reqinfo asks for it, readinfo reads the answer just
// received, getinfo waits for an answer that is due and reads it.
void reqinfo();
void readinfo();
void getinfo();
// Says goodbye to the server, waits at most 5 s for its answer and closes
// the connection.
void tcp_disconnect();

// The texts of the screens, the same wherever they are drawn: the time to
// the next hosting ("" with none), a nation's line of the status screen,
// a nation's button in the lobby and the lobby's time left ("" when the
// timer is off).
void hostingtext(int timer, char *out, int size);
void statusline(int n, char *out, int size);
void lobbyline(int n, char *out, int size);
void lobbytimetext(int timer, char *out, int size);
// A nation's name, or its number when it has none.
void nationlabel(int n, char *out, int size);
// Whether the nation's turn file, or its orders file, here is of the
// server's current turn.
bool turnfileready(int n);
bool ordersready(int n);
