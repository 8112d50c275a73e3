#!/usr/bin/env python3
"""Peers that misbehave against the game server, and a good client after each.

The server runs as its own process in a tree prepared by the caller (a save
directory with a game), on a loopback port, with its standard input
scripted; it is ended by its pid. After every fault the harness checks that
a good client is answered within a second and that no file of the game
changed. The framing and the LZHUF coding are this file's own, written from
the protocol, so that the server is checked against a second implementation.

Usage: faultpeers.py --program SOV3 --tree DIR --game NAME --orders FILE --othergame FILE --stem STEM
                     --password PASS --picture NAME --bigpicture NAME
"""

import argparse
import hashlib
import os
import random
import signal
import socket
import struct
import subprocess
import sys
import time

# ---------------------------------------------------------------- LZHUF

# The answer limits are the server's on a machine with cores to spare; on a
# machine loaded past its cores the server waits for its turn to run, so the
# limits stretch with the load (1 on an idle machine).
SLACK = max(1.0, os.getloadavg()[0] / (os.cpu_count() or 1))

RING = 4096
MAXMATCH = 60
THRESHOLD = 2
NCHAR = 256 - THRESHOLD + MAXMATCH
NODES = 2 * NCHAR - 1
ROOT = NODES - 1
MAXFREQ = 0x8000


def position_tables():
    """The prefix code of a match position's upper six bits."""
    counts = {3: 1, 4: 3, 5: 8, 6: 12, 7: 24, 8: 16}
    dpos, dlen = [0] * 256, [0] * 256
    u, code = 0, 0
    for bits in range(3, 9):
        for _ in range(counts[bits]):
            first = code << (8 - bits)
            for low in range(1 << (8 - bits)):
                dpos[first + low] = u
                dlen[first + low] = bits
            u += 1
            code += 1
        code <<= 1
    return dpos, dlen


DPOS, DLEN = position_tables()


class Tree:
    """The adaptive Huffman tree both ends update after every symbol."""

    def __init__(self):
        self.freq = [0] * (NODES + 1)
        self.prnt = [0] * (NODES + NCHAR)
        self.son = [0] * NODES
        for i in range(NCHAR):
            self.freq[i] = 1
            self.son[i] = i + NODES
            self.prnt[i + NODES] = i
        i, j = 0, NCHAR
        while j <= ROOT:
            self.freq[j] = self.freq[i] + self.freq[i + 1]
            self.son[j] = i
            self.prnt[i] = self.prnt[i + 1] = j
            i += 2
            j += 1
        self.freq[NODES] = 0xFFFF
        self.prnt[ROOT] = 0

    def rebuild(self):
        freq, son = self.freq, self.son
        j = 0
        for i in range(NODES):
            if son[i] >= NODES:
                freq[j] = (freq[i] + 1) // 2
                son[j] = son[i]
                j += 1
        i, j = 0, NCHAR
        while j < NODES:
            f = freq[i] + freq[i + 1]
            k = j - 1
            while f < freq[k]:
                k -= 1
            k += 1
            freq[k + 1:j + 1] = freq[k:j]
            freq[k] = f
            son[k + 1:j + 1] = son[k:j]
            son[k] = i
            i += 2
            j += 1
        for i in range(NODES):
            k = son[i]
            if k >= NODES:
                self.prnt[k] = i
            else:
                self.prnt[k] = self.prnt[k + 1] = i

    def update(self, c):
        freq, son, prnt = self.freq, self.son, self.prnt
        if freq[ROOT] == MAXFREQ:
            self.rebuild()
        c = prnt[c + NODES]
        while True:
            freq[c] += 1
            k = freq[c]
            l = c + 1
            if k > freq[l]:
                l += 1
                while k > freq[l]:
                    l += 1
                l -= 1
                freq[c] = freq[l]
                freq[l] = k
                i = son[c]
                prnt[i] = l
                if i < NODES:
                    prnt[i + 1] = l
                j = son[l]
                son[l] = i
                prnt[j] = c
                if j < NODES:
                    prnt[j + 1] = c
                son[c] = j
                c = l
            c = prnt[c]
            if c == 0:
                break


