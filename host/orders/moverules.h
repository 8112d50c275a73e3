// Whether an army may move as ordered: sneak past the enemy, travel under
// water, leave the sea, fly, and reach a province this turn; and the
// movement word the path finder reads.
#pragma once

// 1 when every member that is not stealthy fits the commander's sneak
// capacity (attribute 109).
int maysneak(int cnr);
// 1 the army may travel under water; 0 a squad unit may never enter the sea
// or the capacity (attribute 111) is exceeded; -1 the commander himself may
// not go. With detach, squad units that do not fit leave their squads.
int watermove(int cnr, int detach);
// 1 the army may go on land; 0 its aquatic members exceed the capacity
// (attribute 130); -1 the aquatic commander cannot leave the sea.
int landmove(int cnr, int detach);
// 1 the army may fly; 0 not; -1 the commander cannot be carried.
int flymove(int cnr, int detach);
// The movement word: the army's map move in the low byte and the bits of
// ai/pathfind.h (sea, land, flight, the four survivals) and 0x800 for an
// army led by nation 41.
int moveflags(int cnr);
// While one lives, moveflags works each commander's word out once and gives
// it again, with the log lines of its first asking: the computer players'
// military choosers give orders and gems, which change nothing it reads, and
// ask of the same armies again and again. Nothing that moves units, squads,
// items or commanders may run inside. An asking that logged more than its
// flight lines (a broken link) is not kept.
struct moveflagsmemo {
    moveflagsmemo();
    ~moveflagsmemo();
    moveflagsmemo(const moveflagsmemo &) = delete;
    moveflagsmemo &operator=(const moveflagsmemo &) = delete;
};
// Units of the commander in his province with no map move left leave their
// squads; squad links to nobody are dropped.
void dropimmobile(int cnr);
// 1 when the army may be ordered to the province this turn.
int mapmove(int cnr, int lnr);

// The answer of the player at the screen to a question of mapmove:
// MOVEQ_REMOVE or MOVEQ_STAY. Without a screen (hosting, the orders
// merge, computer players) nobody is asked and the army stays still.
constexpr int MOVEQ_REMOVE = 1;
constexpr int MOVEQ_STAY = 2;
// removable is 0 when "remove" is not offered (a mercenary commander).
extern int (*movequestion)(const char *question, int removable);

// Nobody is asked while one lives: the question hook is taken away and put
// back as it was. Hosting and the computer players judge moves under it,
// so that a screen's answer never reaches a turn being hosted.
struct noquestions {
    int (*kept)(const char *, int) = movequestion;
    noquestions() { movequestion = nullptr; }
    ~noquestions() { movequestion = kept; }
    noquestions(const noquestions &) = delete;
    noquestions &operator=(const noquestions &) = delete;
};
