// The numbered messages of the protocol: the client asks, the server
// answers on the same connection.
#pragma once

enum netmsg {
    MSG_PLAYS = 1,        // client: the nations it plays (80 bytes)
    MSG_PLAYSNOTED = 2,
    MSG_INFOREQ = 3,
    MSG_INFO = 4,         // server: game information
    MSG_PASSREQ = 5,
    MSG_PASSINFO = 6,     // server: which nations have a password (80 bytes)
    MSG_TURNREQ = 7,      // client: nation, password
    MSG_TURN = 8,         // server: 1 and the turn file, or 0 (wrong password)
    MSG_ORDERS = 9,       // client: nation, password, orders file
    MSG_ORDERSACK = 10,   // server: 1 stored, 0 not
    MSG_BYE = 11,
    MSG_BYEACK = 12,
    MSG_MAPREQ = 13,      // client: file name
    MSG_MAP = 14,         // server: length, bytes
    MSG_MODREQ = 15,      // client: file name
    MSG_MOD = 16,         // server: length, bytes
    MSG_MODLISTREQ = 17,
    MSG_MODLIST = 18,     // server: highest index, then per mod version and file name
    MSG_GOD = 52,         // client, lobby: nation, saved god as an orders file
    MSG_STARTNOW = 54,    // client, lobby: start the game now
};

// The byte after the era in the game information.
constexpr int INFOMAGIC = 45;
// Host modes of the game information.
constexpr int HOSTLOBBY = 1;
constexpr int HOSTRUNNING = 2;
// Longest password and file name a request may carry, terminator included.
constexpr int NETPASSLEN = 100;
constexpr int NETNAMELEN = 100;

// The game information message up to its per-nation lists, as both the
// lobby and the running game start it.
void putinfohead(int hostmode, const char *gname, int era, int timer);