def lzh_encode(data):
    """A stream of literals only: every decoder takes it."""
    tree = Tree()
    bits = []
    for byte in data:
        path = []
        k = tree.prnt[byte + NODES]
        while k != ROOT:
            parent = tree.prnt[k]
            path.append(k - tree.son[parent])
            k = parent
        bits.extend(reversed(path))
        tree.update(byte)
    out = bytearray(struct.pack(">I", len(data)))
    for i in range(0, len(bits), 8):
        chunk = bits[i:i + 8]
        chunk += [0] * (8 - len(chunk))
        v = 0
        for b in chunk:
            v = (v << 1) | b
        out.append(v)
    return bytes(out)


def lzh_decode(stream):
    plain = struct.unpack(">I", stream[:4])[0]
    data = stream[4:]
    pos = [0]

    def bit():
        i = pos[0]
        pos[0] += 1
        byte = data[i >> 3] if (i >> 3) < len(data) else 0
        return (byte >> (7 - (i & 7))) & 1

    def bits(n):
        v = 0
        for _ in range(n):
            v = (v << 1) | bit()
        return v

    tree = Tree()
    ring = bytearray(b" " * RING)
    r = RING - MAXMATCH
    out = bytearray()
    while len(out) < plain:
        c = tree.son[ROOT]
        while c < NODES:
            c = tree.son[c + bit()]
        c -= NODES
        tree.update(c)
        if c < 256:
            out.append(c)
            ring[r] = c
            r = (r + 1) & (RING - 1)
        else:
            first = bits(8)
            length = DLEN[first]
            rest = bits(length - 2)
            position = (DPOS[first] << 6) | (((first << (length - 2)) | rest) & 63)
            start = (r - position - 1) & (RING - 1)
            for k in range(min(c - 255 + THRESHOLD, plain - len(out))):
                b = ring[(start + k) & (RING - 1)]
                out.append(b)
                ring[r] = b
                r = (r + 1) & (RING - 1)
    return bytes(out)


# ---------------------------------------------------------------- packets

def packet(body):
    return b"fH" + struct.pack("<I", len(body)) + body


def lzhpacket(body):
    inner = struct.pack("<I", len(body)) + lzh_encode(body)
    return b"fI" + struct.pack("<I", len(inner)) + inner


def cstr(text):
    return text.encode("latin-1") + b"\0"


