// Random events, conscription and random heroes.
#pragma once

#include <cstdint>

// The random events phase: the events rituals called forth this turn, up
// to four rolls for each nation, then the units with an event aura.
void luck();
void host_conscription();
void host_heroes();

// The chance in per cent that the nation's roll 0..3 of the turn brings
// an event: from its provinces, its capital's turmoil and luck, the turn
// and the game's event rarity; the independents' from their provinces
// alone.
int luckchance(int nation, int roll);
// A row of the event table of that kind, drawn uniformly among them; -1
// when the table has none of the kind (nothing is drawn then).
int randomevent(int kind);
// 1 when the province (1..nbrlands) meets every requirement of the event.
// Bad numbers are fatal "validevent: bad lnr", "validevent: bad evtnr".
int validevent(int lnr, int evt);
// Applies the event's effects to the province and tells its owner (fatal
// "processevent: bad lnr", "processevent: bad evtnr" as above).
void processevent(int lnr, int evt);
// The first event marked as the one ritual id calls forth; -1 none.
int eventforspell(int id);
// The provinces 1..nbrlands the nation owns.
int nofprovs(int nation);
// percent of the province's people leave for a random neighbour (another
// nation's, when the first draw finds one of the same owner, is drawn once
// more); half of them arrive. Fatal "migrate: bad lnr" outside 0..1504.
void migrate(int lnr, int percent);


// The national heroes that have appeared: one that is listed never comes
// again. usehero lists a type; more than the list holds is fatal "too many
// usedheroes".
bool heroused(int type);
void usehero(int type);

// The events rituals call forth this turn, for the random events phase.
constexpr int MAXSPELLEVENTS = 143;
struct spelleventrec {
    int16_t lnr;
    int16_t event;
};
extern spelleventrec spellevents[MAXSPELLEVENTS];
extern int hghspellevent;  // -1 when the list is empty
