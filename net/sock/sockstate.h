// What the socket layer's files share.
#pragma once

#include <cstdint>

#include "net/sock/bytebuf.h"
#include "net/sock/socket.h"

// Unsent bytes of one server connection.
struct sendqueue {
    bytebuf bytes;
    int sent;               // bytes of it already written
    int timeout;            // seconds without progress before the connection is given up
    uint32_t lastprogress;  // getticks of the last byte written (or queued into an empty queue)
};

struct sockstaterec {
    int inited;
    int serve;
    int port;
    unsigned serial[MAXCONN + 1];  // [MAXCONN] is the main socket's
    uint32_t acceptedat[MAXCONN];
    uint32_t heardat[MAXCONN];     // getticks of the last byte read (of the accept before one)
    uint8_t vouched[MAXCONN];      // it sent a message the server took
    sendqueue queue[MAXCONN];
};
extern sockstaterec sockstate;

enum sockerrkind { SOCK_WOULDBLOCK, SOCK_CLOSED };
// How an errno of recv or send is taken: the connection is gone, or it is
// not ready now (would block, and anything unknown).
sockerrkind sockerrclass(int err);
int socketfd(int conn);
