// A pretender god being designed: the god's commander and the nation's
// records it is made in, the floors the design may not go below, and every
// change the designer's screens make. Each change goes through the cost
// rule (gdp), so that the points left are always 500 - gdp.
#pragma once

#include <cstdint>

constexpr int GODPASSLEN = 20;  // the design password, as typed
constexpr int GODNAMELEN = 35;  // the god's name, as typed

// Awakening states of a design.
enum { GOD_AWAKE = 0, GOD_DORMANT = 1, GOD_IMPRISONED = 2 };

struct godesignrec {
    int nation;        // -1 no design under way
    int cnr;           // the god's commander, -1 none
    int8_t base[9];    // the form's own path levels: the floor of each path
    int basestr;       // the form's Sovrant strength: the floor of the strength
    int pathcost;      // the price of a new path
    char password[GODPASSLEN + 1];
    int loaded;        // the god came from a saved-god file, copied into the game
    int locked;        // a loaded god with a password, not yet given
    int random;        // the god was made at random ('R')
};
extern godesignrec godesign;

// Starts a design for nation n (0..79): the records the design works in
// are kept to be put back by enddesign, and kingdom 0's own number becomes
// n as a saved god's header reads it. Ends a design still under way first.
void begindesign(int n);
// A fresh design: no password, a random form, its own levels and strength,
// the six scales 0 and within the nation's limits.
void newdesign();
// Puts back what begindesign kept and takes the design's commanders and
// units away whole: highestunit, highestcom and the records are as before.
void enddesign();

// 500 - gdp of the design.
int designpoints();
// The price of raising path k one level: the new-path cost from level 0,
// else (level - own level + 1) * 8.
int pathprice(int k);
// Each change returns 1 when made, 0 when the rules refuse it. A path is
// raised below level 10 while the points left pay its price, and lowered
// while above the form's own level; the strength goes up to 10 and down to
// the form's; a scale steps towards -3 (dir -1) or 3 (dir 1) and is then
// held in the nation's limits.
int raisepath(int k);
int lowerpath(int k);
int stepstrength(int dir);
int stepscale(int k, int dir);
int setawakening(int state);
// A new physical form of type t: a new commander whose own levels and
// strength become the design's; scales and awakening stay.
int setform(int t);
// A random god for the nation, within 500 points.
void randomdesign();

// Checks the saved god of slot in "newlords" as the nation's god of game
// gname: the file whole (its checksum, its header and records), loaded, and
// of a form valid for the nation. Then copies it to the game's directory
// (made when missing) and makes it the design, locked when it carries a
// password. 0 and nothing changed or copied when it fails; why says why.
int loaddesign(int slot, const char *gname, const char **why);
// The name of the god saved in slot of "newlords" for nation n: 1 and the
// name, 0 for a file that fails the check, -1 when there is none. Nothing
// of the tables changes.
int savedgodname(int n, int slot, char *name, int size);
// "Enter Password": 1 and unlocked when the text is the design's password.
int unlockdesign(const char *typed);
// The design's password, when the player sets one.
void setdesignpassword(const char *typed);

// The end of a design: the name typed over the god's ('%' becomes a blank;
// a blank name keeps the old one), the scales and awakening into the
// working Sovrant record 0, the title (logged "Epitet: %s"). Returns the
// title.
const char *namedesign(const char *typed);
// Saves the design with dl: stand-alone into the first free slot of
// "newlords", else as the nation's god of game gname.
void savedesign(const char *gname, int standalone);
