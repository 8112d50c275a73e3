// The network set-up that the server and the client share: who this
// computer is, where the server is, and the state of the conversation.
#pragma once

// The protocol this program speaks; a client refuses a newer server.
constexpr int NETVERSION = 291;

struct netconfrec {
    char server[256];   // the server's address as the user gave it
    char ip[256];       // the server's address as dotted numbers
    int port;
    int serve;          // 1 server, 0 client
    int connected;
    int minplayers;     // the lobby creates the game with this many gods (0 off)
    int era;            // the era of a game the lobby gathers (1..3, 0 ask)
    int infoawaited;    // an answer to a game information request is due
    int maystart;       // clients may start the game from the lobby
    int wrongpass;      // wrong passwords given so far
    int serverversion;  // the server's protocol, as last received
    char myname[26];    // this computer's name
    char myip[101];     // this computer's address
};
extern netconfrec netconf;

// Network set-up for either role: the port, the sockets and the packet
// layer, this computer's name and address, and (client) the server's
// address. 1 ready, 0 cancelled, -1 the sockets could not be opened.
int tcp_setup(int serve);
