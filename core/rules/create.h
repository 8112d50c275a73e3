// Making units and commanders: every being in the game, recruited, summoned,
// placed by the world creator, raised by an event or made only to be shown,
// comes from these routines. They find a free slot, give every field its
// first value, roll what is random about a new being and hand out squad
// numbers. The only derived value written is the starting hit points.
#pragma once

#include <cstdint>

// While set, newcom makes a sample commander for a preview: no unique
// reuse, no random age spread, no random afflictions, no random magic.
extern int16_t samplemode;
// The random magic of the last commander made (or passed to ccm): 100 for
// every random-path entry of its type plus the chance of every masked one.
extern int32_t randmagicpct;

// Squad numbers are nation * SQUADSPERNATION + k; nations outside
// 0..SQUADNATIONS draw from the squads of SQUADNATIONS.
constexpr int SQUADSPERNATION = 5000;
constexpr int SQUADNATIONS = 200;

// 1 when no live unit carries the squad number.
int sqdfree(int sqd);
// A free squad number of the nation, or -1 when all are taken.
int newsquad(int nation);

// Brackets a run of creation in which no unit dies or frees its slot (the
// seeding of a new world): the search for a free slot then need not look
// again at the slots it found taken. The slots chosen are the same.
void beginunitrun();
void endunitrun();

// How many times a unit or commander could not be made for want of a free
// slot, counted from where the one who asks set it to 0.
extern int unitsrefused;
// 1 when newunit would find a free slot now.
int unitroom();
// 1 when newcom would find a free commander record now.
int comroom();
// A new unit of the type for the owner in the first usable slot, or -1 when
// the table is full. sample = 1 makes a preview unit: no random age spread,
// no random affliction and no ageing. A type outside the table is fatal.
int newunit(int mnr, int owner, int sample);
// newunit in the given slot, which must be free (a specimen made to be
// measured takes one that the world would not give out).
int newunitin(int unr, int mnr, int owner, int sample);
// newunit, except that a unique type's existing unit (dead or alive) is
// brought back for the new owner.
int makeunit(int mnr, int owner);
// count units of the type standing in the province (which also becomes
// their home), carrying the squad number; the last one made, or -1.
int addunits(int mnr, int owner, int count, int lnr, int sqd);
// The same, marked as made for one battle only.
int addtempunits(int mnr, int owner, int count, int lnr, int sqd);
// The same, but each unit joins the squad only through its commander's
// leadership: a unit he cannot lead stays out of every squad.
int addunits2com(int mnr, int owner, int count, int lnr, int sqd);

// A new commander of the type for the owner, with a drawn name and his
// innate magic; -1 when no unit or no commander slot was free. A reused
// unique commander keeps his record.
int newcom(int mnr, int owner);
// Adds the type's innate magic (fixed and random paths) to the commander's
// path levels. A negative commander does nothing.
void ccm(int cnr);

// Uniform random choices; each is -1 when there is no candidate.
// The player's (-1 anyone's) commanders whose unit lives in the province
// (-1: any province of the map). hidden > 0 all of them; 0 not those that
// keep out of battle; < 0 neither those nor mages.
int randcom(int lnr, int player, int hidden);
// A commander of another player than the given one, in the province.
int randenmcom(int lnr, int player, int hidden);
// A live unit of another player in the province.
int randenmunit(int lnr, int player);
// A live unit of the player (-1 anyone's) in the province.
int randomunit(int lnr, int player);
