// The unit type numbers here are those of the built-in content; content with
// other numbering must change these tables with it.
#include "core/content/summons.h"

#include <initializer_list>

#include "core/state/lands.h"
#include "core/base/rng.h"

int uniquegroupsize = 0;

namespace {

constexpr int SOULLESS = 197;
constexpr int SOULLESSWARRIOR = 914;  // 915 the other kind
constexpr int LONGDEAD = 191;         // 191..196
constexpr int GHOUL = 198;
constexpr int PISACHA = 1715;
constexpr int GHOSTMAGE = 1539;       // 1539..1541: two ghost mages and a ghost champion
constexpr int WATERELEM = 408;        // 408..413
constexpr int ICEELEM = 831;          // 831..836: WATERELEM + 423
constexpr int COLD = 2;               // the Heat/Cold scale from which a land is cold

// Nations grouped by their three era versions.
bool isof(int nation, std::initializer_list<int> group)
{
    for (int n : group)
        if (n == nation) return true;
    return false;
}
bool giants(int n) { return isof(n, {17, 42, 63}); }
bool caelum(int n) { return isof(n, {9, 38, 59}); }
bool ctis(int n) { return isof(n, {10, 39, 60}); }
bool apes(int n) { return isof(n, {18, 43, 64, 68}); }
bool atlantis(int n) { return isof(n, {21, 46, 66}); }
bool rlyeh(int n) { return isof(n, {22, 47, 67}); }
bool legions(int n) { return isof(n, {1, 28, 50}); }

bool island(int lnr) { return lnr >= 0 && lnr < MAXLANDS; }

// a or b, b when a d100 is 70 or more.
int oneof70(int a, int b) { return rnd(100) >= 70 ? b : a; }

}  // namespace

int getsoulless(int nation, int lnr, int variantchance, int secondchance, int amount)
{
    bool second = false;
    if (island(lnr)) {
        const int16_t *c = land[lnr].corpses;
        if (rnd(100) < secondchance && c[1] > 0)
            second = true;
        else
            second = c[0] < c[1];
        int16_t &used = land[lnr].corpses[second ? 1 : 0];
        used = int16_t(used - amount < 0 ? 0 : used - amount);
    }
    int result = second ? oneof70(SOULLESSWARRIOR, SOULLESSWARRIOR + 1) : SOULLESS;
    if (rnd(100) >= variantchance) return result;

    if (giants(nation)) {
        if (rnd(100) < 50) return second ? oneof70(916, 917) : 315;
        return result;
    }
    if (caelum(nation)) return second ? 918 : 317;
    if (ctis(nation)) return second ? oneof70(921, 922) : 319;
    if (apes(nation)) {
        int d = rnd(7);
        if (d <= 1) return second ? oneof70(1717, 1718) : 1716;
        if (d <= 4) return second ? oneof70(1725, 1726) : 1724;
        return 1731;
    }
    if (atlantis(nation)) return second ? oneof70(919, 920) : 318;
    if (rlyeh(nation)) return second ? 919 : 318;
    return result;
}

int getlongdead(int nation, int variantchance)
{
    int d6 = rnd(6);
    if (rnd(100) >= variantchance) return LONGDEAD + d6;
    if (giants(nation)) return rnd(100) < 50 ? 316 : LONGDEAD + d6;
    if (legions(nation)) {
        if (rnd(4) <= 1) return rnd(2) ? 187 : 186;
        return rnd(2) ? 1658 : 1657;
    }
    if (ctis(nation)) return 615 + rnd(5);
    if (apes(nation)) {
        int d = rnd(7);
        if (d <= 1) return 1720 + rnd(3);
        if (d <= 4) return 1727 + rnd(3);
        return 1732;
    }
    return LONGDEAD + d6;
}

int getghoul(int nation, int variantchance)
{
    if (rnd(100) >= variantchance) return GHOUL;
    return apes(nation) ? PISACHA : GHOUL;
}

int getuniquecom(int group)
{
    static const int g1[] = {821, 822, 823, 824, 825, 306};     // Ice Devils
    static const int g2[] = {826, 827, 828, 829, 305};          // Arch Devils
    static const int g3[] = {818, 819, 820, 492};               // Heliophagi
    static const int g4[] = {469, 906};                         // Kings of Mountains and Deeper Earth
    static const int g5[] = {470};                              // Father Illearth
    static const int g6[] = {359, 907, 908};                    // Queens of the Sea, Deeps, Lake
    static const int g7[] = {563, 911, 912};                    // Queens of Storms, Thunder, Clouds
    static const int g8[] = {631, 910};                         // Kings of Flames and Magma
    static const int g9[] = {909};                              // King of Banefires
    static const int g10[] = {446, 810, 900, 1405};             // the Lords and the Goat Sun
    static const int g11[] = {621, 980, 981};                   // Treelords
    static const int g12[] = {1375, 1376, 1377, 1492, 1493, 1494};  // the six Spentas
    static const int g13[] = {1484, 1485, 1486, 1487};          // the four Tlaloque
    struct grp {
        const int *types;
        int n;
    };
#define G(a) {a, int(sizeof a / sizeof a[0])}
    static const grp groups[] = {G(g1), G(g2), G(g3),  G(g4),  G(g5),  G(g6), G(g7),
                                 G(g8), G(g9), G(g10), G(g11), G(g12), G(g13)};
#undef G
    if (group >= 1 && group <= 13) {
        const grp &g = groups[group - 1];
        uniquegroupsize = g.n;
        return g.types[rnd(g.n)];
    }
    if (group >= 100) {
        uniquegroupsize = 1;
        return group;
    }
    uniquegroupsize = 0;
    return -1;
}

int sumtype(int nation, int lnr, int code)
{
    int r = code;
    switch (code) {
    case -1:
        if (island(lnr) && land[lnr].corpses[0] <= 0 && land[lnr].corpses[1] <= 0) return -1;
        r = getsoulless(nation, lnr, 10, 100, 0);
        break;
    case -2:
        r = getlongdead(nation, 10);
        break;
    case -3:
        r = GHOSTMAGE + rnd(3);
        break;
    case -4:
        r = rnd(100) < 10 && apes(nation) ? PISACHA : GHOUL;
        break;
    default:
        if (code < 0) return -1;
    }
    if (r >= WATERELEM && r <= WATERELEM + 5 && island(lnr) && land[lnr].scale[2] >= COLD)
        r += ICEELEM - WATERELEM;
    return r;
}
