/*
 * Decides which monster types a nation may take as its pretender god, and draws one at random.
 * General rules read from the monster's attributes and flags come first, then a table of forms
 * tied to certain nations, and last the exception for one sea form. The random draw goes through
 * the same test as a chosen form, so it can't return one the nation may not take.
 */
#include "world/gods/forms.h"

#include <cstdio>
#include <initializer_list>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/building.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"

// Each row holds a type, its name, a rule and a list of nations closed by -1. GF_ONLY admits just
// the listed nations: type 245 is for 3, 13, 14, 30 and 51. GF_NOT admits all but the listed ones:
// type 462 is barred to 12, 36 and 57. Rows are found by type, since names repeat, as with 384 and
// 386. A new row needs its closing -1 unless it fills the whole list.
const godformrow godforms[] = {
    {109, "Dagon", GF_ONLY, {21, 46, 54, 66, -1}},
    {120, "Moloch", GF_ONLY, {0, 1, 4, 6, 7, 8, 12, 27, 33, 35, 36, 37, 49, 53, 54, 57, 58, 60, -1}},
    {138, "Gorgon", GF_ONLY, {4, 11, 40, 61, 65, -1}},
    {157, "Mother of Monsters", GF_ONLY, {0, 4, 10, 11, 27, 39, 40, 43, 49, 60, 61, 64, -1}},
    {158, "Oracle", GF_NOT, {7, 8, 15, 16, 17, 19, 37, 41, 42, 50, 58, 62, 63, 66, -1}},
    {159, "Sphinx", GF_ONLY, {0, 1, 8, 10, 27, 28, 29, 35, 37, 39, 46, 49, 50, 58, 60, -1}},
    {215, "Virtue", GF_ONLY, {0, 1, 9, 27, 28, 29, 31, 32, 38, 49, 52, 53, 59, -1}},
    {245, "Arch Druid", GF_ONLY, {3, 13, 14, 30, 51, -1}},
    {250, "Frost Father", GF_NOT, {8, 18, 35, 37, 43, 58, 68, -1}},
    {265, "Dragon", GF_NOT, {8, 18, 35, 37, 43, 58, 68, -1}},
    {294, "Nerid", GF_ONLY, {26, 48, -1}},
    {320, "Saurolich", GF_ONLY, {10, 39, 60, -1}},
    {383, "Prince of Death", GF_NOT, {5, 13, 14, 15, 16, 17, 18, 19, 30, 34, 41, 42, 43, 44, 55, 56, 62, 63, 64, -1}},
    {384, "Son of the Sun", GF_ONLY, {0, 1, 10, 27, 29, 49, 60, -1}},
    {385, "Daughter of the Land", GF_ONLY, {0, 3, 4, 10, 27, 29, 31, 35, 38, 39, 49, 52, 65, -1}},
    {386, "Son of the Sun", GF_ONLY, {6, 8, 10, 32, 35, 37, 58, 60, -1}},
    {387, "Mother of Lions", GF_ONLY, {30, 40, -1}},
    {388, "Lord of the Gates", GF_ONLY, {1, 10, 28, 39, 50, 57, 60, -1}},
    {395, "Lich Queen", GF_ONLY, {28, 50, -1}},
    {401, "Bitch Queen", GF_ONLY, {15, 16, 30, 41, 62, -1}},
    {462, "Manticore", GF_NOT, {12, 36, 57, -1}},
    {472, "Sacred Statue", GF_ONLY, {0, 1, 4, 5, 26, 27, 28, 29, 31, 32, 34, 36, 46, 48, 49, 50, 53, 55, 57, -1}},
    {486, "Great Warlock", GF_ONLY, {8, 37, 58, -1}},
    {499, "Nataraja", GF_ONLY, {5, 9, 18, 27, 34, 38, 43, 49, 55, 59, 64, 68, -1}},
    {500, "Skratti", GF_ONLY, {17, 42, 63, -1}},
    {501, "Allfather", GF_ONLY, {15, 16, 41, 62, -1}},
    {509, "Arch Seraph", GF_ONLY, {9, 38, 59, -1}},
    {546, "Void Lurker", GF_ONLY, {22, 47, 67, -1}},
    {550, "Master Alchemist", GF_ONLY, {31, 52, 57, -1}},
    {600, "Titan", GF_ONLY, {0, 1, 27, 29, 49, -1}},
    {601, "Lady of Fortune", GF_ONLY, {27, 32, 34, 38, -1}},
    {603, "Father of Serpents", GF_ONLY, {4, 5, 6, 7, 10, 18, 29, 33, 35, 39, 43, 54, 55, 60, 64, 68, -1}},
    {604, "Lord of the Night", GF_ONLY, {7, 54, -1}},
    {605, "Son of Niefel", GF_ONLY, {17, 42, 63, -1}},
    {606, "Great Mother", GF_ONLY, {2, 3, 4, 6, 7, 11, 12, 13, 14, 15, 18, 30, 31, 33, 35, 36, 40, 41, 42, 43, 51, 52, 54, 57, 61, 62, 63, 64, 68, -1}},
    {607, "Baphomet", GF_ONLY, {32, 53, -1}},
    {643, "Bog Mummy", GF_ONLY, {17, 42, 63, -1}},
    {644, "Dracolich", GF_ONLY, {17, 42, 63, -1}},
    {652, "Void Lord", GF_ONLY, {47, 67, -1}},
    {653, "Serpent King", GF_ONLY, {4, 10, 39, 60, 64, -1}},
    {655, "Scorpion King", GF_ONLY, {6, 8, 10, 35, 37, 58, 60, -1}},
    {656, "Fountain of Blood", GF_NOT, {0, 2, 5, 15, 16, 17, 27, 33, 34, 41, 42, 49, 55, 62, 63, 66, -1}},
    {657, "Monolith", GF_ONLY, {2, 3, 4, 7, 10, 11, 12, 15, 16, 17, 18, 19, 21, 22, 31, 33, 35, 39, 40, 41, 42, 43, 44, 47, 52, 54, 60, 61, 62, 63, 64, 66, 67, 68, -1}},
    {661, "Shedu", GF_ONLY, {10, 27, 39, 49, 60, -1}},
    {779, "Divine Serpent", GF_ONLY, {3, 13, 14, 30, 51, -1}},
    {812, "Lord of the Wild", GF_ONLY, {11, 40, 61, 65, -1}},
    {857, "Smoking Mirror", GF_ONLY, {7, 33, 54, -1}},
    {873, "Great Seer of the Deeps", GF_ONLY, {46, -1}},
    {874, "Divine Emperor", GF_ONLY, {1, 28, 29, -1}},
    {905, "Jade Emperor", GF_ONLY, {5, 34, 55, -1}},
    {956, "Mother of Tuathas", GF_ONLY, {13, 30, 51, -1}},
    {957, "Lord of The Desert Sun", GF_ONLY, {6, 8, 35, 37, 58, -1}},
    {958, "Colossal Head", GF_ONLY, {7, 54, -1}},
    {961, "Son of the Sea", GF_SEA, {-1}},
    {964, "Lord of Fertility", GF_ONLY, {0, 4, 6, 11, 27, 29, 35, 40, 49, 61, -1}},
    {978, "Great Black Bull", GF_ONLY, {4, 11, 40, 61, 65, -1}},
    {979, "Great White Bull", GF_ONLY, {0, 1, 2, 3, 10, 11, 18, 27, 29, 40, 43, 49, 61, 64, -1}},
    {1025, "Divine Glyph", GF_ONLY, {6, 8, 35, 37, 58, -1}},
    {1026, "Carrion Dragon", GF_ONLY, {11, 40, 61, -1}},
    {1096, "Destroyer of Worlds", GF_ONLY, {9, 18, 19, 38, 43, 59, 64, 68, -1}},
    {1097, "Lord of The Summer Plague", GF_ONLY, {6, 8, 10, 27, 35, 37, 39, 49, 58, 60, -1}},
    {1098, "Asynja", GF_ONLY, {15, 16, 41, 62, -1}},
    {1229, "Son of Fenrer", GF_ONLY, {16, 17, 42, 63, -1}},
    {1230, "Forge Lord", GF_ONLY, {0, 1, 2, 3, 12, 27, 28, 29, 31, 32, 36, 40, 49, 53, 57, 59, 61, -1}},
    {1231, "Drakaina", GF_ONLY, {12, 21, 36, 46, 47, 48, 66, 67, -1}},
    {1232, "Old Man of the Sea", GF_ONLY, {26, 47, 48, -1}},
    {1233, "Lord of the Waves", GF_ONLY, {26, 46, 48, -1}},
    {1339, "Lord of Plenty", GF_ONLY, {5, 19, 34, 44, 55, 56, -1}},
    {1340, "Lord of War", GF_ONLY, {2, 3, 30, 31, 51, 52, 57, -1}},
    {1341, "Deva", GF_ONLY, {5, 9, 18, 19, 34, 38, 43, 55, 59, 64, 68, -1}},
    {1342, "Mother of Rivers", GF_ONLY, {0, 1, 5, 9, 10, 18, 27, 28, 29, 34, 38, 39, 43, 49, 53, 55, 59, 60, 64, 68, -1}},
    {1343, "Lady of Love", GF_ONLY, {0, 1, 3, 11, 27, 29, 32, 40, 49, 53, 61, -1}},
    {1344, "Lady of Fortune", GF_ONLY, {5, 9, 18, 19, 27, 34, 38, 43, 44, 49, 55, 56, 59, 64, 68, -1}},
    {1345, "Celestial General", GF_ONLY, {5, 9, 19, 34, 38, 44, 55, 56, 59, -1}},
    {1346, "Colossal Fetish", GF_ONLY, {6, 35, -1}},
    {1348, "Mother of Serpents", GF_ONLY, {0, 3, 4, 6, 7, 10, 18, 27, 29, 33, 35, 39, 43, 49, 54, 60, 64, 68, -1}},
    {1370, "Lady of Springs", GF_ONLY, {2, 3, 4, 11, 13, 14, 30, 31, 40, 51, 52, 61, -1}},
    {1371, "Lord of Rebirth", GF_ONLY, {0, 1, 4, 10, 27, 28, 29, 36, 49, 57, 60, -1}},
    {1372, "Lord of the Sky", GF_ONLY, {9, 27, 38, 49, 59, -1}},
    {1373, "Son of the Heavens", GF_ONLY, {9, 27, 38, 49, 59, -1}},
    {1374, "Daughter of the Dawn", GF_ONLY, {9, 27, 38, 49, 59, -1}},
    {1378, "Lord of the Forest", GF_ONLY, {3, 13, 30, 51, -1}},
    {1379, "Keeper of the Bridge", GF_ONLY, {15, 16, 41, 62, -1}},
    {1384, "Solar Disc", GF_ONLY, {6, 8, 9, 10, 27, 35, 37, 38, 49, 58, 59, 60, -1}},
    {1402, "Polypal Queen", GF_ONLY, {22, -1}},
    {1428, "Bakemono Kunshu", GF_ONLY, {44, -1}},
    {1561, "Father of Winters", GF_ONLY, {2, 3, 4, 9, 15, 16, 31, 38, 41, 52, 59, 62, 66, -1}},
    {1581, "Risen Oracle", GF_ONLY, {12, 36, 57, -1}},
    {1590, "Ageless Olm", GF_ONLY, {12, 36, 57, -1}},
};
const int ngodforms = int(sizeof godforms / sizeof godforms[0]);

