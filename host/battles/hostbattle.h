// The host battle: every fight of hosting goes through h_b, which chooses
// attacker and defender in a province, hands undefended land and forts to
// the attacker, parks everything that does not fight, records the replays,
// fights, restores the world and writes the reports.
#pragma once

#include <cstdint>

// Castle modes.
constexpr int BATTLE_FIELD = 0;
constexpr int BATTLE_STORM = 1;
constexpr int BATTLE_SPELL = 2;  // caused by a spell or event: the attacker needs no order

// The battle in the province: its replay seed (0..49999); -1 when something
// happened without a replay (also an undefended conquest); 0 when there was
// nobody to attack. reports 0 leaves most reports to the caller; vcrnr
// names the replay and picks the battle map. A province outside 0..1504 is
// fatal "h_b: bad lnr".
int h_b(int lnr, int castlemode, int reports, int vcrnr);

// The nation whose ritual or enchantment causes the next battle (-1 none):
// it may watch. h_b reads it and sets it back.
extern int16_t spellbattlecaster;
// Set around an arena fight: every nation may watch.
extern int16_t arenabattle;

// Combatant counts: slot 0 the attacker before the battle, 1 after, 2 the
// defender before, 3 after; counters commanders, regular units, magic
// beings, undead beings.
extern int32_t combatants[4][4];
// Fills the slot with the nation's living units (the battle's alone exist
// while it is called).
void countforces(int nation, int lnr, int slot);
// Both sides at once, in one walk: slots 0 and 2, or 1 and 3 after the battle.
void countsides(int attacker, int defender, int after);
// The combatant lines of a report: own and enemy are the before slots.
void combatantsmsg(int msg, int own, int enemy);
// The battle checksums zeroed before a battle.
void clearbattle();

// The last replay seeds, none of which a new battle takes again.
constexpr int VCRSEEDS = 40;
extern int32_t vcrseeds[VCRSEEDS];
extern int vcrseedpos;
