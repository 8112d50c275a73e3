// The copies of the content tables taken the first time a mod opens a block
// on them, so that each application of the mods starts again from the
// built-in content.
#pragma once

enum modtableid {
    MT_WEAPON,
    MT_ARMOR,
    MT_MONSTER,
    MT_MONMAGIC,  // the monster magic table; backed up by the unit-type pass
    MT_SPELL,
    MT_ITEM,
    MT_NAMES,
    MT_SITE,
    MT_NATION,
    MT_TABLES
};

// Keeps a copy of the whole table the first time it is called for t; later
// calls do nothing. The copy lasts for the rest of the run.
void backuptable(modtableid t, void *table, int size);
bool hasbackup(modtableid t);
// Forgets every table copy, so that the next block copies the tables as
// they are then. For loading other content into the tables (tests); run
// restoretables first.
void droptablebackups();

// Called by a pass when a mod opens a block on one of the content tables
// (all but the monster magic table). The first time, the weapon, armour,
// unit-type and site tables are re-terminated at their capacity, and then
// the table is backed up.
void openmodtable(modtableid t);

// Puts every backed-up table back in a fixed order, removes the mods'
// replacement sprites, restores the description tables and the general
// constants.
void restoretables();
