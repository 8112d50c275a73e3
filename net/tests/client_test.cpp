// The client against a scripted server: the main path through a running
// game, every answer it must refuse, passwords, mods, the map picture, the
// choice of nations, the lobby, and what a hostile server cannot make it do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/newlords.h"
#include "core/files/ordersfile.h"
#include "core/state/gameinfo.h"
#include "core/state/units.h"
#include "gfx/tests/picfiles.h"
#include "host/tests/hostgame.h"
#include "net/client/client.h"
#include "net/client/screens.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"
#include "net/tests/clienttest.h"

namespace fs = std::filesystem;

namespace {

std::string name(int n) { return nation[n].name; }

bool has(const std::vector<std::string> &v, const std::string &s) { return std::find(v.begin(), v.end(), s) != v.end(); }

int count(const std::vector<int> &k, int kind) { return int(std::count(k.begin(), k.end(), kind)); }

TEST_F(Client, PlaysARunningGameFromTheFirstDownloadToTheGoodbye)
{
    running.message = "Hosting at noon";
    // infobody builds the answer from running as it stands, so the message has to be set before
    // this.
    server.answers[3] = {plainreply(infobody(running))};
    int result = -1;
    std::vector<bytes> wires;
    server.start(dir.path(""));
    result = run();
    socket_closeall();
    // got holds the messages by content and wires the same messages as framed on the wire, so an
    // index means the same message in both.
    std::vector<bytes> got = server.stop(10000, &wires);
    EXPECT_EQ(result, 1);
    std::vector<int> k = kinds(got);
    // Eight messages in a known order and a goodbye make nine; the assertion also guards the fixed
    // indexes used below.
    ASSERT_GE(k.size(), 9u);
    // Information, the nation taken, the mods, the passwords, then the
    // turn loop: information, the turn file, the map, the orders.
    EXPECT_EQ(std::vector<int>(k.begin(), k.begin() + 8), (std::vector<int>{3, 1, 17, 5, 3, 7, 13, 9}));
    EXPECT_EQ(k.back(), 11);
    // The second message notes the nations: the kind byte and then one byte for each of the 80
    // nations, so nation n sits at index 1 + n. Nation 0 is marked, and the count shows that no
    // other is.
    bytes plays = got[1];
    ASSERT_EQ(plays.size(), 81u);
    EXPECT_EQ(plays[1], 1);
    EXPECT_EQ(std::count(plays.begin() + 1, plays.end(), 1), 1);
    // No password is required: the request carries an empty one.
    EXPECT_EQ(got[5], (bytes{7, 0, 0}));
    EXPECT_EQ(got[6], bytes{13} + cstr("ring.tga"));
    std::string orders = slurp(game + "/" + nationstem(0) + ".2h");
    // The orders go up as four leading bytes that end in a comma, the length as four little-endian
    // bytes, and then the file exactly as it lies on this disk.
    EXPECT_EQ(got[7], (bytes{9, 0, 0, ','} + le32(uint32_t(orders.size())) + text(orders)));
    EXPECT_EQ(wires[7][1], 'I');
    // The goodbye as it goes on the wire.
    EXPECT_EQ(wires.back(), (bytes{0x66, 0x48, 0x01, 0x00, 0x00, 0x00, 0x0B}));
    EXPECT_EQ(slurp(game + "/" + nationstem(0) + ".trn"), trnfile);
    EXPECT_EQ(slurp(localmappath + std::string("/ring.tga")), mapbytes);
    EXPECT_EQ(script.messages.front(), "Message\n\nHosting at noon");
    EXPECT_TRUE(has(script.messages, "2h file for " + name(0) + " has been uploaded"));
    EXPECT_EQ(script.waits, (std::vector<std::string>{"Waiting for game info", "Waiting for game data, please wait!"}));
    // A download is written under a twin name and then put in place, so a twin found here would be
    // one left behind.
    EXPECT_TRUE(twins().empty());
    std::string log = logtext();
    for (const char *line : {"gamename fixture\n", "starttcpclient: gamename fixture nations 0\n",
                             "Request turn file 0\n", "  getturnfile completed\n", "Check if we have map ring.tga\n",
                             "We have to download the map (ring.tga)\n", "  wait for 2h ack\n", "  got 2h ack\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

// Each wrong or short answer ends the client with its message, and leaves
// no file half-written.
TEST_F(Client, WhatTheServerGetsWrongEndsTheClient)
{
    std::string badcrc = trnfile;
    // Changing bits of one byte in the middle keeps the length right, so nothing but the checksum
    // can give the file away.
    badcrc[badcrc.size() / 2] ^= 0x55;
    // Each copy differs from a good answer in one field, so a refusal can come from that field
    // alone. Version 292 is one above NETVERSION.
    infofields magic = running, newer = running, bigname = running, bigmessage = running;
    magic.magic = 44;
    newer.version = 292;
    bigname.gname = std::string(100, 'a');
    bigmessage.message = std::string(5000, 'm');
    bytes cut = infobody(running);
    cut.pop_back();
    // Announces 1000 bytes and carries 10, so a client that trusted the length would read past its
    // packet.
    bytes shortturn = bytes{8, 1, '+'} + le32(1000) + text("only a few");
    struct {
        const char *what;
        // The kind of request whose answer is spoiled; the rows follow the order in which the
        // client sends its requests, so each later row has to get through the earlier steps first.
        int kind;
        std::vector<reply> answers;
        // A regular expression that EXPECT_EXIT looks for in what the client writes to stderr
        // before it exits.
        const char *fatal;
        // True where the client ends before a good turn file is stored. In the map and orders rows
        // the turn file has already arrived and may stay, so it is not checked.
        bool noturnfile;
    } cases[] = {
        {"info of another kind", 3, {plainreply({5})}, "wanted info, got crap", true},
        {"info check byte", 3, {plainreply(infobody(magic))}, "bad info magic", true},
        {"info cut short", 3, {plainreply(cut)}, "wanted info, got crap", true},
        {"game name too long", 3, {plainreply(infobody(bigname))}, "wanted info, got crap", true},
        {"message too long", 3, {plainreply(infobody(bigmessage))}, "wanted info, got crap", true},
        {"newer server", 3, {plainreply(infobody(newer))}, "Please get an update of the program", true},
        {"nations not noted", 1, {plainreply({5})}, "wanted p.a. ack, got crap", true},
        {"password flags short", 5, {plainreply(bytes{6} + bytes(79, 0))}, "wanted p.info, got crap", true},
        {"mod list of another kind", 17, {plainreply({16})}, "wanted m.i., got crap", true},
        {"mod list too long", 17, {plainreply({18, 100, 0})}, "wanted m.i., got crap", true},
        {"mod list cut short", 17, {plainreply({18, 0, 0, 1, 0})}, "wanted m.i., got crap", true},
        {"turn file of another kind", 7, {plainreply({9})}, "wanted trn file, got junk", true},
        {"turn file marker", 7, {plainreply(bytes{8, 1, '-'} + le32(4) + text("abcd"))},
         "expected turn file, got crap", true},
        {"turn file longer than its packet", 7, {packedreply(shortturn)}, "expected turn file, got crap", true},
        {"turn file broken off", 7, {{bytes{'f', 'H', 0x10, 0, 0, 0, 8, 1}, true}}, "got bad packet from server", true},
        {"bad checksum twice", 7, {packedreply(turnanswer(badcrc))},
         "Downloaded turn file was corrupted(.|\n)*Corrupted download", true},
        {"map of another kind", 13, {plainreply({15})}, "wanted mappic, got crap", false},
        {"no map", 13, {plainreply(bytes{14} + le32(0))}, "tcpc: got no map", false},
        {"map longer than its packet", 13, {plainreply(bytes{14} + le32(50) + text("short"))},
         "wanted mappic, got crap", false},
        {"orders not acknowledged", 9, {plainreply({11})}, "didn't get a 2h ack", false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        runninggame();
        // Set after runninggame, so the other requests still get the answers of a running game and
        // the client reaches the step under test.
        server.answers[c.kind] = c.answers;
        server.start(dir.path(""));
        // EXPECT_EXIT runs the client in a child process, so its exit does not end the tests. What
        // it did in memory is lost to this process; the checks below therefore look at files and
        // at what the server received.
        EXPECT_EXIT(run(), testing::ExitedWithCode(1), c.fatal);
        socket_closeall();
        server.stop();
        EXPECT_TRUE(twins().empty());
        if (c.noturnfile) EXPECT_FALSE(fs::exists(game + "/" + nationstem(0) + ".trn"));
    }
}

// A game name from the server becomes a directory here: a name that could
// lead elsewhere ends the client before anything is stored or deleted.
TEST_F(Client, AHostileGameNameEndsTheClientAndDeletesNothing)
{
    // Covers climbing out at the start and in the middle, the bare parent directory, an empty
    // name, a blank and a backslash.
    for (const char *bad : {"../x", "x/../../y", "..", "", "a b", "x\\y"}) {
        SCOPED_TRACE(bad);
        fresh();
        // Turn files where the hostile names point.
        for (const char *d : {"client/x", "client/save/x", "y"}) {
            fs::create_directories(dir.path(d));
            // The file belongs to nation 1, which the client does not play. A new choice of
            // nations deletes the turn files of the others, so this is the kind of file that would
            // go if the name were followed.
            spit(dir.path(d) + "/" + nationstem(1) + ".trn", "keep");
        }
        runninggame();
        infofields f = running;
        f.gname = bad;
        server.answers[3] = {plainreply(infobody(f))};
        server.start(dir.path(""));
        EXPECT_EXIT(run(), testing::ExitedWithCode(1), "cannot be a game's name on this computer");
        socket_closeall();
        std::vector<int> k = kinds(server.stop());
        // The one information request is all that was sent: the client ended on the answer, before
        // it named a nation or asked for a file.
        EXPECT_EQ(k, std::vector<int>{3});
        for (const char *d : {"client/x", "client/save/x", "y"})
            EXPECT_EQ(slurp(dir.path(d) + "/" + nationstem(1) + ".trn"), "keep") << d;
    }
}

TEST_F(Client, AMapNameThatIsNoPictureNameEndsTheClient)
{
    // A relative path upwards, an absolute path, an ending that is no picture's, and a leading
    // tilde.
    for (const char *bad : {"../ring.tga", "/tmp/ring.tga", "ring.exe", "~ring.tga"}) {
        SCOPED_TRACE(bad);
        fresh();
        runninggame();
        // Static, because the lambda below captures nothing and could not use an ordinary local
        // variable. It must be given its value before fixturetrn runs the lambda.
        static std::string pic;
        pic = bad;
        std::string trn = fixturetrn(0, [] { strcpyn(gameinfo.mappic, pic.c_str(), sizeof gameinfo.mappic); });
        // The bad name travels inside a turn file that is otherwise good, so the client gets past
        // the download and its checksum and stops at the name.
        server.answers[7] = {packedreply(turnanswer(trn))};
        server.start(dir.path(""));
        EXPECT_EXIT(run(), testing::ExitedWithCode(1), "is not the name of a picture file");
        socket_closeall();
        // No map request went out, so the name was refused before it was used even to ask.
        EXPECT_EQ(count(kinds(server.stop()), 13), 0);
        EXPECT_TRUE(fs::is_empty(localmappath));
    }
}

// A turn file whose checksum fails is asked for once more; the second
// copy is kept when it is good.
TEST_F(Client, ABadTurnFileIsFetchedAgain)
{
    std::string badcrc = trnfile;
    badcrc[100] ^= 1;
    // The answers are used in order: the first request gets the damaged copy and the second the
    // good one.
    server.answers[7] = {packedreply(turnanswer(badcrc)), packedreply(turnanswer(trnfile))};
    int result = 0;
    std::vector<int> k = kinds(play(&result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(count(k, 7), 2);
    EXPECT_EQ(slurp(game + "/" + nationstem(0) + ".trn"), trnfile);
    // The log must name the bad copy, which shows that the second request came from the checksum
    // and not from some other retry.
    EXPECT_NE(logtext().find("  ***** bad crc on " + game + "/" + nationstem(0) + ".trn\n"), std::string::npos);
}

// A nation the server has no turn file for is asked for again only once
// newer information has come, not in every frame.
TEST_F(Client, AMissingTurnFileIsAskedForOncePerInformation)
{
    // A marker of '+' with length 0 is a well-formed answer that carries no turn file, so the
    // client goes on instead of ending as it does for a malformed one.
    server.answers[7] = {packedreply(bytes{8, 1, '+'} + le32(0))};
    // With 300 frames, a client that asked in each of them would send far more turn file requests
    // than information requests.
    script.statusframes = 300;
    std::vector<int> k = kinds(play());
    int infos = count(k, 3);
    // The lower bound shows that the client does ask again, the upper one that it does so at most
    // once per information request. Without a turn file there is nothing to play, so no orders go
    // up.
    EXPECT_GE(count(k, 7), 2);
    EXPECT_LE(count(k, 7), infos);
    EXPECT_EQ(count(k, 9), 0);
}

TEST_F(Client, TwoWrongPasswordsEndTheConnection)
{
    // Kind 6 and 80 flags, of which the 1 for nation 0 says that a password is needed.
    server.answers[5] = {plainreply(bytes{6, 1} + bytes(79, 0))};
    // The 0 after the kind refuses the password; a turn file that is handed over has 1 there.
    server.answers[7] = {packedreply({8, 0})};
    script.password = "guess";
    int result = 0;
    std::vector<bytes> got = play(&result);
    EXPECT_EQ(result, 1);
    // The second 7 follows the first with no information request between them, and after the
    // second refusal the next message is the goodbye.
    EXPECT_EQ(kinds(got), (std::vector<int>{3, 1, 17, 5, 3, 7, 7, 11}));
    EXPECT_EQ(got[5], (bytes{7, 0} + cstr("guess")));
    // The wrong password is forgotten and asked for again.
    std::string title = "Enter password for " + name(0);
    // Two entries with the same title show that the first guess was not simply sent again.
    EXPECT_EQ(script.entries, (std::vector<std::string>{title, title}));
    EXPECT_EQ(std::count(script.messages.begin(), script.messages.end(), "Wrong password"), 2);
}

TEST_F(Client, ARefusedUploadForgetsThePassword)
{
    server.answers[5] = {plainreply(bytes{6, 1} + bytes(79, 0))};
    // Kind 10 is the right answer to an upload, and its 0 says that the orders were refused. An
    // answer of another kind would end the client instead.
    server.answers[9] = {plainreply({10, 0})};
    script.password = "alpha";
    play();
    EXPECT_TRUE(has(script.messages, "password was incorrect!"));
    EXPECT_EQ(script.entries.size(), 1u);
    // With the stored password empty, the next need for it has to ask the player again.
    EXPECT_STREQ(clientnation[0].password, "");
}

// Only a server newer than 289 is asked for its mod list.
TEST_F(Client, OnlyNewerServersAreAskedForTheirMods)
{
    struct {
        int version;
        bool asked;
    } cases[] = {{289, false}, {290, true}, {291, true}};
    // 289 and 290 lie on the two sides of the limit, and 291 is this program's own version.
    for (auto &c : cases) {
        SCOPED_TRACE(c.version);
        fresh();
        runninggame();
        infofields f = running;
        f.version = c.version;
        server.answers[3] = {plainreply(infobody(f))};
        // The script records messages and calls as well as holding the player's answers, so a new
        // one keeps an earlier round out of this one.
        script = screenscript{};
        std::vector<int> k = kinds(play());
        EXPECT_EQ(count(k, 17), c.asked ? 1 : 0);
        bool warned = logtext().find("***** Warning: server doesn't support mods\n") != std::string::npos;
        // The warning is required where the mods were not asked for; its absence in the other
        // rounds is not checked.
        if (!c.asked) EXPECT_TRUE(warned);
    }
}

// The sizes 9 and 10 lie on the two sides of the limit, in both directories where a picture may
// be: 10 bytes count as present, 9 as broken.
TEST_F(Client, AMapPictureIsFetchedOnlyWhenMissingOrBroken)
{
    struct {
        const char *where;
        int bytes;
        bool fetched;
    } cases[] = {
        {nullptr, 0, true},     {"client/localmaps", 9, true}, {"client/localmaps", 10, false},
        {"client/maps", 10, false}, {"client/maps", 9, true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::string(c.where ? c.where : "nowhere") + " " + std::to_string(c.bytes));
        fresh();
        runninggame();
        script = screenscript{};
        // The content is just letters, so the table shows that a file already here is judged by
        // its size and not read as a picture. A picture from the server is judged more strictly,
        // in the next test.
        if (c.where) spit(dir.path(c.where) + "/ring.tga", std::string(size_t(c.bytes), 'p'));
        std::vector<int> k = kinds(play());
        EXPECT_EQ(count(k, 13), c.fetched ? 1 : 0);
        // The download goes to localmaps even when the broken copy lies in maps.
        if (c.fetched) EXPECT_EQ(slurp(localmappath + std::string("/ring.tga")), mapbytes);
    }
}

// What the server sends as the map picture is kept only when the picture
// reads whole; anything else is refused with a message naming the server
// and the map, the broken picture already here stays, and the client says
// goodbye.
TEST_F(Client, AMapPictureThatDoesNotReadWholeIsRefused)
{
    // A small picture with one pixel of another colour, so that its run-length form holds more
    // than one unbroken run.
    TestPic p(6, 4, 0x224466ff);
    p.set(2, 1, 0xffffffff);
    std::string rle = tgafile(p, 24, true, false);
    std::string wide = tgafile(TestPic(1, 1), 24, false, false);
    // The width is stored low byte first: 0x21 + 0x40 * 256 = 33 + 16384 = 16417, which is 33
    // above the limit of 16384.
    wide[12] = char(0x21);  // 16417 pixels across
    wide[13] = char(0x40);
    std::string sgi = sgiheader(6, 4, 3, 0, 2);
    // Width, height, channels and two bytes a channel make 144 bytes, so the data is complete and
    // the picture can be refused only for its kind. The wide picture gets its whole row of pixels
    // for the same reason.
    sgi += std::string(6 * 4 * 3 * 2, 'x');
    struct {
        const char *what;
        std::string file;
        const char *why;
    } cases[] = {
        {"ten junk bytes", "junkjunkju", "it is neither a TGA nor an SGI picture"},
        {"a picture cut short", rle.substr(0, rle.size() - 3), "it does not read whole"},
        {"a raw picture short of its pixels", mapbytes.substr(0, mapbytes.size() - 1), "it does not read whole"},
        {"more pixels across than a map has", wide + std::string(16417 * 3, 'w'),
         "it is 16417 x 1 pixels, not 1 to 16384 across and up"},
        {"an SGI picture of two bytes a channel", sgi, "it is an SGI picture of a kind this program does not read"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        runninggame();
        script = screenscript{};
        std::string old = "broken!!!";  // shorter than a picture: fetched again
        // The old file makes the client fetch the picture, and its survival below shows that a
        // refused download does not replace it.
        spit(localmappath + std::string("/ring.tga"), old);
        server.answers[13] = {packedreply(mapanswer(c.file))};
        int result = -1;
        std::vector<int> k = kinds(play(&result));
        // The client returns 0 here instead of exiting, so this test can run it in its own process
        // and read the script afterwards.
        EXPECT_EQ(result, 0);
        EXPECT_EQ(slurp(localmappath + std::string("/ring.tga")), old);
        EXPECT_TRUE(twins().empty());
        ASSERT_FALSE(k.empty());
        EXPECT_EQ(count(k, 13), 1);
        EXPECT_EQ(k.back(), 11) << "a goodbye";
        EXPECT_EQ(count(k, 9), 0) << "nothing played";
        std::string want = "The server 127.0.0.1 sent a map picture ring.tga that cannot be used: " + std::string(c.why);
        bool told = false;
        // find(want) == 0 asks for a message that begins with the text, so more may follow the
        // reason.
        for (auto &m : script.messages) told = told || m.find(want) == 0;
        EXPECT_TRUE(told) << want << "\n" << (script.messages.empty() ? "" : script.messages.back());
    }
    // A run-length picture that reads whole is kept.
    fresh();
    runninggame();
    script = screenscript{};
    // The same bytes as in the cut picture above, with the last three in place: the cut alone made
    // the difference there.
    server.answers[13] = {packedreply(mapanswer(rle))};
    int result = -1;
    play(&result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(slurp(localmappath + std::string("/ring.tga")), rle);
}

// Nations whose turn files are here are offered again; a new choice drops
// the others' turn files unless this computer holds the game itself.
TEST_F(Client, TheNationsFoundHereOrANewChoice)
{
    struct {
        const char *what;
        // When set, the player is not asked about the nations found here and they are simply
        // played.
        bool nonationsel;
        // The player's answer about the nations found: 1 goes on with them, 0 makes a new choice.
        int playthese;
        bool worldfile;
        int asked;
        // The first four kinds sent. Where the player is asked, the mod list (17) comes before the
        // nations are noted (1); without a selection it comes after.
        std::vector<int> start;
        // The one nation noted at the end: 1 when the nation found here is kept, 0 after a new
        // choice.
        int plays;
        bool keptother;
    } cases[] = {
        {"kept", false, 1, false, 1, {3, 17, 1, 5}, 1, true},
        {"reselected", false, 0, false, 1, {3, 17, 1, 5}, 0, false},
        {"reselected on the server computer", false, 0, true, 1, {3, 17, 1, 5}, 0, true},
        {"no selection", true, 1, false, 0, {3, 1, 17, 5}, 1, true},
    };
    std::string trn1 = fixturetrn(1);
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        runninggame();
        script = screenscript{};
        script.playthese = c.playthese;
        script.plays = false;
        settings.nonationsel = c.nonationsel;
        fs::create_directories(game);
        spit(game + "/" + nationstem(1) + ".trn", trn1);
        // The world file marks this computer as the one that holds the game. There the turn files
        // of other nations must survive a new choice, which would delete them elsewhere.
        if (c.worldfile) spit(game + "/ftherlnd", "world");
        std::vector<bytes> got = play();
        std::vector<int> k = kinds(got);
        EXPECT_EQ(script.playthesecalls, c.asked);
        ASSERT_GE(k.size(), 4u);
        EXPECT_EQ(std::vector<int>(k.begin(), k.begin() + 4), c.start);
        auto plays = std::find(k.begin(), k.end(), 1) - k.begin();
        ASSERT_EQ(got[size_t(plays)].size(), 81u);
        // The kind comes first in the message, so the flag of nation c.plays is at 1 + c.plays.
        EXPECT_EQ(got[size_t(plays)][1 + c.plays], 1);
        EXPECT_EQ(std::count(got[size_t(plays)].begin() + 1, got[size_t(plays)].end(), 1), 1);
        EXPECT_EQ(fs::exists(game + "/" + nationstem(1) + ".trn"), c.keptother);
    }
    // settings is global and outlives the test, so the switch goes back for the tests that follow.
    settings.nonationsel = 0;
}

TEST_F(Client, OrdersFinishedHereGoUpBeforeTheTurnLoop)
{
    // The orders of the server's turn already written on this computer.
    fs::create_directories(game);
    spit(game + "/" + nationstem(0) + ".trn", trnfile);
    // The player plays nothing in this run, so the orders that go up can only be those written
    // below.
    script.plays = false;
    {
        fixturegame();
        write2h(0, FIXGAME, FIXTURN, FIXGNUMBER, 0);
    }
    std::string orders = slurp(game + "/" + nationstem(0) + ".2h");
    std::vector<bytes> got = play();
    std::vector<int> k = kinds(got);
    // Kind 9 comes fifth, where a new information request would open the turn loop: the finished
    // orders are sent before it.
    EXPECT_EQ(std::vector<int>(k.begin(), k.begin() + 5), (std::vector<int>{3, 17, 1, 5, 9}));
    EXPECT_EQ(got[4], (bytes{9, 0, 0, ','} + le32(uint32_t(orders.size())) + text(orders)));
    EXPECT_TRUE(has(script.messages, "2h file for " + name(0) + " has been uploaded"));
    EXPECT_NE(logtext().find("sending 2h for nation 0 turn 3\n"), std::string::npos);
}

// What the command line gives is not asked; what was typed at a prompt is
// kept for the next one, and only that.
TEST_F(Client, TheServerAddressAndPortTypedAreKept)
{
    struct {
        const char *what;
        const char *ipadr;
        int port;
        // What stdin will hold, with address and port separated by a blank. A row that gives a
        // value on the command line leaves it out here.
        const char *typed;
        const char *keptaddress, *keptport;
    } cases[] = {
        {"both typed", "", 0, "127.0.0.1 4321", "127.0.0.1", "4321"},
        {"both given", "127.0.0.2", 5000, "", "old address", "old port"},
        {"the port typed", "127.0.0.2", 0, "4322", "old address", "4322"},
        {"the address typed", "", 5000, "127.0.0.3", "127.0.0.3", "old port"},
    };
    std::string address = dir.path("client/ipadr.old"), port = dir.path("client/portnbr.old");
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        spit(address, "old address");
        spit(port, "old port");
        // An answer nobody should read: asked, the run would take it.
        spit(dir.path("typed.txt"), std::string(c.typed) + " 9999\n");
        // The prompts read standard input, so it is pointed at the prepared file.
        ASSERT_NE(freopen(dir.path("typed.txt").c_str(), "r", stdin), nullptr);
        strcpyn(settings.ipadr, c.ipadr, sizeof settings.ipadr);
        settings.port = c.port;
        // whichserver keeps an address and a port it already has, so without this reset the second
        // round would ask for nothing.
        netconf = netconfrec{};
        testing::internal::CaptureStdout();
        int r = tcp_setup(0);
        std::string prompts = testing::internal::GetCapturedStdout();
        socket_closeall();
        EXPECT_EQ(r, 1);
        // A prompt must appear exactly when the command line left its value open.
        EXPECT_EQ(prompts.find("Enter IP address of the Server") != std::string::npos, c.ipadr[0] == 0);
        EXPECT_EQ(prompts.find("Enter port number of the Server") != std::string::npos, c.port == 0);
        // The files began with old text, so an unchanged one shows that a value from the command
        // line was not written to it.
        EXPECT_EQ(slurp(address), c.keptaddress);
        EXPECT_EQ(slurp(port), c.keptport);
    }
    // Later tests must not go on reading the prepared file.
    EXPECT_NE(freopen("/dev/null", "r", stdin), nullptr);
}

TEST_F(Client, CancelledStepsEndTheConnection)
{
    struct {
        const char *what;
        int oldgame, select;
        // Both cancel after the first information has come, so the request for it and the goodbye
        // are all that is sent: no nation is noted.
        std::vector<int> sent;
    } cases[] = {
        {"old game kept", 0, 0, {3, 11}},
        {"no nation chosen", 1, -1, {3, 11}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        runninggame();
        script = screenscript{};
        script.oldgame = c.oldgame;
        script.select = c.select;
        int result = -1;
        EXPECT_EQ(kinds(play(&result)), c.sent);
        EXPECT_EQ(result, 0);
    }
}

// Without a server the connection is tried for a minute before the player
// is asked; Retry tries for another minute.
// A port held bound but not listening: a connection to it is refused, and no
// server of a test running beside this one can take it meanwhile.
struct refusedport {
    int fd = -1, port = 0;
    refusedport()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // sin_port is still 0, so the system picks a free port and getsockname tells which. If a
        // step fails, port stays 0 and the test stops at its first assertion.
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            port = ntohs(a.sin_port);
    }
    ~refusedport()
    {
        if (fd >= 0) close(fd);
    }
};

TEST_F(Client, NoServerForAMinuteAsksTheUser)
{
    refusedport none;
    ASSERT_GT(none.port, 0);
    // One retry and then giving up, so the question is put twice and failedat gets two times.
    script.retries = 1;
    // Long frames, so that two minutes pass in a few hundred tries.
    script.framems = 250;
    strcpyn(settings.ipadr, "127.0.0.1", sizeof settings.ipadr);
    settings.port = none.port;
    ASSERT_EQ(tcp_setup(0), 1);
    EXPECT_EQ(tcpc(), 0);
    ASSERT_EQ(script.failedat.size(), 2u);
    // A minute is 240 frames of 250 ms. The question comes in the first frame past 60000, so it
    // can be late by one frame at most.
    EXPECT_GT(script.failedat[0], 60000);
    EXPECT_LE(script.failedat[0], 60250);
    // The second minute is counted from the first question, which shows that Retry starts the time
    // anew.
    EXPECT_GT(script.failedat[1] - script.failedat[0], 60000);
    EXPECT_LE(script.failedat[1] - script.failedat[0], 60250);
    EXPECT_NE(script.questions[0].find("ip-address (127.0.0.1) and port number (" + std::to_string(settings.port) +
                                       ")"),
              std::string::npos);
}

// The two texts treat the same time differently: the hosting text rounds up, so 1 ms is 1 second,
// while the lobby text cuts down to 0. 3600000 still counts as minutes and 60000 as seconds, and a
// negative time gives an empty text in both.
TEST(ClientTexts, TheTimeToTheNextHostingAndTheNationLines)
{
    struct {
        int t;
        const char *hosting, *lobby;
    } times[] = {
        {7200001, "2 hours until next hosting", "Time left: 7200 seconds"},
        {3600001, "1 hours until next hosting", "Time left: 3600 seconds"},
        {3600000, "60 minutes until next hosting", "Time left: 3600 seconds"},
        {120001, "2 minutes until next hosting", "Time left: 120 seconds"},
        {60001, "1 minutes until next hosting", "Time left: 60 seconds"},
        {60000, "60 seconds until next hosting", "Time left: 60 seconds"},
        {1, "1 seconds until next hosting", "Time left: 0 seconds"},
        {0, "", "Time left: 0 seconds"},
        {-1, "", ""},
    };
    char out[200];
    for (auto &c : times) {
        hostingtext(c.t, out, sizeof out);
        EXPECT_STREQ(out, c.hosting) << c.t;
        lobbytimetext(c.t, out, sizeof out);
        EXPECT_STREQ(out, c.lobby) << c.t;
    }
    fixturegame();
    struct {
        // 1 and -2 are humans and 2 is the computer, as on the server. 0 is an open nation, which
        // has a line in the lobby but none in the status.
        int state, played;
        std::string status, lobby;
    } lines[] = {
        {1, 1, " has played its turn", " \xa4 human controlled"},
        {-2, 0, " has not played its turn", ""},
        {2, 0, " is computer controlled", " \xa4 AI controlled"},
        {0, 0, "", " \xa4 open"},
        {-3, 0, "", ""},
    };
    for (auto &c : lines) {
        clientgame.state[5] = c.state;
        clientgame.played[5] = c.played;
        statusline(5, out, sizeof out);
        // Without a status the whole line has to be empty, not just the nation's name.
        EXPECT_EQ(out, c.status.empty() ? "" : name(5) + c.status) << c.state;
        lobbyline(5, out, sizeof out);
        EXPECT_EQ(out, c.lobby.empty() ? "" : name(5) + c.lobby) << c.state;
    }
}

class ClientLobby : public Client {
public:
    infofields lobbyinfo, gamestarted;
    void SetUp() override
    {
        Client::SetUp();
        lobbyinfo = infofields{};
        // Host mode 1 and turn -1 describe a lobby whose game has not begun; maystart lets a
        // client ask for the start.
        lobbyinfo.hostmode = 1;
        lobbyinfo.turn = -1;
        lobbyinfo.maystart = 1;
        // Copied after Client::SetUp, so it is the running game as the base class has set it up.
        gamestarted = running;
    }
};

TEST_F(ClientLobby, AGodHandedInPlaysItsNationOnceTheGameRuns)
{
    std::string god = savegod(0, 0, 0, "alpha");
    // Three answers from the lobby and then the running game, so the god must be handed in while
    // the lobby still answers.
    server.answers[3] = {plainreply(infobody(lobbyinfo)), plainreply(infobody(lobbyinfo)),
                         plainreply(infobody(lobbyinfo)), plainreply(infobody(gamestarted))};
    // The screen returns a nation's number for its button, so this presses nation 0 in frame 1 and
    // nothing in the others.
    script.lobby = [](int frame) { return frame == 1 ? 0 : SCREEN_NOTHING; };
    int result = 0;
    std::vector<bytes> got = play(&result);
    EXPECT_EQ(result, 1);
    std::vector<int> k = kinds(got);
    auto god52 = std::find(k.begin(), k.end(), 52) - k.begin();
    ASSERT_LT(size_t(god52), k.size());
    // The god goes up as kind 52, nation 0, a comma, the length as four little-endian bytes, and
    // the saved file unchanged.
    EXPECT_EQ(got[size_t(god52)], (bytes{52, 0, ','} + le32(uint32_t(god.size())) + text(god)));
    EXPECT_TRUE(has(script.messages, "Your god is now in control of " + name(0)));
    // Nation 0 is this client's when the game runs.
    auto plays = std::find(k.begin(), k.end(), 1) - k.begin();
    ASSERT_LT(size_t(plays), k.size());
    EXPECT_EQ(got[size_t(plays)][1], 1);
    // Four information requests come before the nations are noted: the client stayed in the lobby
    // for the first three answers and went on with the fourth.
    EXPECT_EQ(count(std::vector<int>(k.begin(), k.begin() + plays), 3), 4);
    // There is one saved god for the nation, so it is taken without a choice.
    EXPECT_EQ(script.pickgodcalls, 0);
    EXPECT_NE(logtext().find("hostmode 2 msleft -1\n"), std::string::npos);
}

// Nations no god can be handed in for say why; one with a god already
// asks first.
TEST_F(ClientLobby, WhatANationButtonDoes)
{
    struct {
        const char *what;
        int state;
        bool god;
        int confirm;
        // How the first message must begin; null means that no message may appear at all.
        const char *said;
        // asked is whether the player must confirm the replacement, sent whether the god goes up.
        // A human's nation asks first, and a refusal leaves both the messages and the server
        // alone.
        bool asked, sent;
    } cases[] = {
        {"no god of it here", 0, false, 1, "You have not created a god for this nation", false, false},
        {"closed", -3, true, 1, "This nation has been closed by the host. Choose another one.", false, false},
        {"a computer's", 2, true, 1, "This nation is controlled by the AI. Choose another one.", false, false},
        {"a human's, kept", 1, true, 0, nullptr, true, false},
        {"a human's, replaced", 1, true, 1, "Your god is now in control of ", true, true},
        {"open", 0, true, 1, "Your god is now in control of ", false, true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        runninggame();
        script = screenscript{};
        if (c.god) savegod(0, 0, 0);
        infofields f = lobbyinfo;
        f.state[0] = c.state;
        server.answers[3] = {plainreply(infobody(f))};
        script.confirm = c.confirm;
        script.lobby = [](int frame) { return frame == 3 ? 0 : SCREEN_NOTHING; };
        // The button is pressed in frame 3 and the rest of the 40 frames leaves time for the
        // upload and its message. The player then leaves, hence the result 0 and the goodbye.
        script.lobbyframes = 40;
        int result = -1;
        std::vector<int> k = kinds(play(&result));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(count(k, 52), c.sent ? 1 : 0);
        EXPECT_EQ(k.back(), 11);
        if (c.said) {
            ASSERT_FALSE(script.messages.empty());
            // rfind from position 0 finds the text only at the start, so this tests how the
            // message begins; the nation's name may follow.
            EXPECT_EQ(script.messages[0].rfind(c.said, 0), 0u) << script.messages[0];
        } else {
            EXPECT_TRUE(script.messages.empty());
        }
        std::string q = name(0) + " is already controlled by someone. Are you sure you want to replace " + name(0) +
                        "'s current Pretender God with your one?";
        // Compared in both directions: the question must come for a human's nation and must not
        // come for the others.
        EXPECT_EQ(has(script.questions, q), c.asked);
    }
}

// The lobby's time running out here does not start the game: only the
// server's word that it runs the game does, so nations are never offered
// to a lobby that would ignore them and never answer.
TEST_F(ClientLobby, TheGameStartsOnlyWhenTheServerSaysSo)
{
    infofields soon = lobbyinfo;
    // Short enough to run out while the server still answers as a lobby, which is the moment the
    // client must not take for the start.
    soon.timer = 300;
    server.answers[3] = {plainreply(infobody(soon)), plainreply(infobody(soon)), plainreply(infobody(soon)),
                         plainreply(infobody(soon)), plainreply(infobody(soon)), plainreply(infobody(gamestarted))};
    script.plays = false;
    int result = 0;
    std::vector<int> k = kinds(play(&result));
    EXPECT_EQ(result, 1);
    auto plays = std::find(k.begin(), k.end(), 1) - k.begin();
    ASSERT_LT(size_t(plays), k.size());
    // All six information requests come before the nations are noted, so it was the last answer
    // that started the game and not the timer.
    EXPECT_EQ(count(std::vector<int>(k.begin(), k.begin() + plays), 3), 6);
}

TEST_F(ClientLobby, StartGameAsksTheServerAndThenForNews)
{
    // The start button is pressed once, in frame 10, well before the 30 frames end and the client
    // says goodbye.
    script.lobby = [](int frame) { return frame == 10 ? SCREEN_START : SCREEN_NOTHING; };
    script.lobbyframes = 30;
    server.answers[3] = {plainreply(infobody(lobbyinfo))};
    int result = -1;
    std::vector<int> k = kinds(play(&result));
    EXPECT_EQ(result, 0);
    auto start = std::find(k.begin(), k.end(), 54) - k.begin();
    ASSERT_LT(size_t(start + 1), k.size());
    // The message right after the start request asks for information, so the client looks for the
    // new state at once.
    EXPECT_EQ(k[size_t(start + 1)], 3);
    EXPECT_EQ(k.back(), 11);
}

// The saved gods of a nation the player may hand in: one is taken without
// asking; damaged ones are not offered.
TEST_F(Client, ChoosingASavedGod)
{
    struct {
        const char *what;
        std::vector<int> good, damaged;
        // The player's choice as a place in the offered list, not as a slot: with gods in slots 0
        // and 2, pick 1 chooses slot 2. -1 cancels.
        int pick;
        // chosen is the slot that choosegod returns, or -1 for none; asked counts how often the
        // player was shown the list.
        int chosen, asked;
    } cases[] = {
        {"none", {}, {}, 0, -1, 0},
        {"one", {3}, {}, 0, 3, 0},
        {"one and a damaged one", {4}, {1}, 0, 4, 0},
        {"two", {0, 2}, {}, 1, 2, 1},
        {"two, cancelled", {0, 2}, {}, -1, -1, 1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        script = screenscript{};
        script.pickgod = c.pick;
        for (int slot : c.good) savegod(0, 0, slot);
        for (int slot : c.damaged) {
            std::string b = savegod(0, 0, slot);
            // One changed bit in the middle keeps the file's size and name, so the god is found
            // but its content no longer holds.
            b[b.size() / 2] ^= 0x40;
            spit(save + "/newlords/" + nationstem(0) + "_" + std::to_string(slot) + ".2h", b);
        }
        EXPECT_EQ(choosegod(0), c.chosen);
        EXPECT_EQ(script.pickgodcalls, c.asked);
        if (c.asked) {
            // Both saved gods have to be on the list; the damaged one of an earlier round left a
            // single god and so no list.
            ASSERT_EQ(script.godlines.size(), 2u);
            fixturegame();
            // A line is the god's own name, " the " and the name of its kind, which is found from
            // the commander through its unit to the monster type.
            std::string line = std::string(com[fixnations[0].god].name) + " the " +
                               monster[unit[com[fixnations[0].god].unr].type].name;
            EXPECT_EQ(script.godlines[0], line);
        }
    }
}

}  // namespace
