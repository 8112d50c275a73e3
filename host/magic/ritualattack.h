// The rituals that strike at single commanders, and the duel in the
// scratch province that most of them fight.
#pragma once

#include <functional>

// A duel in province 0: made a copy of place (a province, or LOSTINVOID),
// held by nation (the victim's); the victim comes from province from, with
// his bodyguards when guards is set, and a second fighter (-1 none) alone
// from his own province. castnation (-1 none) watches as the spell
// battle's caster; the battle engine's end condition is set for its
// length.
struct duel {
    int place, from;
    int victim;
    bool guards;
    int nation;
    int castnation = -1;
    int second = -1, secondfrom = -1;
    int endcondition = 0;
    int reports = 0;  // h_b's reports argument
    // The battle (h_b when null): a test may decide the outcome.
    int (*fight)(int lnr, int castlemode, int reports, int vcrnr) = nullptr;
    // No battle when attackers() left no living attacker in province 0:
    // the duel is given up and province 0 emptied (result 0).
    bool needattackers = false;
};
// Stages and fights the duel: attackers() makes the attackers in province
// 0; the fighters go back where they came from if they live, and
// everything left in province 0 is killed. The result of h_b; *winner (may
// be null) the side the battle left standing. after() (may be empty) reads
// the outcome once the fighters are back, before province 0 is emptied.
int fightduel(const duel &d, const std::function<void()> &attackers, int *winner = nullptr,
              const std::function<void()> &after = nullptr);

// Where a whirlwind from province from to province to lets go: each step
// is taken while rnd(100) is chance or more, towards to by findpath with
// the low byte of flags 255; it stops at to or where no step leads on.
// from when either is not above 0.
int driftto(int from, int to, int chance, int flags);
