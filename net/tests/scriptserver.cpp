/*
 * Plays a server's part in a forked child. The answers must be filled in before start(), since the
 * child works on its own copy; the socket listens before the fork, so a client can connect at
 * once. The child looks up each packet by its first byte, sends the next scripted reply and
 * appends the packet to a transcript file, its one way back to the parent. stop() reaps the child
 * first and only then reads that file.
 */
#include "net/tests/scriptserver.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/clock.h"

reply plainreply(const bytes &body) { return {request(body)}; }
reply packedreply(const bytes &body) { return {lzhrequest(body)}; }

bytes infobody(const infofields &f)
{
    bytes b = bytes{4} + le32(uint32_t(f.version)) + bytes{uint8_t(f.hostmode)} + cstr(f.gname) +
              bytes{uint8_t(f.era), uint8_t(f.magic)} + le32(uint32_t(f.timer)) + cstr(f.message);
    for (const int *list : {f.state, f.played, f.connected})
        for (int n = 0; n < 80; n++) b.push_back(uint8_t(list[n]));
    return b + le32(uint32_t(f.turn)) + bytes{uint8_t(f.maystart)};
}

static void keep(FILE *t, const gotpacket &g)
{
    for (const bytes *b : {&g.body, &g.wire}) {
        bytes len = le32(uint32_t(b->size()));
        fwrite(len.data(), 1, 4, t);
        fwrite(b->data(), 1, b->size(), t);
    }
    // Flushed after each packet, because stop() may end the child with SIGKILL, and what is still
    // buffered then would be lost.
    fflush(t);
}

static void serve(int lfd, const std::map<int, std::vector<reply>> &answers, const std::string &path, int lifetime)
{
    FILE *t = fopen(path.c_str(), "wb");
    uint32_t until = getticks() + uint32_t(lifetime);
    rawpeer p;
    p.fd = rawaccept(lfd, lifetime);
    close(lfd);
    if (p.fd < 0) return;
    std::map<int, size_t> given;
    bytes pending;
    while (int32_t(until - getticks()) > 0) {
        gotpacket g = readpacket(p, pending);
        if (!g.ok) {
            pollfd q = {p.fd, POLLIN, 0};
            if (poll(&q, 1, 20) > 0) {
                unsigned char c;
                // No whole packet yet: the peek tells a closed connection, where recv gives 0,
                // from one that is just slow, and leaves the byte in place for readpacket().
                ssize_t n = recv(p.fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
            }
            continue;
        }
        keep(t, g);
        int kind = g.body.empty() ? -1 : g.body[0];
        auto a = answers.find(kind);
        if (a == answers.end() || a->second.empty()) continue;
        size_t k = given[kind]++;
        const reply &r = a->second[k < a->second.size() ? k : a->second.size() - 1];
        p.put(r.wire);
        if (r.closes) break;
    }
    fclose(t);
}

void scriptserver::start(const std::string &dir, int lifetime)
{
    transcript = dir + "/transcript.bin";
    int lfd = rawlisten(port);
    if (!answers.count(11)) answers[11] = {plainreply({12})};
    fflush(nullptr);
    pid = fork();
    if (pid == 0) {
        serve(lfd, answers, transcript, lifetime);
        // _exit keeps the child out of the test program's own exit handlers.
        _exit(0);
    }
    close(lfd);
}

std::vector<bytes> scriptserver::stop(int ms, std::vector<bytes> *wires)
{
    std::vector<bytes> bodies;
    if (pid <= 0) return bodies;
    uint32_t until = getticks() + uint32_t(ms);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (int32_t(until - getticks()) <= 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        sleepms(5);
    }
    pid = -1;
    FILE *t = fopen(transcript.c_str(), "rb");
    if (!t) return bodies;
    // Records alternate, body and then wire bytes, so both are read even when wires is null.
    for (int which = 0;; which ^= 1) {
        unsigned char len[4];
        if (fread(len, 1, 4, t) != 4) break;
        // The cast matters for the top byte, since 128 << 24 does not fit an int.
        bytes b(len[0] | len[1] << 8 | len[2] << 16 | size_t(len[3]) << 24);
        if (fread(b.data(), 1, b.size(), t) != b.size()) break;
        if (which == 0)
            bodies.push_back(b);
        else if (wires)
            wires->push_back(b);
    }
    fclose(t);
    return bodies;
}

scriptserver::~scriptserver()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::vector<int> kinds(const std::vector<bytes> &bodies)
{
    std::vector<int> k;
    for (const bytes &b : bodies) k.push_back(b.empty() ? -1 : b[0]);
    return k;
}
