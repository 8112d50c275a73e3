/*
 * Builds one line of text from a nation's bless levels, path by path: a table row supplies the
 * wording and a function turns the level into the number shown. The paths come out in table order,
 * and each piece ends in a comma and blank so that the last pair can be cut at the end.
 */
#include "world/gods/bless.h"

#include <cstdio>
#include <cstring>

#include "core/base/fatal.h"
#include "core/base/str.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"

namespace {

constexpr int MINORLEVEL = 4;
constexpr int MAJORLEVEL = 9;

struct blessrow {
    const char *minor;  // one %d: the amount at the level
    int (*amount)(int level);
    const char *major;
};

int half(int l) { return l / 2; }

// Indexed by path number, so the order of the rows matters. At level 9 the first row gives +4 and
// the second 70%.
const blessrow rows[] = {
    {"Attack Skill +%d, ", half, "Flaming weapons, "},
    {"Air Shield %d%%, ", [](int l) { return (l - 2) * 10; }, "Shock resistance +75%, "},
    {"Defence Skill +%d, ", half, "Quickness, "},
    {"Reinvigoration +%d, ", half, "Protection +4, "},
    {"Magic Resistance +%d, ", [](int l) { return (l - 2) / 2; }, "Twist Fate, "},
    {"Affliction chance +%d%%, ", [](int l) { return (l - 2) * 50; }, "Death weapons, "},
    {"Regeneration +%d%%, ", [](int l) { return (l / 2) * 5 - 5; }, "Berserk +2, "},
    {"Strength +%d, ", half, "Death Curse, "},
};
static_assert(sizeof rows / sizeof rows[0] == PATH_BLOOD + 1);

}  // namespace

int blesstext(int n, char *buf, int size)
{
    if (!buf || size < 1) fatal("Bad BEI");
    buf[0] = 0;
    int count = 0;
    for (int k = PATH_FIRE; k <= PATH_BLOOD; k++) {
        int level = getbless(n, k);
        if (level < MINORLEVEL) continue;
        count++;
        char text[64];
        snprintf(text, sizeof text, rows[k].minor, rows[k].amount(level));
        strcatn(buf, text, size);
        // The major text is appended as it stands, not used as a format, so its percent sign is
        // written once where the minor texts double it.
        if (level >= MAJORLEVEL) strcatn(buf, rows[k].major, size);
    }
    int len = int(strlen(buf));
    if (len >= 2 && strcmp(buf + len - 2, ", ") == 0) buf[len - 2] = 0;
    return count;
}
