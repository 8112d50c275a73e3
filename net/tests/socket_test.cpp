// The socket layer on 127.0.0.1: connections that close, reset or stop
// reading, the limit of 50 slots, the server's send queues and the
// connections it gives up on.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "core/base/clock.h"
#include "net/packet/packet.h"
#include "net/sock/socket.h"
#include "net/tests/corpus.h"
#include "net/tests/netpeer.h"

TEST_F(ServerNet, APeerThatClosesFreesItsSlot)
{
    rawpeer a, b;
    int sa = join(a), sb = join(b);
    EXPECT_EQ(socket_count(), 2);
    char buf[16];
    // socket_read tells silence from an end: 0 means no bytes yet, -1 that the connection was
    // closed by this call and its slot freed.
    EXPECT_EQ(socket_read(sa, buf, sizeof buf), 0) << "nothing there yet";
    a.closeit();
    sleepms(20);
    EXPECT_EQ(socket_read(sa, buf, sizeof buf), -1);
    EXPECT_EQ(newfd[sa], -1);
    EXPECT_EQ(socket_read(sa, buf, sizeof buf), 0) << "a free slot reads nothing";
    EXPECT_EQ(socket_send(sa, "x", 1, 30), 0) << "and sends nothing";
    EXPECT_EQ(socket_count(), 1);
    // highestfd holds a slot number, not a descriptor: closing sa leaves it at sb, and an empty
    // table sets it to -1.
    EXPECT_EQ(highestfd, sb);
    EXPECT_NE(logtext().find("connection " + std::to_string(sa) + " closed\n"), std::string::npos);

    // A reset is a close as well.
    b.reset();
    sleepms(20);
    EXPECT_EQ(socket_read(sb, buf, sizeof buf), -1);
    EXPECT_EQ(highestfd, -1);
}

TEST_F(ClientNet, AServerThatClosesEndsTheConnection)
{
    char buf[16];
    server.put({1, 2});
    sleepms(20);
    // Connection -1 stands for the client's own socket, sockfd, rather than a slot of the server's
    // table.
    EXPECT_EQ(socket_read(-1, buf, sizeof buf), 2);
    server.closeit();
    sleepms(20);
    EXPECT_EQ(socket_read(-1, buf, sizeof buf), -1);
    EXPECT_EQ(sockfd, -1);
}

// A full table takes a newcomer in the place of the connection silent
// longest among those never vouched for; when all are vouched for, the
// newcomer is closed at once.
TEST_F(ServerNet, AFullTableMakesRoomOnlyFromConnectionsNotVouchedFor)
{
    std::vector<rawpeer> peers(MAXCONN);
    for (int i = 0; i < MAXCONN; i++) ASSERT_EQ(join(peers[size_t(i)]), i);
    // Only slots 7 and 30 stay open to being closed for a newcomer.
    for (int i = 0; i < MAXCONN; i++)
        if (i != 7 && i != 30) socket_vouch(i);
    // Slot 7 came first but spoke since: slot 30 is the one silent longest.
    sleepms(30);
    peers[7].put({'e'});
    sleepms(20);
    char b;
    ASSERT_EQ(socket_read(7, &b, 1), 1);

    rawpeer first, second, third;
    // The connect succeeds though the table is full, because the kernel completes it in the listen
    // backlog; room is made only when socket_accept runs.
    ASSERT_TRUE(first.connectto(port));
    sleepms(20);
    EXPECT_EQ(socket_accept(), 30);
    EXPECT_EQ(peers[30].closed(), 1);
    EXPECT_NE(logtext().find("All 50 connections in use: closing connection 30, silent for "), std::string::npos);
    ASSERT_TRUE(second.connectto(port));
    sleepms(20);
    EXPECT_EQ(socket_accept(), 7) << "the newcomer in slot 30 spoke later than slot 7's byte";
    EXPECT_EQ(peers[7].closed(), 1);

    // Slots 7 and 30 now hold second and first. Vouching for both leaves no connection that may be
    // given up, so third has to be the one turned away.
    socket_vouch(7);
    socket_vouch(30);
    ASSERT_TRUE(third.connectto(port));
    sleepms(20);
    EXPECT_EQ(socket_accept(), -1);
    EXPECT_EQ(third.closed(), 1) << "its client is told at once, not left in the backlog";
    EXPECT_EQ(socket_count(), MAXCONN);
    for (int i = 0; i < MAXCONN; i++)
        if (i != 7 && i != 30) EXPECT_EQ(peers[size_t(i)].closed(0), 0) << i;

    // A freed slot is the first one a new connection takes.
    socket_close(17);
    EXPECT_EQ(peers[17].closed(), 1);
    rawpeer late;
    EXPECT_EQ(join(late), 17);
}

