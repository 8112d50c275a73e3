/*
 * Opens, accepts, reads, connects and closes the sockets, and keeps the table of connections that
 * the sending code shares through sockstate and newfd. socket_init must come first; after that a
 * server polls socket_accept and socket_read, while a client repeats socket_connect until it gives
 * 1. The calls do not wait for the peer, so a result of 0 or -1 often just means that nothing is
 * ready. A lost connection is closed here at once, which frees its slot and its queue.
 */
#include "net/sock/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "net/sock/sockstate.h"

int sockfd = -1;
int newfd[MAXCONN];
int highestfd = -1;
sockstaterec sockstate;

static unsigned lastserial = 0;

// Runs before main: a zeroed slot would name descriptor 0, which is a real one, so the free slots
// must hold -1 before the table is used.
static const bool slotsfree = [] {
    for (int &fd : newfd) fd = -1;
    return true;
}();

sockerrkind sockerrclass(int err)
{
    // EAGAIN and errors not listed count as not ready, so an unexpected error leaves the
    // connection open and the call can be tried again.
    switch (err) {
    case EINVAL:
    case ENOTSOCK:
    case ENETDOWN:
    case ECONNRESET:
    case ENOTCONN:
    case ESHUTDOWN:
    case EPIPE:
    case ETIMEDOUT:
    case ECONNREFUSED:
    case EHOSTUNREACH:
    case EBADF:
        return SOCK_CLOSED;
    default:
        return SOCK_WOULDBLOCK;
    }
}

int socketfd(int conn) { return conn < 0 ? sockfd : newfd[conn]; }

// Non-blocking, and closed in the children the hosting hooks run, which
// must not hold the game's port.
static int preparefd(int fd)
{
    int fl = fcntl(fd, F_GETFL);
    if (fl < 0 || fcntl(fd, F_SETFL, fl | O_NONBLOCK) < 0) return 0;
    return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

// A TCP socket bound to the port on every local address; -1 on failure,
// with its log line.
static int opensocket(int port, int serve)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0 || !preparefd(fd)) {
        dbgprint("Can't create socket\n");
        if (fd >= 0) close(fd);
        return -1;
    }
    if (serve) {
        int on = 1;
        // Lets a restarted server bind its port while old connections on it are still in
        // TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(uint16_t(port));
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        dbgprint("Bind failed\n");
        close(fd);
        return -1;
    }
    if (serve && listen(fd, MAXCONN) != 0) {
        dbgprint("Listen failed");
        close(fd);
        return -1;
    }
    // Serials start at 1, which leaves 0 to mean no socket. The main socket's number sits behind
    // those of the slots, at index MAXCONN.
    sockstate.serial[MAXCONN] = ++lastserial;
    return fd;
}

int socket_init(int port, int serve)
{
    if (sockstate.inited) return 1;
    sockstate.serve = serve;
    sockstate.port = port;
    sockfd = opensocket(port, serve);
    if (sockfd < 0) return 0;
    sockstate.inited = 1;
    return 1;
}

int socket_serving() { return sockstate.inited && sockstate.serve; }

// A full table: the slot of the connection silent longest among those not
// vouched for, closed for a newcomer; -1 when every one is vouched for.
// Peers that connect and say nothing would otherwise hold every slot and
// keep players out.
static int makeroom()
{
    uint32_t now = getticks();
    int slot = -1;
    uint32_t longest = 0;
    for (int a = 0; a < MAXCONN; a++) {
        if (newfd[a] < 0 || sockstate.vouched[a]) continue;
        // Unsigned subtraction stays right when the tick counter wraps: heard at 0xFFFFFF00 and
        // now 0x100 gives 512 ms.
        uint32_t quiet = now - sockstate.heardat[a];
        if (slot < 0 || quiet > longest) {
            slot = a;
            longest = quiet;
        }
    }
    if (slot < 0) return -1;
    dbgprint("All %d connections in use: closing connection %d, silent for %u ms without a request, for a new one\n",
             MAXCONN, slot, unsigned(longest));
    socket_close(slot);
    return slot;
}

int socket_accept()
{
    if (!sockstate.inited || !sockstate.serve || sockfd < 0) return -1;
    int fd;
    do fd = accept(sockfd, nullptr, nullptr);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (!preparefd(fd)) {
        dbgprint("Can't set up accepted socket, error %d\n", errno);
        close(fd);
        return -1;
    }
    // No slot above highestfd is in use, so the search need not pass highestfd + 1: with 0, 1 and
    // 3 in use it stops at 2.
    int slot = 0;
    while (slot < MAXCONN && slot <= highestfd + 1 && newfd[slot] >= 0) slot++;
    if (slot >= MAXCONN) slot = makeroom();
    if (slot < 0) {
        dbgprint("All %d connections in use, refusing another\n", MAXCONN);
        close(fd);
        return -1;
    }
    newfd[slot] = fd;
    sockstate.serial[slot] = ++lastserial;
    sockstate.acceptedat[slot] = sockstate.heardat[slot] = getticks();
    sockstate.vouched[slot] = 0;
    sockstate.queue[slot].sent = 0;
    sockstate.queue[slot].bytes.len = 0;
    // makeroom may have lowered highestfd when it closed this very slot, so it is raised again
    // here.
    if (slot > highestfd) highestfd = slot;
    return slot;
}

