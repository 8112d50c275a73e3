// Replays: a battle fought as hosting fights it, recorded, then fought again
// from its record after the game was cleared, must give the same winner and
// the same checksums at every turn. Each fixture below is a battle in a full
// world (other provinces, nations and settings that the record does not
// carry, so that a battle reading them shows); each is fought from many
// seeds, and the whole table is fought again in two fresh processes with
// different heap layouts, one of them in the plain form of the speed-ups,
// which must agree to the last checksum.
#include <gtest/gtest.h>

#include <unistd.h>

#include "battle/tests/replayworld.h"

namespace {

TEST_F(Replay, EveryFixtureRefightsItselfFromItsRecord)
{
    std::string digest = fightall();
    EXPECT_FALSE(digest.empty());
}

// A battle fought after a larger one leaves nothing of it behind: the
// same checksums as when fought first.
TEST_F(Replay, ABattleAfterALargerOneIsTheSame)
{
    std::vector<Fixture> all = fixtures();
    const Fixture &crowd = all.back();
    for (const Fixture &f : all) {
        if (&f == &crowd) continue;
        build(f);
        Result fresh = host(f, 0x2d5);
        build(crowd);
        remove("log.txt");
        host(crowd, 0x3a1);
        ASSERT_NE(logtext().find("Battlefield enlarged"), std::string::npos) << "the larger battle has the larger field";
        build(f);
        EXPECT_EQ(host(f, 0x2d5), fresh) << f.name;
    }
}

// Under SOV3_REPLAY_DIGEST the table's results go into that file; the test
// below runs this in fresh processes.
TEST_F(Replay, Digest)
{
    const char *out = getenv("SOV3_REPLAY_DIGEST");
    if (!out) GTEST_SKIP() << "run by Replay.TwoHeapLayoutsAgree";
    // The plain form: every derived value worked out where it is asked.
    if (getenv("SOV3_REPLAY_PLAIN")) spellmemo = missilejump = false;
    spit(out, fightall());
    spellmemo = missilejump = true;
}

TEST_F(Replay, TwoHeapLayoutsAgree)
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    std::string digest[2];
    int perturb[2] = {85, 170};
    for (int i = 0; i < 2; i++) {
        std::string file = dir.path("digest" + std::to_string(i));
        // The second layout fights the plain form: the optimised one must
        // agree with it to the last checksum.
        std::string plain = i == 1 ? " SOV3_REPLAY_PLAIN=1" : "";
        std::string cmd = "MALLOC_PERTURB_=" + std::to_string(perturb[i]) + plain + " SOV3_REPLAY_DIGEST=" + file + " " + self +
                          " --gtest_filter=Replay.Digest >" + dir.path("out" + std::to_string(i)) + " 2>&1";
        EXPECT_EQ(system(cmd.c_str()), 0) << slurp(dir.path("out" + std::to_string(i)));
        digest[i] = slurp(file);
    }
    EXPECT_FALSE(digest[0].empty());
    EXPECT_EQ(digest[0], digest[1]);
    int battles = 0;
    for (const Fixture &f : fixtures()) battles += f.seeds;
    EXPECT_EQ(count(digest[0], "\n"), battles);
}

}  // namespace
