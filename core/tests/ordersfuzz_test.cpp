// Orders files come from players and over the network: whatever their bytes,
// reading one either takes it or refuses it without changing the game, and
// never ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/tests/gamestate.h"
#include "core/tests/scratchdir.h"

TEST(OrdersFuzz, DamagedOrdersAreTakenOrRefusedWhole)
{
    ScratchDir d;
    strcpyn(savepath, d.dir.c_str(), PATHLEN);
    fileversion = 302;
    fillgame();
    write2h(3, "game", 9, 4711, 555);

    // The body: everything after the header, without the checksum.
    char path[PATHLEN];
    gamefilepath(path, sizeof path, "game", 0, 3);
    int turn = 0;
    char pass[PASSLEN];
    FILE *f = readfileheader("game", 4711, 9, 0, 3, &turn, pass, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> body;
    for (int c; (c = fgetc(f)) != EOF;) body.push_back((unsigned char)c);
    fclose(f);
    body.resize(body.size() - 2);
    ASSERT_GT(body.size(), 100u);

    std::mt19937 gen(20261218);
    int taken = 0, refused = 0;
    for (int round = 0; round < 400; round++) {
        std::vector<unsigned char> bad = body;
        switch (round % 4) {
        case 0:  // a few bytes changed anywhere
        case 1:
            for (int k = 0, n = 1 + int(gen() % 4); k < n; k++) bad[gen() % bad.size()] = (unsigned char)gen();
            break;
        case 2:  // cut short
            bad.resize(gen() % bad.size());
            break;
        case 3:  // an index or count made huge or negative
        {
            size_t at = (gen() % (bad.size() / 4)) * 4;
            int32_t v = (gen() & 1) ? int32_t(gen()) : -int32_t(gen() % 1000) - 2;
            memcpy(&bad[at], &v, 4);
            break;
        }
        }
        GameSnap before;
        FILE *t = tmpfile();
        fwrite(bad.data(), 1, bad.size(), t);
        rewind(t);
        int ok = get2hdata(3, t, 0);
        fclose(t);
        if (ok) {
            taken++;
            fillgame();
        } else {
            refused++;
            EXPECT_TRUE(samegame(GameSnap(), before)) << "round " << round << ": " << refused2h;
        }
    }
    EXPECT_GT(refused, 100);
    RecordProperty("taken", taken);
}