TEST_F(ServerNet, SocketsAreNonBlockingAndKeptFromChildren)
{
    rawpeer p;
    int slot = join(p);
    // The listener and an accepted socket are both checked, since on Linux accept() does not pass
    // these flags on to the new descriptor.
    for (int fd : {sockfd, newfd[slot]}) {
        EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK) << fd;
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << fd;
    }
    int on = 0;
    socklen_t len = sizeof on;
    getsockopt(sockfd, SOL_SOCKET, SO_REUSEADDR, &on, &len);
    EXPECT_TRUE(on) << "the listener's port can be taken again at once after a restart";
}

TEST_F(ServerNet, AReopenedPortIsTakenAgain)
{
    rawpeer p;
    join(p);
    int was = port;
    // The server closes first while p keeps its end open, so the old connection lingers on the
    // port in the kernel. Binding again then depends on SO_REUSEADDR.
    socket_closeall();
    EXPECT_EQ(socket_init(was, 1), 1) << "a restarted server gets its port back";
}

TEST(SocketConnect, AFailedConnectTriesAgainOnAFreshSocket)
{
    ScratchDir d;
    int port = freeport();
    ASSERT_EQ(socket_init(0, 0), 1);
    int first = sockfd;
    // The signed difference stays right when the tick counter wraps: with until at 100 and the
    // clock still at 4294967280, it is 116 ms to go, where a plain comparison would call the time
    // over.
    uint32_t until = getticks() + 1000;
    while (socket_connect("127.0.0.1", port) == 0 && sockfd == first && int32_t(until - getticks()) > 0) sleepms(1);
    EXPECT_GE(sockfd, 0) << "refused: a new socket waits for the next try";
    // Nothing listened on the port until here, so the tries above could only be refused.
    int lfd = rawlisten(port);
    int ok = 0;
    // The socket does not block, so a connect may need several calls before it reports 1.
    until = getticks() + 2000;
    while (!(ok = socket_connect("127.0.0.1", port)) && int32_t(until - getticks()) > 0) sleepms(1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(socket_connect("127.0.0.1", port), 1) << "already connected";
    // Even on a connected socket, text that is no address gives 0.
    EXPECT_EQ(socket_connect("not.an.ip", port), 0);
    socket_closeall();
    close(lfd);
}

TEST(SocketNames, LookUpsGiveDottedText)
{
    ScratchDir d;
    char ip[101] = "x";
    EXPECT_EQ(s_namelookup("localhost", ip, sizeof ip), 1);
    EXPECT_STREQ(ip, "127.0.0.1");
    // The .invalid domain is reserved and never resolves, so this needs no particular network.
    EXPECT_EQ(s_namelookup("no-such-host.invalid", ip, sizeof ip), 0);
    char small[4];
    // Four bytes hold three characters and the terminator, hence "127".
    EXPECT_EQ(s_namelookup("127.0.0.1", small, sizeof small), 1);
    EXPECT_STREQ(small, "127") << "bounded by the buffer";
    char name[101];
    s_hostname(name);
    EXPECT_GT(strlen(name), 0u);
    EXPECT_EXIT(s_namelookup(nullptr, ip, 10), testing::ExitedWithCode(1), "s_namelookup: bad nadr");
    EXPECT_EXIT(s_namelookup("localhost", nullptr, 1), testing::ExitedWithCode(1), "s_namelookup: bad dip");
    // A null buffer is accepted only with size 0; the same call with size 1 ends the program.
    EXPECT_EQ(s_namelookup("localhost", nullptr, 0), 1);
}

TEST(SocketChecks, ConnectionNumbersOutOfRangeEndTheProgram)
{
    char buf[4];
    // Slots run from 0 to MAXCONN - 1 and -1 is the client's connection, so MAXCONN and -2 are the
    // nearest numbers out of range. EXPECT_EXIT runs each call in a child process, which leaves
    // the test itself running.
    EXPECT_EXIT(socket_read(MAXCONN, buf, 4), testing::ExitedWithCode(1), "socket_read: bad co");
    EXPECT_EXIT(socket_read(-2, buf, 4), testing::ExitedWithCode(1), "socket_read: bad co");
    EXPECT_EXIT(socket_send(MAXCONN, buf, 4, 1), testing::ExitedWithCode(1), "socket_send: bad co");
    EXPECT_EXIT(tcp_getpacket(51), testing::ExitedWithCode(1), "tcp_getpacket: bad connbr");
}

// A client whose server stops reading gives up after the stall limit.
TEST_F(SlowClientNet, ASendToANonReaderGivesUp)
{
    bytes big(20 << 20);
    uint32_t t0 = getticks();
    // The last argument is the stall limit in seconds. 20 MiB cannot fit in the socket buffers, so
    // without a reader the call waits out that 1 s and then fails.
    EXPECT_EQ(socket_send(-1, big.data(), int(big.size()), 1), 0);
    uint32_t took = getticks() - t0;
    EXPECT_GE(took, 1000u);
    EXPECT_LT(took, 5000u);
    EXPECT_EQ(sockfd, -1) << "the connection is closed";
}

TEST_F(SlowClientNet, AResetMidSendLeavesTheClientRunning)
{
    // A client's socket_send holds its thread until it is done, so the reset has to come from
    // another one. Taking some bytes first makes sure that the send is under way.
    std::thread resetter([&] {
        sleepms(200);
        server.take(1000, 50);
        server.reset();
    });
    bytes big(20 << 20);
    EXPECT_EQ(socket_send(-1, big.data(), int(big.size()), 0), 0) << "gives up though its time-out is none";
    // Joined before the thread object goes out of scope: destroying a std::thread that is still
    // joinable ends the program.
    resetter.join();
    EXPECT_NE(logtext().find("send error "), std::string::npos);
}

TEST_F(ServerNet, AResetMidSendClosesThatConnectionOnly)
{
    rawpeer victim, other;
    int sv = join(victim), so = join(other);
    bytes big(20 << 20);
    EXPECT_EQ(socket_send(sv, big.data(), int(big.size()), 30), 1) << "queued, not waited for";
    EXPECT_GT(socket_pending(sv), 0);
    victim.take(1000, 50);
    victim.reset();
    uint32_t until = getticks() + 2000;
    // socket_send has already returned, so the reset is noticed only while tcp_anypacket works on
    // the queue. The loop keeps calling it until the slot is free, for 2 s at most.
    while (newfd[sv] >= 0 && int32_t(until - getticks()) > 0) {
        tcp_anypacket();
        sleepms(1);
    }
    EXPECT_EQ(newfd[sv], -1);
    other.put(packet('H', {5}));
    EXPECT_EQ(poll(), so);
}

TEST_F(ServerNet, ANonReaderIsGivenUpAtTheStallLimitAlone)
{
    rawpeer slow, other;
    int ss = join(slow), so = join(other);
    bytes big(20 << 20);
    uint32_t t0 = getticks();
    ASSERT_EQ(socket_send(ss, big.data(), int(big.size()), 1), 1);
    EXPECT_LT(getticks() - t0, 500u) << "the server does not wait";
    // Its next request is not read while the answer waits; the others are
    // served meanwhile.
    slow.put(packet('H', {1}));
    other.put(packet('H', {2}));
    EXPECT_EQ(poll(), so);
    // -2 means that no packet was ready in the time given: the request from slow is still held
    // back.
    EXPECT_EQ(poll(200), -2);
    while (newfd[ss] >= 0 && getticks() - t0 < 5000) {
        tcp_anypacket();
        sleepms(5);
    }
    EXPECT_EQ(newfd[ss], -1);
    // The lower bound shows that the slot was not given up before its 1 s limit.
    EXPECT_GE(getticks() - t0, 1000u);
    EXPECT_NE(logtext().find("took no data for 1 s"), std::string::npos);
    EXPECT_GE(newfd[so], 0);
}

TEST_F(ServerNet, AnAnswerIsWrittenAsTheClientReadsIt)
{
    rawpeer p;
    int slot = join(p);
    bytes answer = randombytes(8 << 20, 3);
    tcp_newpacket();
    tcp_pbytes(answer.data(), int(answer.size()));
    ASSERT_EQ(sendpacket(slot), 1);
    p.put(packet('H', {9}));
    EXPECT_EQ(poll(50), -2) << "the next request waits for the answer to go out";
    bytes got;
    int served = -2;
    // Six bytes of header, two letters and a 32-bit length, precede the body, so 8388614 bytes are
    // due. One thread plays both sides: tcp_anypacket writes what fits, then take makes room for
    // more.
    while (got.size() < answer.size() + 6) {
        // The held request may be reported inside this loop. served keeps its slot, so that the
        // check below does not poll for a packet already taken.
        if (served == -2) served = tcp_anypacket();
        bytes more = p.take(int(answer.size() + 6 - got.size()), 20);
        got.insert(got.end(), more.begin(), more.end());
        // Nothing read and nothing queued means that no more will come; without this a short
        // answer would loop for ever.
        if (more.empty() && socket_pending(slot) == 0) break;
    }
    ASSERT_EQ(got.size(), answer.size() + 6);
    EXPECT_TRUE(bytes(got.begin() + 6, got.end()) == answer);
    EXPECT_EQ(served == slot ? served : poll(), slot);
    EXPECT_EQ(getbyte(), 9);
}

TEST_F(ServerNet, BusyConnectionsTakeTurns)
{
    rawpeer a, b;
    int sa = join(a), sb = join(b);
    for (int i = 0; i < 3; i++) {
        a.put(packet('H', {1}));
        b.put(packet('H', {2}));
    }
    // All six packets must have arrived before the first poll, or the order would show their
    // arrival instead of the turns.
    sleepms(20);
    std::vector<int> order;
    for (int i = 0; i < 6; i++) order.push_back(poll());
    // A search that began at the lowest slot each time would serve sa three times before sb.
    EXPECT_EQ(order, std::vector<int>({sa, sb, sa, sb, sa, sb}));
}

TEST_F(ServerNet, SilentConnectionsAreClosed)
{
    tcp_silencems = 200;
    rawpeer mute, stuck, idle;
    int sm = join(mute), ss = join(stuck), si = join(idle);
    stuck.put(packet('H', {3}));
    idle.put(packet('H', {4}));
    // Two polls serve stuck and idle once each, in whichever order, which leaves mute as the one
    // without a request.
    EXPECT_GE(poll(), 0);
    EXPECT_GE(poll(), 0);
    // The header announces 10 bytes of body that are never sent.
    stuck.put(text("fH") + le32(10));
    uint32_t t0 = getticks();
    // 500 ms is well past the 200 ms limit, and tcp_anypacket has to be called throughout, as it
    // is what closes silent connections.
    while (getticks() - t0 < 500) {
        tcp_anypacket();
        sleepms(5);
    }
    EXPECT_EQ(newfd[sm], -1) << "no request after its accept";
    EXPECT_EQ(newfd[ss], -1) << "a packet begun and left";
    EXPECT_GE(newfd[si], 0) << "idle between packets is allowed";
    EXPECT_EQ(mute.closed(), 1);
    std::string log = logtext();
    EXPECT_NE(log.find("Connection " + std::to_string(sm) + " sent no request"), std::string::npos);
    EXPECT_NE(log.find("Connection " + std::to_string(ss) + " left a packet unfinished"), std::string::npos);
}

TEST_F(ServerNet, ASlotTakenAgainStartsAfresh)
{
    rawpeer first;
    int slot = join(first);
    // Half a packet: 100 bytes announced and 50 sent, so poll finds nothing complete and the slot
    // is left with a partial read.
    first.put(text("fH") + le32(100) + bytes(50));
    EXPECT_EQ(poll(50), -2);
    socket_close(slot);
    rawpeer second;
    ASSERT_EQ(join(second), slot);
    second.put(packet('H', {7, 7}));
    ASSERT_EQ(poll(), slot);
    // Both bytes of {7, 7} are unread. Had the old 50 bytes stayed, the new packet would have been
    // taken as more of the unfinished body.
    EXPECT_EQ(getleft(), 2) << "nothing of the earlier half packet";
}
