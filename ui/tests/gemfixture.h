// The gem screens' game: the fixture game with the human's two commanders
// in his capital made mages there, at a laboratory he holds, with a
// treasury of gems and the Construction research to forge, changed as
// hosting would have left the world; and items of the table found by what
// the tests need of them.
#pragma once

#include <functional>

#include "ui/tests/fixturegame.h"

class GemGame : public FixtureGame {
public:
    int home = 0;
    int mage = -1, other = -1;  // the commander leading troops, the scout
    void SetUp() override;
    // The world changed as hosting would have left it, after the mages
    // are made (the tables as the screens see them afterwards).
    void reshape(const std::function<void()> &more = {});
    static int body(int cnr);
    // The first item of the slot class with only a first path, at a path
    // level 1..maxlevel and a construction level in lo..hi; 0 none.
    static int itemof(int type, int maxlevel, int lo, int hi, bool second = false);
};

// Counts of an item in play (the table the forge reads).
void setinplay(int item, int count);
int inplay(int item);
