#include "core/rules/afflict.h"

#include "core/rules/combat.h"
#include "core/rules/equip.h"
#include "core/state/armies.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/base/rng.h"
#include "core/rules/slots.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

// A unit that has just been killed is still afflicted: a god or a hero who
// comes back carries the wounds of his death, and a unique being brought
// back is cured of some of them.
static bool inrange(int unr) { return unr >= 0 && unr < MAXUNITS; }

static const monsterrow &typerow(int unr)
{
    static const monsterrow none{};
    int t = unit[unr].type;
    return t >= 0 && t < MAXMONSTER ? monster[t] : none;
}

// The body-part rules name a loss for the type and say which of the two
// sets it belongs to (0 the common one).
static bool losespart(int unr, int set)
{
    int randloss = 0;
    if (!uas(unr, nullptr, nullptr, &randloss, nullptr, nullptr)) return false;
    return (randloss != 0) == (set != 0);
}

// Eyes beyond two; below -1 the being has none to lose.
static int eyes(int unr) { return getunitfx(unr, UFX_EYES, 1); }

static void loseeye(int unr)
{
    uint32_t &aff = unit[unr].aff;
    int e = eyes(unr);
    if (e < -1) return;
    if (e > 0 && openroll(10) <= e + 2) return;
    if (aff & AFF_LOSTEYE) {
        if (rnd(100) < 50) aff |= AFF_LOSTEYE | AFF_BLIND;
    } else {
        aff |= AFF_LOSTEYE;
    }
}

void randaff(int unr, int kind)
{
    if (!inrange(unr)) return;
    uint32_t &aff = unit[unr].aff;
    const monsterrow &m = typerow(unr);
    if (rnd(100) < 10 && losespart(unr, 0)) {
        aff |= AFF_LOSTPART;
        return;
    }
    if (rnd(100) < 20) {
        if (m.mor <= 24) aff |= AFF_FRIGHT;
        return;
    }
    if (kind < 1) kind = 1 + rnd(4);
    switch (kind) {
    case 1:
        if (rnd(2) == 0) loseeye(unr);
        else aff |= AFF_MUTE;
        break;
    case 2: aff |= rnd(2) == 0 ? AFF_CHESTWOUND : AFF_NEVERHEAL; break;
    case 3: aff |= AFF_WEAKENED; break;
    case 4: aff |= (m.mflags & MF_MOUNTED) ? AFF_FRIGHT : AFF_LIMP; break;
    }
}

static void losehead(int unr)
{
    uint32_t &aff = unit[unr].aff;
    const monsterrow &m = typerow(unr);
    int heads = nbrofslots(unit[unr].type, SLOT_HEAD);
    bool caneyes = eyes(unr) >= -1;
    if (heads >= 2) {
        aff |= AFF_LOSTHEAD;
    } else if (heads == 1 && m.mor == 50 && (m.mflags & MF_INANIMATE)) {
        aff |= AFF_LOSTHEAD | AFF_MUTE | AFF_FEEBLEMIND;
        if (caneyes) aff |= AFF_BLIND;
    } else if (caneyes) {
        aff |= AFF_BLIND;
    }
}

void randaff2(int unr, int kind)
{
    if (!inrange(unr)) return;
    uint32_t &aff = unit[unr].aff;
    const monsterrow &m = typerow(unr);
    if (rnd(100) < 10 && losespart(unr, 1)) {
        aff |= AFF_LOSTPART;
        return;
    }
    if (kind < 1) kind = 1 + rnd(4);
    switch (kind) {
    case 1:
        if (rnd(2) == 0) aff |= AFF_FEEBLEMIND;
        else losehead(unr);
        break;
    case 2: aff |= AFF_DISEASED; break;
    case 3:
        if (nbrofslots(unit[unr].type, SLOT_HAND) > 0) aff |= AFF_LOSTARM;
        break;
    case 4:
        if (m.mflags & MF_IMMOBILE) break;
        aff |= (m.mflags & MF_MOUNTED) ? AFF_WEAKENED : AFF_CRIPPLED;
        break;
    }
}

void cureaffs(int unr)
{
    if (!inrange(unr)) return;
    uint32_t &aff = unit[unr].aff;
    const uint32_t was = aff;
    auto chance = [](int pct) { return rnd(100) < pct; };
    aff &= ~(AFF_FRIGHT | AFF_FEEBLEMIND);
    if ((was & AFF_DISEASED) && chance(90)) aff &= ~AFF_DISEASED;
    if (was & AFF_CRIPPLED) {
        if (chance(75)) aff = (aff & ~AFF_CRIPPLED) | AFF_LIMP;
    } else if ((was & AFF_LIMP) && chance(25)) {
        aff &= ~AFF_LIMP;
    }
    if (was & AFF_BLIND) {
        if (chance(75)) aff = (aff & ~AFF_BLIND) | AFF_LOSTEYE;
    } else if ((was & AFF_LOSTEYE) && chance(25)) {
        aff &= ~AFF_LOSTEYE;
    }
    if ((was & AFF_WEAKENED) && chance(50)) aff &= ~AFF_WEAKENED;
    if ((was & AFF_MUTE) && chance(75)) aff &= ~AFF_MUTE;
    if ((was & AFF_CHESTWOUND) && chance(50)) aff &= ~AFF_CHESTWOUND;
    if ((was & AFF_LOSTARM) && chance(50)) aff &= ~AFF_LOSTARM;
    if ((was & AFF_LOSTPART) && chance(75)) aff &= ~AFF_LOSTPART;
    if ((was & AFF_LOSTHEAD) && chance(75)) aff &= ~AFF_LOSTHEAD;
}

// The order healaff tries them in, each with its chance in per cent.
struct healrow {
    uint32_t aff;
    int pct;
};
static constexpr healrow healorder[] = {
    {AFF_FRIGHT, 50},  {AFF_FEEBLEMIND, 25}, {AFF_DISEASED, 50}, {AFF_CRIPPLED, 25},   {AFF_BLIND, 25},
    {AFF_LOSTEYE, 50}, {AFF_WEAKENED, 50},   {AFF_MUTE, 25},     {AFF_LOSTPART, 25},   {AFF_LOSTARM, 25},
    {AFF_LOSTHEAD, 15}, {AFF_CHESTWOUND, 50}, {AFF_LIMP, 50},    {AFF_NEVERHEAL, 10},
};

int healaff(int unr)
{
    if (!inrange(unr)) return 0;
    uint32_t &aff = unit[unr].aff;
    int healed = 0;
    for (const healrow &h : healorder) {
        if (!(aff & h.aff)) continue;
        // One eye lost is a separate wound only while the other still sees.
        if (h.aff == AFF_LOSTEYE && (aff & AFF_BLIND)) continue;
        if (rnd(100) >= h.pct) continue;
        // The blind get the second eye back and keep the first one lost.
        aff &= ~h.aff;
        if (h.aff == AFF_BLIND) aff |= AFF_LOSTEYE;
        healed = 1;
        break;
    }
    int c = unit2com(unr);
    if (c >= 0) getiba(c);
    return healed;
}

void cureall(int unr)
{
    cureaffs(unr);
    while (healaff(unr)) {
    }
}
