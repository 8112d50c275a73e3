// Wishes: the free text a player wishes for turned into a wish code and
// value kept in the order, and the wish granted when the ritual is cast;
// and the recall of a unique item from wherever it is.
#pragma once

// Wish codes, kept in the order's third argument with the value in its
// fourth.
constexpr int WISH_NOTHING = 10000, WISH_ITEM = 10001, WISH_MONSTER = 10002, WISH_SLAVES = 10003,
              WISH_GOLD = 10004, WISH_GEMS = 10005, WISH_MAGIC = 10006, WISH_STRENGTH = 10007,
              WISH_WORLDSEND = 10008, WISH_SOVRANT = 10009, WISH_TROOPS = 10010, WISH_FOOD = 10011,
              WISH_PEOPLE = 10012, WISH_DEATH = 10013, WISH_GODSDEATH = 10014, WISH_PROVINCES = 10015,
              WISH_DEATHMATCH = 10016, WISH_FAME = 10017, WISH_HORROR = 10018;

// 1 when the word occurs anywhere in the text, without regard to case.
int wishmatch(const char *text, const char *word);
// The wish the text asks for, stored in the commander's order: 1, or -1
// when the text matches no rule (the order is left as it was).
int parsewish(int cnr, const char *text);
// Grants the wish the commander's order holds, writing to the report
// (-1 none). A wish no player could have typed grants nothing. A commander
// outside 0..highest is fatal "fulfilwish: bad cnr".
void fulfilwish(int cnr, int report);
// Takes the item out of play: out of the first commander's slot holding
// it, and out of the first laboratory store holding it; with tell their
// nations learn of it. The commander who held it, -2 when a store held it
// last, -1 when it was nowhere.
int labevent(int item, int tell);
// Takes the named item off the commander: 1 when he carried it.
int removeitem(int cnr, const char *name);