int socket_read(int conn, void *buffer, int maximum)
{
    fatalif(conn < -1 || conn >= MAXCONN, "socket_read: bad co");
    int fd = socketfd(conn);
    if (fd < 0 || maximum <= 0) return 0;
    ssize_t n;
    do n = recv(fd, buffer, size_t(maximum), 0);
    while (n < 0 && errno == EINTR);
    if (n > 0) {
        if (conn >= 0) sockstate.heardat[conn] = getticks();
        return int(n);
    }
    // recv gives 0 when the peer has closed, but 0 from this function means nothing has come yet,
    // so the end is told as -1.
    if (n == 0) {
        dbgprint("connection %d closed\n", conn);
        socket_close(conn);
        return -1;
    }
    // Saved at once, because the calls below may change errno.
    int err = errno;
    if (sockerrclass(err) != SOCK_CLOSED) return 0;
    if (err == ENETDOWN) dbgprint("Network down\n");
    dbgprint("  recv connbr%d buf0x%x maxlen%d len%d error%d\n", conn, unsigned(uintptr_t(buffer)), maximum,
             int(n), err);
    socket_close(conn);
    return -1;
}

int socket_connect(const char *ip, int port)
{
    if (!sockstate.inited) return 0;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    if (!ip || inet_pton(AF_INET, ip, &a.sin_addr) != 1) {
        dbgprint("socket_connect: bad address %s\n", ip ? ip : "(none)");
        return 0;
    }
    if (sockfd < 0 && (sockfd = opensocket(sockstate.port, 0)) < 0) return 0;
    if (connect(sockfd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) return 1;
    int err = errno;
    // A non-blocking connect normally begins with EINPROGRESS; a later call finds the connection
    // made and gets 0 or EISCONN.
    if (err == EISCONN) return 1;
    if (err == EINPROGRESS || err == EALREADY || err == EINTR) return 0;
    // A socket whose connect failed cannot try again: the next try gets a
    // fresh one.
    dbgprint1("connect failed, error %d\n", err);
    close(sockfd);
    // If this fails, sockfd is -1 and the next call opens a socket before it connects.
    sockfd = opensocket(sockstate.port, 0);
    return 0;
}

static void dropqueue(int slot)
{
    bbfree(sockstate.queue[slot].bytes);
    sockstate.queue[slot].sent = 0;
}

static int closeslot(int slot, const char *failure)
{
    // On Linux the descriptor is gone even after EINTR, and closing it again could hit one opened
    // since.
    int ok = close(newfd[slot]) == 0 || errno == EINTR;
    if (!ok) dbgprint("%s", failure);
    newfd[slot] = -1;
    dropqueue(slot);
    return ok;
}

int socket_close(int conn)
{
    fatalif(conn < -1 || conn >= MAXCONN, "socket_close: bad co");
    if (conn >= 0) {
        // A slot already free counts as closed. highestfd then drops past free slots: with 0, 1
        // and 4 in use, closing 4 leaves 1.
        int ok = newfd[conn] < 0 || closeslot(conn, "error: closesocket(newfd[connbr])\n");
        while (highestfd >= 0 && newfd[highestfd] < 0) highestfd--;
        return ok;
    }
    int ok = 1;
    for (int a = 0; a < MAXCONN; a++)
        if (newfd[a] >= 0 && !closeslot(a, "error: closesocket(newfd[a])\n")) ok = 0;
    highestfd = -1;
    if (sockfd >= 0) {
        if (close(sockfd) != 0 && errno != EINTR) {
            dbgprint("error: closesocket(sockfd)\n");
            ok = 0;
        }
        sockfd = -1;
    }
    return ok;
}

void socket_closeall()
{
    // Clearing inited lets socket_init open a socket again; socket_close(-1) alone leaves it set.
    if (!sockstate.inited) return;
    socket_close(-1);
    sockstate.inited = 0;
}

int socket_count()
{
    int n = 0;
    for (int a = 0; a < MAXCONN; a++)
        if (newfd[a] >= 0) n++;
    return n;
}

unsigned socket_serial(int conn)
{
    if (conn < -1 || conn >= MAXCONN) return 0;
    if (socketfd(conn) < 0) return 0;
    return sockstate.serial[conn < 0 ? MAXCONN : conn];
}

void socket_vouch(int conn)
{
    if (conn >= 0 && conn < MAXCONN && newfd[conn] >= 0) sockstate.vouched[conn] = 1;
}

uint32_t socket_acceptedat(int conn) { return conn >= 0 && conn < MAXCONN ? sockstate.acceptedat[conn] : 0; }
