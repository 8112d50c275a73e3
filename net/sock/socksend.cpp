/*
 * Sends bytes in two ways: a client loops until the peer has taken them all, while a server
 * appends them to the slot's queue and writes what the socket takes now. Whatever is left needs
 * further socket_flush calls, which also notice a peer that has stopped reading. Both ways close
 * the connection on a fatal error or a stall, so the caller must expect the slot to be free after
 * a failure.
 */
#include <cerrno>
#include <sys/socket.h>

#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "net/sock/sockstate.h"

// Gives up a connection whose send failed for good.
static int sendfailed(int conn, int err)
{
    dbgprint("send error %d\n", err);
    socket_close(conn);
    return 0;
}

// The client's send: it waits for the peer, as its next step needs the
// answer anyway.
static int waitingsend(int conn, const unsigned char *p, int left, int timeout)
{
    int fd = socketfd(conn);
    int stalls = 0;
    while (left > 0) {
        // MSG_NOSIGNAL makes a broken connection an EPIPE error instead of a SIGPIPE that would
        // end the program.
        ssize_t n = send(fd, p, size_t(left < 1000 ? left : 1000), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && sockerrclass(errno) == SOCK_CLOSED) return sendfailed(conn, errno);
        if (n <= 0) {
            sleepms(100);
            stalls++;
            // Progress resets the count: with a timeout of 30, the 301st stalled try in a row
            // gives up, after about 30 seconds.
            if (timeout > 0 && stalls > timeout * 10) {
                dbgprint("send to %d stalled, giving up\n", conn);
                socket_close(conn);
                return 0;
            }
            continue;
        }
        p += n;
        left -= int(n);
        stalls = 0;
    }
    return 1;
}

int socket_send(int conn, const void *data, int length, int timeout)
{
    fatalif(conn < -1 || conn >= MAXCONN, "socket_send: bad co");
    if (socketfd(conn) < 0) return 0;
    const unsigned char *p = static_cast<const unsigned char *>(data);
    dbgprint("sending %d(len %d) to %d\n", length > 0 ? p[0] : 0, length, conn);
    if (length <= 0) return 1;
    if (!sockstate.serve || conn < 0) return waitingsend(conn, p, length, timeout);

    sendqueue &q = sockstate.queue[conn];
    // With nothing waiting, the stall clock starts now. While older bytes wait it runs on, so new
    // sends cannot hide a stalled peer.
    if (q.bytes.len == q.sent) {
        q.bytes.len = q.sent = 0;
        q.lastprogress = getticks();
    }
    q.timeout = timeout;
    // Joining behind the waiting bytes keeps them on the wire in the order of the calls.
    bbput(q.bytes, p, length);
    return socket_flush(conn) >= 0;
}

int socket_flush(int conn)
{
    if (conn < 0 || conn >= MAXCONN || newfd[conn] < 0) return -1;
    sendqueue &q = sockstate.queue[conn];
    while (q.sent < q.bytes.len) {
        ssize_t n = send(newfd[conn], q.bytes.data + q.sent, size_t(q.bytes.len - q.sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && sockerrclass(errno) == SOCK_CLOSED) {
            sendfailed(conn, errno);
            return -1;
        }
        if (n <= 0) break;
        // Of 5000 queued bytes with 3000 taken, sent is 3000 and socket_pending gives 2000.
        q.sent += int(n);
        q.lastprogress = getticks();
    }
    if (q.sent == q.bytes.len) {
        // A big answer's block goes back; the next one is allocated anew.
        if (q.bytes.cap > 65536) bbfree(q.bytes);
        q.bytes.len = q.sent = 0;
        return 1;
    }
    if (q.timeout > 0 && getticks() - q.lastprogress > uint32_t(q.timeout) * 1000u) {
        dbgprint("Connection %d took no data for %d s, closing it\n", conn, q.timeout);
        socket_close(conn);
        return -1;
    }
    return 0;
}

int socket_pending(int conn)
{
    if (conn < 0 || conn >= MAXCONN || newfd[conn] < 0) return 0;
    return sockstate.queue[conn].bytes.len - sockstate.queue[conn].sent;
}
