// Magic sites scattered over a new world: the site that fits a province,
// and the sites placed so far (a unique site goes into one province only).
#pragma once

// The highest site number (the row before the end row) and an empty table
// of placed sites; world seeding starts with it.
void startsites();
// Marks a site as placed in this world.
void markusedsite(int site);
int siteused(int site);
// A site of the rarity (0..2), path and level (-1 any) that fits the
// province's terrain and is not a unique site placed already; -1 after
// 25,000 draws without one.
int randomsite(int lnr, int rarity, int path, int level);
