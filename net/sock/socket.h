// Non-blocking TCP over POSIX sockets: one main socket (listening on the
// server, connected on the client) and, on the server, 50 numbered slots of
// accepted connections. Connection -1 names the main socket.
#pragma once

#include <cstdint>

constexpr int MAXCONN = 50;

extern int sockfd;             // the main socket, -1 = none
extern int newfd[MAXCONN];     // accepted connections, -1 = free slot
extern int highestfd;          // highest used slot, -1 = none

// Opens the main socket on the port (0: any), listening when serve; 1 when
// ready. A second call while open returns 1 at once.
int socket_init(int port, int serve);
int socket_serving();
// The next waiting connection in the first free slot, or -1. When every
// slot is taken, the connection silent longest among those the server has
// not vouched for is closed and the new one takes its slot; when all are
// vouched for, the new one is accepted and closed at once, so its client
// learns it at once instead of waiting in the backlog.
int socket_accept();
// The server took a message from the connection: from now on it is never
// closed to make room for another.
void socket_vouch(int conn);
// Bytes read (> 0), 0 when nothing is there yet, -1 when the connection is
// closed (and then its slot is free).
int socket_read(int conn, void *buffer, int maximum);
// 1 when all bytes went out. The client waits for a slow peer, giving up
// after more than timeout x 10 stalled tries of 100 ms (never when timeout
// <= 0). The server never waits: the bytes join the connection's queue,
// written as the socket takes them (socket_flush), and a queue that makes
// no progress for timeout seconds closes that connection.
int socket_send(int conn, const void *data, int length, int timeout);
// Server: writes what the slot's socket takes of its queue; 1 when the
// queue is empty, 0 when bytes still wait, -1 when the connection closed.
int socket_flush(int conn);
int socket_pending(int conn);
// 1 once connected to the dotted IPv4 address; call again until then.
int socket_connect(const char *ip, int port);
// -1 closes every slot and the main socket; 0 when a close failed.
int socket_close(int conn);
void socket_closeall();
int socket_count();

// What the packet layer needs to tell connections apart: a number that is
// new with every socket a connection number comes to name, and the time
// (getticks) a slot's connection was accepted.
unsigned socket_serial(int conn);
uint32_t socket_acceptedat(int conn);

void s_hostname(char *buffer);
void s_myip(char *buffer);
int s_namelookup(const char *name, char *buffer, int size);
