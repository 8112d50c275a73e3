// A commander with his first squad, and the squads and orders that follow on
// the current commander.
#include "core/rules/population.h"

#include "core/rules/magicclass.h"
#include "core/rules/create.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/state/lands.h"
#include "core/content/monster.h"
#include "core/state/popstate.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

constexpr int INDEPENDENT = 25;
constexpr int ORDER_ATTACK = 1;
constexpr int ORDER_GUARD = 4;   // a squad's bodyguard order
constexpr int POPSQUADS = 4;     // squad links these calls fill

static bool currentok() { return popcur.cnr >= 0 && popcur.cnr < MAXCOMS; }

// Commanders who can only fight: they charge.
static bool berserker(int cnr, int type)
{
    const monsterrow &m = monster[type];
    // The -1 is what monfx is given for a type without the effect, so such a type fails the > 0
    // test. An immortal counts only while ismagic finds no magic in him.
    return monfx(type, UFX_BERSERK, -1) > 0 || ((m.mflags & MF_IMMORTAL) && !ismagic(cnr));
}

// The shared body of popgang and poptempgang. The squad number is drawn first, then the troops are
// made with it, and the commander comes last and is linked to it.
static int gang(int troop, int comtype, int count, int nation, int lnr, bool temp)
{
    int sqd = -1;
    if (comtype >= 0 && count > 0) {
        sqd = newsquad(nation);
        // With no squad number to be had, the commander comes alone: no troops are made that he
        // could not lead.
        if (sqd < 0) count = 0;
    }
    popcur.nation = nation;
    popcur.lnr = lnr;
    popcur.snr = sqd;
    bool squad = sqd >= 0 && count > 0;
    // popsquad fills the link of this number next, so it is 1 once link 0 is taken. For temporary
    // units any troops make it 1, even with comtype -1.
    popcur.nsquads = temp ? count > 0 : squad;
    if (temp) addtempunits(troop, nation, count, lnr, sqd);
    else addunits(troop, nation, count, lnr, sqd);

    int c = comtype >= 0 ? newcom(comtype, nation) : -1;
    // If newcom gives none, popcur.cnr keeps the previous commander while nation, province and
    // squad already describe this call.
    if (c >= 0) {
        popcur.cnr = c;
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) {
            fatal(temp ? "poptempgang: bad u" : "popgang: bad u");
            return c;
        }
        unit[u].lnr = (int16_t)lnr;
        if (temp) unit[u].tmp = 1;
        if (squad) com[c].sqd[0] = sqd;
        int type = unit[u].type;
        bool charge = berserker(c, type);
        // Independents without magic also charge when their type has more than 24 hp, so 25 is
        // enough; types 22 and 23 do so whatever their hp.
        if (!temp && nation == INDEPENDENT && !ismagic(c) && (type == 22 || type == 23 || monster[type].hp > 24))
            charge = true;
        if (charge) {
            com[c].cord = ORDER_ATTACK;
            com[c].ctarg = 0;
        }
    }
    if (highestunit > 99950) dbgprint1("*** Warning: popgang, many units %d\n", highestunit);
    return c;
}

int popgang(int troop, int comtype, int count, int nation, int lnr)
{
    return gang(troop, comtype, count, nation, lnr, false);
}

int poptempgang(int troop, int comtype, int count, int nation, int lnr)
{
    return gang(troop, comtype, count, nation, lnr, true);
}

int popcom(int comtype, int lnr)
{
    fatalif(lnr < 1 || lnr >= MAXLANDS, "popcom: bad lnr");
    // A count of 0 draws no squad and leaves nsquads at 0, so the first popsquad after this fills
    // link 0. After a popgang with troops it would fill link 1.
    popgang(0, comtype, 0, INDEPENDENT, lnr);
    return popcur.cnr;
}

int popsquad(int troop, int count)
{
    // The number is drawn before the tests and returned even when they fail, so a result of 0 or
    // more does not prove that troops were made.
    int sqd = newsquad(popcur.nation);
    // Troops are made only for a commander who can take them into a link.
    if (count > 0 && popcur.nsquads < POPSQUADS && sqd >= 0 && currentok()) {
        addunits(troop, popcur.nation, count, popcur.lnr, sqd);
        com[popcur.cnr].sqd[popcur.nsquads] = sqd;
        popcur.nsquads++;
    }
    return sqd;
}

int popmore(int troop, int count)
{
    // snr is -1 when the last gang had no squad, and is handed on as it is.
    if (count > 0) addunits(troop, popcur.nation, count, popcur.lnr, popcur.snr);
    return popcur.snr;
}

int addbodyguards(int troop, int count)
{
    if (count <= 0) return -1;
    fatalif(!currentok(), "addbodyguards: bad cnr");
    int sqd = popsquad(troop, count);
    fatalif(popcur.nsquads < 1, "addbodyguards: bad osq");
    // popsquad has already stepped nsquads past the link it filled, hence the - 1.
    com[popcur.cnr].sqdord[popcur.nsquads - 1] = ORDER_GUARD;
    return sqd;
}

void setubp(int order, int target)
{
    // Unlike addbodyguards, this does nothing when there is no current commander. Order and target
    // are stored in a signed byte, so they must lie within -128..127.
    if (!currentok()) return;
    com[popcur.cnr].cord = (int8_t)order;
    com[popcur.cnr].ctarg = (int8_t)target;
}
