// The parts of a body that a blow can take off together with the weapon they
// carry: heads, tentacles, stingers, branches, tails.
#include "core/rules/combat.h"
#include "core/rules/combatterms.h"
#include "core/base/fatal.h"
#include "core/base/str.h"

namespace {

// Rows in the table below are matched by type. The two loose rows after it carry type -1 because
// findloss picks them by a type's weapons instead.
struct bodyloss {
    int type;
    const char *text;
    int lost, repl, randloss;
};

// Weapons these losses name.
constexpr int W_BEAK = 20, W_SERPENTHEAD = 30, W_SNAKEHAIR = 38, W_LASHINGTENTACLES = 63;
constexpr int W_TAIL = 68, W_SLEEPVINES = 71, W_CRUSHINGTENTACLE = 85, W_STINGER = 144;
constexpr int W_BRANCHES = 240, W_DRAININGTENTACLE = 271, W_PINCERS = 273;
constexpr int W_USELESSKICK = 346, W_HAIRSTUMPS = 358, W_HEADSTUMP = 359;

// This table is scanned before the weapons are looked at, so a type listed here keeps its own row
// even if it also has a tail or vines. The first match wins, so a second row for the same type
// would have no effect.
constexpr bodyloss losses[] = {
    {91, "Lost some heads", W_SERPENTHEAD, 0, 0},
    {766, "Lost some heads", W_SERPENTHEAD, 0, 0},
    {138, "Lost a few snakes", W_SNAKEHAIR, W_HAIRSTUMPS, 0},
    {438, "Lost a tentacle", W_CRUSHINGTENTACLE, 0, 1},
    {462, "Lost his stinger", W_STINGER, 0, 0},
    {521, "Lost some tentacles", W_LASHINGTENTACLES, 0, 1},
    {608, "Beak chopped off", W_BEAK, W_USELESSKICK, 0},
    {621, "Lost some good attack branches", W_BRANCHES, 0, 0},
    {980, "Lost some good attack branches", W_BRANCHES, 0, 0},
    {981, "Lost some good attack branches", W_BRANCHES, 0, 0},
    {652, "Lost his life draining tentacle", W_DRAININGTENTACLE, 0, 0},
    {655, "Lost his pincers", W_PINCERS, 0, 0},
    {719, "Lost a head", W_SERPENTHEAD, W_HEADSTUMP, 1},
    {767, "Lost a head", W_SERPENTHEAD, W_HEADSTUMP, 1},
    {973, "Lost a few tentacles", W_CRUSHINGTENTACLE, 0, 1},
};
constexpr bodyloss tail = {-1, "Tail chopped off", W_TAIL, 0, 1};
constexpr bodyloss vines = {-1, "Lost some sleep vines", W_SLEEPVINES, 0, 1};

// The type must be valid, since it indexes monster without a check here; uas tests it first. The
// result points at constant data, or is null when nothing can be lost.
const bodyloss *findloss(int type)
{
    for (const bodyloss &b : losses)
        if (b.type == type) return &b;
    // Any other tailed or vine-covered being.
    const int16_t *w = monster[type].weapons;
    // Counts the weapons up to the first entry below 1, or MONWPN of them. The list 5, 68, 0 gives
    // n = 2, and the tail is found at w[1].
    int n = 0;
    while (n < MONWPN && w[n] >= 1) n++;
    // A tail counts only as the second or third weapon.
    if ((n > 1 && w[1] == W_TAIL) || (n > 2 && w[2] == W_TAIL)) return &tail;
    // Vines count only as the first of at least two weapons; a type with nothing but vines gets
    // null.
    if (n > 1 && w[0] == W_SLEEPVINES) return &vines;
    return nullptr;
}

}  // namespace

int uas(int unr, int *lost, int *repl, int *randloss, int *zero, char *text)
{
    if (lost) *lost = 0;
    if (repl) *repl = 0;
    if (randloss) *randloss = 0;
    if (zero) *zero = 0;
    if (text) text[0] = 0;
    if (unr < 0 || unr >= MAXUNITS) return 0;
    int type = unit[unr].type;
    fatalif(!validtype(type), "uas: bad mnr");
    const bodyloss *b = findloss(type);
    if (!b) return 0;
    if (lost) *lost = b->lost;
    if (repl) *repl = b->repl;
    if (randloss) *randloss = b->randloss;
    if (text) strcpyn(text, b->text, UASTEXT);
    return 1;
}
