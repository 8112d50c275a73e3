// The game server: one game kept on this computer and served to the
// players' clients. A game that does not exist yet is first gathered in the
// lobby; a running game answers its clients, stores their orders and hosts
// the next turn when the host timer runs out.
#pragma once

#include "core/files/fileheader.h"

extern char servergame[100];
extern int serverturn;          // the world file's turn
extern int servergnumber;       // the world file's game number
// The game's master password: it opens every nation's files, and leaves
// this program in no packet and no log line.
extern char servermaster[PASSLEN];
extern int serverplayed[80];    // the nation's orders of this turn are here
extern bool serverstatusdue;    // the status line is printed on the next pass

// 0 when the operator quits (or cancels the era); a null name is fatal.
int tcpserver(const char *gname);

// The serving loop in its steps: serverstart reads the game (the program
// ends when it cannot be served) and sets the loop up; serverpass runs one
// pass of it and gives 1 when the operator quit.
void serverstart(const char *gname);
int serverpass();

// Reads the world file and the game's mods into the tables again: the
// uploads are judged against it. 0 when there is no world file.
int serverloadworld();
// The played flags from the orders files on disc.
void refreshplayed();

// The connection that claimed the nation, while it is still the same
// connection; else -1.
int claimedby(int n);
void claimnation(int n, int conn);
void releaseclaims(int conn);
void clearclaims();

// Accepts every connection waiting and takes one completed packet: its
// connection, or -2; the log lines begin with the prefix.
int acceptandtake(const char *prefix);
// Answers the packet just taken from the connection.
void answerpacket(int conn);
// Gives up a connection that broke the protocol: the reason is logged.
void dropconn(int conn, const char *why);

// The line the text-only server prints every minute.
void statustext(char *out, int size);

// Runs the operator's command given on the command line (which names it);
// a command that does not start or fails is logged and hosting goes on.
void runservercommand(const char *command, const char *which);
