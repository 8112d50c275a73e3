// The computer players' magic items: commanders at their nation's
// laboratory hand back what does not suit them and take what does from the
// laboratory store.
#pragma once

// Items in the commander's eight slots; a commander below 0 or past the
// table is fatal "nbritems: bad cnr".
int nbritems(int cnr);
// Items in the nation's store of the slot class (ICLASS_), any class for -1.
int nbrstoreditems(int nation, int cls);
// The commander's unsuitable items, slot by slot, go into the store; one
// the store has no room for stays where it was.
void ai_takeitems(int nation, int cnr);
// The store's suitable items, entry by entry, that the commander can wear
// leave the store for his slots.
void ai_giveitems(int nation, int cnr);