namespace {

constexpr int SONOFTHESEA = 961;
constexpr int SEAGODNATION = 66;      // may always take the Son of the Sea
constexpr int FOUNTAINOFBLOOD = 656;
// Bounds the random search, so that a nation with hardly any valid form can't keep it running
// forever.
constexpr int RANDOMDRAWS = 100000;

// The value of the type's attribute; its first entry when it repeats.
int attr(int t, int id)
{
    // The type is not range-checked here; validgod does that before any attribute is read. The
    // list ends at the first id of 0. A missing attribute gives 0, the same as one stored with
    // value 0, so callers treat both as absent.
    const monsterrow &m = monster[t];
    for (int i = 0; i < MONFX && m.fxid[i] != 0; i++)
        if (m.fxid[i] == id) return m.fxval[i];
    return 0;
}

bool listed(const godformrow &r, int n)
{
    for (int i = 0; i < GODFORMNATIONS && r.nations[i] >= 0; i++)
        if (r.nations[i] == n) return true;
    return false;
}

// Null means the table has no row for the type, which leaves it open to every nation the general
// rules admit.
const godformrow *formrow(int t)
{
    for (int i = 0; i < ngodforms; i++)
        if (godforms[i].type == t) return &godforms[i];
    return nullptr;
}

// Runs from the broadest test to the narrowest, and the first refusal ends it. The type must
// already be in range.
int rulesallow(int n, int t)
{
    // A type counts as a god form only when at least one of these three attributes is set; all
    // other monsters drop out here.
    if (attr(t, UFX_STARTSOV) == 0 && attr(t, UFX_PATHCOST) == 0 && attr(t, UFX_RESTRICTEDGOD) == 0) return 0;
    // Another shape of a lower-numbered type is chosen through that type.
    for (int id : {UFX_SHAPECHANGE, UFX_FIRSTSHAPE, UFX_SECONDSHAPE}) {
        int s = attr(t, id);
        // Of two types that name each other as shapes only the lower can be chosen. If 300 changes
        // into 250, then 300 is refused, while 250 passes because 300 is not below it. This keeps
        // one god from being offered twice.
        if (s >= 1 && s < t) return 0;
    }
    int only = attr(t, UFX_RESTRICTEDGOD);
    // Nations are stored with 100 added, so 132 means nation 32, and nation 0 differs from the 0
    // of a missing attribute. A restricted form is settled here: the sea, undead, demon and table
    // rules below are not applied to it.
    if (only != 0) return n == only - 100;
    const monsterrow &m = monster[t];
    // This attribute may repeat, one entry for each barred nation, so the whole list is walked;
    // attr would find only the first.
    for (int i = 0; i < MONFX && m.fxid[i] != 0; i++)
        if (m.fxid[i] == UFX_GODNOTFOR && m.fxval[i] == n + 100) return 0;
    uint32_t f = m.mflags;
    // An underwater nation needs a form with at least one of the three water flags. A land nation
    // refuses only the aquatic ones, so amphibian and poorly amphibian forms can serve both.
    if (isuwnation(n)) {
        if (!(f & (MF_AMPHIBIAN | MF_AQUATIC | MF_POORAMPHIBIAN))) return 0;
    } else if (f & MF_AQUATIC) {
        return 0;
    }
    // Nation 32 takes neither undead nor demons; nation 53 refuses only the undead.
    if ((f & MF_UNDEAD) && (n == 32 || n == 53)) return 0;
    if ((f & MF_DEMON) && n == 32) return 0;
    const godformrow *r = formrow(t);
    // A row with any other rule, such as GF_SEA, refuses nothing here; validgod settles that form
    // by its type number.
    if (r && r->rule == GF_ONLY && !listed(*r, n)) return 0;
    if (r && r->rule == GF_NOT && listed(*r, n)) return 0;
    return 1;
}

bool refused(int n, int t, int noblood)
{
    // With noblood set, one more form is left out for nations whose LFX_BLOODNATION is above 0.
    // This narrows only the random choice; validgod still accepts the form when it is picked by
    // hand.
    return !validgod(n, t) || (noblood && t == FOUNTAINOFBLOOD && nationfx(n, LFX_BLOODNATION) > 0);
}

}  // namespace

