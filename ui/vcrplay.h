// Battle replays: a record of a nation's turn file fought again from its
// seed and the state it carries. Without a window the battle runs unseen
// and its checksums are compared with those recorded.
#pragma once

#include <cstdint>
#include <vector>

// What a replay found.
struct vcrreport {
    int lnr, def, att, castle, seed;  // -1 when the record could not be read
    int recorded;       // checksums in the record, -1 when it has none
    int winner;
    int beyond;         // battle turns fought past the recorded checksums
    char refused[200];  // why the record was not fought; empty when it was
};

// Replays record index (from 0) of the nation's turn file of the game:
// the game is cleared, the record's state restored and the battle fought
// with the record's Hall of Fame and turn (a record without them is fought
// with the game's), and the game is cleared again; the game's settings,
// Hall of Fame and turn are back afterwards. A record whose bytes cannot
// be read whole, or whose units, commanders or spellbooks name something
// outside the tables, is refused with a message ("Battle record refused:
// ...") and not fought: nothing of it ends the program. The winner (-2 an
// empty field), or -3 refused. A bad nation, a turn file that cannot be
// opened or a missing record is fatal ("playvcr: bad player", "cannot
// find vcr").
int playvcr(int nation, const char *gname, int index, vcrreport *out = nullptr);
// The number of battle records in the nation's turn file of the game (0
// without the file).
int countvcrs(int nation, const char *gname);
// Why the restored state cannot be fought over, or null when it can.
const char *vcrfault(int lnr, int def, int att, int castle, int showland);

// The player's turn kept while a replay replaces the whole game state:
// the state goes into "tmp_fl" of the temporary directory, whole or not at
// all (written under the file's temporary twin and put in place only when
// every byte reached the disc), and what the tables hold that the world
// file's body does not carry (worked out while the turn is played: the
// map's drawing marks, the battle fields of every unit from its morale
// bonus on, the commanders' arrows) stays in memory.
class keptturn {
public:
    // Null when kept, else why not: no replay may start then, since the
    // turn could not come back.
    const char *keep();
    // The turn as it was kept; the file goes. A file gone in between is
    // fatal, naming who ("%s: the kept game state is gone").
    void restore(const char *who);
    char path[2600] = "";

private:
    struct landfields {
        int16_t mapdraw, pillage;
    };
    struct comfields {
        int32_t arrowtime, provmark;
    };
    int units = 0;
    std::vector<landfields> lands;
    std::vector<uint8_t> tails;
    std::vector<comfields> coms;
};
