// Permanent afflictions: the one place where they are given and cured. The
// battle engine, unit creation, ageing, rituals and healing all call these.
#pragma once

#include <cstdint>

// Bits of a unit's affliction word.
constexpr uint32_t AFF_DISEASED = 0x1;
constexpr uint32_t AFF_CURSED = 0x2;
constexpr uint32_t AFF_STARVING = 0x4;
constexpr uint32_t AFF_LOSTPART = 0x10;       // what the body-part rules name
constexpr uint32_t AFF_BROKENARMOR = 0x400;
constexpr uint32_t AFF_BLIND = 0x1000;        // both eyes lost
constexpr uint32_t AFF_LIMP = 0x40000;
constexpr uint32_t AFF_LOSTEYE = 0x80000;
constexpr uint32_t AFF_WEAKENED = 0x100000;
constexpr uint32_t AFF_FRIGHT = 0x200000;     // battle fright
constexpr uint32_t AFF_MUTE = 0x400000;
constexpr uint32_t AFF_CHESTWOUND = 0x800000;
constexpr uint32_t AFF_CRIPPLED = 0x1000000;
constexpr uint32_t AFF_FEEBLEMIND = 0x2000000;
constexpr uint32_t AFF_NEVERHEAL = 0x4000000;
constexpr uint32_t AFF_LOSTARM = 0x40000000;
constexpr uint32_t AFF_LOSTHEAD = 0x80000000;

// Affliction kinds: 1 eyes and voice, 2 wounds, 3 strength, 4 legs; below 1
// one of them at random.
// One affliction of the common set.
void randaff(int unr, int kind);
// One affliction of the rarer, graver set.
void randaff2(int unr, int kind);
// Cures several afflictions, each with its own chance; a never healing
// wound, starvation and a curse stay.
void cureaffs(int unr);
// Heals at most one affliction: the first, in a fixed order, whose chance
// comes up (a chance is drawn only for an affliction the unit has). Then
// the abilities of a commander's items are given back to his body. 1 when
// one was healed.
int healaff(int unr);
// cureaffs, then healaff until a call heals nothing: afflictions may remain.
void cureall(int unr);