int validgod(int n, int t)
{
    // The range check must come first, because the rules index the monster table with the type.
    if (t < 1 || t >= MAXMONSTER) return 0;
    int ok = rulesallow(n, t);
    // The order matters: the form is first taken from every nation that is not underwater, then
    // given to SEAGODNATION whatever the earlier rules said. Other underwater nations keep the
    // answer of the general rules.
    if (t == SONOFTHESEA) {
        if (!isuwnation(n)) ok = 0;
        if (n == SEAGODNATION) ok = 1;
    }
    return ok;
}

int randgodtype(int n, int noblood)
{
    int types = nbrofmontypes();
    for (int i = 0; i < RANDOMDRAWS; i++) {
        // Draws from all monster types and simply tries again when one is refused, so no list of
        // valid forms has to be built. A draw of 0 is harmless, as validgod refuses it.
        int t = rnd(types);
        if (!refused(n, t, noblood)) return t;
    }
    // A nation with very few forms (a mod may leave it none) is served in
    // order rather than by drawing without end.
    for (int t = 1; t < types; t++)
        if (!refused(n, t, noblood)) return t;
    // Reached only when not a single type passes, so there is no god to return. The nation's name
    // is looked up only for a number inside the table.
    char msg[120];
    snprintf(msg, sizeof msg, "No pretender god form for %s", n >= 0 && n < MAXNATION ? nation[n].name : "?");
    fatal(msg);
    return -1;
}
