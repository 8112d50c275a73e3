// The battle's delayed sounds and its message lines: bounded, and never a
// draw from the game's generator.
#include <gtest/gtest.h>

#include <string>

#include "core/state/btlstate.h"
#include "battle/record/soundq.h"
#include "core/base/rng.h"
#include "gfx/battlemsg/battlemsg.h"

namespace {

int inuse()
{
    int n = 0;
    for (const soundqrec &e : soundqueue.entry) n += e.sample >= 0;
    return n;
}

// The first two sounds are queued; while more than one waits every other
// one is dropped; a full queue drops them all; due ones are played and
// freed.
TEST(BattleSounds, TheQueue)
{
    clearsoundq();
    btlstate.watching = 0;
    btlstate.speed = 100000;  // every delay rounds to nothing
    seedrnd(77);
    int before = peekrnd(4096);
    int want[] = {1, 2, 2, 3, 3, 4};
    for (int k : want) {
        soundq(9, 255, 128);
        EXPECT_EQ(inuse(), k);
    }
    for (int i = 0; i < 100; i++) soundq(9, 255, 128);
    EXPECT_EQ(inuse(), MAXSOUNDQ);
    EXPECT_EQ(soundqueue.hgh, MAXSOUNDQ - 1);
    EXPECT_EQ(peekrnd(4096), before);
    EXPECT_EQ(playsoundq(), 1);
    EXPECT_EQ(inuse(), 0);
    EXPECT_EQ(soundqueue.hgh, -1);
    EXPECT_EQ(playsoundq(), 0);
    btlstate.speed = 100;
}

TEST(BattleSounds, MessageLines)
{
    clearbattlemsg();
    EXPECT_EQ(btlmsgs.count, -1);
    for (int i = 1; i <= 5; i++) battlemsg("line %d", i);
    EXPECT_EQ(btlmsgs.count, BTLMSGLINES - 1);
    EXPECT_STREQ(btlmsgs.line[0], "line 2") << "the fifth pushes out the first";
    EXPECT_STREQ(btlmsgs.line[3], "line 5");
    std::string longer(900, 'x');
    battlemsg("%s", longer.c_str());
    EXPECT_EQ(std::string(btlmsgs.line[3]), longer.substr(0, BTLMSGLEN));
    battlemsg("%s", "");
    EXPECT_EQ(btlmsgs.count, -1);
}

}  // namespace
