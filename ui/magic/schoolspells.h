// The spells of one school of magic by research level, the list of the
// schools that opens them, and the key help of the spell lists.
#pragma once

// The school's spells, levels from limit on drawn half-seen; nation >= 0
// leaves out what the nation may not cast, -1 shows every spell with the
// nation-only ones in blue. The path filter is kept for the whole run.
void schoolspells(int nation, int school, int limit);
// The list's box built and placed where the list was left (school 0..7),
// as each pass of schoolspells shows it.
void buildschoolspells(int nation, int school, int limit);
// "Magic Schools": the seven schools, each opening its whole list.
void viewschools();
// "Keyboard Commands": the filter keys of the spell lists.
void spellkeys();
// The school list's path filter (all on at start), for the tests.
extern int schoolfilter[8];