class Peer:
    """One connection to the server."""

    def __init__(self, port, timeout=2.0):
        self.s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.pending = b""

    def send(self, data):
        self.s.sendall(data)

    def packet(self, timeout=2.0):
        """The next packet's plain body (keep-alives skipped), or None."""
        end = time.monotonic() + timeout
        while True:
            self.pending = self.pending.lstrip(b"e")
            if len(self.pending) >= 6:
                kind = self.pending[1:2]
                length = struct.unpack("<I", self.pending[2:6])[0]
                if len(self.pending) >= 6 + length:
                    body = self.pending[6:6 + length]
                    self.pending = self.pending[6 + length:]
                    if kind == b"I":
                        plain = struct.unpack("<I", body[:4])[0]
                        data = lzh_decode(body[4:])
                        assert len(data) == plain, "a compressed answer of the wrong length"
                        return data
                    return body
            left = end - time.monotonic()
            if left <= 0:
                return None
            self.s.settimeout(left)
            try:
                got = self.s.recv(65536)
            except socket.timeout:
                return None
            except OSError:
                return None
            if not got:
                return None
            self.pending += got

    def closed(self, timeout=2.0):
        """True when the server closed this connection within the time."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.s.settimeout(max(0.01, end - time.monotonic()))
            try:
                got = self.s.recv(65536)
            except socket.timeout:
                return False
            except OSError:
                return True
            if not got:
                return True
        return False

    def reset(self):
        self.s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.s.close()

    def close(self):
        self.s.close()


# ---------------------------------------------------------------- the run

class Harness:
    def __init__(self, args):
        self.args = args
        self.failures = []
        self.game = os.path.join(args.tree, "save", args.game)
        with open(args.orders, "rb") as f:
            self.orders = f.read()
        with open(args.othergame, "rb") as f:
            self.othergame = f.read()

    def start(self):
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        self.port = probe.getsockname()[1]
        probe.close()
        tree = self.args.tree
        env = dict(os.environ)
        env.update(HOME=os.path.join(tree, "home"), SOV3_DATA=tree, SOV3_CONF=tree,
                   SOV3_SAVE=os.path.join(tree, "save"), TMPDIR=tree, SDL_AUDIODRIVER="dummy")
        os.makedirs(env["HOME"], exist_ok=True)
        # The port is asked for on the console: the script answers.
        self.out = open(os.path.join(tree, "faultserver-out.txt"), "wb")
        self.server = subprocess.Popen(
            [self.args.program, "-T", "--tcpserver", "--port", "80", self.args.game],
            cwd=tree, env=env, stdin=subprocess.PIPE, stdout=self.out, stderr=subprocess.STDOUT)
        self.server.stdin.write(("%d\n127.0.0.1\n" % self.port).encode())
        self.server.stdin.flush()
        end = time.monotonic() + 10
        while time.monotonic() < end:
            try:
                Peer(self.port).close()
                return
            except OSError:
                time.sleep(0.05)
        raise SystemExit("the server did not start listening")

    def stop(self):
        os.kill(self.server.pid, signal.SIGTERM)
        try:
            self.server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.kill(self.server.pid, signal.SIGKILL)
            self.server.wait()
        self.out.close()

    def rss(self):
        with open("/proc/%d/status" % self.server.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def files(self):
        state = {}
        for name in sorted(os.listdir(self.game)):
            with open(os.path.join(self.game, name), "rb") as f:
                state[name] = hashlib.sha256(f.read()).hexdigest()
        return state

    def fail(self, what):
        self.failures.append(what)
        print("FAIL:", what, flush=True)

    def alive(self):
        return self.server.poll() is None

    def good_client(self, after):
        """A client asking for the game information is answered within 1 s."""
        if not self.alive():
            self.fail("%s: the server ended" % after)
            return
        start = time.monotonic()
        try:
            p = Peer(self.port, timeout=SLACK)
            p.send(packet(b"\x03"))
            body = p.packet(timeout=SLACK)
            p.close()
        except OSError as e:
            body = None
            print("  good client:", e)
        took = time.monotonic() - start
        if body is None or body[:1] != b"\x04":
            self.fail("%s: no game information for a good client" % after)
        elif took > SLACK:
            self.fail("%s: the good client waited %.2f s" % (after, took))

    def scenario(self, name, run):
        before = self.files()
        print("--", name, flush=True)
        try:
            run()
        except (OSError, AssertionError) as e:
            self.fail("%s: %r" % (name, e))
        self.good_client(name)
        after = self.files()
        if after != before:
            changed = sorted(set(before.items()) ^ set(after.items()))
            self.fail("%s: game files changed: %s" % (name, changed))

    # ------------------------------------------------------------ faults

    def expect_closed(self, p, what):
        if not p.closed(2.0 * SLACK):
            self.fail("%s: the connection was not closed" % what)

    def garbage(self):
        rnd = random.Random(7)
        for i in range(20):
            p = Peer(self.port)
            junk = bytes(rnd.randrange(256) for _ in range(rnd.randrange(1, 300)))
            if junk[:1] in (b"f", b"e"):
                junk = b"x" + junk
            p.send(junk)
            self.expect_closed(p, "garbage %d" % i)
            p.close()

    def keepalive_flood(self):
        p = Peer(self.port)
        p.send(b"e" * 200000)
        self.good_client("during the flood")
        p.send(packet(b"\x03"))
        body = p.packet()
        assert body is not None and body[:1] == b"\x04", "the flooding client was not answered"
        p.close()

    def truncated(self):
        for cut in (1, 2, 5, 6, 20):
            p = Peer(self.port)
            whole = packet(b"\x07\x00" + cstr(self.args.password))
            p.send(whole[:cut])
            p.close()

    def disconnect_mid_upload(self):
        body = b"\x09\x00" + cstr(self.args.password) + b"," + struct.pack("<I", len(self.orders)) + self.orders
        for data in (packet(body), lzhpacket(body)):
            p = Peer(self.port)
            p.send(data[:len(data) // 2])
            time.sleep(0.1)
            p.close()
            time.sleep(0.2)
            if os.path.exists(os.path.join(self.game, self.args.stem + ".2h")):
                self.fail("an upload cut off left an orders file")

    def reset_mid_answer(self):
        for _ in range(3):
            p = Peer(self.port)
            p.send(packet(b"\x0d" + cstr(self.args.bigpicture)))
            time.sleep(0.05)
            p.reset()

    def bad_lengths(self):
        for length in (0x80000000, 10000001, 0xFFFFFFFF):
            p = Peer(self.port)
            p.send(b"fH" + struct.pack("<I", length) + b"\x03")
            self.expect_closed(p, "length %d" % length)
            p.close()

    def announced_not_sent(self):
        start = self.rss()
        peers = []
        for i in range(50):
            p = Peer(self.port)
            p.send(b"fH" + struct.pack("<I", 10000000) + b"\x09" * 10)
            peers.append(p)
        time.sleep(1.0)
        grown = self.rss() - start
        print("  memory grew by %d kB with 50 packets announced" % grown)
        if grown > 20000:
            self.fail("50 announced packets took %d kB" % grown)
        for p in peers:
            p.close()
        time.sleep(0.3)

    def slow_sender(self):
        p = Peer(self.port)
        whole = packet(b"\x03")
        for i, b in enumerate(whole):
            p.send(bytes([b]))
            if i == 3:
                self.good_client("while a client sends one byte per 100 ms")
            time.sleep(0.1)
        body = p.packet()
        assert body is not None and body[:1] == b"\x04", "the slow client was not answered"
        p.close()

    def reader_of_nothing(self):
        p = Peer(self.port)
        p.s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        for _ in range(5):
            p.send(packet(b"\x0d" + cstr(self.args.bigpicture)))
        self.good_client("while a client reads nothing")
        p.close()

    def long_password(self):
        long = "p" * 150
        for body in (b"\x07\x00" + cstr(long),
                     b"\x09\x00" + cstr(long) + b"," + struct.pack("<I", len(self.orders)) + self.orders):
            p = Peer(self.port)
            p.send(packet(body))
            self.expect_closed(p, "a 150-character password")
            p.close()

    def bad_nations(self):
        for n in (80, 255):
            for kind in (7, 9):
                p = Peer(self.port)
                body = bytes([kind, n]) + cstr("")
                if kind == 9:
                    body += b"," + struct.pack("<I", len(self.orders)) + self.orders
                p.send(packet(body))
                self.expect_closed(p, "nation %d in message %d" % (n, kind))
                p.close()

    def bad_names(self):
        for name in ("../a.tga", "a/b.tga", "a\\b.tga", "~a.tga", ".tga", "a.txt"):
            for kind in (13, 15):
                if kind == 15:
                    name = name.replace(".tga", ".sm")
                p = Peer(self.port)
                p.send(packet(bytes([kind]) + cstr(name)))
                if p.packet(timeout=0.5) is not None:
                    self.fail("the name %r was answered" % name)
                self.expect_closed(p, "the name %r" % name)
                p.close()

    def another_games_header(self):
        """Orders naming another game, with this game's number, are refused."""
        p = Peer(self.port)
        p.send(lzhpacket(b"\x09\x00" + cstr(self.args.password) + b"," + struct.pack("<I", len(self.othergame)) +
                         self.othergame))
        body = p.packet(timeout=5)
        p.close()
        if body != b"\x0a\x00":
            self.fail("orders naming another game got %r" % body)

    def wrong_passwords(self):
        p = Peer(self.port)
        for i in range(3):
            p.send(packet(b"\x07\x00" + cstr("not" + self.args.password)))
            body = p.packet()
            if body != b"\x08\x00":
                self.fail("a wrong password got %r" % body)
        self.expect_closed(p, "the third wrong password")
        p.close()
        p = Peer(self.port)
        p.send(lzhpacket(b"\x09\x00" + cstr("x") + b"," + struct.pack("<I", len(self.orders)) + self.orders))
        body = p.packet()
        if body != b"\x0a\x00":
            self.fail("orders with a wrong password got %r" % body)
        p.close()

    def fifty_silent(self):
        """50 peers that say nothing: a player still gets in at once."""
        # The good client's connection is let go first.
        time.sleep(0.3)
        peers = []
        for _ in range(50):
            peers.append(Peer(self.port))
            time.sleep(0.005)
        time.sleep(0.5)
        refused = sum(1 for p in peers if p.closed(0.01))
        if refused:
            self.fail("%d of 50 connections were refused" % refused)
        self.good_client("while 50 silent peers hold the table")
        # The one silent longest made room; the others are still there.
        if not peers[0].closed(SLACK):
            self.fail("the peer silent longest was not closed for the player")
        held = sum(1 for p in peers[1:] if not p.closed(0.01))
        if held != 49:
            self.fail("%d of the 49 other silent peers were left" % held)
        for p in peers:
            p.close()
        time.sleep(0.3)

    def fifty_players(self):
        """Peers the server answered are never closed to make room."""
        time.sleep(0.3)
        players = []
        for i in range(48):
            p = Peer(self.port)
            p.send(packet(b"\x03"))
            body = p.packet()
            if body is None or body[:1] != b"\x04":
                self.fail("player %d got no game information" % i)
            players.append(p)
        # A message the server does not know vouches for nobody.
        babbler = Peer(self.port)
        babbler.send(packet(b"\x63"))
        time.sleep(0.2)
        silent = Peer(self.port)
        time.sleep(0.3)
        for what, victim in (("the peer of an unknown message", babbler), ("the silent peer", silent)):
            late = Peer(self.port, timeout=SLACK)
            late.send(packet(b"\x03"))
            body = late.packet(timeout=SLACK)
            if body is None or body[:1] != b"\x04":
                self.fail("a player arriving at a full table got no game information")
            self.expect_closed(victim, "%s at a full table" % what)
            players.append(late)
        # Now every slot holds a player: a newcomer is turned away at once.
        extra = Peer(self.port)
        self.expect_closed(extra, "a 51st connection among 50 players")
        extra.close()
        dropped = sum(1 for p in players if p.closed(0.01))
        if dropped:
            self.fail("%d players were closed to make room" % dropped)
        for p in players + [babbler, silent]:
            p.close()
        time.sleep(0.3)

    # ------------------------------------------------------------ good paths

    def good_paths(self):
        """The harness's own coding agrees with the server's."""
        p = Peer(self.port)
        p.send(packet(b"\x07\x00" + cstr(self.args.password)))
        body = p.packet(timeout=5)
        with open(os.path.join(self.game, self.args.stem + ".trn"), "rb") as f:
            trn = f.read()
        if body != b"\x08\x01+" + struct.pack("<I", len(trn)) + trn:
            self.fail("the turn file did not arrive whole")
        p.send(packet(b"\x0d" + cstr(self.args.picture)))
        body = p.packet(timeout=5)
        with open(os.path.join(self.game, self.args.picture), "rb") as f:
            pic = f.read()
        if body != b"\x0e" + struct.pack("<I", len(pic)) + pic:
            self.fail("the picture did not arrive whole")
        p.close()

    def run(self):
        self.start()
        try:
            self.good_client("start")
            self.good_paths()
            for name, run in [
                ("garbage", self.garbage),
                ("keep-alive flood", self.keepalive_flood),
                ("truncated packets", self.truncated),
                ("a disconnect mid-upload", self.disconnect_mid_upload),
                ("a reset mid-answer", self.reset_mid_answer),
                ("lengths 0x80000000 and 10,000,001", self.bad_lengths),
                # Before anything that leaves the server a slot it keeps.
                ("50 silent peers", self.fifty_silent),
                ("50 players and a newcomer", self.fifty_players),
                ("50 connections announcing 10,000,000 bytes", self.announced_not_sent),
                ("one byte per 100 ms", self.slow_sender),
                ("a reader of nothing", self.reader_of_nothing),
                ("a 150-character password", self.long_password),
                ("nations 80 and 255", self.bad_nations),
                ("names that leave their directory", self.bad_names),
                ("wrong passwords", self.wrong_passwords),
                ("another game's header with this game's number", self.another_games_header),
            ]:
                self.scenario(name, run)
            self.good_upload()
        finally:
            self.stop()
        return self.failures

    def good_upload(self):
        """Last, as it changes the game: a compressed upload is stored."""
        p = Peer(self.port)
        p.send(lzhpacket(b"\x09\x00" + cstr(self.args.password) + b"," + struct.pack("<I", len(self.orders)) +
                         self.orders))
        body = p.packet(timeout=5)
        p.close()
        path = os.path.join(self.game, self.args.stem + ".2h")
        stored = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                stored = f.read()
        if body != b"\x0a\x01" or stored != self.orders:
            self.fail("the good upload was not stored (%r)" % body)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--tree", required=True)
    ap.add_argument("--game", required=True)
    ap.add_argument("--orders", required=True, help="a good orders file of nation 0 for the turn")
    ap.add_argument("--othergame", required=True,
                    help="the same orders, their header naming another game with this game's number")
    ap.add_argument("--stem", required=True, help="nation 0's file stem")
    ap.add_argument("--password", required=True, help="nation 0's password")
    ap.add_argument("--picture", required=True, help="a small picture in the game's directory")
    ap.add_argument("--bigpicture", required=True, help="a big one, some megabytes")
    args = ap.parse_args()
    failures = Harness(args).run()
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
