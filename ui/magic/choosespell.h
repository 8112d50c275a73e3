// The caster's spell list: a battle spell for his script or a ritual to
// cast, from his items and his nation's book; and the nation's gems.
#pragma once

constexpr int NOSPELL = -1;

// The spell chosen, or NOSPELL. ritual 0 lists battle spells, else
// rituals (with the treasury's gems above them). Fatal "choosespell: bad
// cnr", "choosespell: bad unr", "choosespell: bad owner".
int choosespell(const char *title, int cnr, int ritual);
// The list's box built and placed where it was left, with the path filter
// flags Fire .. Blood, as each pass of choosespell shows it.
void buildspellchoice(const char *title, int cnr, int ritual, const int filter[8]);
// The list opens where it was left; the army set-up and the order screens
// start it from the top again with this.
void resetspellscroll();
// The nation's treasury, Fire .. Nature gems and blood slaves, as a row of
// gem icons each followed by its count, added to the box being built.
void gemrow(int nation);
